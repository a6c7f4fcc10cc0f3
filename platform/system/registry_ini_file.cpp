/*
 * Presents one registry key as an INI file by turning each section into the path of a subkey.
 * Reads fetch the typed value and convert it where they can, falling back on the caller's default.
 * Writes pass through Write, which turns a failed update into an exception. The deleting methods
 * throw as well, except when there was nothing to delete.
 */
#include "platform/system/registry_ini_file.h"

#include <charconv>

namespace zorbrix::platform {

namespace {

// Strips blanks, then a sign, then a base prefix, in that order, so " -$10 " gives -16. The whole
// remainder must be digits: "12px" and a bare "$" or "0x" give nullopt.
std::optional<std::int32_t> parseIntText(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty())
        return std::nullopt;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    if (negative)
        v = -v;
    // Hexadecimal texts may spell the full unsigned 32-bit range.
    if (base == 16 && v > INT32_MAX && v <= UINT32_MAX)
        v -= (std::int64_t{1} << 32);
    // 64-bit arithmetic lets the range be tested after the conversion. "$FFFFFFFF" is 4294967295,
    // less 4294967296 gives -1, and passes; the decimal text "4294967295" is not wrapped and is
    // refused here.
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

}  // namespace

// An empty section leaves a trailing "\", which path splitting drops, so it names the file's own
// key.
std::string RegistryIniFile::SectionPath(std::string_view section) const {
    std::string p = key_;
    if (!p.empty() && p.back() != '\\')
        p += '\\';
    p += section;
    return p;
}

// A binary value has no text form here and gives the default.
std::string RegistryIniFile::ReadString(std::string_view section, std::string_view ident,
                                        std::string_view defaultValue) const {
    auto v = registry_.ReadValue(SectionPath(section), ident);
    if (v && v->type == RegistryValueType::String)
        return v->text;
    if (v && v->type == RegistryValueType::Integer)
        return std::to_string(v->number);
    return std::string(defaultValue);
}

std::int32_t RegistryIniFile::ReadInteger(std::string_view section, std::string_view ident,
                                          std::int32_t defaultValue) const {
    auto v = registry_.ReadValue(SectionPath(section), ident);
    if (!v)
        return defaultValue;
    if (v->type == RegistryValueType::Integer)
        return v->number;
    if (v->type == RegistryValueType::String)
        return parseIntText(v->text).value_or(defaultValue);
    return defaultValue;
}

// Any number but 0 is true, also one stored as text such as "2". A text like "yes" does not parse
// and gives the default.
bool RegistryIniFile::ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void RegistryIniFile::Write(std::string_view section, std::string_view ident, RegistryValue value) {
    std::string error;
    if (!registry_.WriteValue(SectionPath(section), ident, std::move(value), &error)) {
        throw ERegistryException("Failed to set data for '" + std::string(ident) + "': " + error);
    }
}

void RegistryIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
    Write(section, ident, RegistryValue::String(value));
}

void RegistryIniFile::WriteInteger(std::string_view section, std::string_view ident, std::int32_t value) {
    Write(section, ident, RegistryValue::Integer(value));
}

// Stored as the integer 1 or 0, the form ReadBool reads back.
void RegistryIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
    Write(section, ident, RegistryValue::Integer(value ? 1 : 0));
}

bool RegistryIniFile::SectionExists(std::string_view section) const {
    return registry_.KeyExists(SectionPath(section));
}

bool RegistryIniFile::ValueExists(std::string_view section, std::string_view ident) const {
    return registry_.ValueExists(SectionPath(section), ident);
}

std::vector<std::string> RegistryIniFile::ReadSection(std::string_view section) const {
    return registry_.ValueNames(SectionPath(section));
}

std::vector<std::string> RegistryIniFile::ReadSections() const {
    return registry_.SubKeys(key_);
}

// Deleting an entry that is not there counts as done. That case is recognised by the exact message
// of Registry::DeleteValue, so the two texts must stay equal.
void RegistryIniFile::DeleteKey(std::string_view section, std::string_view ident) {
    std::string error;
    if (!registry_.DeleteValue(SectionPath(section), ident, &error) && error != "value not found") {
        throw ERegistryException("Failed to delete '" + std::string(ident) + "': " + error);
    }
}

// Removes the section with everything below it, and a missing section is no error. An empty
// section name erases the file's own key with all its sections.
void RegistryIniFile::EraseSection(std::string_view section) {
    std::string error;
    if (!registry_.DeleteKey(SectionPath(section), &error) && error != "key not found") {
        throw ERegistryException("Failed to delete key '" + std::string(section) + "': " + error);
    }
}

}  // namespace zorbrix::platform
