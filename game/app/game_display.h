#pragma once

#include <cstdint>

#include "engine/kernel/kernel_services.h"
#include "platform/graphics/surface16.h"
#include "platform/video/input_state.h"
#include "platform/video/video_backend.h"

namespace zorbrix {

// The kernel's drawing component: the 800 x 600 back surface shown by the video backend, the
// pointer as the input of the current tick has it, and the window's activation.
class GameDisplay : public IKernelDisplay {
public:
    GameDisplay(platform::VideoBackend& video, const platform::InputState& input)
        : video_(video), input_(input), surface_(800, 600) {}

    platform::Surface16& BackSurface() override { return surface_; }
    void Flip() override { video_.present(surface_); }
    bool ApplicationActive() const override { return active_; }
    void CursorPosition(std::int32_t& x, std::int32_t& y) const override {
        x = input_.mouseX();
        y = input_.mouseY();
    }
    void SetCursorPosition(std::int32_t x, std::int32_t y) override { video_.warpMouse(x, y); }

    void SetActive(bool value) { active_ = value; }

private:
    platform::VideoBackend& video_;
    const platform::InputState& input_;
    platform::Surface16 surface_;
    bool active_ = true;
};

}  // namespace zorbrix
