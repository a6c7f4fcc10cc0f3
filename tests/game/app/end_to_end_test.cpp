// The whole game headless: from the intro through the menus into the first level, played by the
// autopilot through the key table until the level is done, then back to the main menu. The run is
// recorded as an input script; replaying the script reaches the same world, score and forms.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <sstream>

#include "engine/kernel/gp_kernel.h"
#include "engine/rules/autopilot.h"
#include "engine/stream/data_fields.h"
#include "game/app/game_flow.h"
#include "game/app/game_harness.h"
#include "game/app/game_rules.h"
#include "game/app/main_window.h"
#include "gui/gp_interface.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;
namespace vk = platform::vk;

// Upper bound for a driven run. The hook closes the window once it is passed, so a game that gets
// stuck ends as a failed test and does not hang.
constexpr std::uint32_t kTickLimit = 60000;
constexpr int kVkF9 = 120;

// Gives -1 for a field that is not there yet or holds no number. Tests such as level >= 1 are
// therefore simply false before a game has set its fields.
std::int32_t Field(TGPField* field) {
    if (field == nullptr) {
        return -1;
    }
    try {
        return VariantToInteger(GetValue(field));
    } catch (const std::exception&) {
        return -1;
    }
}

// The -1 values mark what a run never reached, so they cannot be mistaken for a real score, level
// or successful exit.
struct RunResult {
    int exitCode = -1;
    std::vector<std::string> path;  // the condition and the visible active form, each time they change
    std::uint64_t digest = 0;
    std::int32_t score = -1;
    std::int32_t levelReached = -1;
    std::uint64_t ticks = 0;
    std::uint64_t levelDoneTick = 0;
    std::string errors;
};

using test::KeyPresser;

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so Play is never started
        // without a program folder.
        ASSERT_FALSE(test::BuildBinDir().empty());
        fs::create_directories(dir_ / "run");
        fs::permissions(dir_ / "run", fs::perms::owner_all);
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    }

    // Plays one game from start to exit. With drive set, the hook presses the keys; without it,
    // the hook only observes and the input has to come from the script named in the arguments.
    // Both runs of the test use the same folders, so the replay finds the data and configuration
    // the first run left.
    RunResult Play(GameArguments arguments, bool drive) {
        WindowEnvironment environment;
        environment.programDir = test::BuildBinDir();
        environment.registryDir = dir_ / "config";
        environment.runtimeDir = dir_ / "run";
        std::ostringstream errors;
        environment.errors = &errors;
        TDlg_Zorbrix window(std::move(arguments), environment);
        GameFlow flow(window);
        TAutopilot pilot;
        KeyPresser keys;
        RunResult r;
        bool nextLevelMessageClosed = false;
        bool quitAsked = false;
        bool playing = false;
        // The hook refers to the locals above, so it must not be called after Play returns.
        window.AfterTick = [&](TDlg_Zorbrix& w) {
            TGPKernel& kernel = *w.Kernel();
            const TGPStructure* form = kernel.ActiveForm;
            const std::string shown = std::to_string(static_cast<int>(kernel.Condition)) + ":" +
                                      (form != nullptr && form->Visible ? form->Name : std::string("-"));
            // Only changes are added, so the path is a short list such as "4:MainPanel",
            // "4:NewGames", and two runs can be compared entry by entry.
            if (r.path.empty() || r.path.back() != shown) {
                r.path.push_back(shown);
            }
            // Overwritten on each tick; what remains is the state at the last tick of the run.
            r.digest = kernel.StateDigest();
            r.ticks = w.TicksRun();
            const std::int32_t level = Field(GameFields().fd_Level);
            // The fields are read only while a game runs and kept as maxima, so the later return
            // to the menu cannot lower them.
            if (flow.Rules() != nullptr && flow.Rules()->GameRunning) {
                r.levelReached = std::max(r.levelReached, level);
                r.score = std::max(r.score, Field(GameFields().fd_Count));
            }
            // The replay stops here: an extra key from the hook would make it differ from the
            // recording.
            if (!drive) {
                return;
            }
            platform::InputJournal& journal = w.Journal();
            // Comes before the early returns below, because a pressed key must be released on time
            // whatever the game is showing.
            keys.Tick(journal);
            if (r.ticks > kTickLimit) {
                w.Close();
                return;
            }
            const std::string name = form != nullptr && form->Visible ? form->Name : std::string();
            if (kernel.Condition == ck_Play && !quitAsked) {
                if (!playing) {
                    // Attached on entering play and detached on leaving it, so the pilot starts
                    // afresh after each message.
                    pilot.Attach(kernel);
                    playing = true;
                }
                for (const platform::InputEvent& e : pilot.Produce()) {
                    journal.Submit(e);
                }
                // Levels count from 0, so 1 means that the second has begun. The tick is stored
                // once only.
                if (level >= 1 && r.levelDoneTick == 0) {
                    // The first level is done and the second runs: ask to quit the game.
                    r.levelDoneTick = r.ticks;
                }
                // The message counts as closed when Return is pressed, so Busy is needed to wait
                // for its release and the pause after it. The pilot's keys are let go before F9,
                // as this branch is not entered again once quitting was asked for.
                if (nextLevelMessageClosed && !keys.Busy()) {
                    for (const platform::InputEvent& e : pilot.Release()) {
                        journal.Submit(e);
                    }
                    keys.Press(journal, kVkF9);
                    quitAsked = true;
                }
                return;
            }
            // A form has come up over the game. The pilot produces nothing meanwhile, so keys it
            // holds would stay down.
            if (playing && kernel.Condition != ck_Play) {
                for (const platform::InputEvent& e : pilot.Release()) {
                    journal.Submit(e);
                }
                pilot.Detach();
                playing = false;
            }
            // One key at a time: the pause gives the form time to change before the next press is
            // chosen.
            if (keys.Busy()) {
                return;
            }
            if (name == "Zorbrix_Logo" && r.ticks > 20) {
                keys.Press(journal, vk::Space);
            } else if (name == "Zorbrix2_Logo_") {
                keys.Press(journal, vk::Space);
            } else if (name == "MainPanel" && kernel.Condition == ck_MainInterface) {
                // The main menu shows twice. The flag tells the start of the run from the return
                // after the game.
                if (quitAsked) {
                    w.Close();  // back in the main menu after the game
                } else {
                    keys.Press(journal, vk::Return);
                }
            } else if (name == "NewGames") {
                keys.Press(journal, vk::Return);
            } else if (name == "MessageBox") {
                // The level messages and, after F9, the quit-game question: OK each.
                if (level >= 1) {
                    nextLevelMessageClosed = true;
                }
                keys.Press(journal, vk::Return);
            }
        };
        if (window.FormCreate()) {
            window.FormShow();
            r.exitCode = window.Run();
        } else {
            r.exitCode = window.ExitCode();
        }
        // Runs after a failed FormCreate too, and before the locals used by the hook are gone.
        window.FormDestroy();
        r.errors = errors.str();
        return r;
    }

    test::TempFolder dir_;
};

