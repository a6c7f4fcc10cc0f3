// Every program answers --help, and refuses a bad argument with a message that says what is
// allowed, instead of starting anyway or falling back silently.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apps/program_run.h"
#include "platform/system/temp_folder.h"

namespace zorbrix {
namespace {

using test::TempFolder;
using testing::RunProgram;

// The exit code for a command line the program cannot accept. Work that fails after the arguments
// were understood, such as a missing folder, exits with 1 instead.
constexpr int kUsageError = 64;

// One row of the table. The arguments are shell text, pasted unquoted after the program's name, so
// blanks separate them and an empty string passes none.
struct ArgumentCase {
    const char* program;
    const char* arguments;
    int exitCode;
    const char* says;  // a part of what the program prints
};

class ProgramArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ProgramArguments, AnswerAsDocumented) {
    const ArgumentCase& c = GetParam();
    const auto run = RunProgram(c.program, c.arguments);
    // A program that cannot be found makes the shell exit with 127, which no row expects, so a
    // case cannot pass without its program having run.
    EXPECT_EQ(run.exitCode, c.exitCode) << c.program << " " << c.arguments << "\n" << run.output;
    // The output holds standard error as well, so a message counts on whichever of the two streams
    // it is printed.
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.program << " " << c.arguments << "\n"
                                                          << run.output;
}

// Refusals are matched on the part that names the offending text or the allowed range, so the rest
// of a message can be reworded freely. The ranges are probed just outside their ends: -1 and 99999
// for a port, 0 for a list size that starts at 1.
const ArgumentCase kCases[] = {
    {"zorbrix-soundcheck", "--help", 0, "usage: zorbrix-soundcheck"},
    {"zorbrix-soundcheck", "--bogus", kUsageError, "unknown argument '--bogus'"},
    {"zorbrix-soundcheck", "--music-seconds", kUsageError, "--music-seconds needs a value"},
    {"zorbrix-soundcheck", "--music-seconds -1", kUsageError, "from 0 to 600, not '-1'"},
    {"zorbrix-soundcheck", "--music-seconds 2x", kUsageError, "not '2x'"},
    {"zorbrix-soundcheck", "--analyze", kUsageError, "--analyze needs a value"},
    {"zorbrix-server", "--help", 0, "usage: zorbrix-server"},
    {"zorbrix-server", "", kUsageError, "--data DIR is required"},
    {"zorbrix-server", "--data /tmp --port 99999", kUsageError,
     "--port must be a whole number from 0 to 65535, not '99999'"},
    {"zorbrix-server", "--data /tmp --port -1", kUsageError, "not '-1'"},
    {"zorbrix-server", "--data /tmp --list-size 0", kUsageError,
     "--list-size must be a whole number from 1 to 100000"},
    {"zorbrix-server", "--data", kUsageError, "--data needs a value"},
    {"zorbrix-server", "--data /tmp --frobnicate", kUsageError, "unknown argument '--frobnicate'"},
    {"zorbrix-pack", "--help", 0, "zorbrix-pack build CONTENT_DIR"},
    {"zorbrix-pack", "frobnicate", kUsageError, "usage:"},
    {"zorbrix-pack", "build /nonexistent-content -o /tmp/zorbrix-pack-out", 1, "no such content folder"},
    {"zorbrix-pack", "build /tmp -o /tmp/zorbrix-pack-out -I /nonexistent-assets", 1,
     "-I /nonexistent-assets: no such folder"},
};

// The generated test names end in the row's index, so a row inserted in the middle renames the
// ones after it.
INSTANTIATE_TEST_SUITE_P(Programs, ProgramArguments, ::testing::ValuesIn(kCases));

// The content folder exists but is empty, which separates this error from the one for a missing
// folder.
TEST(PackTool, AFolderWithoutArchiveSourceIsAnError) {
    TempFolder dir;
    std::filesystem::create_directories(dir.Path() / "content");
    const auto run = RunProgram("zorbrix-pack", "build '" + (dir.Path() / "content").string() + "' -o '" +
                                                    (dir.Path() / "out").string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("holds no archive source"), std::string::npos) << run.output;
}

// Damage must be reported by item, not just as an unreadable file, and must stop both reading
// commands with exit code 1.
TEST(PackTool, ACutArchiveIsDamageNamedBySectionAndItem) {
    TempFolder dir;
    const auto pack = std::filesystem::path(testing::ProgramPath("Resource")) / "Starter.ig";
    std::ifstream in(pack, std::ios::binary);
    // Fatal, because an unread pack would give an empty cut file and test something else.
    ASSERT_TRUE(in) << pack;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Cut a little way into the item data: the directory is whole, most items are gone.
    const auto cutFile = dir.Path() / "Cut.ig";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the program opens the file. Of 160000 bytes, 10000 are kept.
    std::ofstream(cutFile, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 16));
    for (const std::string command : {"list", "extract"}) {
        // Only extract takes a destination; it is quoted for the shell like the other paths.
        const std::string extra = command == "extract" ? " '" + (dir.Path() / "out").string() + "'" : "";
        const auto run = RunProgram("zorbrix-pack", command + " '" + cutFile.string() + "'" + extra);
        EXPECT_EQ(run.exitCode, 1) << command << "\n" << run.output;
        EXPECT_NE(run.output.find("damaged archive: item \""), std::string::npos) << command << "\n"
                                                                                  << run.output;
    }
    // The extract run must refuse the archive without having created its output folder.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out"));
}

// The item is asked for in lower case and must come back under its stored spelling, TypeIG.
TEST(PackTool, DumpFindsNamesWithoutRegardToCaseAndEndsItsLine) {
    const std::string resource = testing::ProgramPath("Resource");
    const auto run = RunProgram("zorbrix-pack", "dump '" + resource + "/Starter.ig' default/typeig");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("TypeIG"), std::string::npos) << run.output;
    const auto picture = RunProgram("zorbrix-pack", "dump '" + resource + "/Demo2.bif' bmp/menu_main");
    EXPECT_EQ(picture.exitCode, 0) << picture.output;
    // Stops the test on empty output, where calling back() would be undefined.
    ASSERT_FALSE(picture.output.empty());
    EXPECT_EQ(picture.output.back(), '\n');
}

// The item name carries the escape sequence that clears a terminal's screen. Whichever program
// step meets it first, the raw 0x1b byte must not reach the output.
TEST(PackTool, ControlBytesInNamesAreEscapedOnTheTerminal) {
    TempFolder dir;
    const auto content = dir.Path() / "content" / "Esc.bif";
    std::filesystem::create_directories(content);
    // The raw escape byte in an item name, as a bit flip in an archive would leave it.
    std::ofstream(content / "items.zs") << "item Extra \"Hello\x1b[2J\" text \"text\"\n";
    const auto built = RunProgram("zorbrix-pack", "build '" + (dir.Path() / "content").string() + "' -o '" +
                                                      (dir.Path() / "out").string() + "'");
    // Both outcomes are accepted: a build that refuses the name ends the test here, since there is
    // no archive to list, and a build that takes it leaves the escaping to the list command.
    if (built.exitCode != 0) {
        // The notation refuses the byte itself: then it must say so without echoing it raw.
        EXPECT_EQ(built.output.find('\x1b'), std::string::npos) << built.output;
        return;
    }
    const auto run = RunProgram("zorbrix-pack", "list '" + (dir.Path() / "out" / "Esc.bif").string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
}

}  // namespace
}  // namespace zorbrix
