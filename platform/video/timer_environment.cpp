/*
 * Two clocks behind one wait-and-signal interface: one blocks for real time, the other moves a
 * counter forward instead of sleeping. In both, Signal sets a flag under the mutex and then wakes
 * the waiter, and Wait clears the flag as it returns Signalled. A signal sent before the wait
 * begins is therefore not lost, while several signals before one wait count as one.
 */
#include "platform/video/timer_environment.h"

#include <chrono>

namespace zorbrix::platform {

std::uint32_t SteadyTimerEnvironment::Now() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

TimerWaitResult SteadyTimerEnvironment::Wait(std::uint32_t ms) {
    std::unique_lock lock(mutex_);
    if (ms == kWaitInfinite) {
        wake_.wait(lock, [this] { return signalled_; });
    } else {
        wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return signalled_; });
    }
    if (signalled_) {
        signalled_ = false;
        return {TimerWaitResult::Kind::Signalled, 0};
    }
    return {TimerWaitResult::Kind::TimedOut, 0};
}

void SteadyTimerEnvironment::Signal() {
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    wake_.notify_all();
}

std::uint32_t BackToBackTimerEnvironment::Now() {
    std::lock_guard lock(mutex_);
    return now_;
}

TimerWaitResult BackToBackTimerEnvironment::Wait(std::uint32_t ms) {
    std::unique_lock lock(mutex_);
    if (!signalled_ && ms == kWaitInfinite) {
        waitingForever_ = true;
        wake_.notify_all();
        wake_.wait(lock, [this] { return signalled_; });
        waitingForever_ = false;
    }
    if (signalled_) {
        signalled_ = false;
        return {TimerWaitResult::Kind::Signalled, 0};
    }
    // A timed wait never blocks: with now_ at 100, Wait(16) returns TimedOut at once and leaves
    // 116. A pending signal returns earlier and leaves the clock unmoved.
    now_ += ms;
    return {TimerWaitResult::Kind::TimedOut, 0};
}

void BackToBackTimerEnvironment::Signal() {
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    wake_.notify_all();
}

bool BackToBackTimerEnvironment::WaitingForever() {
    std::lock_guard lock(mutex_);
    // Between Signal and the worker's waking, waitingForever_ is still true, so the flag is tested
    // as well.
    return waitingForever_ && !signalled_;
}

}  // namespace zorbrix::platform
