/*
 * Implements a periodic timer whose worker thread keeps the schedule and hands ticks to the main
 * thread. The worker repeatedly asks the timer how long to wait, waits in the environment, and on
 * a time-out lets the timer advance its due time and call the handlers. Settings are guarded by
 * one mutex, and handlers are copied under it and called outside it. Changes that move the
 * schedule signal the environment, so that the worker works out its wait anew.
 */
#include "platform/video/gp_timer.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace zorbrix {

namespace {

// Nice values for the seven priorities. Raising a thread above normal needs privileges that a
// game does not have; such a request simply fails and the thread stays as it is.
constexpr int kNiceByPriority[] = {19, 10, 5, 0, -1, -2, -5};

}  // namespace

TGPTimerThread::TGPTimerThread(TGPTimer& timer) : timer_(timer) {
    thread_ = std::thread([this] { Execute(); });
}

// Terminate just sets a flag, so a worker asleep in a wait has to be signalled by the owner before
// the join can finish.
TGPTimerThread::~TGPTimerThread() {
    Terminate();
    Join();
}

void TGPTimerThread::Terminate() {
    terminated_ = true;
}

void TGPTimerThread::Join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void TGPTimerThread::SetPriority(ThreadPriority priority) {
    // The priority is stored before the thread id is looked at, while the worker publishes its id
    // before reading the priority. Whichever comes first, the request gets applied, even when it
    // is made before the thread has started running.
    priority_ = static_cast<int>(priority);
    ApplyPriority();
}

void TGPTimerThread::ApplyPriority() {
    const long id = systemId_.load();
    if (id != 0) {
        // On Linux this call accepts a thread id and then affects that one thread, not the whole
        // process.
        setpriority(PRIO_PROCESS, static_cast<id_t>(id), kNiceByPriority[priority_.load()]);
    }
}

void TGPTimerThread::Execute() {
    systemId_ = static_cast<long>(syscall(SYS_gettid));
    ApplyPriority();
    try {
        Loop();
    } catch (const std::exception& error) {
        // Reported first, so that whoever sees FatalError() also sees what the handler did.
        timer_.Report(std::current_exception());
        // The loop has ended by now and the worker does not start again; the text stays readable
        // through FatalError().
        timer_.SetFatalError(error.what());
    }
}

void TGPTimerThread::Loop() {
    platform::TimerEnvironment& environment = timer_.Environment();
    while (!terminated_) {
        const std::uint32_t wait = timer_.ComputeWait();
        // A wait of 0 is a time-out at once, without asking the system.
        const platform::TimerWaitResult result =
            wait == 0 ? platform::TimerWaitResult{platform::TimerWaitResult::Kind::TimedOut, 0}
                      : environment.Wait(wait);
        // Termination may have been asked for during the wait, and then no further tick may start.
        if (terminated_) {
            break;
        }
        switch (result.kind) {
            case platform::TimerWaitResult::Kind::Signalled:
                // A signal means that the settings or the schedule changed, so the loop goes round
                // to compute a new wait without counting a tick.
                break;
            case platform::TimerWaitResult::Kind::TimedOut:
                ++ticks_;
                timer_.OnTimeout();
                break;
            case platform::TimerWaitResult::Kind::Failed: {
                char message[64];
                std::snprintf(message, sizeof message, "DXTimer: WaitResult = %d?", result.code);
                throw std::runtime_error(message);
            }
        }
    }
}

TGPTimer::TGPTimer(std::unique_ptr<platform::TimerEnvironment> environment)
    : environment_(environment ? std::move(environment)
                               : std::make_unique<platform::SteadyTimerEnvironment>()) {
    // The worker uses the environment and the mutex at once, so it is started in the constructor's
    // body, when all members exist.
    thread_ = std::make_unique<TGPTimerThread>(*this);
    thread_->SetPriority(ThreadPriority::Lower);
}

TGPTimer::~TGPTimer() {
    {
        std::lock_guard lock(mutex_);
        // A disabled timer computes an endless wait, so the restart below cannot lead to a new
        // tick.
        enabled_ = false;
    }
    Restart();
    thread_->Terminate();
    // This second signal is needed because the worker may have used up the one from Restart before
    // the terminate flag was set. Without it the worker could sleep on and the join below would
    // hang.
    environment_->Signal();
    // A tick waiting for the main thread is dropped: this destructor runs in the main thread,
    // which will never pick it up.
    handover_.Close();
    thread_->Join();
}

int TGPTimer::Interval() const {
    std::lock_guard lock(mutex_);
    return interval_;
}

void TGPTimer::SetInterval(int milliseconds) {
    if (milliseconds < 0) {
        throw std::out_of_range("TGPTimer interval must not be negative");
    }
    {
        std::lock_guard lock(mutex_);
        // Setting the same value again leaves the running schedule untouched, while a real change
        // starts a full new interval from now.
        if (interval_ == milliseconds) {
            return;
        }
        interval_ = milliseconds;
    }
    // Restart locks the same mutex, so it is called after the lock above has been released.
    Restart();
}

void TGPTimer::SetOnTimer(Handler handler) {
    {
        std::lock_guard lock(mutex_);
        onTimer_ = std::move(handler);
    }
    Restart();
}

void TGPTimer::SetOnTimerInThread(Handler handler) {
    {
        std::lock_guard lock(mutex_);
        onTimerInThread_ = std::move(handler);
    }
    Restart();
}

