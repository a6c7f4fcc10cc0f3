/*
 * Stands in for a display: it remembers the surface last presented and serves events from an
 * in-memory queue. The inject calls append under the mutex and notify the condition variable, so a
 * thread blocked in WaitEvents wakes and drains the queue through PollEvents.
 */
#include "platform/video/headless_video.h"

#include <algorithm>

namespace zorbrix::platform {

HeadlessVideo::HeadlessVideo(const VideoOptions& options)
    : width_(options.surfaceWidth),
      height_(options.surfaceHeight),
      desktop_{options.headlessDesktopWidth, options.headlessDesktopHeight},
      fullScreen_(options.fullScreen) {
    if (width_ <= 0 || height_ <= 0) {
        throw VideoError("headless video: bad surface size");
    }
}

void HeadlessVideo::Present(const Surface16& surface) {
    if (surface.Width() != width_ || surface.Height() != height_) {
        throw VideoError("present: surface of " + std::to_string(surface.Width()) + " x " +
                         std::to_string(surface.Height()) + " pixels, expected " + std::to_string(width_) +
                         " x " + std::to_string(height_));
    }
    // The surface must stay alive for as long as LastFrame may be read.
    shown_ = &surface;
    ++frames_;
}

void HeadlessVideo::PollEvents(PlatformEvents& out) {
    std::lock_guard lock(mutex_);
    out.input.insert(out.input.end(), queued_.input.begin(), queued_.input.end());
    out.window.insert(out.window.end(), queued_.window.begin(), queued_.window.end());
    queued_.clear();
    // A WakeUp made before WaitEvents stays pending and ends that wait at once; draining re-arms
    // it.
    woken_ = false;
}

void HeadlessVideo::WaitEvents(PlatformEvents& out, std::chrono::milliseconds timeout) {
    {
        // The inner scope releases the mutex, because PollEvents locks it again.
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, timeout, [this] { return woken_ || !queued_.empty(); });
    }
    PollEvents(out);
}

void HeadlessVideo::WakeUp() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

void HeadlessVideo::WarpMouse(int x, int y) {
    // With a width of 640, x = 700 becomes 639; the constructor's size check keeps the upper
    // bounds from going negative.
    InjectInput(InputEvent::MouseMove(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)));
}

void HeadlessVideo::InjectInput(const InputEvent& event) {
    {
        std::lock_guard lock(mutex_);
        queued_.input.push_back(event);
    }
    wake_.notify_all();
}

void HeadlessVideo::InjectWindowEvent(WindowEvent event) {
    {
        std::lock_guard lock(mutex_);
        queued_.window.push_back(event);
    }
    wake_.notify_all();
}

}  // namespace zorbrix::platform
