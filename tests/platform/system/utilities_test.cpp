/*
 * Covers path joining, the program's folder layout, mask matching, file listing, bounded text
 * copying and the checks that keep relative names inside their folder. Most tests walk a table of
 * inputs and expected results. ListFiles changes the current folder of the whole process, so its
 * tests share a fixture that saves the folder before and restores it after.
 */
#include "platform/system/utilities.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "platform/system/program_folders.h"
#include "platform/system/temp_folder.h"

namespace zorbrix::platform {
namespace {

TEST(PathJoin, ExactlyOneSeparatorWheneverEitherPartHasOne) {
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    };
    // A separator is added when neither side has one and dropped when both do. With "/game//" and
    // "/x" one of three goes, leaving "/game//x"; an empty folder still gives "/x".
    const Case cases[] = {
        {"/game/", "/Resource/", "/game/Resource/"},
        {"/game", "Resource", "/game/Resource"},
        {"/game", "/x", "/game/x"},
        {"/game/", "x", "/game/x"},
        {"/game//", "/x", "/game//x"},  // only one separator is ever removed
        {"", "x", "/x"},
        {"/game/", "", "/game/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathJoin(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

TEST(ProgramFolders, AllBelowTheProgramFolderWithTrailingSeparators) {
    ProgramFolders f = ProgramFoldersFor("/opt/zorbrix");
    EXPECT_EQ(f.ProgramDir, "/opt/zorbrix/");
    EXPECT_EQ(f.ResourceDir, "/opt/zorbrix/Resource/");
    EXPECT_EQ(f.SoundDir, "/opt/zorbrix/Resource/Sound/");
    EXPECT_EQ(f.MidiDir, "/opt/zorbrix/Resource/MIDI/");
    EXPECT_EQ(f.FontsDir, "/opt/zorbrix/Resource/Fonts/");
    EXPECT_EQ(f.FormsDir, "/opt/zorbrix/Resource/Forms/");
    EXPECT_EQ(f.ScreenshotDir, "/opt/zorbrix/Resource/PRNSCR/");
    EXPECT_EQ(ProgramFoldersFor("/opt/zorbrix/").ProgramDir, "/opt/zorbrix/");

    const ProgramFolders& own = ProgramFoldersOfExecutable();
    // The kernel's link to the running binary gives a reference that does not depend on the tested
    // code.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(own.ProgramDir, exe.parent_path().string() + "/");
    // Equal addresses show that repeated calls return the same object.
    EXPECT_EQ(&own, &ProgramFoldersOfExecutable());
}

TEST(MatchesMask, WildcardsIgnoreLetterCase) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    // A star stands for zero or more characters and a question mark for exactly one, and the whole
    // name must match, so "level.igx" fails "*.ig". The last row has many stars and no final "c";
    // a matcher that retried every split would take extremely long on it.
    const Case cases[] = {
        {"X.IG", "*.ig", true},
        {"level.ig", "*.IG", true},
        {"level.igx", "*.ig", false},
        {"x.bmp", "X.BMP", true},
        {"Demo2.bif", "*.bif", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"abc", "a*", true},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"a.b.c", "*.c", true},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

class ListFilesTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = std::filesystem::current_path(); }
    // Runs before dir_ is destroyed, so the process is no longer inside the folder when it is
    // deleted.
    void TearDown() override { std::filesystem::current_path(saved_); }
    void Make(const std::string& name, std::size_t bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << std::string(bytes, 'x');
    }
    test::TempFolder dir_;
    std::filesystem::path saved_;
};

TEST_F(ListFilesTest, MatchingRegularFilesAndTheCurrentFolderStaysThere) {
    Make("A.IG", 10);
    Make("b.ig", 10);
    Make("c.igx", 10);
    Make("notes.txt", 10);
    // The name fits the mask, but folders must not be listed.
    std::filesystem::create_directory(dir_ / "folder.ig");
    // The old entry shows that the list is replaced, not extended.
    std::vector<std::string> list = {"stale"};
    ListFiles(dir_.Path().string(), "*.ig", list);
    // Directory order is not fixed, so the names are sorted before comparing.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<std::string>{"A.IG", "b.ig"}));
    // The temporary path may contain links, which current_path reports resolved; hence the
    // canonical form.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir_.Path()));
    // Later relative names are taken from the listed folder.
    EXPECT_TRUE(std::ifstream("notes.txt").good());
}

TEST_F(ListFilesTest, FilesAboveTheSizeLimitGoFirst) {
    Make("small1.bif", 5);
    Make("big.bif", 500);
    Make("small2.bif", 5);
    Make("limit.bif", 100);  // not larger than the limit
    std::vector<std::string> list;
    // With a limit of 100 only the 500-byte file counts as large. The order of the other three is
    // left open.
    ListFiles(dir_.Path().string(), "*.BIF", list, 100);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.front(), "big.bif");
}

TEST_F(ListFilesTest, EmptyMaskStillEntersTheFolder) {
    Make("a.ig", 1);
    std::vector<std::string> list = {"stale"};
    ListFiles(dir_.Path().string(), "", list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir_.Path()));
}

