/*
 * Checks the whole way from a pointer event to a button's handler and to the pixels in the window.
 * The fixture prepares a scratch directory and the X server; the test then makes the video backend
 * and a kernel whose display hands finished frames to that backend. A shell script works the
 * pointer in the background while the test's loop passes the input to the kernel, draws, and
 * records which pattern the button shows. The script's status file ends the loop, and the checks
 * follow.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/rules/kernel_rules.h"
#include "gui/gp_controls.h"
#include "gui/gp_form.h"
#include "gui/property_list.h"
#include "platform/video/input_state.h"
#include "platform/video/video_backend.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/file_wait.h"

// A form with a button in a real window on an X server of the test's own (Xvfb): the pointer is
// moved onto the button and clicked by xdotool, the events come through SDL like the game's.

namespace zorbrix {
namespace {

namespace fs = std::filesystem;
using testing::GuiMouse;
using testing::GuiTarget;
using testing::GuiWorld;

using testing::ReadFirstLine;
using testing::StartXvfb;
using testing::ToolExists;

// Presents the kernel's back surface in the window.
class WindowDisplay : public IKernelDisplay {
public:
    // The backend is only borrowed, so it must outlive the last Flip.
    explicit WindowDisplay(platform::VideoBackend& video) : video_(video), surface_(800, 600) {}
    platform::Surface16& BackSurface() override { return surface_; }
    void Flip() override { video_.Present(surface_); }
    bool ApplicationActive() const override { return true; }
    void CursorPosition(std::int32_t& x, std::int32_t& y) const override {
        // The test's loop feeds the pointer to the kernel through SetMouseX and SetMouseY, so this
        // answer stays at the corner.
        x = 0;
        y = 0;
    }
    void SetCursorPosition(std::int32_t x, std::int32_t y) override {}

private:
    platform::VideoBackend& video_;
    platform::Surface16 surface_;
};

class GuiWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"}) {
            ASSERT_TRUE(ToolExists(tool)) << tool << " is missing: run scripts/setup.sh";
        }
        dir_ = fs::path(::testing::TempDir()) / ("gui_window_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        display_ = StartXvfb(dir_);
        ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
    }

    void TearDown() override {
        const std::string pid = ReadFirstLine(dir_ / "xvfb.pid");
        // Only digits go on to kill: std::stol would throw on plain text, and "-1" would address
        // every process the user may signal.
        if (!pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos) {
            ::kill(static_cast<pid_t>(std::stol(pid)), SIGTERM);
        }
        if (!HasFailure()) {
            fs::remove_all(dir_);
        }
    }

    fs::path dir_;
    std::string display_;
};

// The environment is set before the backend is made, because SDL chooses its video driver and X
// display when it starts.
TEST_F(GuiWindowTest, AClickThroughTheRealPointerRunsTheButtonsHandler) {
    ::setenv("DISPLAY", display_.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    platform::VideoOptions options;
    options.fullScreen = false;
    // The script searches for exactly this title, so the two must change together.
    options.title = "GuiWindowTest";
    std::unique_ptr<platform::VideoBackend> video = platform::createVideoBackend(options);

    WindowDisplay display(*video);
    TKernelDevices devices;
    devices.Display = &display;
    devices.TimerEnvironment = std::make_unique<platform::SteadyTimerEnvironment>();
    TGPKernel kernel(std::move(devices));
    RulesOf(kernel);
    auto ownMouse = std::make_unique<GuiMouse>(kernel);
    // Taken before the move, since the kernel owns the mouse afterwards and the loop still sets
    // its button.
    GuiMouse& mouse = *ownMouse;
    kernel.SetMouse(std::move(ownMouse));

    platform::Surface16 back(800, 600);
    back.Fill(GuiWorld::PatternColour(20));
    kernel.FormImages().Add("Back", platform::Picture(std::move(back), 800, 600));
    platform::Surface16 strip(800, 100);
    for (int k = 0; k < 4; ++k) {
        strip.Fill(platform::Rect{200 * k, 0, 200 * (k + 1), 100}, GuiWorld::PatternColour(k));
    }
    kernel.FormImages().Add("Button", platform::Picture(std::move(strip), 200, 100));

    auto& form = CreateWidget<TGPForm>(&kernel);
    form.SetName("Menu");
    form.PatternWidth = 800;
    form.PatternHeight = 600;
    form.Paint = "Back";
    auto& button = CreateWidget<TGPButton>(&form);
    button.SetName("Start");
    // The button covers 300..500 by 250..350: the script's (400, 300) is its centre and (20, 20)
    // is off it.
    button.Left = 300;
    button.Top = 250;
    button.PatternWidth = 200;
    button.PatternHeight = 100;
    button.Paint = "Button";
    button.Enabled = true;
    GuiTarget target;
    int pressed = 0;
    target.handlers.Publish("On_Link_Start", TNotifyEvent([&](TGPStructure&) { ++pressed; }));
    ASSERT_TRUE(BindHandlerByName(target.handlers, button, "On_Link_Start", "OnGPMouseDown"));
    kernel.ShowForm("Menu", nullptr);
    kernel.RunCommands();

    const fs::path done = dir_ / "xdotool.done";
    // The trailing & lets the loop below run while the script works. The status file is written
    // once timeout returns, after at most about 30 seconds, which is inside the loop's 40; a
    // script cut short leaves 124 there instead of 0.
    std::system(
        ("(DISPLAY=" + display_ +
         " timeout 30 sh -c 'w=$(xdotool search --sync --onlyvisible --name \"^GuiWindowTest$\" | head -n 1);"
         " xdotool mousemove --window $w 20 20; sleep 0.5; xdotool mousemove --window $w 400 300; "
         "sleep 0.5; xdotool mousedown 1; sleep 0.5;"
         " xdotool mouseup 1; sleep 0.3'; echo $? >'" +
         done.string() + "') >/dev/null 2>&1 &")
            .c_str());

    platform::InputState input;
    platform::PlatformEvents events;
    std::vector<std::int32_t> patterns;
    bool sawHotPicture = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (std::chrono::steady_clock::now() < end && !fs::exists(done)) {
        events.clear();
        video->WaitEvents(events, std::chrono::milliseconds(10));
        for (const platform::InputEvent& e : events.input) {
            input.Apply(e);
        }
        // The pointer and button are sampled once per pass, after the whole batch of events: a
        // press and release in one batch would go unseen, hence the script's sleeps between its
        // steps.
        kernel.SetMouseX(input.MouseX());
        kernel.SetMouseY(input.MouseY());
        mouse.down = input.MouseButtonHeld(platform::MouseButton::Left);
        kernel.MoveForms();
        kernel.Draw();
        display.Flip();
        kernel.RunCommands();
        // Only changes are kept, so 2, 2, 1, 1, 3 becomes 2, 1, 3 however many frames each lasted.
        if (patterns.empty() || patterns.back() != button.PatternIndex) {
            patterns.push_back(button.PatternIndex);
        }
        // Compares a pixel of the presented frame at the button's centre, so the hot pattern must
        // have reached the backend and not just the widget's index.
        if (button.PatternIndex == 1 && video->LastFrame().Pixel(400, 300) == GuiWorld::PatternColour(1)) {
            sawHotPicture = true;
        }
    }
    ASSERT_TRUE(fs::exists(done)) << "xdotool did not finish";
    EXPECT_EQ(ReadFirstLine(done), "0");
    EXPECT_EQ(mouse.hot, &button);
    EXPECT_GE(pressed, 1);
    EXPECT_TRUE(sawHotPicture);
    // Where the pointer starts depends on the server; from the move off the button on: normal, hot
    // under the pointer, pressed while held, hot again on release.
    const auto off = std::find(patterns.begin(), patterns.end(), 2);
    const std::vector<std::int32_t> expected = {2, 1, 3, 1};
    // If no 2 was recorded, off equals end and the empty list fails the comparison.
    EXPECT_EQ(std::vector<std::int32_t>(off, patterns.end()), expected);
    // From here on display refers to a backend that is gone, so no Flip may follow.
    video.reset();
}

}  // namespace
}  // namespace zorbrix
