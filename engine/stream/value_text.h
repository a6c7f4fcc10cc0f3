#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorbrix {

// Text forms of property values, as the interface stream stores them.

// A decimal integer, or hexadecimal after "$" (also "0x"), with an optional sign and leading
// blanks. Hexadecimal takes up to 32 bits and wraps ("$FFFFFFFF" is -1); a decimal value must fit
// 32 signed bits. nullopt for anything else.
std::optional<std::int32_t> ParseIntegerText(std::string_view text);
// As ParseIntegerText, throwing EConvertError "'%s' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

// A finite decimal number with "." as the decimal separator and an optional exponent, blanks
// around it allowed; nullopt for anything else.
std::optional<double> ParseFloatText(std::string_view text);
// The shortest text that ParseFloatText reads back as the same value.
std::string FloatToText(double value);

}  // namespace zorbrix
