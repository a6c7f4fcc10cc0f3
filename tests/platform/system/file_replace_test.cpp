/*
 * Exercises WriteFileReplacing and ReplaceFile on real files in temporary folders. One test
 * follows the successful path and checks the contents, the permission bits and the folder listing.
 * The other runs a table of failing replacements, each in a folder of its own, through one shared
 * set of checks. Both compare the whole listing of the folder, so a temporary left beside the
 * target fails the test.
 */
#include "platform/system/file_replace.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/system/temp_folder.h"

namespace zorbrix::platform {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing target shows up as a
// mismatch in the comparison.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    // Directory iteration has no defined order, so the names are sorted before tests compare them
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Files may grow to Limit bytes while it lives; a write past it fails (EFBIG) instead of
// raising the signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // SIGXFSZ ends the process by default, so it has to be ignored before the lower limit is
        // in force.
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit keeps its saved value, which lets an
        // unprivileged process raise the soft one again in the destructor.
        rlimit r = saved_;
        r.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // Undoes the constructor in reverse order: the limit goes up first, so the signal stays
    // ignored for as long as the low limit holds.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

TEST(FileReplace, WritesTheNewContentsWholeWithTheGivenPermissionsAndNothingBeside) {
    test::TempFolder dir;
    const fs::path file = dir / "store.txt";
    // The old text is the longer one, so overwriting in place without truncating would leave a
    // visible tail after "new".
    Put(file, "old contents, longer than the new ones");
    std::string error;
    ASSERT_TRUE(WriteFileReplacing(file, "new", &error, 0600)) << error;
    EXPECT_EQ(ReadAll(file), "new");
    // The mask keeps the nine permission bits, and 0600 must come out as read and write for the
    // owner alone.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"store.txt"});

    // A finished temporary replaces the file and is gone afterwards.
    Put(dir / "store.txt.part", "from the temporary");
    ASSERT_TRUE(ReplaceFile(dir / "store.txt.part", file, &error)) << error;
    EXPECT_EQ(ReadAll(file), "from the temporary");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"store.txt"});
}

TEST(FileReplace, AFailureIsReportedAndLeavesTheOldFileAndNoTemporary) {
    struct Case {
        const char* name;
        // Makes the replacement of dir/"target" (which holds "old") fail.
        std::function<bool(const fs::path& dir, std::string& error)> replace;
        const char* errorMentions;
    };
    // 65536 bytes is sixteen times the 4096 allowed below, so the write is bound to fail partway.
    const std::string big(64 * 1024, 'x');
    const Case cases[] = {
        {"the write runs out of room",
         [&](const fs::path& d, std::string& error) {
             // The limit ends with this lambda, so the checks and the test output that follow run
             // under the normal one.
             const FileSizeLimit limit(4096);
             return WriteFileReplacing(d / "target", big, &error);
         },
         "cannot write"},
        {"the folder is gone",
         [](const fs::path& d, std::string& error) {
             return WriteFileReplacing(d / "missing" / "target", "new", &error);
         },
         "cannot create"},
        {"the temporary does not exist",
         [](const fs::path& d, std::string& error) {
             return ReplaceFile(d / "target.part", d / "target", &error);
         },
         "cannot open"},
        {"the rename is refused",
         [](const fs::path& d, std::string& error) {
             // A folder with something in it cannot be replaced by a file.
             fs::create_directory(d / "folder");
             Put(d / "folder" / "kept", "kept");
             Put(d / "target.part", "new");
             const bool replaced = ReplaceFile(d / "target.part", d / "folder", &error);
             // The refused folder is checked here because it is removed before the shared checks
             // run.
             EXPECT_EQ(ReadAll(d / "folder" / "kept"), "kept");
             // The folder goes so that the shared listing can expect "target" alone. The temporary
             // is left out of this cleanup on purpose: ReplaceFile itself must have removed
             // "target.part" when it failed.
             fs::remove_all(d / "folder");
             return replaced;
         },
         "cannot replace"},
        {"the written temporary cannot take the place",
         [](const fs::path& d, std::string& error) {
             fs::create_directory(d / "folder");
             Put(d / "folder" / "kept", "kept");
             // Same refusal as in the case before, but here the temporary is made by
             // WriteFileReplacing, which must clean it up.
             const bool replaced = WriteFileReplacing(d / "folder", "new", &error);
             fs::remove_all(d / "folder");
             return replaced;
         },
         "cannot replace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        Put(dir / "target", "old");
        std::string error;
        EXPECT_FALSE(c.replace(dir.Path(), error));
        // The message has to name the step that failed, otherwise a case could pass by failing
        // somewhere else.
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
        EXPECT_EQ(ReadAll(dir / "target"), "old");
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"target"});
    }
}

}  // namespace
}  // namespace zorbrix::platform
