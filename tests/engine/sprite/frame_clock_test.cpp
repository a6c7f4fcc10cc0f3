/*
 * Pins down how many calls to Step pass between frame advances for a given tick value, and that
 * Reset rejects values whose period does not fit in a byte. Each clock is Reset before it is
 * stepped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/sprite/frame_clock.h"
#include "engine/stream/framework_errors.h"

namespace zorbrix {
namespace {

// Steps between two frame advances, from a fresh clock.
int StepsPerFrame(std::uint8_t hTicksPerChange) {
    FrameClock clock;
    clock.Reset(hTicksPerChange);
    // The bound turns a clock that never advances into -1 rather than a hang; the longest wait
    // expected below is 127 steps.
    for (int step = 1; step <= 300; ++step) {
        if (clock.Step()) {
            return step;
        }
    }
    return -1;
}

TEST(FrameClock, AFrameLastsHalfThePeriodPlusOneStep) {
    struct Case {
        std::uint8_t hTicks;
        std::uint8_t period;
        int steps;
    };
    // The period is one and a half times the ticks, rounded down: 169 gives 253, then 253 / 2 + 1
    // = 127 steps. Period 255 is the exception, expected to advance on every step.
    const Case cases[] = {{0, 0, 1}, {1, 1, 1},   {2, 3, 2},       {3, 4, 3},
                          {4, 6, 4}, {10, 15, 8}, {169, 253, 127}, {170, 255, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(FrameClock::PeriodOf(c.hTicks), c.period) << int{c.hTicks};
        EXPECT_EQ(StepsPerFrame(c.hTicks), c.steps) << int{c.hTicks};
    }
}

TEST(FrameClock, TheRhythmRepeats) {
    FrameClock clock;
    clock.Reset(2);
    std::vector<bool> advances;
    for (int i = 0; i < 6; ++i) {
        advances.push_back(clock.Step());
    }
    EXPECT_EQ(advances, (std::vector<bool>{false, true, false, true, false, true}));
}

TEST(FrameClock, PeriodsBeyondAByteAreRangeErrors) {
    // 171 is the first value too large: its period would be 256.
    EXPECT_THROW(FrameClock::PeriodOf(171), ERangeError);
    FrameClock clock;
    clock.Reset(4);
    EXPECT_THROW(clock.Reset(255), ERangeError);
    EXPECT_EQ(clock.Period(), 6) << "a failed reset changes nothing";
}

}  // namespace
}  // namespace zorbrix
