/*
 * Runs a timer's ticks in the calling thread by serving its hand-over directly, against an
 * environment with virtual time. The timer owns that environment; a plain pointer to it is kept so
 * the run loop can tell when the worker waits without limit.
 */
#include "platform/video/back_to_back_driver.h"

#include <memory>

namespace zorbrix::platform {

namespace {

std::unique_ptr<TimerEnvironment> makeEnvironment(std::uint32_t startTime, BackToBackTimerEnvironment*& out) {
    auto environment = std::make_unique<BackToBackTimerEnvironment>(startTime);
    out = environment.get();
    return environment;
}

}  // namespace

// The pointer member is declared before the timer, so it is set to null first and then filled by
// makeEnvironment while the timer is being constructed.
BackToBackDriver::BackToBackDriver(std::uint32_t startTime)
    : environment_(nullptr), timer_(makeEnvironment(startTime, environment_)) {}

std::uint64_t BackToBackDriver::Run(std::uint64_t ticks) {
    std::uint64_t ran = 0;
    MainThreadHandover& handover = timer_.Handover();
    while (ran < ticks) {
        if (handover.RunPending()) {
            ++ran;
            continue;
        }
        // An endless wait ends the run only when no tick has been handed over in the meantime.
        if (environment_->WaitingForever() && !handover.HasPending()) {
            break;
        }
        handover.WaitPending(std::chrono::milliseconds(1));
    }
    return ran;
}

}  // namespace zorbrix::platform
