#pragma once

#include <cstdint>

namespace zorbrix {

// The frame clock every animated kind shares. The period comes from the slide's HTicksPerChange
// scaled by 1.5; the counter is bumped twice while the frame stays, so a frame lasts
// period / 2 + 1 steps (one step for the period 255).
class FrameClock {
public:
    // The integer part of 1.5 x HTicksPerChange; throws ERangeError "Range check error" when it
    // does not fit a byte (HTicksPerChange above 170).
    static std::uint8_t PeriodOf(std::uint8_t hTicksPerChange);

    // Takes a new period (PeriodOf) and resets the counter.
    void Reset(std::uint8_t hTicksPerChange);
    void ResetCounter() { counter_ = 0; }

    // One step; true when the frame advances.
    bool Step() {
        counter_ = static_cast<std::uint8_t>(counter_ + 1);
        if (counter_ < period_) {
            counter_ = static_cast<std::uint8_t>(counter_ + 1);
            if (period_ != 255) {
                return false;
            }
        }
        counter_ = 0;
        return true;
    }

    std::uint8_t Period() const { return period_; }
    std::uint8_t Counter() const { return counter_; }

private:
    std::uint8_t counter_ = 0;
    std::uint8_t period_ = 0;
};

}  // namespace zorbrix
