#pragma once

#include <array>
#include <cstdint>

namespace zorbrix {

// The 10-byte x87 extended-precision float of the property stream: 64-bit mantissa with an
// explicit integer bit, 15-bit exponent (bias 16383) and a sign bit, little-endian.
struct Extended80 {
    std::array<std::uint8_t, 10> bytes{};

    std::uint64_t Mantissa() const;
    std::uint16_t Exponent() const;  // biased, without the sign
    bool Negative() const;

    bool operator==(const Extended80&) const = default;
};

// Exact: every double is representable as an extended value.
Extended80 ExtendedFromDouble(double value);

enum class ExtendedConversion { Ok, NotFinite, Unnormal, Overflow };

// Rounds to the nearest double, halves to even (as storing an x87 register into a double does).
// Infinities and NaNs, unnormal encodings and finite values beyond the double range give no
// value; `out` is then left alone.
ExtendedConversion ExtendedToDouble(const Extended80& value, double& out);

}  // namespace zorbrix
