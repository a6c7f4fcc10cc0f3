/*
 * Creates objects from in-process component libraries and runs their registration entry points.
 * Creation looks the class up in the registry, finds or loads its library in a process-wide table,
 * asks the library for a class factory and has the factory make the object. The table keeps a
 * library loaded between creations until FreeUnusedLibraries drops it, and one mutex guards the
 * table in both places. Registration bypasses the table and opens the library just for that call.
 */
#include "platform/system/component_server.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/system/class_registration.h"
#include "platform/system/dyn_lib.h"

namespace zorbrix::platform {

namespace {

// Libraries loaded for objects. Process-wide like the loader's own table: an object created
// through one caller keeps its library loaded for every other.
struct LoadedLibraries {
    std::mutex mutex;
    std::map<std::filesystem::path, std::unique_ptr<DynLib>> byPath;
};

LoadedLibraries& loaded() {
    // Never destroyed: unloading the libraries at exit would pull their code from under objects
    // that other static destructors release later.
    static LoadedLibraries* const libraries = new LoadedLibraries;
    return *libraries;
}

void setError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

// The register and unregister entry points share one signature, so DllRegisterServerFn serves for
// either name. The DynLib is local, so its hold on the library ends when this returns.
HRESULT callRegistrationEntry(const std::filesystem::path& library, const char* entryName,
                              std::string* error) {
    if (!library.is_absolute()) {
        setError(error, "not an absolute library path: " + library.string());
        return E_INVALIDARG;
    }
    std::unique_ptr<DynLib> lib = DynLib::Open(library, error);
    if (!lib)
        return CO_E_DLLNOTFOUND;
    auto entry = lib->Function<DllRegisterServerFn>(entryName);
    if (!entry) {
        setError(error, library.string() + " has no " + entryName);
        return CO_E_ERRORINDLL;
    }
    HRESULT hr = entry();
    if (Failed(hr))
        setError(error, std::string(entryName) + " failed");
    return hr;
}

}  // namespace

HRESULT RegisterServer(const std::filesystem::path& library, std::string* error) {
    return callRegistrationEntry(library, kDllRegisterServerName, error);
}

HRESULT UnregisterServer(const std::filesystem::path& library, std::string* error) {
    return callRegistrationEntry(library, kDllUnregisterServerName, error);
}

HRESULT CreateInstance(REFCLSID clsid, REFIID iid, void** object, std::string* error) {
    return CreateInstance(Registry::CurrentUser(), clsid, iid, object, error);
}

HRESULT CreateInstance(const Registry& registry, REFCLSID clsid, REFIID iid, void** object,
                       std::string* error) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    std::optional<std::filesystem::path> path = FindInprocServer(registry, clsid);
    if (!path || !path->is_absolute()) {
        setError(error, "class " + FormatGuid(clsid) + " is not registered");
        return REGDB_E_CLASSNOTREG;
    }

    DllGetClassObjectFn getClassObject = nullptr;
    {
        LoadedLibraries& libs = loaded();
        std::lock_guard lock(libs.mutex);
        // Keyed by the path as FindInprocServer gave it, with no links resolved. A failed load
        // stores nothing, so the next creation tries again.
        auto it = libs.byPath.find(*path);
        if (it == libs.byPath.end()) {
            std::unique_ptr<DynLib> lib = DynLib::Open(*path, error);
            if (!lib)
                return CO_E_DLLNOTFOUND;
            it = libs.byPath.emplace(*path, std::move(lib)).first;
        }
        getClassObject = it->second->Function<DllGetClassObjectFn>(kDllGetClassObjectName);
    }
    if (!getClassObject) {
        setError(error, path->string() + " has no " + kDllGetClassObjectName);
        return CO_E_ERRORINDLL;
    }

    void* factoryPtr = nullptr;
    HRESULT hr = getClassObject(clsid, IID_IClassFactory, &factoryPtr);
    if (Failed(hr) || !factoryPtr) {
        setError(error, "no class factory for " + FormatGuid(clsid));
        // A library that reports success but hands out no factory gives E_UNEXPECTED; passing its
        // code on would tell the caller that an object exists.
        return Failed(hr) ? hr : E_UNEXPECTED;
    }
    // Adopt takes over the reference getClassObject handed out without another AddRef, so the
    // factory is released exactly once on return.
    ComPtr<IClassFactory> factory = ComPtr<IClassFactory>::Adopt(static_cast<IClassFactory*>(factoryPtr));
    hr = factory->CreateInstance(nullptr, iid, object);
    if (Failed(hr)) {
        *object = nullptr;
        setError(error, "the class factory of " + FormatGuid(clsid) + " refused the object");
    }
    return hr;
}

std::size_t FreeUnusedLibraries() {
    LoadedLibraries& libs = loaded();
    std::lock_guard lock(libs.mutex);
    std::size_t freed = 0;
    for (auto it = libs.byPath.begin(); it != libs.byPath.end();) {
        auto canUnload = it->second->Function<DllCanUnloadNowFn>(kDllCanUnloadNowName);
        // Compared with S_OK exactly: S_FALSE is 1 and would pass Succeeded, which would unload a
        // library still in use. A library without this entry point stays loaded.
        if (canUnload && canUnload() == S_OK) {
            // Erasing destroys the DynLib, which closes the library, and yields the next entry, so
            // this branch must not advance the iterator.
            it = libs.byPath.erase(it);
            ++freed;
        } else {
            ++it;
        }
    }
    return freed;
}

}  // namespace zorbrix::platform
