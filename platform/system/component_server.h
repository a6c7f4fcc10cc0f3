#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/system/com_abi.h"
#include "platform/system/registry.h"

namespace zorbrix::platform {

// What the system's registration tool does: load the library by its absolute path and call its
// DllRegisterServer (resp. DllUnregisterServer). E_INVALIDARG for a path that is not absolute,
// CO_E_DLLNOTFOUND when the library cannot be loaded, CO_E_ERRORINDLL when it lacks the entry
// point; otherwise the entry point's result.
HRESULT RegisterServer(const std::filesystem::path& library, std::string* error = nullptr);
HRESULT UnregisterServer(const std::filesystem::path& library, std::string* error = nullptr);

// Creates an object of a registered class and asks it for `iid`. The library registered for the
// class is loaded on first use and stays loaded (shared by every later creation) until
// FreeUnusedLibraries finds it idle. *object is null on failure: E_POINTER for a null `object`,
// REGDB_E_CLASSNOTREG when the class has no absolute library path, CO_E_DLLNOTFOUND,
// CO_E_ERRORINDLL, or what the library's class factory answers.
HRESULT CreateInstance(REFCLSID clsid, REFIID iid, void** object, std::string* error = nullptr);
HRESULT CreateInstance(const Registry& registry, REFCLSID clsid, REFIID iid, void** object,
                       std::string* error = nullptr);

// Unloads every library loaded by CreateInstance whose DllCanUnloadNow answers S_OK (no object
// or lock alive); returns how many were unloaded.
std::size_t FreeUnusedLibraries();

}  // namespace zorbrix::platform
