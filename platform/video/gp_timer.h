#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/video/main_thread_handover.h"
#include "platform/video/timer_environment.h"

namespace zorbrix {

// The timer thread's priority steps, lowest first; each maps to a nice value of the thread.
enum class ThreadPriority { Idle, Lowest, Lower, Normal, Higher, Highest, TimeCritical };

class TGPTimer;

// The worker: sleeps until the next due time and hands each tick to the main thread.
class TGPTimerThread {
public:
    explicit TGPTimerThread(TGPTimer& timer);
    ~TGPTimerThread();
    TGPTimerThread(const TGPTimerThread&) = delete;
    TGPTimerThread& operator=(const TGPTimerThread&) = delete;

    void Terminate();  // ask the loop to end; the caller signals the event
    void Join();
    void SetPriority(ThreadPriority priority);
    std::uint64_t TickCount() const { return ticks_.load(); }

private:
    void Execute();
    void Loop();
    void ApplyPriority();

    TGPTimer& timer_;
    std::atomic<bool> terminated_{false};
    std::atomic<std::uint64_t> ticks_{0};
    std::atomic<int> priority_{static_cast<int>(ThreadPriority::Normal)};
    std::atomic<long> systemId_{0};
    std::thread thread_;
};

// The game's frame timer. Fields change on the main thread; the worker reads them under one
// lock, and every tick handler given with setOnTimer runs in the main thread when its loop calls
// Handover().RunPending().
class TGPTimer {
public:
    using Handler = std::function<void(TGPTimer& sender)>;
    // Receives errors raised by the handlers (and the worker's fatal wait error), on the thread
    // that raised them. Without one they are dropped.
    using ExceptionHandler = std::function<void(std::exception_ptr error)>;

    // Without an environment the timer uses the steady clock.
    explicit TGPTimer(std::unique_ptr<platform::TimerEnvironment> environment = nullptr);
    ~TGPTimer();
    TGPTimer(const TGPTimer&) = delete;
    TGPTimer& operator=(const TGPTimer&) = delete;

    int Interval() const;
    // A negative interval is a range error (std::out_of_range).
    void SetInterval(int milliseconds);

    void SetOnTimer(Handler handler);
    void SetOnTimerInThread(Handler handler);

    bool Enabled() const;
    // Set directly: no restart, no wake-up.
    void SetEnabled(bool value);

    bool AppActive() const;
    void SetAppActive(bool value);
    bool ActiveOnly() const;
    void SetActiveOnly(bool value);

    std::uint32_t StartTime() const;
    std::uint32_t NextDue() const;

    void SetOnActivate(Handler handler);
    void SetOnDeactivate(Handler handler);
    void SetExceptionHandler(ExceptionHandler handler);

    void Restart();
    void SetThreadPriority(ThreadPriority priority);

    // The application gained (true) or lost (false) activation; the main loop calls this for
    // each activation change of its window.
    void ActivateApp(bool active);

    platform::MainThreadHandover& Handover() { return handover_; }
    platform::TimerEnvironment& Environment() { return *environment_; }

    // The message of the error that ended the worker; empty while it runs.
    std::string FatalError() const;
    std::uint64_t TickCount() const { return thread_ ? thread_->TickCount() : 0; }

private:
    friend class TGPTimerThread;

    // Worker side.
    std::uint32_t ComputeWait();
    bool OnTimeout();  // false when the main thread refused the hand-over
    void RunOnTimerInMain();
    void Report(std::exception_ptr error);
    void SetFatalError(std::string message);

    std::unique_ptr<platform::TimerEnvironment> environment_;
    platform::MainThreadHandover handover_;

    mutable std::mutex mutex_;
    int interval_ = 20;
    Handler onTimer_;
    Handler onTimerInThread_;
    bool enabled_ = false;
    bool appActive_ = true;
    bool activeOnly_ = true;
    std::uint32_t startTime_ = 0;
    std::uint32_t nextDue_ = 0;
    Handler onActivate_;
    Handler onDeactivate_;
    ExceptionHandler onException_;
    std::string fatalError_;

    std::unique_ptr<TGPTimerThread> thread_;
};

}  // namespace zorbrix