TEST_F(ListFilesTest, MissingFolderThrowsAndLeavesTheCurrentFolder) {
    std::vector<std::string> list = {"stale"};
    // The list is emptied even on failure, while the current folder stays as it was.
    EXPECT_THROW(ListFiles((dir_ / "missing").string(), "*.ig", list), std::system_error);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(std::filesystem::current_path(), saved_);
}

TEST(CopyToFixedText, CopiesAtMostMaxLengthAndTerminates) {
    char dest[21];
    // The filler makes a missing terminator visible, as the text would run on into "#".
    std::fill(std::begin(dest), std::end(dest), '#');
    CopyToFixedText(dest, "abcdefghijklmnopqrstuvwxyz0123", 20);
    EXPECT_EQ(std::string(dest), "abcdefghijklmnopqrst");
    CopyToFixedText(dest, "short", 20);
    EXPECT_EQ(std::string(dest), "short");
    // A buffer smaller than MaxLength + 1 is never overrun.
    char tiny[4] = {'#', '#', '#', '#'};
    // Here the buffer size wins over the length of 20: four bytes hold three characters and the
    // terminator.
    CopyToFixedText(tiny, "abcdefgh", 20);
    EXPECT_EQ(std::string(tiny, 3), "abc");
    EXPECT_EQ(tiny[3], '\0');
    // An empty buffer has no room even for the terminator, so nothing may be written.
    CopyToFixedText(std::span<char>(), "abc", 20);
}

TEST(SafeRelativeName, OnlyRelativeNamesInsideTheirFolder) {
    struct Case {
        std::string name;
        std::optional<std::string> result;
    };
    // Backslashes become slashes before the parts are judged. Only a whole ".." part is refused,
    // so "a..b.bmp" passes, yet "sub/.." fails although it stays inside. Rooted names, drive
    // letters, empty names and embedded null bytes are refused too.
    const Case cases[] = {
        {"Pictures\\Brick.bmp", "Pictures/Brick.bmp"},
        {"level1.ig", "level1.ig"},
        {"a..b.bmp", "a..b.bmp"},
        {"./x.bmp", "./x.bmp"},
        {"..", std::nullopt},
        {"..\\..\\etc\\passwd", std::nullopt},
        {"sub/../../x", std::nullopt},
        {"sub/..", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"\\\\server\\share\\x", std::nullopt},
        {"C:\\Windows\\x.bmp", std::nullopt},
        {"c:x.bmp", std::nullopt},
        {"", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeRelativeName(c.name), c.result) << c.name;
    EXPECT_TRUE(IsSafeRelativeName("x.go"));
}

TEST(FindNoCase, LooseNamesAreFoundWhateverTheirCase) {
    test::TempFolder dir;
    std::filesystem::create_directories(dir / "Resource" / "Forms");
    std::ofstream(dir / "Resource" / "Forms" / "X.BMP") << "x";
    // The result carries the spelling found on disk, not the one asked for.
    EXPECT_EQ(FindNoCase(dir.Path(), "resource\\forms\\x.bmp"), dir / "Resource" / "Forms" / "X.BMP");
    EXPECT_EQ(FindNoCase(dir.Path(), "Resource/Forms/X.BMP"), dir / "Resource" / "Forms" / "X.BMP");
    EXPECT_EQ(FindNoCase(dir.Path(), "Resource/Forms/y.bmp"), std::nullopt);
    // The file exists, but the ".." part is refused before that matters.
    EXPECT_EQ(FindNoCase(dir / "Resource", "../Resource/Forms/X.BMP"), std::nullopt);
    EXPECT_EQ(FindNoCase(dir.Path(), "/Resource/Forms/X.BMP"), std::nullopt);
}

}  // namespace
}  // namespace zorbrix::platform
