#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/com_abi.h"
#include "platform/system/registry.h"

namespace zorbrix::platform {

// What a component library writes when it is registered, below the current user's
// "Software\Classes":
//   CLSID\{clsid}                  default = description
//   CLSID\{clsid}\InprocServer32   default = absolute library path, "ThreadingModel"
//   CLSID\{clsid}\ProgID           default = text identifier
//   <ProgID>                       default = description
//   <ProgID>\CLSID                 default = {clsid}
struct ClassRegistration {
    CLSID clsid;
    std::string progId;
    std::string description;
    std::filesystem::path libraryPath;
    std::string threadingModel = "Apartment";
};

inline constexpr std::string_view kClassesKey = "Software\\Classes";
std::string ClassKeyPath(const CLSID& clsid);  // "Software\Classes\CLSID\{...}"

// All entries in one change. False (with a reason) when the registry cannot be written or the
// path is not absolute.
bool RegisterComponentClass(Registry& registry, const ClassRegistration& entry, std::string* error = nullptr);
// Removes the class key, and the text identifier's key when it still names this class.
bool UnregisterComponentClass(Registry& registry, const CLSID& clsid, std::string_view progId,
                              std::string* error = nullptr);

std::optional<std::filesystem::path> FindInprocServer(const Registry& registry, const CLSID& clsid);
std::optional<CLSID> ClsidFromProgId(const Registry& registry, std::string_view progId);

// A type library entry: "Software\Classes\TypeLib\{id}\<version>" default = help text, and its
// "0\linux" subkey default = library path.
bool RegisterTypeLibrary(Registry& registry, const GUID& libraryId, std::string_view version,
                         std::string_view helpText, const std::filesystem::path& libraryPath,
                         std::string* error = nullptr);
bool UnregisterTypeLibrary(Registry& registry, const GUID& libraryId, std::string* error = nullptr);

}  // namespace zorbrix::platform
