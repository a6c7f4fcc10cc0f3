#pragma once

#include <atomic>
#include <functional>

#include "platform/video/gp_timer.h"
#include "platform/video/input_journal.h"
#include "platform/video/video_backend.h"

namespace zorbrix::platform {

// The main thread's loop: it sleeps in the platform's wait until either a device event or a
// tick hand-over arrives. Device input goes to the journal, activation changes to the timer,
// and each tick the timer hands over runs here, in the main thread.
class FrameLoop {
public:
    FrameLoop(VideoBackend& video, InputJournal& journal, TGPTimer& timer);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Runs until quit() is called or the window is closed.
    void Run();
    // Callable from any thread (a tick handler, the timer's error report).
    void Quit();
    bool Quitting() const { return quit_; }
    // The window was closed (as opposed to quit()).
    bool ClosedByWindow() const { return closed_; }

    // Called for every window event, after the loop's own handling.
    std::function<void(WindowEvent)> onWindowEvent;
    // Called once per pass of the loop, at least every 100 ms, also while the timer does not
    // tick (an inactive window): for what must be heard even then.
    std::function<void()> OnEachPass;

private:
    VideoBackend& video_;
    InputJournal& journal_;
    TGPTimer& timer_;
    std::atomic<bool> quit_{false};
    bool closed_ = false;
};

}  // namespace zorbrix::platform
