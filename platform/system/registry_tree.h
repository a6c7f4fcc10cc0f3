#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbrix::platform {

enum class RegistryValueType { String, Integer, Binary };

struct RegistryValue {
    RegistryValueType type = RegistryValueType::String;
    std::string text;                 // String
    std::int32_t number = 0;          // Integer
    std::vector<std::uint8_t> bytes;  // Binary

    static RegistryValue String(std::string_view s) {
        return {RegistryValueType::String, std::string(s), 0, {}};
    }
    static RegistryValue Integer(std::int32_t n) { return {RegistryValueType::Integer, {}, n, {}}; }
    static RegistryValue Binary(std::vector<std::uint8_t> b) {
        return {RegistryValueType::Binary, {}, 0, std::move(b)};
    }
    bool operator==(const RegistryValue&) const = default;
};

// Splits "\SOFTWARE\Zorbrix\Zorbrix2\" into its key names; empty names (doubled, leading or
// trailing backslashes) are dropped, so every spelling of a path names the same key.
std::vector<std::string> SplitRegistryPath(std::string_view path);
// ASCII lower case: key and value names compare without regard to case, as on the desktop
// registry the data was designed for.
std::string RegistryFold(std::string_view name);

// One key: named values (the name "" is the key's default value) and subkeys. Names keep the
// spelling they were created with; lookups ignore case.
class RegistryKeyNode {
public:
    const std::string& Name() const { return name_; }

    const RegistryValue* Value(std::string_view valueName) const;
    void SetValue(std::string_view valueName, RegistryValue value);
    bool DeleteValue(std::string_view valueName);
    std::vector<std::string> ValueNames() const;
    std::size_t ValueCount() const { return values_.size(); }

    const RegistryKeyNode* Child(std::string_view keyName) const;
    RegistryKeyNode* Child(std::string_view keyName);
    RegistryKeyNode& ChildOrCreate(std::string_view keyName);
    RegistryKeyNode Copy() const;
    bool DeleteChild(std::string_view keyName);
    std::vector<std::string> ChildNames() const;
    std::size_t ChildCount() const { return children_.size(); }

    bool operator==(const RegistryKeyNode& other) const;

private:
    friend class RegistryTree;
    struct NamedValue {
        std::string name;
        RegistryValue value;
    };
    std::string name_;
    std::map<std::string, NamedValue> values_;                          // by folded name
    std::map<std::string, std::unique_ptr<RegistryKeyNode>> children_;  // by folded name
};

// The whole registry of one user in memory, and its text file form:
//
//   zorbrix-registry 1
//   key "Software\\Zorbrix\\Zorbrix2"
//   str "" "/opt/zorbrix/"
//   int "CheckInternet" 1
//   bin "ProxyEnable" 01000000
//   end 5
//
// Texts are quoted with backslash escapes (\\ \" \n \r \t \xHH), so any byte survives. The
// closing "end" line counts the lines before it; a file without it was cut short.
class RegistryTree {
public:
    // As on the desktop registry; also keeps the recursive copy and compare shallow.
    static constexpr std::size_t kMaxDepth = 512;

    RegistryTree();
    RegistryTree(const RegistryTree& other);
    RegistryTree& operator=(const RegistryTree& other);
    RegistryTree(RegistryTree&&) noexcept = default;
    RegistryTree& operator=(RegistryTree&&) noexcept = default;

    RegistryKeyNode& Root() { return *root_; }
    const RegistryKeyNode& Root() const { return *root_; }

    const RegistryKeyNode* Find(std::string_view path) const;
    RegistryKeyNode* Find(std::string_view path);
    // nullptr when the path is deeper than kMaxDepth keys.
    RegistryKeyNode* FindOrCreate(std::string_view path);
    // Removes the key with all its subkeys; the root itself cannot be removed.
    bool Erase(std::string_view path);

    std::string Serialize() const;

    struct ParseResult;
    // Never fails: damaged lines are skipped and described in the result's problems.
    static ParseResult Parse(std::string_view text);

    bool operator==(const RegistryTree& other) const { return *root_ == *other.root_; }

private:
    std::unique_ptr<RegistryKeyNode> root_;
};

struct RegistryTree::ParseResult {
    RegistryTree tree;
    // "line 7: bad value line" ...; empty when the file was sound.
    std::vector<std::string> problems;
    bool Damaged() const { return !problems.empty(); }
};

}  // namespace zorbrix::platform
