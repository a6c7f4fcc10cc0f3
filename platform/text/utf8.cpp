/*
 * Converts between UTF-8 bytes and 32-bit code points, putting U+FFFD in place of malformed input
 * instead of failing. Decoding rests on one routine that reads a single sequence at a position and
 * reports how far to move on; the whole-string decoder repeats it until the text is used up.
 * Encoding mirrors this by appending one code point at a time. No state is kept between calls.
 */
#include "platform/text/utf8.h"

#include <cstdint>

namespace zorbrix::platform {

namespace {

bool isContinuation(std::uint8_t b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

Utf8Char decodeUtf8At(std::string_view text, std::size_t pos) {
    const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = at(pos);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    char32_t ch = 0;
    // The allowed range of the second byte rules out overlong forms, surrogates and values past
    // U+10FFFF in one check.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    // C0 and C1 are left out because they could only begin overlong two-byte forms. They end in
    // the last branch together with stray continuation bytes and leads above F4.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        ch = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        ch = lead & 0x0F;
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        ch = lead & 0x07;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    } else {
        return {kReplacementChar, 1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (pos + i >= text.size()) {
            return {kReplacementChar, i, false};
        }
        const std::uint8_t b = at(pos + i);
        const bool inRange = i == 1 ? (b >= low && b <= high) : isContinuation(b);
        if (!inRange) {
            // The offending byte is not consumed, as it may begin a character itself: E2 41 gives
            // U+FFFD with length 1, and the next call decodes 41 as "A".
            return {kReplacementChar, i, false};
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        ch = (ch << 6) | (b & 0x3F);
    }
    return {ch, length, true};
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // A sequence takes at least one byte per character, so this reserve is enough for the whole
    // result.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Utf8Char next = decodeUtf8At(text, pos);
        out.push_back(next.ch);
        pos += next.length;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t ch) {
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
        ch = kReplacementChar;
    }
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t ch : text) {
        appendUtf8(out, ch);
    }
    return out;
}

}  // namespace zorbrix::platform
