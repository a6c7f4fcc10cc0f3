// zorbrix-view --forms in a real window on an X server of the test's own (Xvfb): xdotool steps
// through the forms with PageDown and PageUp, points at the main menu's buttons and ends each run
// with Escape; the program reports the forms it shows and the handlers the hover runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/file_wait.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using testing::ReadFirstLine;
using testing::StartXvfb;
using testing::ToolExists;

TEST(FormViewerWindow, StepsThroughTheFormsAndFollowsTheRealPointer) {
    for (const char* tool : {"Xvfb", "xdotool"}) {
        ASSERT_TRUE(ToolExists(tool)) << tool << " is missing: run scripts/setup.sh";
    }
    const char* bin = std::getenv("ZORBRIX_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    const fs::path program = fs::path(bin) / "zorbrix-view";
    const fs::path archive = fs::path(bin) / "Resource" / "Demo2.bif";
    ASSERT_TRUE(fs::exists(program));
    ASSERT_TRUE(fs::exists(archive));

    const fs::path dir =
        fs::path(::testing::TempDir()) / ("form_viewer_window_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string display = StartXvfb(dir);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";

    // Runs the viewer with Arguments while xdotool plays Keys and moves; returns its output.
    auto run = [&](const std::string& arguments, const std::string& actions, const std::string& name) {
        const std::string script =
            // Only a window that is mapped gets the pointer's events: one that merely exists
            // would lose the first moves and keys to the root window.
            "w=$(xdotool search --sync --onlyvisible --name \"^zorbrix-view: \" | head -n 1);"
            // Without a window manager the keyboard follows the pointer into the window.
            " xdotool mousemove --window $w 20 20; sleep 0.5; " +
            actions + " xdotool key Escape";
        const fs::path out = dir / (name + ".txt");
        const int rc =
            std::system(("DISPLAY=" + display + " SDL_VIDEODRIVER=x11 timeout 60 '" + program.string() +
                         "' --forms '" + archive.string() + "' " + arguments + " --window >'" + out.string() +
                         "' 2>&1 & DISPLAY=" + display + " timeout 40 sh -c '" + script + "'; wait")
                            .c_str());
        EXPECT_EQ(rc, 0) << name;
        return ReadAll(out);
    };
    const std::string steps =
        run("", "xdotool key Next; sleep 0.3; xdotool key Next; sleep 0.3; xdotool key Prior; sleep 0.3;",
            "steps");
    const std::size_t second = steps.find("(2 of ");
    const std::size_t third = steps.find("(3 of ");
    ASSERT_NE(second, std::string::npos) << steps;
    ASSERT_NE(third, std::string::npos) << steps;
    EXPECT_NE(steps.find("(2 of ", third), std::string::npos) << steps;

    // The main menu's buttons lie in the middle column: two of them become hot under the pointer,
    // each reporting its own name.
    const std::string hover =
        run("--form MainPanel",
            "xdotool mousemove --window $w 20 20; sleep 0.4; xdotool mousemove --window $w 400 "
            "220; sleep 0.4; xdotool mousemove --window $w 20 20; sleep 0.4; xdotool mousemove "
            "--window $w 400 270; sleep 0.4;",
            "hover");
    // A chosen presentation path shows the forms too and is named on the output.
    const std::string presented = run("--form MainPanel --present renderer", "sleep 0.3;", "present");
    EXPECT_NE(presented.find("zorbrix-view: presenting through "), std::string::npos) << presented;
    EXPECT_NE(presented.find("On_Link_MainPanel_Show (MainPanel)"), std::string::npos) << presented;
    const std::string pid = ReadFirstLine(dir / "xvfb.pid");
    if (!pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos) {
        ::kill(static_cast<pid_t>(std::stol(pid)), SIGTERM);
    }
    EXPECT_NE(hover.find("On_Link_MainPanel_Show (MainPanel)"), std::string::npos) << hover;
    const std::size_t a = hover.find("On_Link_Enter_Button (");
    ASSERT_NE(a, std::string::npos) << hover;
    const std::size_t b = hover.find("On_Link_Enter_Button (", a + 1);
    ASSERT_NE(b, std::string::npos) << hover;
    EXPECT_NE(hover.substr(a, hover.find('\n', a) - a), hover.substr(b, hover.find('\n', b) - b));
    if (!HasFailure()) {
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace zorbrix
