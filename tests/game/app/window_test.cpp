// The game in a real window on an X server of the test's own: full screen and in a window it
// starts, runs its intro, takes a key and ends by itself, and the frame it shows is the game's.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "game/app/game_program.h"
#include "game/app/xvfb_display.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;

class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(x_.Name().empty()) << "Xvfb is missing or did not start: run scripts/setup.sh";
        display_ = x_.Name();
    }

    test::ProgramRun RunGame(const std::string& args) {
        const fs::path output = game_.Dir() / "output.txt";
        const std::string command =
            "env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy DISPLAY=" + display_ + " XDG_DATA_HOME='" +
            (game_.Dir() / "data").string() + "' ZORBRIX_CONFIG_DIR='" + (game_.Dir() / "config").string() +
            "' XDG_RUNTIME_DIR='" + (game_.Dir() / "run").string() + "' timeout 60 '" +
            game_.BuiltProgram().string() + "' " + args + " > '" + output.string() + "' 2>&1";
        test::ProgramRun r;
        const int status = std::system(command.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = test::ReadText(output);
        return r;
    }

    // The environment every program of the test runs with: this X server, the test's folders.
    std::string Environment() const {
        return "env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy DISPLAY=" + display_ + " XDG_DATA_HOME='" +
               (game_.Dir() / "data").string() + "' ZORBRIX_CONFIG_DIR='" +
               (game_.Dir() / "config").string() + "' XDG_RUNTIME_DIR='" + (game_.Dir() / "run").string() +
               "' ";
    }
    // Output of a shell command run on this X server.
    std::string X(const std::string& command) {
        const fs::path out = game_.Dir() / "x.txt";
        std::system(
            ("DISPLAY=" + display_ + " " + command + " > '" + out.string() + "' 2>/dev/null").c_str());
        return test::ReadText(out);
    }
    // The visible window of a program's class (decimal id as xdotool gives it), waiting up to 20 s.
    std::string WindowOf(const std::string& className) {
        std::string id =
            X("timeout 20 xdotool search --sync --onlyvisible --classname '^" + className + "$'");
        while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) {
            id.pop_back();
        }
        return id.substr(0, id.find('\n'));
    }
    // The top-level windows from the top of the stack down, as decimal ids.
    std::vector<unsigned long> Stack() {
        std::vector<unsigned long> ids;
        std::istringstream lines(X("xwininfo -root -children"));
        std::string line;
        while (std::getline(lines, line)) {
            const std::size_t at = line.find("0x");
            if (at != std::string::npos && line.find("child") == std::string::npos) {
                ids.push_back(std::stoul(line.substr(at), nullptr, 16));
            }
        }
        return ids;
    }
    bool Above(unsigned long upper, unsigned long lower) {
        const std::vector<unsigned long> stack = Stack();
        const auto u = std::find(stack.begin(), stack.end(), upper);
        const auto l = std::find(stack.begin(), stack.end(), lower);
        return u != stack.end() && l != stack.end() && u < l;
    }

    test::GameProgram game_;
    test::XvfbDisplay x_{game_.Dir()};
    std::string display_;
};

TEST_F(GameWindow, FullScreenAndWindowedRunsShowTheIntroAndEnd) {
    for (const char* mode : {"--window", "--fullscreen"}) {
        const fs::path snapshot = game_.Dir() / (std::string(mode + 2) + ".png");
        const test::ProgramRun r =
            RunGame(std::string(mode) + " --ticks 60 --digest --snapshot '" + snapshot.string() + "'");
        EXPECT_EQ(r.exitCode, 0) << mode << ": " << r.out;
        EXPECT_NE(r.out.find("form Zorbrix_Logo"), std::string::npos) << mode << ": " << r.out;
        EXPECT_GT(fs::exists(snapshot) ? fs::file_size(snapshot) : 0, 10000u) << mode;
    }
    EXPECT_NE(test::ReadText(game_.Log()).find("Class CreateGameKernel with message ''"), std::string::npos);
}

// A second start of the game brings the running one's window to the front (over a window that
// covered it) and ends at once, without a window of its own.
TEST_F(GameWindow, ASecondStartRaisesTheRunningGamesWindow) {
    const fs::path bin = game_.BuiltProgram().parent_path();
    ASSERT_EQ(std::system((Environment() + "timeout 60 '" + (bin / "zorbrix").string() +
                           "' --window --ticks 100000 > /dev/null 2>&1 & echo $! > '" +
                           (game_.Dir() / "game.pid").string() + "'")
                              .c_str()),
              0);
    const std::string gameWindow = WindowOf("zorbrix");
    ASSERT_FALSE(gameWindow.empty()) << "the game showed no window";
    ASSERT_EQ(std::system((Environment() + "timeout 60 '" + (bin / "zorbrix-demo").string() +
                           "' --window --stop-at-tick 100000 > /dev/null 2>&1 & echo $! > '" +
                           (game_.Dir() / "demo.pid").string() + "'")
                              .c_str()),
              0);
    const std::string cover = WindowOf("zorbrix-demo");
    ASSERT_FALSE(cover.empty()) << "the covering window did not come";
    const unsigned long gameId = std::stoul(gameWindow);
    const unsigned long coverId = std::stoul(cover);
    ASSERT_TRUE(Above(coverId, gameId)) << "the demo should cover the game at first\n"
                                        << X("xwininfo -root -children");

    const test::ProgramRun second = RunGame("--window --ticks 50");
    EXPECT_EQ(second.exitCode, 0) << second.out;
    bool raised = false;
    for (int i = 0; i < 100 && !raised; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        raised = Above(gameId, coverId);
    }
    EXPECT_TRUE(raised) << "the running game did not come to the front\n" << X("xwininfo -root -children");
    // The second start made no window: the game's is the only one of its class.
    std::string games = X("xdotool search --onlyvisible --classname '^zorbrix$'");
    EXPECT_EQ(std::count(games.begin(), games.end(), '\n'), 1) << games;
    for (const char* pidFile : {"game.pid", "demo.pid"}) {
        const std::string pid = test::ReadText(game_.Dir() / pidFile);
        if (!pid.empty()) {
            ::kill(std::stoi(pid), SIGTERM);  // timeout passes it on to the program
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_NE(test::ReadText(game_.Log()).find("Class zorbrix_Restore with message ''"), std::string::npos);
}

}  // namespace
}  // namespace zorbrix
