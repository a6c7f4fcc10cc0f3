#include "platform/video/frame_loop.h"

namespace zorbrix::platform {

FrameLoop::FrameLoop(VideoBackend& video, InputJournal& journal, TGPTimer& timer)
    : video_(video), journal_(journal), timer_(timer) {
    timer_.handover().setWakeCallback([this] { video_.wakeUp(); });
}

FrameLoop::~FrameLoop() {
    timer_.handover().setWakeCallback(nullptr);
}

void FrameLoop::quit() {
    quit_ = true;
    video_.wakeUp();
}

void FrameLoop::run() {
    PlatformEvents events;
    while (!quit_) {
        events.clear();
        // The time limit only bounds how long a lost wake-up could stall the loop.
        video_.waitEvents(events, std::chrono::milliseconds(100));
        for (WindowEvent event : events.window) {
            switch (event) {
                case WindowEvent::Quit:
                    closed_ = true;
                    quit_ = true;
                    break;
                case WindowEvent::Activated:
                    timer_.activateApp(true);
                    break;
                case WindowEvent::Deactivated:
                    timer_.activateApp(false);
                    break;
            }
            if (onWindowEvent) {
                onWindowEvent(event);
            }
        }
        for (const InputEvent& event : events.input) {
            journal_.submit(event);
        }
        if (OnEachPass && !quit_) {
            OnEachPass();
        }
        if (!quit_) {
            timer_.handover().runPending();
        }
    }
}

}  // namespace zorbrix::platform
