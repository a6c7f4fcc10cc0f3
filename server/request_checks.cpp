/*
 * Tests strings byte by byte against fixed rules and builds the first line of a reply. The
 * functions share no state, and the checks report through their return value without changing the
 * text. isCleanText decodes UTF-8 itself and hands code points to isLayoutControl, while the other
 * checks accept ASCII only. The limits of TextLimits are not applied here.
 */
#include "server/request_checks.h"

#include <charconv>

namespace zorbrix::server {

namespace {

// Characters that reorder or break the text around them (the bidirectional marks, embeddings,
// overrides and isolates, the line and paragraph separators): a name holding one could make a
// list shown to others read differently from what is stored.
bool isLayoutControl(std::uint32_t code) {
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x2028 && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

bool isCleanText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            return false;
        }
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        std::uint32_t code = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the character's last byte. In a text of 2 bytes, a three-byte
        // lead at i = 0 gives 0 + 2 >= 2 and is refused before the loop reads past the end.
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            auto d = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits. E2 80 AE starts as 2, becomes 0x80, then
            // 0x202E, which isLayoutControl refuses.
            code = (code << 6) | (d & 0x3F);
        }
        // Indexed by extra: the smallest code that needs that many continuation bytes. C0 AF
        // decodes to 0x2F, below 0x80, so this overlong form is refused.
        static constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
            (code >= 0x80 && code < 0xA0) || isLayoutControl(code)) {
            return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::optional<std::int64_t> parseScore(std::string_view text) {
    // Ten digits reach 9999999999 at most, so the sum below cannot overflow 64 bits. Leading zeros
    // count as digits.
    if (text.empty() || text.size() > 10) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    // The length alone is not enough: 2147483647 passes and 2147483648 does not.
    if (value > 0x7FFFFFFF) {
        return std::nullopt;
    }
    return value;
}

bool isPlainName(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool isServableFileName(std::string_view name) {
    // Refusing a leading dot rules out ".", ".." and hidden names at once; later dots pass.
    // Slashes and backslashes fail in the loop.
    if (name.empty() || name.size() > 128 || name.front() == '.') {
        return false;
    }
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::string resultLine(int code, std::string_view value, std::string_view message) {
    // Value and message go in unescaped, so a line break in either would end the line early.
    std::string line = "result code " + std::to_string(code) + " ";
    line += value;
    line += " ";
    line += message;
    line += "\r\n";
    return line;
}

}  // namespace zorbrix::server
