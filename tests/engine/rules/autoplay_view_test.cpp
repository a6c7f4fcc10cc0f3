/*
 * Runs the viewer and the pack builder as separate processes and judges them by exit code and
 * printed text. View and Command build the shell line, and Levels and Digest pick the results out
 * of the output. The fixture skips its tests unless ZORBRIX_BIN_DIR leads to a starter pack, and
 * gives each test a temporary folder for recordings and packs. Equal digests stand for equal runs,
 * so the tests compare them across window, headless and replayed runs.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/apps/program_run.h"

namespace zorbrix {
namespace {

using testing::ProgramRun;

// An unset variable reads as empty, since a string must not be built from a null pointer.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Error output is merged in, so tests can search the messages of a refused command.
ProgramRun Command(const std::string& command) {
    return testing::RunCommand(command + " 2>&1");
}

ProgramRun View(const std::string& arguments) {
    return Command("\"" + Env("ZORBRIX_BIN_DIR") + "/zorbrix-view\" " + arguments);
}

struct LevelLine {
    std::int32_t key = 0;
    std::uint64_t ticks = 0;
    std::int32_t bricks = 0;
    std::string end;
};

// A line such as "level 3: ticks 1200 bricks 14 prizes 2 balls-lost 0 score -50 end cleared" gives
// key 3, ticks 1200, bricks 14 and end "cleared". The other columns have to be there but are not
// kept, and lines of another shape are passed over.
std::vector<LevelLine> Levels(const std::string& output) {
    static const std::regex line(
        R"(level (\d+): ticks (\d+) bricks (\d+) prizes \S+ balls-lost \d+ score -?\d+ end (\S+))");
    std::vector<LevelLine> levels;
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) {
        levels.push_back({std::stoi((*it)[1]), std::stoull((*it)[2]), std::stoi((*it)[3]), (*it)[4]});
    }
    return levels;
}

// Returns the last digest printed, or an empty string when there is none. Two empty strings
// compare equal, so callers also check that a digest was found.
std::string Digest(const std::string& output) {
    static const std::regex digest(R"(tick \d+ digest [0-9a-f]+ objects \d+)");
    std::string last;
    for (std::sregex_iterator it(output.begin(), output.end(), digest), end; it != end; ++it) {
        last = it->str();
    }
    return last;
}

class AutoplayView : public ::testing::Test {
protected:
    void SetUp() override {
        starter_ = Env("ZORBRIX_BIN_DIR") + "/Resource/Starter.ig";
        // With the variable empty, starter_ would point below the root folder, so the variable is
        // tested as well as the path.
        if (Env("ZORBRIX_BIN_DIR").empty() || !std::filesystem::exists(starter_)) {
            GTEST_SKIP() << "needs zorbrix-view and the starter pack in $ZORBRIX_BIN_DIR";
        }
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() / ("zorbrix_autoplay_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        // TearDown also runs after a skip, when folder_ is still empty; the overload with an error
        // code reports a failure instead of throwing.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string starter_;
    std::filesystem::path folder_;
};

TEST_F(AutoplayView, TheAutopilotFinishesEveryStarterLevelTheSameWayTwice) {
    const ProgramRun first = View(starter_ + " --autoplay --headless --seed 4");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::vector<LevelLine> levels = Levels(first.output);
    ASSERT_FALSE(levels.empty()) << first.output;
    for (const LevelLine& level : levels) {
        EXPECT_EQ(level.end, "cleared") << first.output;
        EXPECT_LT(level.ticks, 30000u);
        EXPECT_GT(level.bricks, 0);
    }
    const ProgramRun second = View(starter_ + " --autoplay --headless --seed 4");
    // The whole text is compared, so the program must not print times or other values that change
    // between runs.
    EXPECT_EQ(second.output, first.output);
    EXPECT_FALSE(Digest(first.output).empty());
}

TEST_F(AutoplayView, AWindowRunAndAHeadlessRunAgree) {
    const ProgramRun window = View(starter_ + " --autoplay --level 3 --ticks 150 --seed 9");
    const ProgramRun headless = View(starter_ + " --autoplay --level 3 --ticks 150 --seed 9 --headless");
    ASSERT_EQ(window.exitCode, 0) << window.output;
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    // Just the digests are compared, as the rest of the output may differ between the two modes.
    EXPECT_EQ(Digest(window.output), Digest(headless.output));
    EXPECT_FALSE(Digest(headless.output).empty());
}

TEST_F(AutoplayView, ARecordedRunReplaysWithoutTheAutopilot) {
    const std::string script = (folder_ / "level2.rec").string();
    const ProgramRun recorded =
        View(starter_ + " --autoplay --level 2 --headless --seed 12 --record " + script);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    ASSERT_TRUE(std::filesystem::exists(script));
    // The level and seed are repeated because the replay takes the place of the autopilot alone.
    const ProgramRun replayed = View(starter_ + " --level 2 --headless --seed 12 --replay " + script);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(Digest(replayed.output), Digest(recorded.output));
    EXPECT_EQ(Levels(replayed.output).size(), 1u);
    EXPECT_EQ(Levels(replayed.output)[0].end, "cleared");
}

TEST_F(AutoplayView, BadCombinationsAreRefused) {
    EXPECT_NE(View(starter_ + " --record x.rec").exitCode, 0);
    EXPECT_NE(View(starter_ + " --autoplay --replay x.rec").exitCode, 0);
    const ProgramRun missing = View(starter_ + " --autoplay --headless --level 9");
    EXPECT_NE(missing.exitCode, 0);
    // The message for an unknown level has to list the levels that the pack does have.
    EXPECT_NE(missing.output.find("1, 2, 3"), std::string::npos) << missing.output;
    const ProgramRun noScript = View(starter_ + " --headless --replay " + (folder_ / "none.rec").string());
    EXPECT_NE(noScript.exitCode, 0);
}

// A pack from a small content source that nothing here generated: the rules and the autopilot
// know nothing of the starter levels.
TEST_F(AutoplayView, APackCompiledFromASmallSourceIsFinishedToo) {
    const std::string source = Env("ZORBRIX_SOURCE_DIR") + "/tests/engine/rules/mini_pack";
    const ProgramRun built = Command("\"" + Env("ZORBRIX_BIN_DIR") + "/zorbrix-pack\" build \"" + source +
                                     "\" -o \"" + folder_.string() + "\"");
    ASSERT_EQ(built.exitCode, 0) << built.output;
    const ProgramRun run = View((folder_ / "Mini.ig").string() + " --autoplay --headless --seed 2");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<LevelLine> levels = Levels(run.output);
    ASSERT_EQ(levels.size(), 1u) << run.output;
    // The pack's single level has the key 5, so the run cannot be counting levels from 1.
    EXPECT_EQ(levels[0].key, 5);
    EXPECT_EQ(levels[0].end, "cleared") << run.output;
    EXPECT_EQ(levels[0].bricks, 9);
}

}  // namespace
}  // namespace zorbrix
