#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbrix::netquill {

// Outer blanks removed and every run of blanks squeezed to one blank.
std::string cleanBlanks(std::string_view text);

// Outer blanks and control characters removed, inner runs of blanks squeezed to one blank.
std::string normalise(std::string_view text);

// A decimal integer as the server and the stored lists write it: optional sign, digits only,
// within 32 bits. Anything else is nullopt.
std::optional<std::int32_t> toInteger(std::string_view text);

// Query value encoding: a blank becomes "%20"; '%', '&', '=', '#', '+', '?', control characters
// and every byte above 0x7F are percent-encoded; other characters stay as they are.
std::string encodeQueryValue(std::string_view text);

// Lines split at CR LF or LF; a final line break gives no empty last line.
std::vector<std::string> splitLines(std::string_view text);

std::string toLower(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zorbrix::netquill
