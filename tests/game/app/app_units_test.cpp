// The game's command line, its per-user game folder and the language fallback of its texts.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/stream/archive_builder.h"
#include "engine/stream/byte_writer.h"
#include "engine/stream/resource.h"
#include "game/app/game_arguments.h"
#include "game/app/game_folders.h"
#include "game/app/game_texts.h"
#include "game/app/hud_script.h"
#include "platform/system/temp_folder.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;

// The language keyword is taken bare, with a dash or with a slash, and in any of the letter cases
// tried here. A display switch may be repeated as long as it is the same one; two different ones
// are refused in the next test.
TEST(GameArguments, AcceptedCommandLines) {
    struct Case {
        std::vector<std::string> args;
        DisplayMode display;
        std::string language;
        std::uint32_t ticks;  // 0: none
    };
    const Case cases[] = {
        {{}, DisplayMode::FullScreen, "", 0},
        {{"--window"}, DisplayMode::Window, "", 0},
        {{"--fullscreen", "--fullscreen"}, DisplayMode::FullScreen, "", 0},
        {{"--headless", "--ticks", "25"}, DisplayMode::Headless, "", 25},
        {{"Lang", "407"}, DisplayMode::FullScreen, "407", 0},
        {{"-lang", "40C", "--window"}, DisplayMode::Window, "40C", 0},
        {{"/LANG", "419"}, DisplayMode::FullScreen, "419", 0},
    };
    for (const Case& c : cases) {
        const GameArguments g = ParseGameArguments(c.args);
        EXPECT_EQ(g.display, c.display) << ::testing::PrintToString(c.args);
        EXPECT_EQ(g.language, c.language);
        // Folding a missing value into 0 is unambiguous, because the parser refuses "--ticks 0".
        EXPECT_EQ(g.ticks.value_or(0), c.ticks);
    }
    const GameArguments files =
        ParseGameArguments({"--headless", "--input-script", "in.txt", "--snapshot", "s.png", "--seed", "7"});
    EXPECT_EQ(files.inputScript, "in.txt");
    EXPECT_EQ(files.snapshot, "s.png");
    EXPECT_EQ(files.seed.value_or(0), 7u);
    EXPECT_TRUE(ParseGameArguments({"--help"}).help);
    EXPECT_EQ(ParseGameArguments({}).present, platform::PresentChoice::Auto);
    EXPECT_EQ(ParseGameArguments({"--window", "--present", "software"}).present,
              platform::PresentChoice::Software);
    EXPECT_EQ(ParseGameArguments({"--present", "renderer"}).present, platform::PresentChoice::Renderer);
    const GameArguments measured =
        ParseGameArguments({"--window", "--autoplay", "Starter.ig", "--digest-every-tick"});
    EXPECT_EQ(measured.autoplayPack, "Starter.ig");
    EXPECT_TRUE(measured.digestEveryTick);
    // The language comes back as the same two arguments that were parsed, keyword first.
    EXPECT_EQ(ParseGameArguments({"Lang", "409"}).LanguageArguments(),
              (std::vector<std::string>{"Lang", "409"}));
}

