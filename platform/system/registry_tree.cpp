/*
 * Holds the registry as a tree of nodes in memory and converts it to and from its text form.
 * Serialize writes a header, a line for each key that needs one, its value lines, and an end line
 * with a count. Parse rebuilds the tree through FindOrCreate and SetValue, skipping what it cannot
 * read and listing the problems. Names are looked up in folded form but keep the spelling they
 * were created with.
 */
#include "platform/system/registry_tree.h"

#include <charconv>
#include <cstdio>

#include "platform/text/hex_digit.h"

namespace zorbrix::platform {

namespace {

// Parse compares the first line with this text exactly, so changing it makes existing files count
// as damaged.
constexpr std::string_view kHeader = "zorbrix-registry 1";
// A garbage file of many megabytes must not produce a problem list of the same size.
constexpr std::size_t kMaxProblems = 20;

// Escaping line breaks keeps each record on one line, which Parse depends on when it splits the
// text. Other control bytes become hexadecimal: 0x1B is written as \x1B. Bytes from 0x80 up pass
// unchanged, so UTF-8 text stays as it is; reading them as unsigned char keeps them from looking
// like control bytes.
void appendQuoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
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
                if (c < 0x20 || c == 0x7F) {
                    out += "\\x";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// Reads one quoted text at the front of `line` and removes it (and the blanks after it).
std::optional<std::string> takeQuoted(std::string_view& line) {
    if (line.empty() || line.front() != '"')
        return std::nullopt;
    std::string out;
    std::size_t i = 1;
    while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
            // The line is shortened only on success; on failure the caller's view is untouched.
            // From "a" "b" this returns a and leaves "b" with its quotes.
            line.remove_prefix(i);
            while (!line.empty() && line.front() == ' ')
                line.remove_prefix(1);
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= line.size())
            return std::nullopt;
        char e = line[i++];
        switch (e) {
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x': {
                // Here i stands just after the x, and two digits must follow: 1 and B give 1 * 16
                // + 11 = 27.
                if (i + 2 > line.size())
                    return std::nullopt;
                int hi = HexDigitValue(line[i]), lo = HexDigitValue(line[i + 1]);
                if (hi < 0 || lo < 0)
                    return std::nullopt;
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

// The whole text must be the number, so an empty text, "12a", "+5" and anything outside 32 bits
// give nullopt.
std::optional<std::int32_t> parseInt32(std::string_view s) {
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// "0AFF" gives the bytes 10 and 255. An empty text gives an empty list, not nullopt, so a binary
// value without bytes survives writing and reading.
std::optional<std::vector<std::uint8_t>> parseHex(std::string_view s) {
    if (s.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(s.size() / 2);
    for (std::size_t i = 0; i < s.size(); i += 2) {
        int hi = HexDigitValue(s[i]), lo = HexDigitValue(s[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

void serializeKey(const RegistryKeyNode& node, const std::string& path, bool isRoot, std::string& out,
                  std::size_t& lines) {
    // A key that has only subkeys gets no line, because reading "A\B" creates A on the way. A leaf
    // without values needs its line or it would be lost. The root is written only when it has
    // values, as the path "", which Parse resolves to the root again.
    if (node.ValueCount() > 0 || (node.ChildCount() == 0 && !isRoot)) {
        out += "key ";
        appendQuoted(out, path);
        out += '\n';
        ++lines;
        for (const std::string& name : node.ValueNames()) {
            // The name comes from this node's own list, so the lookup finds a value.
            const RegistryValue& v = *node.Value(name);
            switch (v.type) {
                case RegistryValueType::String:
                    out += "str ";
                    appendQuoted(out, name);
                    out += ' ';
                    appendQuoted(out, v.text);
                    break;
                case RegistryValueType::Integer:
                    out += "int ";
                    appendQuoted(out, name);
                    out += ' ';
                    out += std::to_string(v.number);
                    break;
                case RegistryValueType::Binary: {
                    static constexpr char kHex[] = "0123456789ABCDEF";
                    out += "bin ";
                    appendQuoted(out, name);
                    out += ' ';
                    for (std::uint8_t b : v.bytes) {
                        out += kHex[b >> 4];
                        out += kHex[b & 15];
                    }
                    break;
                }
            }
            out += '\n';
            ++lines;
        }
    }
    for (const std::string& childName : node.ChildNames()) {
        // Children of the root start the path without a separator.
        std::string childPath = isRoot ? childName : path + "\\" + childName;
        serializeKey(*node.Child(childName), childPath, false, out, lines);
    }
}

}  // namespace

// Empty parts are dropped, so "\A\\B\" gives A and B, and "" gives no parts, which means the root.
// After the last part start becomes size + 1, which ends the loop.
std::vector<std::string> SplitRegistryPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Folds the ASCII letters only, whatever the locale; other bytes, such as those of accented UTF-8
// letters, still tell names apart. Lookups, inserts and deletions must all fold the same way to
// meet the same entry.
std::string RegistryFold(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

const RegistryValue* RegistryKeyNode::Value(std::string_view valueName) const {
    auto it = values_.find(RegistryFold(valueName));
    return it == values_.end() ? nullptr : &it->second.value;
}

// Overwriting keeps the first spelling: after "Width", setting "WIDTH" changes the value but the
// name stays "Width".
void RegistryKeyNode::SetValue(std::string_view valueName, RegistryValue value) {
    auto [it, inserted] = values_.try_emplace(RegistryFold(valueName));
    if (inserted)
        it->second.name = std::string(valueName);
    it->second.value = std::move(value);
}

bool RegistryKeyNode::DeleteValue(std::string_view valueName) {
    return values_.erase(RegistryFold(valueName)) > 0;
}

std::vector<std::string> RegistryKeyNode::ValueNames() const {
    std::vector<std::string> names;
    names.reserve(values_.size());
    for (const auto& [folded, v] : values_)
        names.push_back(v.name);
    return names;
}

const RegistryKeyNode* RegistryKeyNode::Child(std::string_view keyName) const {
    auto it = children_.find(RegistryFold(keyName));
    return it == children_.end() ? nullptr : it->second.get();
}

RegistryKeyNode* RegistryKeyNode::Child(std::string_view keyName) {
    auto it = children_.find(RegistryFold(keyName));
    return it == children_.end() ? nullptr : it->second.get();
}

RegistryKeyNode& RegistryKeyNode::ChildOrCreate(std::string_view keyName) {
    auto& slot = children_[RegistryFold(keyName)];
    // The slot is null only when the line above has just added it, so an existing child keeps its
    // name and contents.
    if (!slot) {
        slot = std::make_unique<RegistryKeyNode>();
        slot->name_ = std::string(keyName);
    }
    return *slot;
}

// Copies the whole subtree. The children are held by unique_ptr, so each needs a new node of its
// own.
RegistryKeyNode RegistryKeyNode::Copy() const {
    RegistryKeyNode out;
    out.name_ = name_;
    out.values_ = values_;
    for (const auto& [folded, c] : children_)
        out.children_.emplace(folded, std::make_unique<RegistryKeyNode>(c->Copy()));
    return out;
}

bool RegistryKeyNode::DeleteChild(std::string_view keyName) {
    return children_.erase(RegistryFold(keyName)) > 0;
}

std::vector<std::string> RegistryKeyNode::ChildNames() const {
    std::vector<std::string> names;
    names.reserve(children_.size());
    for (const auto& [folded, c] : children_)
        names.push_back(c->name_);
    return names;
}

// Spelling differences in ASCII case do not count. With equal sizes, finding each entry of this
// node in the other one is enough to show that neither has extras.
bool RegistryKeyNode::operator==(const RegistryKeyNode& other) const {
    if (RegistryFold(name_) != RegistryFold(other.name_) || values_.size() != other.values_.size() ||
        children_.size() != other.children_.size()) {
        return false;
    }
    for (const auto& [folded, v] : values_) {
        auto it = other.values_.find(folded);
        if (it == other.values_.end() || !(it->second.value == v.value))
            return false;
    }
    for (const auto& [folded, c] : children_) {
        auto it = other.children_.find(folded);
        if (it == other.children_.end() || !(*it->second == *c))
            return false;
    }
    return true;
}

RegistryTree::RegistryTree() : root_(std::make_unique<RegistryKeyNode>()) {}

RegistryTree::RegistryTree(const RegistryTree& other)
    : root_(std::make_unique<RegistryKeyNode>(other.root_->Copy())) {}

RegistryTree& RegistryTree::operator=(const RegistryTree& other) {
    if (this != &other)
        root_ = std::make_unique<RegistryKeyNode>(other.root_->Copy());
    return *this;
}

// Stops at the first missing part; an empty path gives the root. The pointer belongs to the tree
// and must not outlive it.
const RegistryKeyNode* RegistryTree::Find(std::string_view path) const {
    const RegistryKeyNode* node = root_.get();
    for (const std::string& part : SplitRegistryPath(path)) {
        node = node->Child(part);
        if (!node)
            return nullptr;
    }
    return node;
}

RegistryKeyNode* RegistryTree::Find(std::string_view path) {
    // Casting const away is allowed because this object itself is not const.
    return const_cast<RegistryKeyNode*>(static_cast<const RegistryTree*>(this)->Find(path));
}

RegistryKeyNode* RegistryTree::FindOrCreate(std::string_view path) {
    std::vector<std::string> parts = SplitRegistryPath(path);
    // Checked before any node is made, so a refused path leaves no half-built branch behind.
    if (parts.size() > kMaxDepth)
        return nullptr;
    RegistryKeyNode* node = root_.get();
    for (const std::string& part : parts)
        node = &node->ChildOrCreate(part);
    return node;
}

// Walks to the parent of the last part and removes the child there with all below it: for "A\B\C"
// it goes to B and deletes C. The root has no parent and cannot be erased.
bool RegistryTree::Erase(std::string_view path) {
    std::vector<std::string> parts = SplitRegistryPath(path);
    if (parts.empty())
        return false;
    RegistryKeyNode* parent = root_.get();
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        parent = parent->Child(parts[i]);
        if (!parent)
            return false;
    }
    return parent->DeleteChild(parts.back());
}

std::string RegistryTree::Serialize() const {
    std::string out(kHeader);
    out += '\n';
    std::size_t lines = 1;
    serializeKey(*root_, std::string(), true, out, lines);
    // The number counts the lines before this one, header included: an empty tree ends with "end
    // 1", a tree with one key and one value with "end 3".
    out += "end " + std::to_string(lines) + "\n";
    return out;
}

// Works line by line and does not give up on damage: a bad line is noted and skipped, so the rest
// of the file is still used.
RegistryTree::ParseResult RegistryTree::Parse(std::string_view text) {
    ParseResult result;
    std::size_t problemCount = 0;
    auto problem = [&](std::size_t lineNo, std::string_view what) {
        // Counting goes on after the list is full, so the closing summary can tell how many were
        // left out.
        ++problemCount;
        if (result.problems.size() < kMaxProblems) {
            result.problems.push_back("line " + std::to_string(lineNo) + ": " + std::string(what));
        }
    };

    // The key that value lines belong to. It is null before the first key line and after a bad or
    // too deep one, so that key's values are reported instead of landing in the previous key.
    RegistryKeyNode* current = nullptr;
    std::size_t lineNo = 0;
    bool sawEnd = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        bool terminated = nl != std::string_view::npos;
        std::string_view line = text.substr(pos, terminated ? nl - pos : std::string_view::npos);
        pos = terminated ? nl + 1 : text.size();
        ++lineNo;
        // Accepts files saved with CRLF. No data is lost, since a carriage return inside a text is
        // written as an escape.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        if (sawEnd) {
            if (!line.empty()) {
                problem(lineNo, "data after the end line");
                break;
            }
            continue;
        }
        if (lineNo == 1) {
            // A wrong first line is noted and then read like any other, so a store that merely
            // lost its header keeps its first key.
            if (line != kHeader)
                problem(lineNo, "not a registry file header");
            else
                continue;
        }
        if (line.empty())
            continue;
        // A line without its line break is dropped even if it looks complete: a number 12345 cut
        // to 123 would still parse, with the wrong value.
        if (!terminated) {
            problem(lineNo, "last line cut short");
            break;
        }

        std::size_t blank = line.find(' ');
        std::string_view word = line.substr(0, blank);
        std::string_view rest = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);

        if (word == "end") {
            auto count = parseInt32(rest);
            if (!count || static_cast<std::size_t>(*count) != lineNo - 1) {
                problem(lineNo, "end line does not match the line count");
            }
            sawEnd = true;
            continue;
        }
        if (word == "key") {
            auto path = takeQuoted(rest);
            if (!path || !rest.empty()) {
                problem(lineNo, "bad key line");
                current = nullptr;
                continue;
            }
            current = result.tree.FindOrCreate(*path);
            if (!current)
                problem(lineNo, "key path too deep");
            continue;
        }
        if (word != "str" && word != "int" && word != "bin") {
            problem(lineNo, "unknown line");
            continue;
        }
        if (!current) {
            problem(lineNo, "value outside a key");
            continue;
        }
        auto name = takeQuoted(rest);
        if (!name) {
            problem(lineNo, "bad value name");
            continue;
        }
        std::optional<RegistryValue> value;
        if (word == "str") {
            auto s = takeQuoted(rest);
            // Anything left after the closing quote makes the line bad rather than being ignored.
            if (s && rest.empty())
                value = RegistryValue::String(*s);
        } else if (word == "int") {
            if (auto n = parseInt32(rest))
                value = RegistryValue::Integer(*n);
        } else if (auto b = parseHex(rest)) {
            value = RegistryValue::Binary(std::move(*b));
        }
        if (!value) {
            problem(lineNo, "bad value data");
            continue;
        }
        // When a name occurs twice in a key, the later line wins.
        current->SetValue(*name, std::move(*value));
    }
    // An empty file ends up here as well and counts as damaged, unlike a missing one, which
    // ReadFile never passes on.
    if (!sawEnd)
        problem(lineNo, "file cut short (no end line)");
    // With 25 problems the first 20 are listed, followed by "5 more problems".
    if (problemCount > result.problems.size()) {
        result.problems.push_back(std::to_string(problemCount - result.problems.size()) + " more problems");
    }
    return result;
}

}  // namespace zorbrix::platform
