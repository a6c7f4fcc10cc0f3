#pragma once

#include <cstdint>
#include <span>

#include "engine/kernel/kernel_services.h"
#include "platform/graphics/surface16.h"
#include "platform/video/video_backend.h"

namespace zorbrix {

// The viewer's drawing component: an 800 x 600 back surface shown by the video backend. With
// PointerFollows the kernel's cursor moves go to the system pointer; without it (the autopilot's
// runs) the pointer stays at the origin, so nothing a run asks of the cursor changes its input.
class ViewerDisplay : public IKernelDisplay {
public:
    ViewerDisplay(platform::VideoBackend& video, bool pointerFollows)
        : video_(video), surface_(800, 600), pointerFollows_(pointerFollows) {}
    platform::Surface16& BackSurface() override { return surface_; }
    void Flip() override { video_.Present(surface_); }
    void FlipChanged(std::span<const platform::Rect> changed) override {
        video_.PresentChanged(surface_, changed);
    }
    bool ApplicationActive() const override { return true; }
    void CursorPosition(std::int32_t& x, std::int32_t& y) const override {
        x = cursorX_;
        y = cursorY_;
    }
    void SetCursorPosition(std::int32_t x, std::int32_t y) override {
        if (!pointerFollows_) {
            return;
        }
        cursorX_ = x;
        cursorY_ = y;
        video_.WarpMouse(x, y);
    }

private:
    platform::VideoBackend& video_;
    platform::Surface16 surface_;
    bool pointerFollows_;
    std::int32_t cursorX_ = 0;
    std::int32_t cursorY_ = 0;
};

}  // namespace zorbrix
