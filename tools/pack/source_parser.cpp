/*
 * Turns the line-based source notation into a tree of statements, reads typed values out of it,
 * and writes texts back in the same notation. parseSource cuts the text into lines, has each split
 * into tokens, and hangs the resulting node on the innermost open block. Tokens stay plain text
 * until an ArgReader interprets them through parseInteger or parseReal, which is when a malformed
 * value is noticed. Errors go to the diagnostics and parsing carries on, so a returned tree may
 * lack the faulty lines and callers must consult the diagnostics. quote and word must stay in step
 * with what the tokenizer accepts.
 */
#include "tools/pack/source_parser.h"

#include <charconv>
#include <cmath>

namespace zorbrix::pack {

// Finds the first match among the direct children, or null. The pointer leads into the children
// vector and dies when that vector grows or the tree goes away.
const Node* Node::Child(std::string_view k) const {
    for (const Node& c : children) {
        if (c.key == k) {
            return &c;
        }
    }
    return nullptr;
}

// Keeps source order and gives an empty list when nothing matches; the pointers live as long as
// those from Child.
std::vector<const Node*> Node::ChildrenNamed(std::string_view k) const {
    std::vector<const Node*> out;
    for (const Node& c : children) {
        if (c.key == k) {
            out.push_back(&c);
        }
    }
    return out;
}

namespace {

// The carriage return counts as space, so files with CRLF line ends give the same tokens as files
// with LF.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits one line into tokens. Returns false (after reporting) on an unterminated text.
bool tokenize(std::string_view line, const SourceLocation& at, Diagnostics& diag, std::vector<Token>& out) {
    // A quote ends a bare word and a closing quote ends its token, so a"b"c gives three tokens
    // even without spaces. After a failure, out may still hold the tokens before the fault.
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (isSpace(c)) {
            ++i;
            continue;
        }
        if (c == '#') {
            break;
        }
        if (c == '"') {
            Token t;
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    // A backslash at the very end of the line has nothing to escape; closed stays
                    // false and the text is reported as not closed.
                    if (i >= line.size()) {
                        break;
                    }
                    char e = line[i++];
                    switch (e) {
                        case 'n':
                            t.text += '\n';
                            break;
                        case 'r':
                            t.text += '\r';
                            break;
                        case 't':
                            t.text += '\t';
                            break;
                        case '"':
                            t.text += '"';
                            break;
                        case '\\':
                            t.text += '\\';
                            break;
                        default:
                            diag.Error(at, std::string("unknown escape \\") + e + " in a quoted text");
                            return false;
                    }
                    continue;
                }
                // Texts are stored as C strings by some readers and as counted strings by others: a
                // NUL would cut one and not the other.
                if (d == '\0') {
                    diag.Error(at, "a quoted text holds a NUL byte");
                    return false;
                }
                t.text += d;
            }
            if (!closed) {
                diag.Error(at, "quoted text is not closed");
                return false;
            }
            out.push_back(std::move(t));
            continue;
        }
        // The character at i is no space, quote or "#" here, so the loop takes at least one
        // character and the outer loop moves on.
        const std::size_t start = i;
        while (i < line.size() && !isSpace(line[i]) && line[i] != '"' && line[i] != '#') {
            ++i;
        }
        Token t;
        t.text.assign(line.substr(start, i - start));
        out.push_back(std::move(t));
    }
    return true;
}

}  // namespace

std::vector<Node> parseSource(std::string_view text, const std::string& fileName, Diagnostics& diag) {
    std::vector<Node> top;
    // Stack of open blocks; each entry is the node whose children are being filled.
    std::vector<Node*> open;
    // Holds one entry more than open, with the top level at the bottom. Both stacks point into
    // vectors that grow, which works because nodes are added only to the innermost list: a vector
    // holding an open node does not grow until that block is closed.
    std::vector<std::vector<Node>*> lists{&top};
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        SourceLocation at{fileName, lineNo};
        std::vector<Token> tokens;
        if (!tokenize(line, at, diag, tokens) || tokens.empty()) {
            if (end == text.size()) {
                break;
            }
            continue;
        }
        if (tokens.size() == 1 && !tokens[0].quoted && tokens[0].text == "}") {
            if (open.empty()) {
                diag.Error(at, "\"}\" without an open block");
            } else {
                open.pop_back();
                lists.pop_back();
            }
        } else if (tokens[0].quoted) {
            diag.Error(at, "a statement starts with a keyword, not a quoted text");
        } else {
            Node n;
            n.at = at;
            n.key = tokens[0].text;
            bool block = !tokens.back().quoted && tokens.back().text == "{";
            std::size_t last = block ? tokens.size() - 1 : tokens.size();
            for (std::size_t k = 1; k < last; ++k) {
                // Only bare braces are structure; a quoted "{" is an ordinary argument. A
                // misplaced one is reported but kept, so the statement is still built.
                if (!tokens[k].quoted && (tokens[k].text == "{" || tokens[k].text == "}")) {
                    diag.Error(at, "\"" + tokens[k].text + "\" must end the line");
                }
                n.args.push_back(tokens[k]);
            }
            n.hasBlock = block;
            lists.back()->push_back(std::move(n));
            if (block) {
                // The address is taken after push_back, since n has been moved from and the push
                // may have relocated the list.
                Node* parent = &lists.back()->back();
                open.push_back(parent);
                lists.push_back(&parent->children);
            }
        }
        if (end == text.size()) {
            break;
        }
    }
    // Only the innermost open block is named, giving one error even when several are left open.
    if (!open.empty()) {
        diag.Error(open.back()->at, "block opened here is not closed");
    }
    return top;
}

