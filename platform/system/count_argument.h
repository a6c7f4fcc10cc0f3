#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace zorbrix::platform {

// The value of a command-line option that takes a count: the whole text a decimal number from
// min to max. Anything else throws Error (the program's usage error) naming the option and the
// range.
template <typename Error>
std::uint32_t ParseCountArgument(const std::string& option, const std::string& text, std::uint32_t min,
                                 std::uint32_t max) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
        value > max) {
        throw Error(option + " needs a number from " + std::to_string(min) + " to " + std::to_string(max) +
                    ", not '" + text + "'");
    }
    return value;
}

}  // namespace zorbrix::platform
