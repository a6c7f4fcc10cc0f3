/*
 * Tests ShellOpen with a small script in place of the real opener, chosen through an environment
 * variable. The script records what it was given and exits with a known status, so the tests can
 * compare the recorded arguments and the returned result. Setup saves the variable and teardown
 * puts it back.
 */
#include "platform/system/shell_open.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/system/temp_folder.h"

namespace zorbrix::platform {
namespace {

// A stand-in for the desktop's opener that writes its argument count and arguments to a file.
class ShellOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("ZORBRIX_OPENER"))
            saved_ = old;
        script_ = dir_ / "opener.sh";
        log_ = dir_ / "opened.txt";
        // The script writes to a ".part" file and then moves it, so the log is complete as soon as
        // it exists. The unnamed stream closes at the end of the statement, which matters because
        // a file still open for writing may be refused for execution. Status 3 is easy to tell
        // from success and from -1.
        std::ofstream(script_) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << log_.string()
                               << ".part\"\nmv \"" << log_.string() << ".part\" \"" << log_.string()
                               << "\"\nexit 3\n";
        std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
        ::setenv("ZORBRIX_OPENER", script_.c_str(), 1);
    }
    void TearDown() override {
        // An unset variable is removed again rather than left pointing into the deleted folder.
        if (saved_)
            ::setenv("ZORBRIX_OPENER", saved_->c_str(), 1);
        else
            ::unsetenv("ZORBRIX_OPENER");
    }
    std::string Log() const {
        std::ifstream in(log_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    test::TempFolder dir_;
    std::filesystem::path script_, log_;
    std::optional<std::string> saved_;
};

TEST_F(ShellOpenTest, TargetReachesTheOpenerAsOneUntouchedArgument) {
    // Spaces, quotes, shell syntax and a newline would be split or changed if the target went
    // through a shell command line.
    const std::string targets[] = {
        "http://www.example.com/top list.html?a=1&b=2",
        "/tmp/page \"quoted\" $(touch pwned); rm -rf x `id` | cat",
        "file with\nnewline.html",
    };
    for (const std::string& target : targets) {
        ShellOpenResult r = ShellOpen(target, true);
        ASSERT_TRUE(r.started) << r.error;
        EXPECT_EQ(r.exitStatus, 3);
        // The leading 1 is the argument count: the target arrived as one piece.
        EXPECT_EQ(Log(), "1\n" + target + "\n");
    }
    // A shell that expanded the second target would have created this file in the working
    // directory.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));
}

TEST_F(ShellOpenTest, WithoutWaitingTheOpenerStillRuns) {
    ShellOpenResult r = ShellOpen("/tmp/index.htm");
    ASSERT_TRUE(r.started) << r.error;
    // Without waiting there is no exit status to report yet, which is shown as -1.
    EXPECT_EQ(r.exitStatus, -1);
    // Polls for at most 1000 times 10 ms, about ten seconds, and stops as soon as the log is
    // there.
    for (int i = 0; i < 1000 && !std::filesystem::exists(log_); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(Log(), "1\n/tmp/index.htm\n");
}

TEST_F(ShellOpenTest, RefusedTargetsAndMissingOpener) {
    EXPECT_FALSE(ShellOpen("--help", true).started);
    EXPECT_FALSE(ShellOpen("", true).started);
    // The missing log shows that the opener was not even started for a target that looks like an
    // option or is empty.
    EXPECT_FALSE(std::filesystem::exists(log_));
    ::setenv("ZORBRIX_OPENER", (dir_ / "no-such-opener").c_str(), 1);
    ShellOpenResult r = ShellOpen("/tmp/x.html", true);
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.error.empty());
}

}  // namespace
}  // namespace zorbrix::platform
