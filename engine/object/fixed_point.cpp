/*
 * Rounds doubles half to even and builds range-checked 16.16 numbers on that rounding.
 */
#include "engine/object/fixed_point.h"

#include <cmath>
#include <limits>

#include "engine/stream/framework_errors.h"

namespace zorbrix {

std::int64_t RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    double rounded = floor;
    // A tie goes up only from an odd floor: 2.5 stays 2, 3.5 becomes 4 and -2.5 becomes -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0)) {
        rounded = floor + 1.0;
    }
    return static_cast<std::int64_t>(rounded);
}

Fixed ToFixed(double value) {
    const double scaled = value * kFixedOne;
    // The test is negated so that NaN, which fails both comparisons, also throws.
    if (!(scaled > -2147483648.5 && scaled < 2147483647.5)) {
        throw ERangeError(kRangeErrorMessage);
    }
    const std::int64_t rounded = RoundHalfEven(scaled);
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max()) {
        throw ERangeError(kRangeErrorMessage);
    }
    return static_cast<Fixed>(rounded);
}

}  // namespace zorbrix
