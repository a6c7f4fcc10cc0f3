// The zorbrix program itself: its command line, its folders, the start-up failures that end it
// with a message, and an installed copy that runs without the build folder.

#include <gtest/gtest.h>

#include "engine/stream/archive_builder.h"
#include "game/app/game_arguments.h"
#include "game/app/game_program.h"
#include "game/startup/system_messages.h"
#include "platform/graphics/png.h"

namespace zorbrix {
namespace {

using test::GameProgram;
using test::ProgramRun;
using test::ReadText;
namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A copy of the built program with a Resource folder of the test's making.
fs::path ProgramWithResource(const GameProgram& game, const std::string& name) {
    const fs::path bin = game.Dir() / name / "bin";
    fs::create_directories(bin / "Resource");
    fs::copy_file(game.BuiltProgram(), bin / "zorbrix");
    return bin;
}

TEST(GameProgram, HelpAndBadArguments) {
    GameProgram game;
    const ProgramRun help = game.Run(game.BuiltProgram(), "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, GameUsage());

    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--window --fullscreen --headless", "choose one of --window, --fullscreen and --headless"},
        {"--bogus", "unknown argument '--bogus'"},
        {"--headless --ticks many", "--ticks needs a number"},
        {"Lang 999", "409, 407, 40C and 419"},
        {"--window --present gl", "--present needs software or renderer, not 'gl'"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = game.Run(game.BuiltProgram(), c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_TRUE(Contains(r.out, c.says)) << r.out;
        EXPECT_TRUE(Contains(r.out, "usage: zorbrix")) << c.args;
    }
    // Nothing ran: no game folder was made.
    EXPECT_FALSE(fs::exists(game.GameDir()));
}

TEST(GameProgram, HeadlessRunSeedsTheGameFolderAndLogsTheSession) {
    GameProgram game;
    const ProgramRun r = game.Run(game.BuiltProgram(), "--headless --ticks 5");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(fs::exists(game.GameDir() / "Resource/Demo2.bif"));
    EXPECT_TRUE(fs::exists(game.GameDir() / "Resource/SaveGames.sav"));
    const std::string log = ReadText(game.Log());
    for (const char* line : {"BEGIN SESSION", "Class CollectSystemInfo with message 'processor ",
                             " MiB, language ", "SystemTestInfo: ", "CreateSaveRes: ", "TGPResource.Create: ",
                             "RegisterHotKey: ", "Class CreateGameKernel with message ''", "END SESSION"}) {
        EXPECT_TRUE(Contains(log, line)) << line << "\n" << log;
    }
    EXPECT_TRUE(Contains(ReadText(game.Dir() / "config/registry.txt"), "CurrentVersion") ||
                Contains(ReadText(game.Dir() / "config/registry.txt"), "Zorbrix2"));
}

// The measuring start: straight from the intro into the pack's first level, the autopilot at the
// paddle, as many ticks as asked for.
TEST(GameProgram, AutoplayGoesStraightIntoThePacksFirstLevelAndScores) {
    GameProgram game;
    const ProgramRun r =
        game.Run(game.BuiltProgram(), "--headless --autoplay Starter.ig --ticks 1500 --digest");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(Contains(r.out, "ticks 1500 condition 0 form")) << r.out;
    EXPECT_TRUE(Contains(r.out, " level 0 ")) << r.out;
    EXPECT_FALSE(Contains(r.out, " score 0 ")) << r.out;

    const ProgramRun missing = game.Run(game.BuiltProgram(), "--headless --autoplay None.ig --ticks 5");
    EXPECT_EQ(missing.exitCode, 2) << missing.out;
    EXPECT_TRUE(Contains(missing.out, "there is no level pack 'None.ig'")) << missing.out;
}

std::string Message(int index, const std::string& parameter) {
    const ComposedMessage m = SystemMessageTable().Compose(index, parameter);
    return m.title + ": " + m.text;
}

TEST(GameProgram, AMissingOrDamagedContentArchiveEndsWithMessage0) {
    GameProgram game;
    const fs::path missing = ProgramWithResource(game, "missing");
    ProgramRun r = game.Run(missing / "zorbrix", "--headless --ticks 5");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.out, Message(0, "Demo2.bif"))) << r.out;
    EXPECT_TRUE(Contains(ReadText(game.Log()), SystemMessageTable().Compose(0, "Demo2.bif").text));
    EXPECT_TRUE(Contains(ReadText(game.Log()), "END SESSION"));

    fs::remove_all(game.GameDir());
    const fs::path damaged = ProgramWithResource(game, "damaged");
    std::ofstream(damaged / "Resource/Demo2.bif") << "not an archive at all, only some text";
    r = game.Run(damaged / "zorbrix", "--headless --ticks 5");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.out, Message(0, "Demo2.bif"))) << r.out;
}

