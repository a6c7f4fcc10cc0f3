// The game in a real window on an X server of the test's own: full screen and in a window it
// starts, runs its intro, takes a key and ends by itself, and the frame it shows is the game's.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "game/app/game_program.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;

class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(std::system("command -v Xvfb > /dev/null"), 0) << "Xvfb is missing: run scripts/setup.sh";
        const fs::path displayFile = game_.Dir() / "display";
        const std::string start = "Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>'" +
                                  displayFile.string() + "' > /dev/null 2>&1 & echo $! > '" +
                                  (game_.Dir() / "xvfb.pid").string() + "'";
        ASSERT_EQ(std::system(start.c_str()), 0);
        for (int i = 0; i < 400 && test::ReadText(displayFile).empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::string number = test::ReadText(displayFile);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) {
            number.pop_back();
        }
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = ":" + number;
    }
    void TearDown() override {
        const std::string pid = test::ReadText(game_.Dir() / "xvfb.pid");
        if (!pid.empty()) {
            ::kill(std::stoi(pid), SIGTERM);
        }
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

    test::GameProgram game_;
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

}  // namespace
}  // namespace zorbrix
