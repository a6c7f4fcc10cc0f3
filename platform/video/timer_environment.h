#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace zorbrix::platform {

// A wait without a time limit.
inline constexpr std::uint32_t kWaitInfinite = 0xFFFFFFFFu;

struct TimerWaitResult {
    enum class Kind { Signalled, TimedOut, Failed };
    Kind kind = Kind::TimedOut;
    int code = 0;  // what the system returned, for the Failed report
};

// The frame timer's view of time: a 32-bit millisecond clock that wraps after 2^32 ms, and one
// auto-reset wake-up event. Tests put a clock they advance themselves in its place.
class TimerEnvironment {
public:
    virtual ~TimerEnvironment() = default;

    virtual std::uint32_t Now() = 0;
    // Blocks until signal() or until `ms` have passed (kWaitInfinite: only signal()).
    // A signal resets the event as it is consumed.
    virtual TimerWaitResult Wait(std::uint32_t ms) = 0;
    // Callable from any thread.
    virtual void Signal() = 0;
};

// std::chrono's steady clock, truncated to 32 bits so that it wraps like the system tick count.
class SteadyTimerEnvironment final : public TimerEnvironment {
public:
    std::uint32_t Now() override;
    TimerWaitResult Wait(std::uint32_t ms) override;
    void Signal() override;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool signalled_ = false;
};

// Virtual time for headless runs: a timed wait returns at once with the clock moved forward by
// the wait, so ticks follow each other as fast as the main thread takes them while the schedule
// still reads exactly one interval apart.
class BackToBackTimerEnvironment final : public TimerEnvironment {
public:
    explicit BackToBackTimerEnvironment(std::uint32_t start = 0) : now_(start) {}

    std::uint32_t Now() override;
    TimerWaitResult Wait(std::uint32_t ms) override;
    void Signal() override;

    // True while the worker waits without a time limit: no tick will come until a signal.
    bool WaitingForever();

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::uint32_t now_;
    bool signalled_ = false;
    bool waitingForever_ = false;
};

}  // namespace zorbrix::platform
