#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorbrix {

// The widest field a format may ask for; a wider one counts as an invalid format, so data cannot
// make a text of any size.
inline constexpr std::int32_t kMaxFormatWidth = 1024;

// Formats one integer by the rules of the platform's format function, without handing the text to
// printf: "%%" is a percent sign; a conversion is "%" [index ":"] ["-"] [width] ["." precision]
// type, with width and precision digits or "*" (which takes the next argument), and types "d"
// (signed decimal, precision = least digits), "u" (unsigned 32-bit decimal) and "x" (upper-case
// hexadecimal), letters of either case. A conversion of any other type, one that needs an
// argument past the one integer, or a format that ends inside a conversion throws EConvertError
// "Format '%s' invalid or incompatible with argument".
std::string FormatInteger(std::string_view format, std::int32_t value);

// The data text rule: Format formats Value; at the first failure Format is cleared and the error
// passes on, so later draws show the value plainly.
std::string FormatDataText(std::string& format, std::int32_t value);

}  // namespace zorbrix
