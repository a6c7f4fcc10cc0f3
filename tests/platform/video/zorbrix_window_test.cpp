#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/video/input_script.h"
#include "platform/video/virtual_keys.h"
#include "png_file.h"
#include "tests/support/file_wait.h"

// The real window: zorbrix on an X server of its own (Xvfb), driven by real key presses
// (xdotool) and photographed from outside (ImageMagick's import).

namespace zorbrix {
namespace {

namespace fs = std::filesystem;
using testing::readFileBytes;
using testing::readPng;

using testing::ReadFirstLine;
using testing::StartXvfb;
using testing::ToolExists;
using testing::WaitForFile;

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

// Processes this test started, ended by their ids when the test is over.
struct StartedProcesses {
    std::vector<fs::path> pidFiles;
    void EndAll() {
        for (const fs::path& file : pidFiles) {
            const std::string pid = ReadFirstLine(file);
            if (!pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos) {
                ::kill(static_cast<pid_t>(std::stol(pid)), SIGTERM);
            }
        }
        pidFiles.clear();
    }
    ~StartedProcesses() { EndAll(); }
};

class ZorbrixWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import"}) {
            ASSERT_TRUE(ToolExists(tool)) << tool << " is missing: run scripts/setup.sh";
        }
        const char* bin = std::getenv("ZORBRIX_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        exe_ = fs::path(bin) / "zorbrix-demo";
        dir_ = fs::path(::testing::TempDir()) / ("zorbrix_window_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);

        processes_.pidFiles.push_back(dir_ / "xvfb.pid");
        display_ = StartXvfb(dir_);
        ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
    }

    void TearDown() override {
        processes_.EndAll();
        if (!HasFailure()) {
            fs::remove_all(dir_);
        }
    }

    std::string X(const std::string& command) const { return "DISPLAY=" + display_ + " " + command; }

    fs::path exe_;
    fs::path dir_;
    std::string display_;
    StartedProcesses processes_;
};

TEST_F(ZorbrixWindowTest, WindowShowsTheHeadlessFrameAndQuitsOnEscape) {
    constexpr int kStillTick = 30;
    const fs::path ready = dir_ / "ready";
    const fs::path record = dir_ / "record.txt";
    const fs::path own = dir_ / "window-snapshot.png";
    const fs::path rc = dir_ / "rc";
    processes_.pidFiles.push_back(dir_ / "zorbrix.pid");
    // Leak checks stay off for the windowed run only: the desktop-bus and X libraries that
    // SDL's X11 driver loads keep allocations until the process ends. The headless replay below
    // and every other test keep them on.
    std::system(
        ("(" +
         X("SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 '" + exe_.string() +
           "' --window --stop-at-tick " + std::to_string(kStillTick) + " --ready-file '" + ready.string() +
           "' --record '" + record.string() + "' --snapshot '" + own.string() + "'") +
         " >'" + (dir_ / "zorbrix.log").string() + "' 2>&1 & echo $! >'" + (dir_ / "zorbrix.pid").string() +
         "'; wait $!; echo $? >'" + rc.string() + "') &")
            .c_str());
    ASSERT_TRUE(WaitForFile(ready, std::chrono::seconds(30))) << ReadFirstLine(dir_ / "zorbrix.log");
    EXPECT_EQ(ReadFirstLine(ready), std::to_string(kStillTick));

    const std::string window = run(X("timeout 20 xdotool search --sync --name '^Zorbrix$' | head -n 1"));
    ASSERT_FALSE(window.empty()) << "no window named Zorbrix";
    const fs::path shot = dir_ / "screen.png";
    ASSERT_EQ(std::system(X("import -window " + window + " '" + shot.string() + "'").c_str()), 0);

    // Real pointer and key events after the still tick: they are recorded, in surface pixels and
    // virtual-key codes, but no longer change the picture.
    ASSERT_EQ(std::system(X("timeout 20 xdotool windowfocus --sync " + window + " mousemove --window " +
                            window + " 123 234 keydown shift key a keyup shift key Escape")
                              .c_str()),
              0);
    ASSERT_TRUE(WaitForFile(rc, std::chrono::seconds(20))) << "zorbrix did not quit on Escape";
    EXPECT_EQ(ReadFirstLine(rc), "0");

    // The same tick headless, fed with what the window recorded (the pointer's position as the
    // window appeared under it, the focus, the Escape after the still tick).
    const fs::path headless = dir_ / "headless.png";
    ASSERT_EQ(std::system(("'" + exe_.string() + "' --headless --ticks " + std::to_string(kStillTick) +
                           " --input-script '" + record.string() + "' --snapshot '" + headless.string() + "'")
                              .c_str()),
              0);
    EXPECT_EQ(readFileBytes(own), readFileBytes(headless)) << "the replay drew another frame";

    // Lines without their tick: how the ticks fall depends on the timing of the X server.
    const platform::InputScript recorded = platform::readInputScriptFile(record.string());
    std::vector<std::string> after;
    for (const platform::TimedInputEvent& e : recorded) {
        if (e.tick > static_cast<std::uint32_t>(kStillTick)) {
            after.push_back(platform::formatInputScriptLine({0, e.event}));
        }
    }
    const std::vector<std::string> typed = {
        "0 mouse-move 123 234", "0 key-down 16 1 0", "0 key-down 65 1 65",
        "0 key-up 65",          "0 key-up 16",       "0 key-down 27 0 27",
    };
    // The release of Escape may come in before the tick that quits, or not at all.
    if (after.size() == typed.size() + 1 && after.back() == "0 key-up 27") {
        after.pop_back();
    }
    EXPECT_EQ(after, typed);

    // What reached the screen: RGB565 widened to 24 bits by the server's path, so each channel
    // may differ by the rounding of that widening, never by more.
    const platform::Image screen = readPng(shot.string());
    const platform::Image expected = readPng(headless.string());
    ASSERT_EQ(screen.width, 800);
    ASSERT_EQ(screen.height, 600);
    int worst = 0;
    for (int y = 0; y < 600; ++y) {
        for (int px = 0; px < 800; ++px) {
            const std::uint32_t a = screen.At(px, y);
            const std::uint32_t b = expected.At(px, y);
            for (int shift : {0, 8, 16}) {
                worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                                 static_cast<int>((b >> shift) & 0xFF)));
            }
        }
    }
    EXPECT_LE(worst, 8);
}

