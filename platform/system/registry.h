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

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path filePath() const { return folder_ / "registry.txt"; }
    // Without a handler, warnings go to standard error.
    void setWarningHandler(WarningHandler onWarning);

    // The whole store as it is on disk now.
    RegistryTree load() const;
    // One atomic read-modify-write. `change` returns false to abandon it (nothing is written);
    // it works on the tree only: a registry write from inside it fails instead of waiting for
    // the lock. False, with a reason in `error`, when the store cannot be written or `change`
    // declined.
    bool update(const std::function<bool(RegistryTree&)>& change, std::string* error = nullptr);

    bool keyExists(std::string_view key) const;
    bool createKey(std::string_view key, std::string* error = nullptr);
    // Removes the key and everything below it; false when it does not exist.
    bool deleteKey(std::string_view key, std::string* error = nullptr);
    std::vector<std::string> subKeys(std::string_view key) const;
    std::vector<std::string> valueNames(std::string_view key) const;

    // The value name "" is the key's default value.
    std::optional<RegistryValue> readValue(std::string_view key, std::string_view name) const;
    // Only a value stored as a string (resp. an integer); anything else is nullopt.
    std::optional<std::string> readString(std::string_view key, std::string_view name) const;
    std::optional<std::int32_t> readInteger(std::string_view key, std::string_view name) const;
    bool valueExists(std::string_view key, std::string_view name) const;

    // Writing creates the key (and its parents) when missing.
    bool writeValue(std::string_view key, std::string_view name, RegistryValue value,
                    std::string* error = nullptr);
    bool writeString(std::string_view key, std::string_view name, std::string_view text,
                     std::string* error = nullptr);
    bool writeInteger(std::string_view key, std::string_view name, std::int32_t number,
                      std::string* error = nullptr);
    bool writeBinary(std::string_view key, std::string_view name, std::vector<std::uint8_t> bytes,
                     std::string* error = nullptr);
    // False when the value (or its key) does not exist.
    bool deleteValue(std::string_view key, std::string_view name, std::string* error = nullptr);

    // A handle on one key. With `create` a missing key is created; otherwise nullopt for it.
    std::optional<RegistryKey> openKey(std::string_view key, bool create, std::string* error = nullptr);

private:
    struct Shared;
    RegistryTree readFile(bool warn, std::string* rawText, bool* damaged) const;
    void warn(std::string_view message) const;

    std::filesystem::path folder_;
    std::shared_ptr<Shared> shared_;
};

// An opened key: the same operations with the key's path filled in.
class RegistryKey {
public:
    RegistryKey(Registry registry, std::string path)
        : registry_(std::move(registry)), path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    Registry& registry() { return registry_; }
    std::string subPath(std::string_view name) const;

    bool exists() const { return registry_.keyExists(path_); }
    std::vector<std::string> subKeys() const { return registry_.subKeys(path_); }
    std::vector<std::string> valueNames() const { return registry_.valueNames(path_); }
    std::optional<RegistryValue> readValue(std::string_view name) const {
        return registry_.readValue(path_, name);
    }
    std::optional<std::string> readString(std::string_view name) const {
        return registry_.readString(path_, name);
    }
    std::optional<std::int32_t> readInteger(std::string_view name) const {
        return registry_.readInteger(path_, name);
    }
    bool valueExists(std::string_view name) const { return registry_.valueExists(path_, name); }
    bool writeValue(std::string_view name, RegistryValue value, std::string* error = nullptr) {
        return registry_.writeValue(path_, name, std::move(value), error);
    }
    bool writeString(std::string_view name, std::string_view text, std::string* error = nullptr) {
        return registry_.writeString(path_, name, text, error);
    }
    bool writeInteger(std::string_view name, std::int32_t number, std::string* error = nullptr) {
        return registry_.writeInteger(path_, name, number, error);
    }
    bool writeBinary(std::string_view name, std::vector<std::uint8_t> bytes, std::string* error = nullptr) {
        return registry_.writeBinary(path_, name, std::move(bytes), error);
    }
    bool deleteValue(std::string_view name, std::string* error = nullptr) {
        return registry_.deleteValue(path_, name, error);
    }
    std::optional<RegistryKey> openSubKey(std::string_view name, bool create, std::string* error = nullptr) {
        return registry_.openKey(subPath(name), create, error);
    }
    bool deleteSubKey(std::string_view name, std::string* error = nullptr) {
        return registry_.deleteKey(subPath(name), error);
    }

private:
    Registry registry_;
    std::string path_;
};

}  // namespace zorbrix::platform