bool TGPTimer::Enabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void TGPTimer::SetEnabled(bool value) {
    std::lock_guard lock(mutex_);
    enabled_ = value;
}

bool TGPTimer::AppActive() const {
    std::lock_guard lock(mutex_);
    return appActive_;
}

void TGPTimer::SetAppActive(bool value) {
    {
        std::lock_guard lock(mutex_);
        if (appActive_ == value) {
            return;
        }
        appActive_ = value;
    }
    Restart();
}

bool TGPTimer::ActiveOnly() const {
    std::lock_guard lock(mutex_);
    return activeOnly_;
}

void TGPTimer::SetActiveOnly(bool value) {
    std::lock_guard lock(mutex_);
    activeOnly_ = value;
}

std::uint32_t TGPTimer::StartTime() const {
    std::lock_guard lock(mutex_);
    return startTime_;
}

std::uint32_t TGPTimer::NextDue() const {
    std::lock_guard lock(mutex_);
    return nextDue_;
}

void TGPTimer::SetOnActivate(Handler handler) {
    std::lock_guard lock(mutex_);
    onActivate_ = std::move(handler);
}

void TGPTimer::SetOnDeactivate(Handler handler) {
    std::lock_guard lock(mutex_);
    onDeactivate_ = std::move(handler);
}

void TGPTimer::SetExceptionHandler(ExceptionHandler handler) {
    std::lock_guard lock(mutex_);
    onException_ = std::move(handler);
}

void TGPTimer::Restart() {
    const std::uint32_t now = environment_->Now();
    {
        std::lock_guard lock(mutex_);
        startTime_ = now;
        nextDue_ = now + static_cast<std::uint32_t>(interval_);
    }
    // Signalled after the new due time is stored, so the woken worker computes its wait from the
    // new values.
    environment_->Signal();
}

void TGPTimer::SetThreadPriority(ThreadPriority priority) {
    thread_->SetPriority(priority);
}

void TGPTimer::ActivateApp(bool active) {
    bool follow = false;
    {
        std::lock_guard lock(mutex_);
        follow = enabled_ && activeOnly_;
    }
    if (follow) {
        SetAppActive(active);
    }
    // The handler is copied under the lock but called without it, so it may use the timer's own
    // methods without blocking on the mutex.
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        handler = appActive_ ? onActivate_ : onDeactivate_;
    }
    if (handler) {
        handler(*this);
    }
}

std::string TGPTimer::FatalError() const {
    std::lock_guard lock(mutex_);
    return fatalError_;
}

// Returns how long the worker should wait: endlessly when no tick is wanted, 0 when one is due,
// otherwise the time left. A tick needs the timer enabled, a handler set, and the application
// active unless activity does not matter.
std::uint32_t TGPTimer::ComputeWait() {
    std::lock_guard lock(mutex_);
    const bool handlerSet = onTimer_ || onTimerInThread_;
    if (!enabled_ || !(appActive_ || !activeOnly_) || !handlerSet) {
        return platform::kWaitInfinite;
    }
    const std::uint32_t now = environment_->Now();
    // Signed difference, so that the schedule survives the clock's wrap.
    const std::int32_t late = static_cast<std::int32_t>(now - nextDue_);
    // With the clock at 0xFFFFFFF0 and the due time at 0x10, the difference is -32, so the wait is
    // 32 although the due time is the smaller number.
    if (late < 0) {
        return nextDue_ - now;
    }
    // With an interval of 50, a delay of up to 500 is made up by ticks in quick succession; at 501
    // the schedule starts again from now. The 64-bit product cannot overflow for large intervals.
    if (static_cast<std::int64_t>(late) > 10 * static_cast<std::int64_t>(interval_)) {
        nextDue_ = now;  // too far behind: drop the missed ticks
    }
    return 0;
}

bool TGPTimer::OnTimeout() {
    Handler inThread;
    bool hasOnTimer = false;
    {
        std::lock_guard lock(mutex_);
        // The next due time counts from the last one, not from now, so delays do not add up: a
        // tick due at 1000 but run at 1012 with an interval of 50 is followed by one due at 1050.
        nextDue_ += static_cast<std::uint32_t>(interval_);
        inThread = onTimerInThread_;
        hasOnTimer = static_cast<bool>(onTimer_);
    }
    if (inThread) {
        try {
            inThread(*this);
        } catch (...) {
            // A failing handler is reported and the tick goes on, so the main-thread handler still
            // gets its turn and the worker lives.
            Report(std::current_exception());
        }
    }
    if (!hasOnTimer) {
        return true;
    }
    return handover_.RunInMainThread([this] { RunOnTimerInMain(); });
}

void TGPTimer::RunOnTimerInMain() {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        // The handler is read again here because it may have been replaced or cleared since the
        // worker handed the tick over.
        handler = onTimer_;
    }
    if (!handler) {
        return;
    }
    try {
        handler(*this);
    } catch (...) {
        Report(std::current_exception());
    }
}

// Reached from both the worker and the main thread. Without an exception handler the error is
// dropped.
void TGPTimer::Report(std::exception_ptr error) {
    ExceptionHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = onException_;
    }
    if (handler) {
        try {
            handler(error);
        } catch (...) {
            // The application's handler must not end the worker.
        }
    }
}

void TGPTimer::SetFatalError(std::string message) {
    std::lock_guard lock(mutex_);
    fatalError_ = std::move(message);
}

}  // namespace zorbrix
