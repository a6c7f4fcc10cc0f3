/*
 * Converts between numbers and their text forms. The Parse functions report bad text as nullopt
 * and accept a text only when all of it is used; StrToInt turns that result into an exception.
 * Integers allow leading blanks only, while floating-point texts may have blanks at both ends.
 */
#include "engine/stream/value_text.h"

#include <charconv>
#include <cmath>

#include "engine/stream/framework_errors.h"
#include "platform/text/hex_digit.h"

namespace zorbrix {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::optional<std::int32_t> ParseIntegerText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // A sign or prefix with no digits, such as "-", "$" or "0x", is not a number.
    if (i == text.size()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d =
            hex ? platform::HexDigitValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (d < 0) {
            return std::nullopt;
        }
        value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
        // Checking after every digit keeps the 64-bit value from overflowing on long texts. The
        // decimal limit is one above the largest positive result so that "-2147483648" gets
        // through; the same digits without the minus are refused below.
        if (value > (hex ? 0xFFFFFFFFull : 0x80000000ull)) {
            return std::nullopt;
        }
    }
    if (hex) {
        // Negating in unsigned arithmetic wraps: "-$1" becomes FFFFFFFF, which is -1.
        const auto bits = static_cast<std::uint32_t>(negative ? 0u - static_cast<std::uint32_t>(value)
                                                              : static_cast<std::uint32_t>(value));
        return static_cast<std::int32_t>(bits);
    }
    if (!negative && value > 0x7FFFFFFFull) {
        return std::nullopt;
    }
    // In 64 bits the magnitude 2147483648 can be negated before it is narrowed.
    const auto magnitude = static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t StrToInt(std::string_view text) {
    const auto value = ParseIntegerText(text);
    if (!value) {
        throw EConvertError(InvalidIntegerMessage(text));
    }
    return *value;
}

std::optional<double> ParseFloatText(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    // from_chars takes no leading plus sign, so it is skipped here.
    if (begin < end && text[begin] == '+') {
        ++begin;
    }
    if (begin == end) {
        return std::nullopt;
    }
    const char first = text[begin] == '-' && begin + 1 < end ? text[begin + 1] : text[begin];
    // from_chars also takes "inf", "nan" and hexadecimal forms, which are not numbers here.
    if (!((first >= '0' && first <= '9') || first == '.')) {
        return std::nullopt;
    }
    double value = 0;
    const auto [ptr, ec] =
        std::from_chars(text.data() + begin, text.data() + end, value, std::chars_format::general);
    // The end pointer must reach the end of the text, which refuses "1.5x"; a value out of range,
    // such as "1e999", sets the error code.
    if (ec != std::errc() || ptr != text.data() + end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string FloatToText(double value) {
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that give the same value back, so 0.1
    // becomes "0.1".
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

}  // namespace zorbrix