TEST(GameProgram, WithoutGPInterfaceMessage2EndsTheProgramBeforeTheTimerStarts) {
    GameProgram game;
    const fs::path bin = ProgramWithResource(game, "noforms");
    ArchiveBuilder b;
    b.AddItem("Strings", "Subject_409", {0, 0, 0, 0});
    b.AddItem("Forms", "OtherForms", {1, 2, 3, 4});
    b.WriteFile((bin / "Resource/Demo2.bif").string());
    const ProgramRun r = game.Run(bin / "zorbrix", "--headless --ticks 5");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.out, Message(2, "BIF"))) << r.out;
    const std::string log = ReadText(game.Log());
    EXPECT_TRUE(Contains(log, SystemMessageTable().Compose(2, "BIF").text)) << log;
    EXPECT_TRUE(Contains(log, "Class CreateGameKernel with message ''")) << log;
}

TEST(GameProgram, DamagedFormsGiveMessage2) {
    GameProgram game;
    const fs::path bin = ProgramWithResource(game, "badforms");
    ArchiveBuilder b;
    b.AddItem("Forms", "GPInterface", {3, 'K', 'L', 'A', 136, 0, 0, 0, 9, 9});
    b.WriteFile((bin / "Resource/Demo2.bif").string());
    const ProgramRun r = game.Run(bin / "zorbrix", "--headless --ticks 5");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.out, Message(2, "BIF"))) << r.out;
}