// Each case holds a fragment of the message, so the wording around it may change. What has to stay
// is the part that tells the player which argument was wrong or what is allowed instead.
TEST(GameArguments, RefusedCommandLinesSayWhatIsAllowed) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // A number has to fill the whole argument: "12x" is refused although it starts with digits.
    // The seed 99999999999 lies above the 32-bit maximum of 4294967295 and is refused as well, not
    // wrapped. A pack for --autoplay must be a plain file name, so both a relative and an absolute
    // path fail.
    const Case cases[] = {
        {{"--windowed"}, "unknown argument '--windowed'"},
        {{"--window", "--fullscreen", "--headless"}, "choose one of --window, --fullscreen and --headless"},
        {{"--headless", "--window"}, "not --headless and --window"},
        {{"--ticks"}, "--ticks needs a value"},
        {{"--ticks", "0"}, "--ticks needs a number from 1 to"},
        {{"--ticks", "12x"}, "not '12x'"},
        {{"--ticks", "-3"}, "needs a number"},
        {{"--seed", "99999999999"}, "--seed needs a number"},
        {{"Lang", "123"}, "409, 407, 40C and 419"},
        {{"Lang"}, "Lang needs a value"},
        {{"--input-script", "a", "--record", "b"}, "cannot be used together"},
        {{"extra"}, "unknown argument 'extra'"},
        {{"--present", "opengl"}, "--present needs software or renderer, not 'opengl'"},
        {{"--present"}, "--present needs a value"},
        {{"--headless", "--present", "software"}, "--headless has none"},
        {{"--autoplay"}, "--autoplay needs a value"},
        {{"--autoplay", "../Starter.ig"}, "a level pack in the game's Resource folder"},
        {{"--autoplay", "/tmp/x.ig"}, "not '/tmp/x.ig'"},
        {{"--autoplay", "Starter.ig", "--input-script", "a"}, "--autoplay and --input-script"},
    };
    for (const Case& c : cases) {
        try {
            ParseGameArguments(c.args);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted " << ::testing::PrintToString(c.args);
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the next step of a test reads or copies it.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A file that cannot be opened reads as an empty string, so a missing copy shows up as a failed
// comparison and not as an exception.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GameFolder, SeededOnceAndRefreshedOnlyWhenTheInstalledFileChanges) {
    test::TempFolder dir;
    const fs::path installed = dir / "share/zorbrix/Resource";
    WriteFile(installed / "Demo2.bif", "content 1");
    WriteFile(installed / "MIDI/Song.mid", "song");
    const fs::path game = dir / "data/zorbrix";

    // The result is the number of files copied, with those in subfolders included: Demo2.bif and
    // MIDI/Song.mid make 2.
    EXPECT_EQ(SeedGameFolder(installed, game), 2u);
    EXPECT_EQ(ReadFile(game / "Resource/Demo2.bif"), "content 1");
    EXPECT_EQ(ReadFile(game / "Resource/MIDI/Song.mid"), "song");

    // The player's game rewrites its copy (its configuration records): a later start keeps it.
    WriteFile(game / "Resource/Demo2.bif", "content 1 with the player's keys");
    // This file has no installed counterpart, so seeding has to leave it alone in the later steps.
    WriteFile(game / "Resource/SaveGames.sav", "slots");
    // The copy now differs from the installed file, yet nothing is copied. A plain comparison of
    // the two files would wipe out the player's changes; what counts is whether the installed file
    // itself has changed since it was last copied.
    EXPECT_EQ(SeedGameFolder(installed, game), 0u);
    EXPECT_EQ(ReadFile(game / "Resource/Demo2.bif"), "content 1 with the player's keys");

    // A new installed version replaces the copy; what the game made itself stays.
    WriteFile(installed / "Demo2.bif", "content 2, longer");
    // Only the changed file is counted, the song is left as it is. The new text is 17 bytes long
    // against 9 before, so the change does not hang on file times alone.
    EXPECT_EQ(SeedGameFolder(installed, game), 1u);
    EXPECT_EQ(ReadFile(game / "Resource/Demo2.bif"), "content 2, longer");
    EXPECT_EQ(ReadFile(game / "Resource/SaveGames.sav"), "slots");

    // A copy removed by the player comes back.
    fs::remove(game / "Resource/MIDI/Song.mid");
    EXPECT_EQ(SeedGameFolder(installed, game), 1u);
}

TEST(GameFolder, ReadOnlyInstalledFilesGiveWritableCopies) {
    test::TempFolder dir;
    const fs::path installed = dir / "share/zorbrix/Resource";
    WriteFile(installed / "Demo2.bif", "content");
    // The file becomes read-only for everybody. A copy that took over these permissions could not
    // be rewritten by the game.
    fs::permissions(installed / "Demo2.bif",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Read and execute on the folder are enough to list it and open its files; seeding must not
    // need to write there.
    fs::permissions(installed, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path game = dir / "data/zorbrix";
    SeedGameFolder(installed, game);
    EXPECT_NE(fs::status(game / "Resource/Demo2.bif").permissions() & fs::perms::owner_write,
              fs::perms::none);
    // Deleting an entry needs write permission on its folder, so it is given back before the
    // temporary folder goes out of scope.
    fs::permissions(installed, fs::perms::owner_all);
}

TEST(GameFolder, TheInstalledResourceIsFoundBesideOrUnderShare) {
    test::TempFolder dir;
    fs::create_directories(dir / "prefix/bin");
    fs::create_directories(dir / "prefix/share/zorbrix/Resource");
    // The share folder is reached from the program's folder by way of its parent, so the expected
    // path is put into canonical form before the two are compared.
    EXPECT_EQ(InstalledResourceFor(dir / "prefix/bin"),
              fs::weakly_canonical(dir / "prefix/share/zorbrix/Resource"));
    fs::create_directories(dir / "build/bin/Resource");
    EXPECT_EQ(InstalledResourceFor(dir / "build/bin"), dir / "build/bin/Resource");
    // With neither place present the result is an empty path, which a caller can test for.
    EXPECT_TRUE(InstalledResourceFor(dir / "nothing").empty());
}

// Builds the body of one archive item: a single string in the writer's own format.
std::vector<std::uint8_t> LongString(const std::string& text) {
    ByteWriter w;
    w.String(text);
    return w.Take();
}

TEST(GameTexts, AMissingTextFallsBackTo409) {
    ArchiveBuilder b;
    // An item's name is the text's key, an underscore and the language code. Message_3 exists in
    // two languages, Message_4 in 409 only and Title_Message_9 in 419 only, which gives one key
    // for each way a lookup can end.
    b.AddItem("Strings", "Message_3_409", LongString("Level %S"));
    b.AddItem("Strings", "Message_3_407", LongString("Ebene %S"));
    b.AddItem("Strings", "Message_4_409", LongString("Next %S"));
    b.AddItem("Strings", "Title_Message_9_419", LongString("Vyhod"));
    TGPResource archive("texts", b.Build());
    // Without a readable archive the lookups below would say nothing about the fallback, so the
    // test stops here.
    ASSERT_EQ(archive.ReadStatus(), 0);

    const GameTexts german(&archive, "407");
    EXPECT_EQ(german.Text("Message_3"), "Ebene %S");
    EXPECT_EQ(german.Text("Message_4"), "Next %S");  // missing in 407: the 409 text
    EXPECT_EQ(german.Text("Title_Message_9"), "");   // in 419 only: neither 407 nor 409
    EXPECT_FALSE(german.HasText("Title_Message_9"));
    const GameTexts russian(&archive, "419");
    EXPECT_EQ(russian.Text("Title_Message_9"), "Vyhod");
    // The fallback goes straight to 409, although 407 has this text too.
    EXPECT_EQ(russian.Text("Message_3"), "Level %S");
}

}  // namespace
}  // namespace zorbrix

namespace zorbrix {
namespace {

// The format comes from data, so it is checked against the arguments before use. A directive that
// is not a text one, an index without an argument, a lone percent sign or an oversized width gives
// no result at all instead of a partly filled text.
TEST(FormatTexts, DataFormatsAreCheckedAgainstTheArguments) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        std::optional<std::string> result;
    };
    // In "[%5s|%-5s|%.2s]" the width pads "ab" on the left and "cd" on the right to five
    // characters, and the precision cuts "xyz" to "xy". In "%1:s %0:s" the number before the colon
    // picks the argument, counted from 0, so "a", "b" comes out as "b a".
    const Case cases[] = {
        {"Welcome to %S!\n\nLevel 1: %S", {"Crystal", "Caves"}, "Welcome to Crystal!\n\nLevel 1: Caves"},
        {"Next: %s", {"Two"}, "Next: Two"},
        {"100%% %s", {"done"}, "100% done"},
        {"[%5s|%-5s|%.2s]", {"ab", "cd", "xyz"}, "[   ab|cd   |xy]"},
        {"%1:s %0:s", {"a", "b"}, "b a"},
        {"%S and %S", {"only one"}, std::nullopt},
        {"%d", {"7"}, std::nullopt},
        {"%n", {"x"}, std::nullopt},
        {"ends in %", {}, std::nullopt},
        {"%99999s", {"x"}, std::nullopt},
        {"no directives", {}, "no directives"},
    };
    for (const Case& c : cases) {
        // The optional is compared as a whole, which keeps a refused format apart from one that
        // yields an empty text.
        EXPECT_EQ(FormatTexts(c.format, c.args), c.result) << c.format;
    }
}

}  // namespace
}  // namespace zorbrix

