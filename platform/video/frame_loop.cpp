/*
 * Runs the main thread's loop: wait for platform events, pass them to the timer, the journal and
 * the callbacks, then run a tick that the timer has handed over. The timer's hand-over wakes the
 * wait through a callback set for the lifetime of this object.
 */
#include "platform/video/frame_loop.h"

namespace zorbrix::platform {

FrameLoop::FrameLoop(VideoBackend& video, InputJournal& journal, TGPTimer& timer)
    : video_(video), journal_(journal), timer_(timer) {
    timer_.Handover().SetWakeCallback([this] { video_.WakeUp(); });
}

FrameLoop::~FrameLoop() {
    // The callback captures this object, so it must be gone before the object is.
    timer_.Handover().SetWakeCallback(nullptr);
}

void FrameLoop::Quit() {
    // The flag is set before the wake-up, so the woken loop finds it.
    quit_ = true;
    video_.WakeUp();
}

void FrameLoop::Run() {
    PlatformEvents events;
    while (!quit_) {
        events.clear();
        // The time limit only bounds how long a lost wake-up could stall the loop.
        video_.WaitEvents(events, std::chrono::milliseconds(100));
        for (WindowEvent event : events.window) {
            switch (event) {
                case WindowEvent::Quit:
                    closed_ = true;
                    quit_ = true;
                    break;
                case WindowEvent::Activated:
                    timer_.ActivateApp(true);
                    break;
                case WindowEvent::Deactivated:
                    timer_.ActivateApp(false);
                    break;
            }
            if (onWindowEvent) {
                onWindowEvent(event);
            }
        }
        for (const InputEvent& event : events.input) {
            journal_.Submit(event);
        }
        if (OnEachPass && !quit_) {
            OnEachPass();
        }
        // A quit from the events or the pass callback above keeps a pending tick from running.
        if (!quit_) {
            timer_.Handover().RunPending();
        }
    }
}

}  // namespace zorbrix::platform
