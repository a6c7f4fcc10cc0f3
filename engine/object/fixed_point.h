#pragma once

#include <cstdint>

namespace zorbrix {

// Positions, velocities and speeds of objects: signed 32-bit numbers with 16 fraction bits.
using Fixed = std::int32_t;
inline constexpr std::int32_t kFixedOne = 65536;

// The nearest fixed-point value (halves to even); throws ERangeError "Range check error" for a
// value outside the 32-bit range or not a number.
Fixed ToFixed(double value);
constexpr double FromFixed(Fixed value) {
    return static_cast<double>(value) / kFixedOne;
}
constexpr Fixed FixedFromInt(std::int32_t pixels) {
    return static_cast<Fixed>(static_cast<std::uint32_t>(pixels) << 16);
}

// Fixed-point sums wrap silently, as the position update of a step always did.
constexpr Fixed WrappingAdd(Fixed a, Fixed b) {
    return static_cast<Fixed>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr Fixed WrappingSub(Fixed a, Fixed b) {
    return static_cast<Fixed>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The whole-pixel part (rounded toward minus infinity, as the high half of the number).
constexpr std::int32_t WholePart(Fixed value) {
    return value >> 16;
}
// The nearest whole pixel, a fraction of one half or more rounding up.
constexpr std::int32_t RoundedPart(Fixed value) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(value) + 0x8000) >> 16);
}

// Nearest integer, halves to even.
std::int64_t RoundHalfEven(double value);

}  // namespace zorbrix
