/*
 * Covers storing the program folder in the registry and the version record behind the caption.
 * SetProjectDir writes the folder under the company and product section, then reads the installed
 * version back through its last argument. When the write fails it logs the step, returns false and
 * leaves that argument alone.
 */
#include "game/startup/project_dir.h"

#include <gtest/gtest.h>

#include "game/startup/version_info.h"
#include "startup_fixtures.h"

namespace zorbrix {
namespace {

using test::ReadAll;
using test::TempFolder;

TEST(SetProjectDir, WritesTheProgramFolderAndReadsTheInstalledVersion) {
    TempFolder dir;
    platform::Registry registry(dir / "config");
    ASSERT_TRUE(registry.WriteString("Software\\Orvane\\Zorbrix2", "CurrentVersion", "1.07"));
    ProgramLog log(dir.Path());
    // A marker value, so the test can tell a version that was read from an argument left
    // untouched.
    std::string version = "unset";
    ASSERT_TRUE(SetProjectDir(registry, "Orvane", "Zorbrix2", "Zorbrix2", "/opt/zorbrix/", log, version));
    EXPECT_EQ(version, "1.07");
    EXPECT_EQ(registry.ReadString("Software\\Orvane\\Zorbrix2", "Zorbrix2"), "/opt/zorbrix/");

    // An empty description names the section's default value; no version gives an empty text.
    ASSERT_TRUE(SetProjectDir(registry, "Maker", "Game", "", "/games/", log, version));
    EXPECT_EQ(registry.ReadString("Software\\Maker\\Game", ""), "/games/");
    EXPECT_EQ(version, "");
    EXPECT_FALSE(std::filesystem::exists(log.Path()));
}

TEST(SetProjectDir, UnwritableRegistryIsLoggedAndTheGameGoesOn) {
    TempFolder dir;
    // An ordinary file where a folder is needed makes the registry path impossible to create,
    // whatever rights the test runs with.
    std::ofstream(dir / "blocker") << "x";
    platform::Registry registry(dir / "blocker" / "config");
    ProgramLog log(dir.Path());
    std::string version = "kept";
    EXPECT_FALSE(SetProjectDir(registry, "Orvane", "Zorbrix2", "Zorbrix2", "/opt/zorbrix/", log, version));
    EXPECT_EQ(version, "kept");
    const std::string line = ReadAll(log.Path());
    // Searching backwards from position 0 can match only at the start, so the rest of the line
    // stays open.
    EXPECT_EQ(
        line.rfind("Class SetProjectDir with message 'ERegistryException:Failed to set data for 'Zorbrix2'",
                   0),
        0u)
        << line;
}

TEST(VersionInfo, CaptionAndRegistryKeyFromTheRecord) {
    const TVSFillFileInfo& info = ProgramVersionInfo();
    EXPECT_FALSE(info.CompanyName.empty());
    // Compared with the record's own fields, so a new program version needs no change here.
    EXPECT_EQ(VersionCaption(info), info.ProductName + " ver " + info.ProductVersion);
    EXPECT_FALSE(info.ProductVersion.empty());
    EXPECT_EQ(info.FileVersionText.rfind(info.ProductVersion, 0), 0u);
    EXPECT_EQ(ProductRegistryKey("Orvane"), "\\SOFTWARE\\Orvane\\");
}

}  // namespace
}  // namespace zorbrix
