#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/kernel/kernel_services.h"
#include "platform/graphics/surface16.h"
#include "platform/text/font_library.h"
#include "platform/video/input_state.h"
#include "platform/video/video_backend.h"

namespace zorbrix {

// The kernel's drawing component: the 800 x 600 back surface shown by the video backend, the
// pointer as the input of the current tick has it, and the window's activation.
class GameDisplay : public IKernelDisplay {
public:
    GameDisplay(platform::VideoBackend& video, const platform::InputState& input)
        : video_(video), input_(input), surface_(800, 600) {}

    // The typefaces of the game's texts: the "Fonts" folder of the game, then the system's.
    void SetFonts(std::unique_ptr<platform::FontLibrary> fonts) { fonts_ = std::move(fonts); }
    void SetFontCharset(std::uint8_t charset) { charset_ = charset; }
    platform::FontLibrary* TextFonts() override { return fonts_.get(); }
    std::uint8_t FontCharset() const override { return charset_; }

    platform::Surface16& BackSurface() override { return surface_; }
    void Flip() override { video_.Present(surface_); }
    void FlipChanged(std::span<const platform::Rect> changed) override {
        video_.PresentChanged(surface_, changed);
    }
    bool ApplicationActive() const override { return active_; }
    void CursorPosition(std::int32_t& x, std::int32_t& y) const override {
        x = input_.MouseX();
        y = input_.MouseY();
    }
    void SetCursorPosition(std::int32_t x, std::int32_t y) override { video_.WarpMouse(x, y); }

    void SetActive(bool value) { active_ = value; }

private:
    platform::VideoBackend& video_;
    const platform::InputState& input_;
    platform::Surface16 surface_;
    bool active_ = true;
    std::unique_ptr<platform::FontLibrary> fonts_;
    std::uint8_t charset_ = 1;
};

}  // namespace zorbrix
