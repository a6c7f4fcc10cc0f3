#pragma once

#include <cstdint>

#include "platform/video/gp_timer.h"

namespace zorbrix::platform {

// Drives a frame timer on virtual time for headless runs: the ticks run in the calling thread,
// one after the other as fast as they are handled, while the timer's own schedule advances
// exactly one interval per tick.
class BackToBackDriver {
public:
    explicit BackToBackDriver(std::uint32_t startTime = 0);

    TGPTimer& Timer() { return timer_; }

    // Runs up to `ticks` ticks; stops early when no tick can come (the timer is disabled,
    // inactive or has no handler). Returns the number of ticks run.
    std::uint64_t Run(std::uint64_t ticks);

private:
    BackToBackTimerEnvironment* environment_;
    TGPTimer timer_;
};

}  // namespace zorbrix::platform
