/*
 * Hands one function at a time from a worker thread to the main thread and blocks the worker until
 * it has run. The worker posts a pointer and takes a numbered ticket; the main thread takes the
 * pointer, runs it unlocked and raises the finished count, which releases the worker. One mutex
 * guards all the state, and one condition variable signals posting, finishing and closing.
 */
#include "platform/video/main_thread_handover.h"

namespace zorbrix::platform {

bool MainThreadHandover::RunInMainThread(const std::function<void()>& work) {
    std::function<void()> wake;
    unsigned long long ticket = 0;
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            return false;
        }
        pending_ = &work;
        ticket = ++posted_;
        // Copied so that it can be called after the lock is released; a callback that calls
        // HasPending() would otherwise lock the same mutex twice.
        wake = wake_;
    }
    changed_.notify_all();
    if (wake) {
        wake();
    }
    std::unique_lock lock(mutex_);
    // Once the main thread has taken the request it runs to its end, closed or not: `work`
    // lives in this frame.
    changed_.wait(lock, [&] { return finished_ >= ticket || (closed_ && !running_); });
    // Tested before giving up, because Close() may have come while the work ran: with ticket 1 and
    // finished_ at 1, the answer is true even when closed.
    if (finished_ >= ticket) {
        return true;
    }
    pending_ = nullptr;
    return false;
}

bool MainThreadHandover::RunPending() {
    const std::function<void()>* work = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (pending_ == nullptr || closed_) {
            return false;
        }
        work = pending_;
        // Emptying the slot and setting running_ under one lock leaves Close() no gap in which to
        // release the worker while its function is about to run.
        pending_ = nullptr;
        running_ = true;
    }
    // The worker stays blocked until finished_ moves, so `work` outlives this call.
    try {
        (*work)();
    } catch (...) {
        std::lock_guard lock(mutex_);
        // A throwing function counts as finished too, or the worker would wait on. The exception
        // goes on to the caller of RunPending(), while the worker gets true.
        ++finished_;
        running_ = false;
        changed_.notify_all();
        throw;
    }
    {
        std::lock_guard lock(mutex_);
        ++finished_;
        running_ = false;
    }
    changed_.notify_all();
    return true;
}

bool MainThreadHandover::WaitPending(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Closing ends the wait early, and the result is then false.
    return changed_.wait_for(lock, timeout, [this] { return pending_ != nullptr || closed_; }) && !closed_;
}

bool MainThreadHandover::HasPending() {
    std::lock_guard lock(mutex_);
    return pending_ != nullptr && !closed_;
}

void MainThreadHandover::Close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        pending_ = nullptr;
    }
    changed_.notify_all();
}

bool MainThreadHandover::Closed() {
    std::lock_guard lock(mutex_);
    return closed_;
}

void MainThreadHandover::SetWakeCallback(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

}  // namespace zorbrix::platform
