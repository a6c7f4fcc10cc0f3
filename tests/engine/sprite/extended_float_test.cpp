/*
 * Checks the conversion between double and the ten-byte Extended80 in both directions. Make
 * assembles an encoding from sign, exponent and mantissa, and Back decodes one and expects
 * success, so most cases are a single comparison. The tests go from fixed encodings through round
 * trips to refused values, tiny values and ties. Where long double has a 64-bit mantissa on
 * x86-64, random encodings are also compared with the processor's result.
 */
#include "engine/sprite/extended_float.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace zorbrix {
namespace {

// Shifts place each byte explicitly, so the result does not depend on the host's byte order. The
// sign is ORed into bit 15, so exponent must stay within 15 bits. For -2.0, exponent 0x4000
// becomes 0xC000, stored as 0x00 then 0xC0.
Extended80 Make(bool negative, std::uint16_t exponent, std::uint64_t mantissa) {
    Extended80 e;
    for (int i = 0; i < 8; ++i) {
        e.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    }
    std::uint16_t top = static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0));
    e.bytes[8] = static_cast<std::uint8_t>(top);
    e.bytes[9] = static_cast<std::uint8_t>(top >> 8);
    return e;
}

// Starting from NaN makes a conversion that never writes d fail the caller's comparison too, since
// NaN equals nothing.
double Back(const Extended80& e) {
    double d = std::nan("");
    EXPECT_EQ(ExtendedToDouble(e, d), ExtendedConversion::Ok);
    return d;
}

TEST(ExtendedFloat, KnownEncodings) {
    // 1.0: exponent 3FFF, integer bit only.
    EXPECT_EQ(ExtendedFromDouble(1.0), Make(false, 0x3FFF, 0x8000000000000000ull));
    EXPECT_EQ(ExtendedFromDouble(-2.0), Make(true, 0x4000, 0x8000000000000000ull));
    // 0.75 is 1.5 * 2^-1: the exponent is one below 3FFF, and the mantissa has the integer bit and
    // the bit for one half.
    EXPECT_EQ(ExtendedFromDouble(0.75), Make(false, 0x3FFE, 0xC000000000000000ull));
    EXPECT_EQ(ExtendedFromDouble(0.0), Make(false, 0, 0));
    EXPECT_EQ(ExtendedFromDouble(-0.0), Make(true, 0, 0));
    EXPECT_EQ(ExtendedFromDouble(std::numeric_limits<double>::infinity()),
              Make(false, 0x7FFF, 0x8000000000000000ull));
}

TEST(ExtendedFloat, KnownEncodingsAsStoredBytes) {
    // The bytes as a stored property stream holds them: mantissa low byte first, then the
    // exponent with the sign in the top bit of the last byte.
    struct Case {
        double value;
        std::array<std::uint8_t, 10> bytes;
    };
    // 100.0 is 1.5625 * 2^6, which gives exponent 0x4005 and top mantissa byte 0xC8 (200 / 128).
    // For 0.1 the double's 53 bits move up by 11, so the low end reads D0 00 and the CC pattern
    // does not continue.
    const Case cases[] = {
        {1.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF, 0x3F}},
        {-2.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0xC0}},
        {0.75, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xFE, 0x3F}},
        {1.5, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xFF, 0x3F}},
        {100.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC8, 0x05, 0x40}},
        {0.1, {0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
    };
    for (const Case& c : cases) {
        const Extended80 e = ExtendedFromDouble(c.value);
        EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), std::begin(e.bytes))) << c.value;
        // Decoding starts from the table's bytes, not from e, so matching mistakes in the two
        // directions cannot cancel out.
        Extended80 stored;
        std::copy(c.bytes.begin(), c.bytes.end(), std::begin(stored.bytes));
        EXPECT_EQ(Back(stored), c.value);
    }
}

