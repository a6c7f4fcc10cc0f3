#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/registry_tree.h"

namespace zorbrix::platform {

class RegistryKey;

// The current user's registry, kept as one text file ("registry.txt") in a private folder.
// Every change takes a lock shared by all processes (flock on "registry.lock"), reads the file
// afresh, applies the change and replaces the file atomically (temporary file, fsync, rename),
// so concurrent writers in any number of processes or loaded libraries lose nothing. Reads need
// no lock: they see either the old or the new file. An object is only a folder name; copies are
// cheap and every operation reads the disk, so two copies never disagree.
//
// A damaged file (garbage, cut short) never makes an operation fail: what can be read is used,
// the warning handler is told once per damaged file, and the next change writes a sound file
// (the damaged one is kept as "registry.txt.damaged" for inspection).
class Registry {
public:
    using WarningHandler = std::function<void(std::string_view message)>;

    explicit Registry(std::filesystem::path folder, WarningHandler onWarning = {});

    // $ZORBRIX_CONFIG_DIR if set, else $XDG_CONFIG_HOME/zorbrix, else ~/.config/zorbrix.
    static std::filesystem::path DefaultFolder();
    static Registry CurrentUser(WarningHandler onWarning = {});

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path FilePath() const { return folder_ / "registry.txt"; }
    // Without a handler, warnings go to standard error.
    void SetWarningHandler(WarningHandler onWarning);

    // The whole store as it is on disk now.
    RegistryTree Load() const;
    // One atomic read-modify-write. `change` returns false to abandon it (nothing is written);
    // it works on the tree only: a registry write from inside it fails instead of waiting for
    // the lock. False, with a reason in `error`, when the store cannot be written or `change`
    // declined.
    bool Update(const std::function<bool(RegistryTree&)>& change, std::string* error = nullptr);

    bool KeyExists(std::string_view key) const;
    bool CreateKey(std::string_view key, std::string* error = nullptr);
    // Removes the key and everything below it; false when it does not exist.
    bool DeleteKey(std::string_view key, std::string* error = nullptr);
    std::vector<std::string> SubKeys(std::string_view key) const;
    std::vector<std::string> ValueNames(std::string_view key) const;

    // The value name "" is the key's default value.
    std::optional<RegistryValue> ReadValue(std::string_view key, std::string_view name) const;
    // Only a value stored as a string (resp. an integer); anything else is nullopt.
    std::optional<std::string> ReadString(std::string_view key, std::string_view name) const;
    std::optional<std::int32_t> ReadInteger(std::string_view key, std::string_view name) const;
    bool ValueExists(std::string_view key, std::string_view name) const;

    // Writing creates the key (and its parents) when missing.
    bool WriteValue(std::string_view key, std::string_view name, RegistryValue value,
                    std::string* error = nullptr);
    bool WriteString(std::string_view key, std::string_view name, std::string_view text,
                     std::string* error = nullptr);
    bool WriteInteger(std::string_view key, std::string_view name, std::int32_t number,
                      std::string* error = nullptr);
    bool WriteBinary(std::string_view key, std::string_view name, std::vector<std::uint8_t> bytes,
                     std::string* error = nullptr);
    // False when the value (or its key) does not exist.
    bool DeleteValue(std::string_view key, std::string_view name, std::string* error = nullptr);

    // A handle on one key. With `create` a missing key is created; otherwise nullopt for it.
    std::optional<RegistryKey> OpenKey(std::string_view key, bool create, std::string* error = nullptr);

private:
    struct Shared;
    RegistryTree ReadFile(bool warn, std::string* rawText, bool* damaged) const;
    void Warn(std::string_view message) const;

    std::filesystem::path folder_;
    std::shared_ptr<Shared> shared_;
};

// An opened key: the same operations with the key's path filled in.
class RegistryKey {
public:
    RegistryKey(Registry registry, std::string path)
        : registry_(std::move(registry)), path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    Registry& Store() { return registry_; }
    std::string SubPath(std::string_view name) const;

    bool Exists() const { return registry_.KeyExists(path_); }
    std::vector<std::string> SubKeys() const { return registry_.SubKeys(path_); }
    std::vector<std::string> ValueNames() const { return registry_.ValueNames(path_); }
    std::optional<RegistryValue> ReadValue(std::string_view name) const {
        return registry_.ReadValue(path_, name);
    }
    std::optional<std::string> ReadString(std::string_view name) const {
        return registry_.ReadString(path_, name);
    }
    std::optional<std::int32_t> ReadInteger(std::string_view name) const {
        return registry_.ReadInteger(path_, name);
    }
    bool ValueExists(std::string_view name) const { return registry_.ValueExists(path_, name); }
    bool WriteValue(std::string_view name, RegistryValue value, std::string* error = nullptr) {
        return registry_.WriteValue(path_, name, std::move(value), error);
    }
    bool WriteString(std::string_view name, std::string_view text, std::string* error = nullptr) {
        return registry_.WriteString(path_, name, text, error);
    }
    bool WriteInteger(std::string_view name, std::int32_t number, std::string* error = nullptr) {
        return registry_.WriteInteger(path_, name, number, error);
    }
    bool WriteBinary(std::string_view name, std::vector<std::uint8_t> bytes, std::string* error = nullptr) {
        return registry_.WriteBinary(path_, name, std::move(bytes), error);
    }
    bool DeleteValue(std::string_view name, std::string* error = nullptr) {
        return registry_.DeleteValue(path_, name, error);
    }
    std::optional<RegistryKey> OpenSubKey(std::string_view name, bool create, std::string* error = nullptr) {
        return registry_.OpenKey(SubPath(name), create, error);
    }
    bool DeleteSubKey(std::string_view name, std::string* error = nullptr) {
        return registry_.DeleteKey(SubPath(name), error);
    }

private:
    Registry registry_;
    std::string path_;
};

}  // namespace zorbrix::platform
