#include "engine/sprite/extended_float.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace zorbrix {

namespace {

constexpr int kExtendedBias = 16383;
constexpr std::uint16_t kExtendedMaxExponent = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

Extended80 Assemble(bool negative, std::uint16_t exponent, std::uint64_t mantissa) {
    Extended80 e;
    for (int i = 0; i < 8; ++i) {
        e.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    }
    std::uint16_t top = static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0));
    e.bytes[8] = static_cast<std::uint8_t>(top);
    e.bytes[9] = static_cast<std::uint8_t>(top >> 8);
    return e;
}

}  // namespace

std::uint64_t Extended80::Mantissa() const {
    std::uint64_t m = 0;
    for (int i = 7; i >= 0; --i) {
        m = (m << 8) | bytes[static_cast<std::size_t>(i)];
    }
    return m;
}

std::uint16_t Extended80::Exponent() const {
    return static_cast<std::uint16_t>((bytes[8] | (bytes[9] << 8)) & 0x7FFF);
}

bool Extended80::Negative() const {
    return (bytes[9] & 0x80) != 0;
}

Extended80 ExtendedFromDouble(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bool negative = (bits >> 63) != 0;
    int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);

    if (exponent == 0x7FF) {
        // Infinity keeps a bare integer bit; a NaN keeps its payload and stays quiet.
        return Assemble(negative, kExtendedMaxExponent, kIntegerBit | (fraction << 11));
    }
    if (exponent == 0) {
        if (fraction == 0) {
            return Assemble(negative, 0, 0);
        }
        // Subnormal double: normalise, the extended range holds it as a normal number.
        int shift = std::countl_zero(fraction);  // at least 12
        std::uint64_t mantissa = fraction << shift;
        int unbiased = -1022 - (shift - 11);
        return Assemble(negative, static_cast<std::uint16_t>(unbiased + kExtendedBias), mantissa);
    }
    int unbiased = exponent - 1023;
    return Assemble(negative, static_cast<std::uint16_t>(unbiased + kExtendedBias),
                    kIntegerBit | (fraction << 11));
}

ExtendedConversion ExtendedToDouble(const Extended80& value, double& out) {
    std::uint16_t biased = value.Exponent();
    std::uint64_t mantissa = value.Mantissa();
    bool negative = value.Negative();

    if (biased == kExtendedMaxExponent) {
        return ExtendedConversion::NotFinite;
    }
    if (mantissa == 0) {
        out = negative ? -0.0 : 0.0;
        return ExtendedConversion::Ok;
    }
    if (biased != 0 && (mantissa & kIntegerBit) == 0) {
        return ExtendedConversion::Unnormal;
    }
    // Denormals (and pseudo-denormals) have the exponent of the smallest normal.
    int unbiased = biased == 0 ? 1 - kExtendedBias : biased - kExtendedBias;
    int lead = std::countl_zero(mantissa);
    mantissa <<= lead;
    unbiased -= lead;
    // value = mantissa * 2^(unbiased - 63) with the top bit of mantissa set.

    if (unbiased > 1023) {
        return ExtendedConversion::Overflow;
    }
    // Bits of precision a double keeps at this magnitude: 53, fewer in the subnormal range.
    int keep = unbiased >= -1022 ? 53 : 53 - (-1022 - unbiased);
    std::uint64_t kept = 0;
    int dropped = 64 - keep;
    if (dropped < 64) {
        kept = mantissa >> dropped;
        std::uint64_t rest = mantissa & ((std::uint64_t{1} << dropped) - 1);
        std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        if (rest > half || (rest == half && (kept & 1) != 0)) {
            ++kept;
        }
    } else if (dropped == 64) {
        // Below the smallest subnormal: rounds up to it only when more than half of it.
        kept = mantissa > kIntegerBit ? 1 : 0;
    }
    // kept * 2^(unbiased - 63 + dropped) is exactly representable (or overflows into infinity
    // when rounding carried past the largest double).
    double magnitude = std::ldexp(static_cast<double>(kept), unbiased - 63 + dropped);
    if (std::isinf(magnitude)) {
        return ExtendedConversion::Overflow;
    }
    out = negative ? -magnitude : magnitude;
    return ExtendedConversion::Ok;
}

}  // namespace zorbrix
