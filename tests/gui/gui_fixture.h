#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/kernel/gp_kernel.h"
#include "engine/rules/kernel_rules.h"
#include "gui/gp_interface.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/surface16.h"
#include "platform/text/font_library.h"
#include "platform/video/fake_timer_environment.h"

namespace zorbrix::testing {

// The drawing component of the tests: an 800 x 600 back surface and, when asked for, the text
// canvas with the system's fonts.
class GuiDisplay : public IKernelDisplay {
public:
    GuiDisplay() : surface(800, 600) {}
    platform::Surface16& BackSurface() override { return surface; }
    void Flip() override {}
    bool ApplicationActive() const override { return true; }
    void CursorPosition(std::int32_t& x, std::int32_t& y) const override {
        x = cursorX;
        y = cursorY;
    }
    void SetCursorPosition(std::int32_t x, std::int32_t y) override {
        cursorX = x;
        cursorY = y;
        ++cursorMoves;
    }
    platform::FontLibrary* TextFonts() override { return fonts.get(); }
    std::uint8_t FontCharset() const override { return charset; }

    platform::Surface16 surface;
    std::unique_ptr<platform::FontLibrary> fonts;
    std::uint8_t charset = 1;
    std::int32_t cursorX = 0;
    std::int32_t cursorY = 0;
    int cursorMoves = 0;
};

// The kernel's mouse as far as widgets use it.
class GuiMouse : public TGPStructure, public IKernelMouse {
public:
    explicit GuiMouse(TGPKernel& kernel) : TGPStructure(&kernel, 1) {}
    void SuspendHover() override { suspended = true; }
    void ResumeHover() override { suspended = false; }
    TGPStructure* HotWidget() const override { return hot; }
    void SetHotWidget(TGPStructure* widget) override { hot = widget; }
    bool HoverSuspended() const override { return suspended; }
    bool ButtonDown() const override { return down; }
    void SetButtonDown(bool value) override { down = value; }
    void Show(TGPStructure*) override {
        hidden = false;
        down = false;
    }
    void Hide() override {
        hidden = true;
        down = false;
    }

    TGPStructure* hot = nullptr;
    bool suspended = false;
    bool down = false;
    bool hidden = true;
};

// The main window's part as the forms see it, with handlers the tests publish.
class GuiTarget : public IEventTarget {
public:
    const THandlerTable& PublishedHandlers() const override { return handlers; }
    bool MouseControl() const override { return mouseControl; }
    bool TakeReturnToGame(TConditionKernel& saved) override {
        saved = savedCondition;
        const bool was = returnToGame;
        returnToGame = false;
        return was;
    }

    THandlerTable handlers;
    bool mouseControl = false;
    bool returnToGame = false;
    TConditionKernel savedCondition = ck_Play;
};

// A kernel with the test display, a mouse, and a clock the test moves.
struct GuiWorld {
    explicit GuiWorld(bool withFonts = false) {
        if (withFonts) {
            display.fonts = std::make_unique<platform::FontLibrary>();
        }
        auto environment = std::make_unique<FakeTimerEnvironment>(10000);
        clock = environment.get();
        TKernelDevices devices;
        devices.Display = &display;
        devices.TimerEnvironment = std::move(environment);
        kernel = std::make_unique<TGPKernel>(std::move(devices));
        // Form show and hide go through the command line of the kernel's rules.
        RulesOf(*kernel);
        auto m = std::make_unique<GuiMouse>(*kernel);
        mouse = m.get();
        kernel->SetMouse(std::move(m));
    }

    void Advance(std::uint32_t ms) { clock->Advance(ms); }
    void PointAt(std::int32_t x, std::int32_t y) {
        kernel->SetMouseX(x);
        kernel->SetMouseY(y);
    }
    // One frame of the menu conditions: the forms move, then are drawn, then the queue runs.
    void Frame() {
        kernel->MoveForms();
        kernel->Draw();
        kernel->RunCommands();
    }
    platform::Pixel16 Pixel(int x, int y) const { return display.surface.Pixel(x, y); }

    // A picture of Count patterns of W x H in a row, pattern k filled with PatternColour(First + k).
    void AddPicture(const std::string& name, int w, int h, int count, int first = 0) {
        platform::Surface16 pixels(w * count, h);
        for (int k = 0; k < count; ++k) {
            pixels.Fill(platform::Rect{k * w, 0, (k + 1) * w, h}, PatternColour(first + k));
        }
        kernel->FormImages().Add(name, platform::Picture(std::move(pixels), w, h));
    }
    static platform::Pixel16 PatternColour(int k) { return static_cast<platform::Pixel16>(0x0841 * (k + 1)); }

    GuiDisplay display;
    FakeTimerEnvironment* clock = nullptr;
    std::unique_ptr<TGPKernel> kernel;
    GuiMouse* mouse = nullptr;
};

}  // namespace zorbrix::testing
