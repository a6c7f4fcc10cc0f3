/*
 * Turns a tick count into the byte period that Step compares its counter with.
 */
#include "engine/sprite/frame_clock.h"

#include "engine/stream/framework_errors.h"

namespace zorbrix {

std::uint8_t FrameClock::PeriodOf(std::uint8_t hTicksPerChange) {
    const int period = hTicksPerChange * 3 / 2;
    if (period > 255) {
        throw ERangeError(kRangeErrorMessage);
    }
    return static_cast<std::uint8_t>(period);
}

void FrameClock::Reset(std::uint8_t hTicksPerChange) {
    // If this throws, the old period and counter both stay.
    period_ = PeriodOf(hTicksPerChange);
    counter_ = 0;
}

}  // namespace zorbrix