namespace zorbrix {
namespace {

TEST(HudScript, KeyValuesEndAtCommaParenthesisOrSemicolon) {
    const std::string line =
        "TGPDataText.Create(OwnerClass=1, IDClass=7, Field=fd_Count, TxtFormat=%D pts); Left=9";
    EXPECT_EQ(ScriptValue(line, "OwnerClass="), "1");
    EXPECT_EQ(ScriptValue(line, "IDClass="), "7");
    EXPECT_EQ(ScriptValue(line, "Field="), "fd_Count");
    // Spaces inside a value are kept; here the closing parenthesis ends it.
    EXPECT_EQ(ScriptValue(line, "TxtFormat="), "%D pts");
    // The end of the line ends a value as well.
    EXPECT_EQ(ScriptValue(line, "Left="), "9");
    EXPECT_EQ(ScriptValue(line, "Top="), "");
    EXPECT_EQ(ScriptValue("a Key=x;y", "Key="), "x");
}

TEST(HudScript, LinesAreTakenPerPanelInOrderAndCommentsNever) {
    std::vector<std::string> lines = {
        "; TGPText.Create(OwnerClass=1, IDClass=1)", "TGPText.Create(OwnerClass=2, IDClass=1)",
        "TGPIcon.Create(OwnerClass=1, IDClass=2)",   "TGPCount.Create(OwnerClass=x, IDClass=3)",
        "TGPIcon.Create(OwnerClass=1, IDClass=4)",   "TGPIcon.Create(OwnerClass=9, IDClass=5)",
    };
    std::string line;
    // A taken line is removed from the list. That is why the same call made twice gives IDClass 2
    // and then 4, and why the third call finds nothing.
    ASSERT_TRUE(TakeScriptLine(lines, 1, line));
    EXPECT_EQ(ScriptValue(line, "IDClass="), "2");
    ASSERT_TRUE(TakeScriptLine(lines, 1, line));
    EXPECT_EQ(ScriptValue(line, "IDClass="), "4");
    EXPECT_FALSE(TakeScriptLine(lines, 1, line));  // the comment stays
    ASSERT_TRUE(TakeScriptLine(lines, -1, line));  // an OwnerClass that is not a number counts as -1
    EXPECT_EQ(ScriptValue(line, "IDClass="), "3");
    // Three of six lines were taken. The comment and the lines of panels 2 and 9 remain.
    EXPECT_EQ(lines.size(), 3u);
}

}  // namespace
}  // namespace zorbrix
