/*
 * Converts between directions in 256ths of a turn and plain vectors, by table one way and by
 * arctangent the other.
 */
#include "engine/object/direction.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/object/fixed_point.h"

namespace zorbrix {

namespace {

const std::array<double, 256>& CosineTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int d = 0; d < 256; ++d) {
            t[static_cast<std::size_t>(d)] = std::cos(2.0 * std::numbers::pi * d / 256.0);
        }
        return t;
    }();
    return table;
}

}  // namespace

double Cos256(int direction) {
    return CosineTable()[static_cast<std::size_t>(direction & 0xFF)];
}

double Sin256(int direction) {
    // The sine trails the cosine by a quarter turn, 64 steps, and adding 192 equals subtracting 64
    // modulo 256.
    return CosineTable()[static_cast<std::size_t>((direction + 192) & 0xFF)];
}

int DirectionOf(double y, double x) {
    double degrees = 0;
    if (!std::isfinite(x) || !std::isfinite(y) || (x == 0 && y == 0)) {
        degrees = 0;
    } else if (x == 0) {
        degrees = y > 0 ? 90 : 270;
    } else if (y == 0) {
        degrees = x < 0 ? 180 : 360;
    } else {
        // Theta is the acute angle to the x axis; the signs then pick the quadrant. For x = -1, y
        // = 1 it is 45, giving 135 degrees and direction 96.
        const double theta = std::fabs(std::atan(y / x)) * 180.0 / std::numbers::pi;
        if (x > 0 && y > 0) {
            degrees = theta;
        } else if (x > 0) {
            degrees = 360 - theta;
        } else if (y > 0) {
            degrees = 180 - theta;
        } else {
            degrees = 180 + theta;
        }
    }
    const std::int64_t direction = RoundHalfEven(degrees * 256.0 / 360.0);
    return static_cast<int>(((direction % 256) + 256) % 256);
}

}  // namespace zorbrix
