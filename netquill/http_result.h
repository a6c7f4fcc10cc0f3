#pragma once

#include <cstdint>
#include <string_view>

namespace zorbrix::netquill {

// The parsed first line of a server script's reply: "result code <code> <value> <message>".
struct THTTPResult {
    std::int32_t Code = -1;
    std::int32_t Value = -1;
};

// Fills `result` (both -1 first); false when the text has no line, the line has no
// "result code " marker, or the code is not a number. A value that is a word leaves Value -1.
bool ParseResult(std::string_view text, THTTPResult& result);

}  // namespace zorbrix::netquill
