#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/video/gp_timer.h"
#include "platform/video/timer_environment.h"

namespace zorbrix::testing {

// A clock that moves only when the test says so. The worker's timed waits end when the test
// has advanced the clock far enough, so every schedule is decided by the test alone.
class FakeTimerEnvironment final : public platform::TimerEnvironment {
public:
    explicit FakeTimerEnvironment(std::uint32_t start = 0) : now_(start) {}

    std::uint32_t Now() override {
        std::lock_guard lock(mutex_);
        return now_;
    }

    platform::TimerWaitResult Wait(std::uint32_t ms) override {
        std::unique_lock lock(mutex_);
        ++waits_;
        if (failCode_ != 0) {
            return {platform::TimerWaitResult::Kind::Failed, failCode_};
        }
        waiting_ = true;
        waitStart_ = now_;
        waitMs_ = ms;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !Blocked(); });
        waiting_ = false;
        if (signalled_) {
            signalled_ = false;
            return {platform::TimerWaitResult::Kind::Signalled, 0};
        }
        return {platform::TimerWaitResult::Kind::TimedOut, 0};
    }

    void Signal() override {
        std::lock_guard lock(mutex_);
        signalled_ = true;
        changed_.notify_all();
    }

    void Advance(std::uint32_t ms) {
        std::lock_guard lock(mutex_);
        now_ += ms;
        changed_.notify_all();
    }

    // The next wait reports this system result instead of waiting.
    void FailNextWait(int code) {
        std::lock_guard lock(mutex_);
        failCode_ = code;
        changed_.notify_all();
    }

    // The worker sits in a wait that only the test can end.
    bool Idle() {
        std::lock_guard lock(mutex_);
        return waiting_ && Blocked();
    }
    bool WaitingForever() {
        std::lock_guard lock(mutex_);
        return waiting_ && Blocked() && waitMs_ == platform::kWaitInfinite;
    }
    std::uint64_t Waits() {
        std::lock_guard lock(mutex_);
        return waits_;
    }

private:
    bool Blocked() const {
        if (signalled_) {
            return false;
        }
        return waitMs_ == platform::kWaitInfinite || now_ - waitStart_ < waitMs_;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint32_t now_;
    bool signalled_ = false;
    bool waiting_ = false;
    std::uint32_t waitStart_ = 0;
    std::uint32_t waitMs_ = 0;
    int failCode_ = 0;
    std::uint64_t waits_ = 0;
};

// Runs the hand-overs the worker makes until it rests in a wait only the test can end (or, with
// runTicks false, until a hand-over is waiting). The guard only keeps a broken timer from hanging
// the suite; nothing is measured.
inline bool settle(TGPTimer& timer, FakeTimerEnvironment& environment, bool runTicks = true) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < guard) {
        if (timer.Handover().HasPending()) {
            if (!runTicks) {
                return true;
            }
            timer.Handover().RunPending();
            continue;
        }
        if (environment.Idle() && !timer.Handover().HasPending()) {
            return true;
        }
        if (!timer.FatalError().empty()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return false;
}

}  // namespace zorbrix::testing
