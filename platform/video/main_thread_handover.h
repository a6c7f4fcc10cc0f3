#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace zorbrix::platform {

// Runs work from a worker thread in the main thread, synchronously: the worker blocks until the
// main thread has run it. The main thread picks the work up in its loop with RunPending(); a wake
// callback lets that loop sleep in its platform wait until either a platform event or a request
// arrives.
class MainThreadHandover {
public:
    MainThreadHandover() = default;
    MainThreadHandover(const MainThreadHandover&) = delete;
    MainThreadHandover& operator=(const MainThreadHandover&) = delete;

    // Worker side. Returns false, without running `work`, once the handover is closed, also when
    // it closes while the request waits.
    bool RunInMainThread(const std::function<void()>& work);

    // Main side. Runs the waiting request, if any; true when one ran.
    bool RunPending();
    // Main side. Waits at most `timeout` for a request; true when one is waiting.
    bool WaitPending(std::chrono::milliseconds timeout);
    bool HasPending();

    // Refuses every later request and releases a worker that waits; the request it carried is
    // dropped unrun.
    void Close();
    bool Closed();

    // Called in the worker thread after each request is posted.
    void SetWakeCallback(std::function<void()> wake);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::function<void()>* pending_ = nullptr;
    unsigned long long posted_ = 0;
    unsigned long long finished_ = 0;
    bool closed_ = false;
    bool running_ = false;
    std::function<void()> wake_;
};

}  // namespace zorbrix::platform
