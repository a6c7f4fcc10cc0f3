#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/registry.h"

namespace zorbrix::platform {

// Raised by RegistryIniFile writes that cannot reach the store.
class ERegistryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The registry seen as an INI file: one key is the file, each of its subkeys a section, each
// value an entry. An empty entry name is the section's default value. Reads never fail: a
// missing or unsuitable value gives the default. Writes throw ERegistryException.
class RegistryIniFile {
public:
    RegistryIniFile(Registry registry, std::string key)
        : registry_(std::move(registry)), key_(std::move(key)) {}

    const std::string& Key() const { return key_; }
    std::string SectionPath(std::string_view section) const;

    // An integer value reads as its decimal text.
    std::string ReadString(std::string_view section, std::string_view ident,
                           std::string_view defaultValue) const;
    // A string value holding a decimal (or "$"/"0x" hexadecimal) integer reads as that number.
    std::int32_t ReadInteger(std::string_view section, std::string_view ident,
                             std::int32_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const;

    void WriteString(std::string_view section, std::string_view ident, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view ident, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view ident, bool value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view ident) const;
    std::vector<std::string> ReadSection(std::string_view section) const;  // entry names
    std::vector<std::string> ReadSections() const;                         // section names
    void DeleteKey(std::string_view section, std::string_view ident);
    void EraseSection(std::string_view section);

private:
    void Write(std::string_view section, std::string_view ident, RegistryValue value);

    Registry registry_;
    std::string key_;
};

}  // namespace zorbrix::platform
