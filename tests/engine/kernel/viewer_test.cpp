/*
 * Runs the zorbrix-view program as a separate process and judges it by its exit code, its printed
 * lines and the picture it saves. The program and its starter pack are looked up in the folder
 * named by ZORBRIX_BIN_DIR, and the tests are skipped when they are not there. Most checks compare
 * the digest line printed last, which stands for the state of the world after the given ticks.
 * Equal runs must give equal lines, with or without a window.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/png.h"
#include "tests/apps/program_run.h"

namespace zorbrix {
namespace {

using testing::ProgramRun;

// An unset variable gives an empty string, which SetUp takes as a reason to skip.
std::string BinDir() {
    const char* dir = std::getenv("ZORBRIX_BIN_DIR");
    return dir != nullptr ? dir : "";
}

// Builds a shell command. Settings in environment go before the quoted program path, so they hold
// for this one run only, as in SDL_VIDEODRIVER=dummy. Error output is joined to normal output so
// that the tests can search both in one string.
ProgramRun RunViewer(const std::string& arguments, const std::string& environment = "") {
    return testing::RunCommand((environment.empty() ? "" : environment + " ") + "\"" + BinDir() +
                               "/zorbrix-view\" " + arguments + " 2>&1");
}

// Trailing newlines are cut first, since otherwise the last line would be empty: "a\nb\n" gives
// "b". Text with a single line comes back whole.
std::string LastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n') {
        trimmed.pop_back();
    }
    const auto at = trimmed.rfind('\n');
    return at == std::string::npos ? trimmed : trimmed.substr(at + 1);
}

class Viewer : public ::testing::Test {
protected:
    void SetUp() override {
        pack_ = BinDir() + "/Resource/Starter.ig";
        // The variable is tested before the paths: with an empty folder name they would point at
        // the root of the file system.
        if (BinDir().empty() || !std::filesystem::exists(pack_) ||
            !std::filesystem::exists(BinDir() + "/zorbrix-view")) {
            // The skip returns from SetUp at once, so folder_ stays empty and no folder is made.
            GTEST_SKIP() << "needs zorbrix-view and the starter pack in $ZORBRIX_BIN_DIR";
        }
        // The process number keeps test processes that run at the same time out of each other's
        // files.
        folder_ =
            std::filesystem::temp_directory_path() / ("zorbrix-view-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        // With an error code remove_all reports failure instead of throwing, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::string pack_;
    std::filesystem::path folder_;
};

TEST_F(Viewer, HeadlessRunShowsTheLevelAndRepeatsItsDigest) {
    const std::string first = (folder_ / "a.png").string();
    const std::string second = (folder_ / "b.png").string();
    const ProgramRun a = RunViewer("\"" + pack_ + "\" --headless --ticks 500 --snapshot \"" + first + "\"");
    const ProgramRun b = RunViewer("\"" + pack_ + "\" --headless --ticks 500 --snapshot \"" + second + "\"");
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    // A search from the back that may only match at position 0 is a test for a prefix. The digest
    // itself is left open here; only its repetition in the second run matters.
    EXPECT_EQ(LastLine(a.output).rfind("tick 500 digest ", 0), 0u) << a.output;
    EXPECT_EQ(LastLine(a.output), LastLine(b.output));

    std::ifstream in(first, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    const platform::Image image = platform::decodePng(bytes);
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 600);
    // The play field (34, 48, 576 x 512 in the starter pack) is covered by the background and the
    // bricks; the screen right of it stays black.
    int lit = 0;
    int total = 0;
    std::set<std::uint32_t> colours;
    // Samples every fourth pixel: 144 columns by 128 rows, or 18432 points, of which more than
    // 16588 must not be black.
    for (int y = 48; y < 560; y += 4) {
        for (int x = 34; x < 610; x += 4) {
            ++total;
            const std::uint32_t c = image.At(x, y);
            lit += c != 0 ? 1 : 0;
            colours.insert(c);
        }
    }
    EXPECT_GT(lit, total * 9 / 10);
    // A field filled with a few flat colours would pass the brightness check but not this one.
    EXPECT_GT(colours.size(), 200u);
    // The field ends at x = 34 + 576 = 610, so both points lie to the right of it.
    EXPECT_EQ(image.At(700, 300), 0u);
    EXPECT_EQ(image.At(790, 10), 0u);
}

TEST_F(Viewer, WindowRunForGivenTicksMatchesTheHeadlessRun) {
    const std::string shot = (folder_ / "window.png").string();
    const ProgramRun window =
        RunViewer("\"" + pack_ + "\" --ticks 40 --snapshot \"" + shot + "\"", "SDL_VIDEODRIVER=dummy");
    const ProgramRun headless = RunViewer("\"" + pack_ + "\" --headless --ticks 40");
    ASSERT_EQ(window.exitCode, 0) << window.output;
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    // The headless run saves no picture, so this also shows that taking a snapshot does not change
    // the world.
    EXPECT_EQ(LastLine(window.output), LastLine(headless.output));
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(Viewer, BadArgumentsAndMissingPacksFail) {
    EXPECT_NE(RunViewer("").exitCode, 0);
    EXPECT_NE(RunViewer("\"" + pack_ + "\" --ticks many --headless").exitCode, 0);
    const ProgramRun missing = RunViewer("\"" + (folder_ / "none.ig").string() + "\" --headless --ticks 1");
    EXPECT_NE(missing.exitCode, 0);
    // With this switch a digest line is printed for each tick. The first and the third are looked
    // for, while the missing pack above must fail before any tick.
    const ProgramRun digests = RunViewer("\"" + pack_ + "\" --headless --ticks 3 --digest-every-tick");
    ASSERT_EQ(digests.exitCode, 0) << digests.output;
    EXPECT_NE(digests.output.find("tick 1 digest "), std::string::npos) << digests.output;
    EXPECT_NE(digests.output.find("tick 3 digest "), std::string::npos) << digests.output;
}

// Without a newline find returns npos, and substr then returns the whole text.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST_F(Viewer, NumbersOutsideTheirRangeAreErrorsThatSayTheRange) {
    struct Case {
        const char* arguments;
        const char* says;
    };
    // The numbers lie just outside each range, such as 4294967296, one more than 32 bits can hold.
    // The bare "--ticks" is the last argument, so its value is missing. The final case is refused
    // only because the command already holds --headless.
    const Case cases[] = {
        {"--ticks -5", "--ticks takes a number of ticks from 1 to 4294967295"},
        {"--ticks 0", "--ticks takes a number of ticks from 1 to 4294967295"},
        {"--ticks 4294967296", "--ticks takes a number of ticks from 1 to 4294967295"},
        {"--ticks", "--ticks takes a number of ticks from 1 to 4294967295"},
        {"--level -1", "--level takes a level key from 0 to 2147483647"},
        {"--level 2147483648", "--level takes a level key from 0 to 2147483647"},
        {"--seed -1", "--seed takes a number from 0 to 4294967295"},
        {"--seed 4294967296", "--seed takes a number from 0 to 4294967295"},
        {"--seed 1x", "--seed takes a number from 0 to 4294967295"},
        {"--window", "unknown argument --window"},
        {"--present", "--present takes software or renderer"},
        {"--present gl", "--present takes software or renderer"},
        {"--present software", "--present chooses how a window shows its frames; --headless has none"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunViewer("\"" + pack_ + "\" --headless " + c.arguments);
        // A wrong argument exits with 64, which sets it apart from the 1 of a level that the pack
        // does not have.
        EXPECT_EQ(run.exitCode, 64) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
    }
    const ProgramRun help = RunViewer("--help");
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_EQ(help.output.rfind("usage: zorbrix-view", 0), 0u) << help.output;
}

TEST_F(Viewer, LevelsAreNamedByTheirIndexKeys) {
    // The arguments are well formed here, so the error comes from looking into the pack, and the
    // message lists the keys that do exist.
    const ProgramRun missing = RunViewer("\"" + pack_ + "\" --headless --ticks 1 --level 99");
    EXPECT_EQ(missing.exitCode, 1) << missing.output;
    EXPECT_NE(missing.output.find("the pack has no level 99 (its levels: 1, 2, 3)"), std::string::npos)
        << missing.output;
    const ProgramRun third = RunViewer("\"" + pack_ + "\" --headless --ticks 1 --level 3");
    ASSERT_EQ(third.exitCode, 0) << third.output;
    EXPECT_EQ(FirstLine(third.output).rfind("level 3 ", 0), 0u) << third.output;
    // Without --level the run starts at level 1.
    const ProgramRun first = RunViewer("\"" + pack_ + "\" --headless --ticks 1");
    EXPECT_EQ(FirstLine(first.output).rfind("level 1 ", 0), 0u) << first.output;
}

// The starter levels after 300 ticks with seed 1. A change to the starter content or to the
// rules that is meant changes these: take the new lines from the failure message.
TEST_F(Viewer, EveryStarterLevelKeepsItsDigest) {
    struct Golden {
        int level;
        const char* line;
    };
    const Golden goldens[] = {
        {1, "tick 300 digest 1bcd9b30317f62c0 objects 50"},
        {2, "tick 300 digest 111d727c8338aa18 objects 42"},
        {3, "tick 300 digest 63c0aca141551dd8 objects 57"},
    };
    for (const Golden& g : goldens) {
        // The seed is given explicitly, so the expected lines do not depend on the program's
        // default.
        const std::string arguments =
            "\"" + pack_ + "\" --headless --ticks 300 --seed 1 --level " + std::to_string(g.level);
        const ProgramRun run = RunViewer(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(LastLine(run.output), g.line) << "level " << g.level;
        // The world follows its seed: another seed gives another world.
        const ProgramRun other = RunViewer(arguments + " --seed 2");
        EXPECT_NE(LastLine(other.output), LastLine(run.output)) << "level " << g.level;
    }
}

}  // namespace
}  // namespace zorbrix
