#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorbrix::platform {

inline constexpr char32_t kReplacementChar = U'\uFFFD';

// One decoded UTF-8 sequence. An invalid sequence (stray continuation byte, overlong form,
// surrogate, value past U+10FFFF, or a sequence cut short) gives U+FFFD, valid = false, and a
// length that skips only the bytes that belonged to it, so decoding always moves forward.
struct Utf8Char {
    char32_t ch = 0;
    std::size_t length = 0;
    bool valid = false;
};

// Decodes the sequence starting at pos; pos must be below text.size().
Utf8Char decodeUtf8At(std::string_view text, std::size_t pos);

// Invalid sequences become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

// Code points past U+10FFFF and surrogates are written as U+FFFD.
void appendUtf8(std::string& out, char32_t ch);
std::string encodeUtf8(std::u32string_view text);

}  // namespace zorbrix::platform