// An installed game: the program folder and its data are read-only; the game writes only into
// the player's game folder and leaves the installation exactly as it was.
TEST(GameProgram, InstalledGameRunsFromItsPrefixAndNeverWritesThere) {
    GameProgram game;
    const fs::path build = test::BuildBinDir().parent_path();
    const fs::path prefix = game.Dir() / "prefix";
    const std::string install = "cmake --install '" + build.string() + "' --prefix '" + prefix.string() +
                                "' > '" + (game.Dir() / "install.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << ReadText(game.Dir() / "install.txt");
    for (const char* file :
         {"bin/zorbrix", "share/zorbrix/Resource/Demo2.bif", "share/zorbrix/Resource/Starter.ig",
          "share/applications/zorbrix.desktop", "share/icons/hicolor/scalable/apps/zorbrix.svg"}) {
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    }
    EXPECT_TRUE(fs::exists(prefix / "lib/zorbrix/libnetquill.so") ||
                fs::exists(prefix / "lib/zorbrix/libNetquill.so"));

    auto listing = [&] {
        std::string all;
        for (const auto& e : fs::recursive_directory_iterator(prefix)) {
            all += e.path().string() +
                   (e.is_regular_file() ? ":" + std::to_string(fs::file_size(e.path())) : "") + "\n";
        }
        return all;
    };
    const std::string before = listing();
    fs::permissions(prefix / "bin", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(prefix / "share/zorbrix/Resource", fs::perms::owner_read | fs::perms::owner_exec);
    const ProgramRun r = game.Run(prefix / "bin/zorbrix", "--headless --ticks 5");
    fs::permissions(prefix / "bin", fs::perms::owner_all);
    fs::permissions(prefix / "share/zorbrix/Resource", fs::perms::owner_all);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(listing(), before);
    EXPECT_TRUE(fs::exists(game.GameDir() / "Resource/Demo2.bif"));
    EXPECT_TRUE(Contains(ReadText(game.Log()), "Class CreateGameKernel with message ''"));
    EXPECT_TRUE(Contains(ReadText(game.Log()), "END SESSION"));
}

// A level started from the menus with the pointer left at the top left: the pointer shows over
// the menus and the level's message, then goes; nothing of it may stay in the margin beside the
// field, which no frame of play paints again. The same run with the pointer moved away from the
// margin before the level is the reference.
TEST(GameProgram, ThePointerLeavesNothingBehindInPlay) {
    GameProgram game;
    // Past the logos and the title, Enter on the main menu, the new game and the level message.
    const std::string menus =
        "30 key-down 32 0 32\n32 key-up 32\n60 key-down 32 0 32\n62 key-up 32\n"
        "100 key-down 13 0 13\n102 key-up 13\n";
    const std::string level = "150 key-down 13 0 13\n152 key-up 13\n200 key-down 13 0 13\n202 key-up 13\n";
    auto margin = [&](const std::string& name, const std::string& script) {
        const fs::path file = game.Dir() / (name + ".txt");
        std::ofstream(file) << script;
        const fs::path snapshot = game.Dir() / (name + ".png");
        const ProgramRun r = game.Run(game.BuiltProgram(), "--headless --input-script '" + file.string() +
                                                               "' --ticks 300 --digest --snapshot '" +
                                                               snapshot.string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_TRUE(Contains(r.out, "condition 0")) << r.out;  // playing at the end
        const std::string png = ReadText(snapshot);
        const platform::Image frame =
            platform::decodePng(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
        constexpr int kMarginWidth = 30;
        constexpr int kMarginHeight = 40;
        std::vector<std::uint32_t> block;
        for (int y = 0; y < kMarginHeight && y < frame.height; ++y) {
            for (int x = 0; x < kMarginWidth && x < frame.width; ++x) {
                block.push_back(frame.At(x, y));
            }
        }
        return block;
    };
    const std::vector<std::uint32_t> left = margin("left", menus + level);
    const std::vector<std::uint32_t> away = margin("away", menus + "140 mouse-move 400 300\n" + level);
    ASSERT_FALSE(left.empty());
    EXPECT_TRUE(left == away);
}

TEST(GameProgram, ASecondCopyOnlyLogsItsSession) {
    GameProgram game;
    // The first copy holds the instance lock while a replay keeps it running.
    const fs::path script = game.Dir() / "wait.txt";
    std::ofstream(script) << "";
    const std::string first = "--headless --ticks 3000000";
    const fs::path program = game.BuiltProgram();
    const std::string command =
        "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" + (game.Dir() / "data").string() +
        "' ZORBRIX_CONFIG_DIR='" + (game.Dir() / "config").string() + "' XDG_RUNTIME_DIR='" +
        (game.Dir() / "run").string() + "' timeout 20 '" + program.string() + "' " + first +
        " > /dev/null 2>&1 & echo $! > '" + (game.Dir() / "pid").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (int i = 0; i < 200 && !Contains(ReadText(game.Log()), "CreateGameKernel"); ++i) {
        std::system("sleep 0.02");
    }
    ASSERT_TRUE(Contains(ReadText(game.Log()), "CreateGameKernel"));
    const std::size_t before = ReadText(game.Log()).size();
    const ProgramRun second = game.Run(program, "--headless --ticks 5");
    EXPECT_EQ(second.exitCode, 0) << second.out;
    // The first one heard the second and came to the front.
    const std::string restored = "Class zorbrix_Restore with message ''";
    for (int i = 0; i < 200 && !Contains(ReadText(game.Log()).substr(before), restored); ++i) {
        std::system("sleep 0.02");
    }
    std::system(("kill $(cat '" + (game.Dir() / "pid").string() + "') 2>/dev/null; sleep 0.1").c_str());
    const std::string added = ReadText(game.Log()).substr(before);
    EXPECT_TRUE(Contains(added, "BEGIN SESSION"));
    EXPECT_TRUE(Contains(added, "END SESSION"));
    EXPECT_FALSE(Contains(added, "TGPResource.Create"));
    EXPECT_TRUE(Contains(added, restored)) << added;
    // The second one ended before any system check: it made no window and wrote only its session.
    EXPECT_FALSE(Contains(added.substr(0, added.find(restored)), "SystemTestInfo"));
}

}  // namespace
}  // namespace zorbrix