// The sign comes before the base prefix, so "-$10" is -16. A prefix without digits fails: in "0x"
// the decimal reading stops at the x, and "$" has no digit at all.
std::optional<std::int64_t> parseInteger(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (s.size() > 1 && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    if (s.empty()) {
        return std::nullopt;
    }
    std::uint64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    // The whole text must be consumed, so "12a" is refused. Capping the magnitude at the int64
    // maximum keeps both the cast and the negation below from overflowing.
    if (ec != std::errc() || p != s.data() + s.size() || v > 0x7FFFFFFFFFFFFFFFull) {
        return std::nullopt;
    }
    auto value = static_cast<std::int64_t>(v);
    return negative ? -value : value;
}

// from_chars takes a leading minus but no plus, hence the stripping. It also accepts "inf" and
// "nan", which the isfinite test turns away.
std::optional<double> parseReal(std::string_view s) {
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
    }
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

bool ArgReader::ExpectCount(std::size_t min, std::size_t max) const {
    std::size_t n = node_.args.size();
    if (n < min || n > max) {
        std::string want =
            min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
        diag_.Error(node_.at, "\"" + node_.key + "\" takes " + want + " values, not " + std::to_string(n));
        return false;
    }
    return true;
}

std::optional<std::int64_t> ArgReader::Integer(std::size_t i, std::int64_t min, std::int64_t max) const {
    if (i >= node_.args.size()) {
        diag_.Error(node_.at, "\"" + node_.key + "\" needs a value");
        return std::nullopt;
    }
    auto v = parseInteger(node_.args[i].text);
    // A quoted number is refused even if its digits are fine: 5 passes, "5" does not.
    if (!v || node_.args[i].quoted) {
        diag_.Error(node_.at, "\"" + node_.args[i].text + "\" is not an integer");
        return std::nullopt;
    }
    if (*v < min || *v > max) {
        diag_.Error(node_.at, "\"" + node_.key + "\" value " + std::to_string(*v) + " is outside " +
                                  std::to_string(min) + " .. " + std::to_string(max));
        return std::nullopt;
    }
    return v;
}

std::optional<double> ArgReader::Real(std::size_t i) const {
    if (i >= node_.args.size()) {
        diag_.Error(node_.at, "\"" + node_.key + "\" needs a value");
        return std::nullopt;
    }
    auto v = parseReal(node_.args[i].text);
    if (!v || node_.args[i].quoted) {
        diag_.Error(node_.at, "\"" + node_.args[i].text + "\" is not a number");
        return std::nullopt;
    }
    return v;
}

std::optional<std::string> ArgReader::Text(std::size_t i) const {
    if (i >= node_.args.size()) {
        diag_.Error(node_.at, "\"" + node_.key + "\" needs a value");
        return std::nullopt;
    }
    return node_.args[i].text;
}

// Accepts exactly these six spellings, so "TRUE" fails. Reading through Text means quoted values
// pass too, unlike in Integer, and a missing one is already reported.
std::optional<bool> ArgReader::Boolean(std::size_t i) const {
    auto t = Text(i);
    if (!t) {
        return std::nullopt;
    }
    if (*t == "True" || *t == "true" || *t == "1") {
        return true;
    }
    if (*t == "False" || *t == "false" || *t == "0") {
        return false;
    }
    diag_.Error(node_.at, "\"" + *t + "\" is not True or False");
    return std::nullopt;
}

// Escapes the same five characters that tokenize decodes; a new escape has to be added on both
// sides. Other bytes pass unchanged, which keeps UTF-8 intact.
std::string quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    out += '"';
    return out;
}

std::string word(std::string_view s) {
    // Written bare, an empty text would vanish from the line and a lone brace would be read as
    // block structure.
    if (s.empty() || s == "{" || s == "}") {
        return quote(s);
    }
    for (char c : s) {
        // Sign, dot and "$" stay bare so that -5, 1.5 and $FF remain numbers for ArgReader, which
        // refuses quoted ones. The set is narrower than what tokenize takes as a bare word: "@4"
        // comes out quoted.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '.' || c == '-' || c == '+' || c == '$';
        if (!plain) {
            return quote(s);
        }
    }
    return std::string(s);
}

}  // namespace zorbrix::pack
