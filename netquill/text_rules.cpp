/*
 * Cleans, checks, encodes and splits text for the server queries, replies and stored lists.
 * cleanBlanks and normalise run the same squeezing routine and differ in whether control
 * characters at the ends are dropped too. The functions keep no state and return new values, so
 * they may be called in any order.
 */
#include "netquill/text_rules.h"

namespace zorbrix::netquill {
namespace {

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

std::string squeeze(std::string_view text, bool dropControls) {
    std::size_t b = 0;
    std::size_t e = text.size();
    auto outer = [&](unsigned char c) { return c == ' ' || (dropControls && isControl(c)); };
    while (b < e && outer(static_cast<unsigned char>(text[b]))) {
        ++b;
    }
    while (e > b && outer(static_cast<unsigned char>(text[e - 1]))) {
        --e;
    }
    std::string out;
    out.reserve(e - b);
    for (std::size_t i = b; i < e; ++i) {
        // Blanks are dropped only directly after a blank already kept. A control character inside
        // the text stays in both modes and separates runs, so a blank, a tab and a blank all
        // survive.
        if (text[i] == ' ' && !out.empty() && out.back() == ' ') {
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace

std::string cleanBlanks(std::string_view text) {
    return squeeze(text, false);
}

std::string normalise(std::string_view text) {
    return squeeze(text, true);
}

std::optional<std::int32_t> toInteger(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        // The limit is one above the largest positive result because "-2147483648" must pass; an
        // unsigned "2147483648" also gets through here and is refused after the sign is applied.
        if (value > 0x80000000LL) {
            return std::nullopt;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > 0x7FFFFFFF) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::string encodeQueryValue(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        bool encode = c == ' ' || c == '%' || c == '&' || c == '=' || c == '#' || c == '+' || c == '?' ||
                      isControl(c) || c > 0x7F;
        if (encode) {
            // A byte becomes its high and low half in hexadecimal, so '&' (0x26) gives "%26".
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t lf = text.find('\n', start);
        std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::size_t cut = end;
        // The test against start keeps the cut inside this line, so an empty line stays empty.
        if (cut > start && text[cut - 1] == '\r') {
            --cut;
        }
        lines.emplace_back(text.substr(start, cut - start));
        if (lf == std::string_view::npos) {
            break;
        }
        start = lf + 1;
    }
    return lines;
}

std::string toLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && toLower(a) == toLower(b);
}

}  // namespace zorbrix::netquill