bool PassesThrough(const std::vector<std::string>& path, const std::string& step) {
    return std::find(path.begin(), path.end(), step) != path.end();
}

TEST_F(EndToEnd, FromTheIntroThroughTheFirstLevelBackToTheMainMenuAndReplayed) {
    const fs::path script = dir_ / "run.txt";
    GameArguments recorded;
    recorded.display = DisplayMode::Headless;
    recorded.record = script.string();
    // The hook closes the window at tick 60001, well before this limit of 60100.
    recorded.ticks = kTickLimit + 100;
    const RunResult a = Play(recorded, true);
    ASSERT_EQ(a.exitCode, 0) << a.errors;
    std::string path;
    for (const std::string& s : a.path) {
        path += s + " ";
    }
    // Conditions: 0 play, 3 a form over the game, 4 the menus.
    for (const char* step :
         {"4:Zorbrix_Logo", "4:Zorbrix2_Logo_", "4:MainPanel", "4:NewGames", "3:MessageBox"}) {
        // Only presence is checked here; the order is compared later between the two runs.
        EXPECT_TRUE(PassesThrough(a.path, step)) << step << " not in " << path;
    }
    EXPECT_TRUE(std::any_of(a.path.begin(), a.path.end(), [](const std::string& s) {
        return s.rfind("0:", 0) == 0;
    })) << path;
    EXPECT_EQ(a.path.back(), "4:MainPanel") << path;
    EXPECT_GE(a.levelReached, 1) << "the first level was not finished in " << a.ticks << " ticks: " << path;
    EXPECT_GT(a.score, 0);
    // Fatal, since replaying an unfinished run would prove nothing.
    ASSERT_LT(a.ticks, kTickLimit) << path;

    GameArguments replay;
    replay.display = DisplayMode::Headless;
    replay.inputScript = script.string();
    // Nothing closes the window in the replay, so the tick limit has to end it on the tick where
    // the recording ended.
    replay.ticks = static_cast<std::uint32_t>(a.ticks);
    const RunResult b = Play(replay, false);
    EXPECT_EQ(b.exitCode, 0) << b.errors;
    EXPECT_EQ(b.ticks, a.ticks);
    EXPECT_EQ(b.path, a.path);
    EXPECT_EQ(b.score, a.score);
    EXPECT_EQ(b.levelReached, a.levelReached);
    // The strictest check: the whole state digest must agree, even where path and score already
    // do.
    EXPECT_EQ(b.digest, a.digest);
    std::cout << "end to end: " << a.ticks << " ticks, level done at tick " << a.levelDoneTick << ", score "
              << a.score << "\npath: " << path << "\n";
}

}  // namespace
}  // namespace zorbrix