// Alt+Enter on an X server without a window manager: nobody carries out the full-screen request,
// so the window keeps its size while SDL takes it for desktop-sized. The picture must still fit
// the window as it really is, not show a scaled-up corner of itself.
TEST_F(ZorbrixWindowTest, FullScreenWithoutAWindowManagerStillShowsTheWholeFrame) {
    // Both paths: the window surface, and a renderer (OpenGL, software on Xvfb).
    for (const std::string path : {"software", "renderer"}) {
        SCOPED_TRACE(path);
        const fs::path folder = dir_ / path;
        fs::create_directories(folder);
        constexpr int kStillTick = 20;
        const fs::path ready = folder / "ready";
        const fs::path own = folder / "window-snapshot.png";
        const fs::path record = folder / "record.txt";
        const fs::path rc = folder / "rc";
        processes_.pidFiles.push_back(folder / "zorbrix.pid");
        std::system(
            ("(" +
             X("ZORBRIX_PRESENT=" + path + " SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 '" +
               exe_.string() + "' --window --stop-at-tick " + std::to_string(kStillTick) + " --ready-file '" +
               ready.string() + "' --record '" + record.string() + "' --snapshot '" + own.string() + "'") +
             " >'" + (folder / "zorbrix.log").string() + "' 2>&1 & echo $! >'" +
             (folder / "zorbrix.pid").string() + "'; wait $!; echo $? >'" + rc.string() + "') &")
                .c_str());
        ASSERT_TRUE(WaitForFile(ready, std::chrono::seconds(30))) << ReadFirstLine(folder / "zorbrix.log");
        const std::string window = run(X("timeout 20 xdotool search --sync --name '^Zorbrix$' | head -n 1"));
        ASSERT_FALSE(window.empty()) << "no window named Zorbrix";
        ASSERT_EQ(
            std::system(X("timeout 20 xdotool windowfocus --sync " + window + " key alt+Return").c_str()), 0);
        // The still frame is presented on every tick; give the toggle a few of them.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const fs::path shot = folder / "screen-full.png";
        ASSERT_EQ(std::system(X("import -window " + window + " '" + shot.string() + "'").c_str()), 0);
        ASSERT_EQ(std::system(X("timeout 20 xdotool key Escape").c_str()), 0);
        ASSERT_TRUE(WaitForFile(rc, std::chrono::seconds(20))) << "zorbrix did not quit on Escape";

        // The same tick headless, with the pointer and focus the window saw.

        const fs::path headless = folder / "headless.png";
        ASSERT_EQ(std::system(("'" + exe_.string() + "' --headless --ticks " + std::to_string(kStillTick) +
                               " --input-script '" + record.string() + "' --snapshot '" + headless.string() +
                               "' >/dev/null")
                                  .c_str()),
                  0);
        const platform::Image screen = readPng(shot.string());
        const platform::Image expected = readPng(headless.string());
        ASSERT_EQ(screen.width, 800);  // no window manager: the window kept its size
        ASSERT_EQ(screen.height, 600);
        int worst = 0;
        for (int y = 0; y < 600; y += 3) {
            for (int px = 0; px < 800; px += 3) {
                const std::uint32_t a = screen.At(px, y);
                const std::uint32_t b = expected.At(px, y);
                for (int shift : {0, 8, 16}) {
                    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                                     static_cast<int>((b >> shift) & 0xFF)));
                }
            }
        }
        EXPECT_LE(worst, 8) << "the picture does not fit the window";
    }
}

}  // namespace
}  // namespace zorbrix
