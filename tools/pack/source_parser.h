#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pack/diagnostics.h"

namespace zorbrix::pack {

// One word of a statement: a bare word (names, numbers, enumeration values) or a quoted text.
struct Token {
    std::string text;
    bool quoted = false;
};

// One statement of the content source: a keyword, its arguments, and, when the line ends in "{",
// the statements of its block. Every node remembers its line for error reports.
struct Node {
    std::string key;
    std::vector<Token> args;
    std::vector<Node> children;
    bool hasBlock = false;
    SourceLocation at;

    const Node* Child(std::string_view k) const;
    std::vector<const Node*> ChildrenNamed(std::string_view k) const;
};

// Parses the notation: "#" starts a comment, a line is a statement of whitespace-separated
// words, "..." quotes a text (UTF-8; escapes \" \\ \n \r \t), a trailing "{" opens a block that
// a line holding "}" closes. Errors go to the diagnostics with their line.
std::vector<Node> parseSource(std::string_view text, const std::string& fileName, Diagnostics& diag);

// Typed reading of arguments with error reports at the statement's line. Each returns nullopt
// (after reporting) when the argument is missing or malformed.
class ArgReader {
public:
    ArgReader(const Node& node, Diagnostics& diag) : node_(node), diag_(diag) {}

    std::size_t Count() const { return node_.args.size(); }
    bool ExpectCount(std::size_t min, std::size_t max) const;
    std::optional<std::int64_t> Integer(std::size_t i, std::int64_t min, std::int64_t max) const;
    std::optional<double> Real(std::size_t i) const;
    std::optional<std::string> Text(std::size_t i) const;
    std::optional<bool> Boolean(std::size_t i) const;

private:
    const Node& node_;
    Diagnostics& diag_;
};

// Number syntax shared by every reader: decimal, "0x" or "$" hexadecimal, optional minus.
std::optional<std::int64_t> parseInteger(std::string_view s);
std::optional<double> parseReal(std::string_view s);

// Quotes a text for the notation so that parseSource reads it back unchanged.
std::string quote(std::string_view s);
// A word that may stand bare (letters, digits, "_", ".", "-", "+", "$") or a quoted text.
std::string word(std::string_view s);

}  // namespace zorbrix::pack
