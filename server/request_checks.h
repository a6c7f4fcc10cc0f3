#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorbrix::server {

// Limits on what a client may store. Longer texts are refused, never cut, so that a stored
// result is always exactly what was sent.
struct TextLimits {
    std::size_t email = 100;
    std::size_t difficulty = 32;
    std::size_t rank = 64;
    std::size_t medals = 255;
    std::size_t subject = 64;
    std::size_t hall = 16;
    std::size_t product = 64;
    std::size_t version = 16;
    std::size_t language = 8;
};

// Valid UTF-8 without control characters (a blank is fine); the texts end up in HTML pages
// and in line-based replies, where control characters would split lines.
bool isCleanText(std::string_view text);

// A score: 1 to 10 decimal digits, value 0 .. 2^31 - 1.
std::optional<std::int64_t> parseScore(std::string_view text);

// A hall or language name: letters, digits, '_' and '-' only, not empty.
bool isPlainName(std::string_view text);

// A file name the server may serve: no folder part, not "." or "..", not hidden, plain characters.
bool isServableFileName(std::string_view name);

// The first line of every script reply.
std::string resultLine(int code, std::string_view value, std::string_view message);

}  // namespace zorbrix::server
