/*
 * Pins down the number conventions of object motion. Directions are 256 steps to the full turn,
 * starting at right and going clockwise on a screen whose y grows downwards; positions and speeds
 * are 16.16 fixed point. The cases sit on the edges where rounding, wrapping and range checks
 * meet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/object/direction.h"
#include "engine/object/fixed_point.h"
#include "engine/stream/framework_errors.h"

namespace zorbrix {
namespace {

// The arguments come y first, as in atan2. Vectors with no usable angle (zero, NaN, infinite) give
// 0 instead of an error.
TEST(DirectionOf, AxesQuadrantsAndTheZeroVector) {
    struct Case {
        double y;
        double x;
        int direction;
    };
    const Case cases[] = {
        {0, 5, 0},       // 360 degrees: taken mod 256
        {5, 0, 64},      // straight down
        {-5, 0, 192},    // straight up
        {0, -5, 128},    // left
        {0, 0, 0},       // no vector
        {5, 5, 32},      // down right
        {5, -5, 96},     // down left
        {-5, -5, 160},   // up left
        {-5, 5, 224},    // up right
        {-1e-9, 1, 0},   // just above the axis rounds to 256, which is 0
        {1, 1e-12, 64},  // a nearly vertical vector
        {std::numeric_limits<double>::quiet_NaN(), 1, 0},
        {1, std::numeric_limits<double>::infinity(), 0},
    };
    for (const Case& c : cases) {
        const int d = DirectionOf(c.y, c.x);
        EXPECT_EQ(d, c.direction) << "(" << c.x << ", " << c.y << ")";
        EXPECT_GE(d, 0);
        EXPECT_LT(d, 256);
    }
}

TEST(DirectionTables, CosineAndSineShareOneTable) {
    EXPECT_DOUBLE_EQ(Cos256(0), 1.0);
    EXPECT_DOUBLE_EQ(Sin256(64), 1.0);
    EXPECT_DOUBLE_EQ(Sin256(192), -1.0);
    EXPECT_DOUBLE_EQ(Cos256(128), -1.0);
    // The cosine of 270 degrees is not exactly 0 in a double, hence the tolerance.
    EXPECT_NEAR(Sin256(0), 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(Cos256(256 + 32), Cos256(32));
    EXPECT_DOUBLE_EQ(Sin256(-64), Sin256(192));
    for (int d = 0; d < 256; ++d) {
        // A sine is the cosine 64 steps earlier, and -64 is 192 modulo 256. Exact equality holds
        // because both read the same entry.
        EXPECT_DOUBLE_EQ(Sin256(d), Cos256((d + 192) % 256));
    }
}

// One is 65536, so 0.5 / kFixedOne is half of the smallest step. Halves go to the even neighbour:
// 0.5 to 0, 1.5 and 2.5 to 2. The range is lopsided: -32768 fits exactly, 32768 is one step too
// far.
TEST(FixedPoint, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(ToFixed(1.5), 98304);
    EXPECT_EQ(ToFixed(-2.0), -131072);
    EXPECT_EQ(ToFixed(0.5 / kFixedOne), 0);
    EXPECT_EQ(ToFixed(1.5 / kFixedOne), 2);
    EXPECT_EQ(ToFixed(2.5 / kFixedOne), 2);
    EXPECT_EQ(ToFixed(-0.5 / kFixedOne), 0);
    EXPECT_EQ(ToFixed(-1.5 / kFixedOne), -2);
    EXPECT_EQ(ToFixed(-32768.0), std::numeric_limits<std::int32_t>::min());
    EXPECT_THROW(ToFixed(32768.0), ERangeError);
    EXPECT_THROW(ToFixed(-32769.0), ERangeError);
    EXPECT_THROW(ToFixed(std::numeric_limits<double>::quiet_NaN()), ERangeError);
    EXPECT_THROW(ToFixed(std::numeric_limits<double>::infinity()), ERangeError);
}

// Unlike ToFixed, sums wrap silently. WholePart rounds down, so -0.25 gives -1. RoundedPart adds a
// half and rounds down, so 2.5 gives 3 but -2.5 gives -2.
TEST(FixedPoint, StepsWrapAndPartsRound) {
    EXPECT_EQ(WrappingAdd(std::numeric_limits<std::int32_t>::max(), 1),
              std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(WrappingSub(std::numeric_limits<std::int32_t>::min(), 1),
              std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(WholePart(ToFixed(2.75)), 2);
    EXPECT_EQ(RoundedPart(ToFixed(2.5)), 3);
    EXPECT_EQ(RoundedPart(ToFixed(2.49)), 2);
    EXPECT_EQ(RoundedPart(ToFixed(-2.5)), -2);
    EXPECT_EQ(WholePart(ToFixed(-0.25)), -1);
    EXPECT_EQ(FixedFromInt(-1), -65536);
}

}  // namespace
}  // namespace zorbrix
