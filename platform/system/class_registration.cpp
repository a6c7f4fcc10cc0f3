/*
 * Writes, removes and looks up the registry entries through which component classes and type
 * libraries are found. A class with a text identifier has two linked keys: one under its CLSID
 * that names the library, and one under the identifier that leads back to the CLSID. The lookups
 * read the same values that registration writes. Changes run as a callback inside a single
 * Registry::Update call, whose result is passed on to the caller.
 */
#include "platform/system/class_registration.h"

namespace zorbrix::platform {

namespace {

std::string classesPath(std::string_view sub) {
    return std::string(kClassesKey) + "\\" + std::string(sub);
}

bool setDefault(RegistryTree& tree, const std::string& path, RegistryValue value) {
    RegistryKeyNode* node = tree.FindOrCreate(path);
    if (!node)
        return false;
    node->SetValue("", std::move(value));
    return true;
}

// A backslash separates keys in a path, so an identifier holding one would address a deeper key
// instead of one directly below the classes key.
bool validProgId(std::string_view progId) {
    return !progId.empty() && progId.find('\\') == std::string_view::npos;
}

}  // namespace

std::string ClassKeyPath(const CLSID& clsid) {
    return classesPath("CLSID\\" + FormatGuid(clsid));
}

bool RegisterComponentClass(Registry& registry, const ClassRegistration& entry, std::string* error) {
    // The path is stored as text and used later, when a relative one would depend on the current
    // folder of that moment. This check and the next run before Update, so a refused entry changes
    // nothing.
    if (!entry.libraryPath.is_absolute()) {
        if (error)
            *error = "library path is not absolute: " + entry.libraryPath.string();
        return false;
    }
    // An empty identifier is allowed: the class is then registered under its CLSID alone.
    if (!entry.progId.empty() && !validProgId(entry.progId)) {
        if (error)
            *error = "bad text identifier: " + entry.progId;
        return false;
    }
    const std::string classKey = ClassKeyPath(entry.clsid);
    return registry.Update(
        [&](RegistryTree& tree) {
            if (!setDefault(tree, classKey, RegistryValue::String(entry.description)))
                return false;
            if (!setDefault(tree, classKey + "\\InprocServer32",
                            RegistryValue::String(entry.libraryPath.string()))) {
                return false;
            }
            // Find needs no null test because the call above has just made this key; keep the two
            // in this order.
            tree.Find(classKey + "\\InprocServer32")
                ->SetValue("ThreadingModel", RegistryValue::String(entry.threadingModel));
            if (!entry.progId.empty()) {
                if (!setDefault(tree, classKey + "\\ProgID", RegistryValue::String(entry.progId)))
                    return false;
                if (!setDefault(tree, classesPath(entry.progId), RegistryValue::String(entry.description)))
                    return false;
                // ClsidFromProgId reads this value, and UnregisterComponentClass compares it
                // before removing the identifier.
                if (!setDefault(tree, classesPath(entry.progId) + "\\CLSID",
                                RegistryValue::String(FormatGuid(entry.clsid)))) {
                    return false;
                }
            }
            return true;
        },
        error);
}

bool UnregisterComponentClass(Registry& registry, const CLSID& clsid, std::string_view progId,
                              std::string* error) {
    const std::string classKey = ClassKeyPath(clsid);
    return registry.Update(
        [&](RegistryTree& tree) {
            tree.Erase(classKey);
            if (validProgId(progId)) {
                const RegistryKeyNode* idKey = tree.Find(classesPath(std::string(progId) + "\\CLSID"));
                const RegistryValue* named = idKey ? idKey->Value("") : nullptr;
                // If class B has since taken over the identifier of class A, this value names B,
                // and removing A leaves the identifier's key alone.
                if (named && named->type == RegistryValueType::String && ParseGuid(named->text) == clsid) {
                    tree.Erase(classesPath(progId));
                }
            }
            // The callback reports success even when there was nothing to remove.
            return true;
        },
        error);
}

std::optional<std::filesystem::path> FindInprocServer(const Registry& registry, const CLSID& clsid) {
    auto path = registry.ReadString(ClassKeyPath(clsid) + "\\InprocServer32", "");
    // A missing and an empty value both count as not registered; whether the library file exists
    // is not checked.
    if (!path || path->empty())
        return std::nullopt;
    return std::filesystem::path(*path);
}

std::optional<CLSID> ClsidFromProgId(const Registry& registry, std::string_view progId) {
    if (!validProgId(progId))
        return std::nullopt;
    auto text = registry.ReadString(classesPath(std::string(progId) + "\\CLSID"), "");
    if (!text)
        return std::nullopt;
    return ParseGuid(*text);
}

bool RegisterTypeLibrary(Registry& registry, const GUID& libraryId, std::string_view version,
                         std::string_view helpText, const std::filesystem::path& libraryPath,
                         std::string* error) {
    const std::string key = classesPath("TypeLib\\" + FormatGuid(libraryId) + "\\" + std::string(version));
    return registry.Update(
        [&](RegistryTree& tree) {
            return setDefault(tree, key, RegistryValue::String(helpText)) &&
                   setDefault(tree, key + "\\0\\linux", RegistryValue::String(libraryPath.string()));
        },
        error);
}

bool UnregisterTypeLibrary(Registry& registry, const GUID& libraryId, std::string* error) {
    // This key is one level above the versions, so the caller need not name one.
    const std::string key = classesPath("TypeLib\\" + FormatGuid(libraryId));
    return registry.Update(
        [&](RegistryTree& tree) {
            tree.Erase(key);
            return true;
        },
        error);
}

}  // namespace zorbrix::platform