TEST(ExtendedFloat, EveryKindOfDoubleRoundTrips) {
    const double values[] = {0.0,
                             1.0,
                             -1.0,
                             0.5,
                             -0.125,
                             1.0 / 3.0,
                             3.14159265358979,
                             1e300,
                             -1e300,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::lowest(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             4.9e-320,
                             123456789.0,
                             -65536.5};
    for (double v : values) {
        double back = Back(ExtendedFromDouble(v));
        // Bits are compared because == would accept a zero of the wrong sign. The subnormal inputs
        // must come back exact as well: the wider exponent range holds them as normal numbers.
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << v;
    }
    double negZero = Back(ExtendedFromDouble(-0.0));
    EXPECT_TRUE(std::signbit(negZero));
}

TEST(ExtendedFloat, ValuesADoubleCannotHold) {
    // Every refused conversion below gets this same variable, so the one check at the end proves
    // that none of them wrote to its output.
    double untouched = 42;
    EXPECT_EQ(ExtendedToDouble(Make(false, 0x7FFF, 0x8000000000000000ull), untouched),
              ExtendedConversion::NotFinite);
    // A nonzero fraction under the all-ones exponent is a NaN, reported with the same result as
    // infinity.
    EXPECT_EQ(ExtendedToDouble(Make(true, 0x7FFF, 0xC000000000000000ull), untouched),
              ExtendedConversion::NotFinite);
    // 2^1024 and beyond.
    EXPECT_EQ(ExtendedToDouble(Make(false, 0x3FFF + 1024, 0x8000000000000000ull), untouched),
              ExtendedConversion::Overflow);
    EXPECT_EQ(ExtendedToDouble(Make(false, 0x7FFE, 0xFFFFFFFFFFFFFFFFull), untouched),
              ExtendedConversion::Overflow);
    // Just below 2^1024 rounds up past the largest double.
    EXPECT_EQ(ExtendedToDouble(Make(false, 0x3FFF + 1023, 0xFFFFFFFFFFFFFFFFull), untouched),
              ExtendedConversion::Overflow);
    // An unnormal: exponent set, integer bit clear.
    EXPECT_EQ(ExtendedToDouble(Make(false, 0x3FFF, 0x4000000000000000ull), untouched),
              ExtendedConversion::Unnormal);
    EXPECT_EQ(untouched, 42);
}

TEST(ExtendedFloat, TinyValuesRoundIntoTheSubnormalsOrToZero) {
    // 2^-1075 is half the smallest subnormal: ties to even gives 0; a little more gives it.
    EXPECT_EQ(Back(Make(false, 0x3FFF - 1075, 0x8000000000000000ull)), 0.0);
    // The extra bit is the lowest of the 64, so this holds only if rounding takes every discarded
    // bit into account.
    EXPECT_EQ(Back(Make(false, 0x3FFF - 1075, 0x8000000000000001ull)),
              std::numeric_limits<double>::denorm_min());
    // Less than half the smallest subnormal. Back expects Ok, so underflow to zero counts as
    // success, not as an error.
    EXPECT_EQ(Back(Make(false, 0x3FFF - 1100, 0x8000000000000000ull)), 0.0);
    // Extended denormals are far below any double.
    EXPECT_EQ(Back(Make(true, 0, 1)), 0.0);
    // The comparison above cannot see the sign, as -0.0 == 0.0.
    EXPECT_TRUE(std::signbit(Back(Make(true, 0, 1))));
}

// A double keeps the top 53 of the 64 mantissa bits, so the low 11 are dropped: 0x800 is one unit
// in the last kept place and 0x400 is exactly half. In 0xC00 the kept part is odd, so the tie goes
// up to 0x1000, two units.
TEST(ExtendedFloat, RoundsHalvesToEven) {
    // 1 + 2^-53 lies halfway between 1 and the next double: to even gives 1.
    EXPECT_EQ(Back(Make(false, 0x3FFF, 0x8000000000000400ull)), 1.0);
    // 1 + 3 * 2^-53 lies halfway between two doubles, the upper one is even.
    EXPECT_EQ(Back(Make(false, 0x3FFF, 0x8000000000000C00ull)), 1.0 + 4 * std::ldexp(1.0, -53));
    // Just above the half rounds up.
    EXPECT_EQ(Back(Make(false, 0x3FFF, 0x8000000000000401ull)), 1.0 + std::ldexp(1.0, -52));
}

#if defined(__x86_64__) && LDBL_MANT_DIG == 64
// The hardware's own conversion is the reference where long double is the x87 format.
TEST(ExtendedFloat, MatchesTheX87Conversion) {
    // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937_64 random(20261218);
    for (int i = 0; i < 20000; ++i) {
        // The integer bit is forced on, since without it the encoding would be an unnormal and be
        // refused.
        std::uint64_t mantissa = random() | 0x8000000000000000ull;
        // Powers from -1100 to 1099 reach past both ends of double's range, so zeros, subnormals
        // and overflows all come up.
        auto exponent = static_cast<std::uint16_t>(0x3FFF - 1100 + static_cast<int>(random() % 2200));
        Extended80 e = Make((random() & 1) != 0, exponent, mantissa);
        long double reference = 0;
        // Only the ten value bytes are copied; the rest of a long double's storage is padding.
        std::memcpy(&reference, e.bytes.data(), 10);
        double expected = static_cast<double>(reference);
        double got = 0;
        ExtendedConversion result = ExtendedToDouble(e, got);
        // The exponent never reaches 0x7FFF here, so an infinite reference can only come from
        // overflow, including rounding up past the largest double.
        if (std::isinf(expected)) {
            EXPECT_EQ(result, ExtendedConversion::Overflow);
        } else {
            ASSERT_EQ(result, ExtendedConversion::Ok);
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << std::hexfloat << expected << " " << got;
        }
    }
}
#endif

}  // namespace
}  // namespace zorbrix
