/*
 * Checks the text log through the file it leaves on disk. A write records the size found before
 * it, and the next write uses that remembered size to decide whether to empty the file first, so
 * clearing lags one write behind. A write that fails switches the log off for the life of the
 * object. A new ProgramLog on the same folder plays the part of a new run.
 */
#include "game/startup/program_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "startup_fixtures.h"

namespace zorbrix {
namespace {

using test::ReadAll;
using test::TempFolder;

// The temporary stream closes at the end of the statement, so the file has its full size on disk
// before a log looks at it.
void MakeFile(const std::filesystem::path& p, std::size_t bytes) {
    std::ofstream(p, std::ios::binary) << std::string(bytes, 'o');
}

TEST(ProgramLog, LineFormat) {
    TempFolder dir;
    ProgramLog log(dir.Path());
    log.WriteLog("----------------- BEGIN SESSION: ", "2026-12-18 09:44:11");
    log.WriteLog("SystemTestInfo: ", "");
    // Quotes inside the message are not escaped, so the two from the text and the closing one
    // stand together as three.
    log.WriteLog("SetProjectDir", FormatStepFailure("ERegistryException", "Failed to set data for ''"));
    log.LogException("EAccessViolation", "boom");
    EXPECT_EQ(ReadAll(log.Path()),
              "Class ----------------- BEGIN SESSION:  with message '2026-12-18 09:44:11'.\r\n"
              "Class SystemTestInfo:  with message ''.\r\n"
              "Class SetProjectDir with message 'ERegistryException:Failed to set data for '''.\r\n"
              "Class EAccessViolation with message 'Losing Message boom.'.\r\n");
    EXPECT_EQ(log.Path(), dir / "Exception.Log");
}

// The name comes without its namespace, runtime_error rather than std::runtime_error, and the step
// format joins it to the text with a colon.
TEST(ProgramLog, ExceptionsAreNamedByTheirClass) {
    TempFolder dir;
    ProgramLog log(dir.Path());
    log.LogException(std::runtime_error("disk full"));
    EXPECT_EQ(ReadAll(log.Path()), "Class runtime_error with message 'Losing Message disk full.'.\r\n");
    EXPECT_EQ(FormatStepFailure(std::out_of_range("x")), "out_of_range:x");
}

TEST(ProgramLog, EachRunAppendsToTheLogOfTheLastRun) {
    TempFolder dir;
    // The object lives only for this statement, so the next line opens the log as a separate run
    // would.
    ProgramLog(dir.Path()).WriteLog("first", "run");
    ProgramLog(dir.Path()).WriteLog("second", "run");
    EXPECT_EQ(ReadAll(dir / "Exception.Log"),
              "Class first with message 'run'.\r\nClass second with message 'run'.\r\n");
}

TEST(ProgramLog, FullLogIsEmptiedAtTheSecondWriteOfARun) {
    TempFolder dir;
    MakeFile(dir / "Exception.Log", ProgramLog::kSizeLimit);
    ProgramLog log(dir.Path());
    log.WriteLog("one", "");
    EXPECT_EQ(std::filesystem::file_size(log.Path()),
              ProgramLog::kSizeLimit + std::string("Class one with message ''.\r\n").size());
    // This is the size before the write, not after it. It already counts as full at exactly the
    // limit, so the next write empties the file.
    EXPECT_EQ(log.LogSize(), ProgramLog::kSizeLimit);
    log.WriteLog("two", "");
    EXPECT_EQ(ReadAll(log.Path()), "Class two with message ''.\r\n");
    log.WriteLog("three", "");
    EXPECT_EQ(ReadAll(log.Path()), "Class two with message ''.\r\nClass three with message ''.\r\n");
}

TEST(ProgramLog, LogJustBelowTheLimitIsEmptiedOnlyOnceItWasFoundFull) {
    TempFolder dir;
    MakeFile(dir / "Exception.Log", ProgramLog::kSizeLimit - 1);
    ProgramLog log(dir.Path());
    log.WriteLog("one", "");  // finds 1 MiB - 1
    log.WriteLog("two", "");  // finds more than 1 MiB
    EXPECT_GT(std::filesystem::file_size(log.Path()), ProgramLog::kSizeLimit);
    // The write of "two" was the first to find a size over the limit, since "one" had pushed it
    // there. Only this third write acts on it, so both earlier lines are lost.
    log.WriteLog("three", "");
    EXPECT_EQ(ReadAll(log.Path()), "Class three with message ''.\r\n");
}

TEST(ProgramLog, MissingLogIsCreatedEvenWhenTheLastSizeWasLarge) {
    TempFolder dir;
    ProgramLog log(dir.Path());
    // Pretends that a previous write found a full log. With no file there, the write must create
    // one and replace the remembered size with 0.
    log.SetLogSize(5 * ProgramLog::kSizeLimit);
    log.WriteLog("fresh", "");
    EXPECT_EQ(ReadAll(log.Path()), "Class fresh with message ''.\r\n");
    EXPECT_EQ(log.LogSize(), 0u);
}

TEST(ProgramLog, UnwritableFolderSwitchesLoggingOffForTheRun) {
    TempFolder dir;
    std::filesystem::path folder = dir / "program";
    std::filesystem::create_directory(folder);
    if (::geteuid() == 0) {
        // Permissions do not stop the super-user; a folder the kernel refuses files in does.
        folder = "/proc";
    } else {
        // Execute permission stays, so the existence check below can still look inside the folder;
        // only creating files is denied.
        std::filesystem::permissions(folder,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    ProgramLog log(folder);
    log.WriteLog("----------------- BEGIN SESSION: ", "now");
    EXPECT_FALSE(log.Enabled());
    EXPECT_FALSE(std::filesystem::exists(folder / "Exception.Log"));
    log.WriteLog("after", "");  // no attempt, no failure
    EXPECT_FALSE(log.Enabled());
}

// The off state is permanent for the object: the second write would succeed by now but is not
// tried.
TEST(ProgramLog, OnceSwitchedOffNothingIsWrittenEvenWhenTheFolderComesBack) {
    TempFolder dir;
    std::filesystem::path folder = dir / "program";
    ProgramLog log(folder);  // the folder does not exist yet
    log.WriteLog("first", "");
    EXPECT_FALSE(log.Enabled());
    std::filesystem::create_directory(folder);
    log.WriteLog("second", "");
    EXPECT_FALSE(std::filesystem::exists(folder / "Exception.Log"));
}

TEST(ProgramLog, SessionDateTimeIsReadable) {
    std::string t = SessionDateTime();
    // Asserted first, so the two index accesses stay inside the text. Nineteen characters fit a
    // four-digit year, two-digit fields and single separators, with the first dash at 4 and the
    // first colon at 13.
    ASSERT_EQ(t.size(), 19u);
    EXPECT_EQ(t[4], '-');
    EXPECT_EQ(t[13], ':');
}

}  // namespace
}  // namespace zorbrix
