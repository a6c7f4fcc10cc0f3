// The form viewer over the starter content archive, headless, and its arguments.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gui/form_viewer.h"
#include "platform/graphics/image.h"
#include "platform/graphics/png.h"

namespace zorbrix {
namespace {

std::string StarterArchive() {
    const char* bin = std::getenv("ZORBRIX_BIN_DIR");
    // getenv returns null for an unset variable, and a std::string must not be built from null,
    // hence the test before the path is put together.
    return bin != nullptr ? std::string(bin) + "/Resource/Demo2.bif" : std::string();
}

// Removes what an earlier run left, so old pictures can't satisfy a check, but doesn't create the
// folder. A test that writes there itself has to do that first.
std::filesystem::path FreshFolder(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(dir);
    return dir;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps the PNG bytes as they are. A file that can't be opened gives an empty
    // vector.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(FormViewer, WritesOneReadablePicturePerFormOfTheStarterContent) {
    FormViewerOptions options;
    options.archive = StarterArchive();
    ASSERT_TRUE(std::filesystem::exists(options.archive)) << options.archive;
    const std::filesystem::path dir = FreshFolder("form_viewer_all");
    options.snapshotDir = dir.string();
    std::ostringstream out;
    std::ostringstream err;
    // A return of 0 means success. The assertion stops the test here, since the loop needs the
    // files this run writes.
    ASSERT_EQ(RunFormViewer(options, out, err), 0) << err.str();
    for (const char* form : {"MainPanel", "NewGames", "OptionPanel", "Help", "MessageBox", "Pause"}) {
        SCOPED_TRACE(form);
        const std::filesystem::path file = dir / (std::string(form) + ".png");
        ASSERT_TRUE(std::filesystem::exists(file));
        const platform::Image image = platform::decodePng(ReadFile(file));
        EXPECT_EQ(image.width, 800);
        EXPECT_EQ(image.height, 600);
        // The form's picture is on it: far more than a blank screen's one colour.
        std::size_t lit = 0;
        for (std::uint32_t rgb : image.rgb) {
            if (rgb != 0) {
                ++lit;
            }
        }
        // The picture has 800 x 600 = 480000 pixels, so about 2 percent of them must differ from
        // black.
        EXPECT_GT(lit, 10000u);
        EXPECT_NE(out.str().find(std::string("form ") + form + ": "), std::string::npos);
    }
    // The handlers the forms bind report themselves when the forms show.
    EXPECT_NE(out.str().find("On_Link_MainPanel_Show (MainPanel)"), std::string::npos);
}

TEST(FormViewer, ShowsOnlyTheFormAskedForAndNamesTheOthersWhenItIsMissing) {
    FormViewerOptions options;
    options.archive = StarterArchive();
    const std::filesystem::path dir = FreshFolder("form_viewer_one");
    options.snapshotDir = dir.string();
    // The lower-case name finds the form, and the file still carries the form's own spelling.
    options.form = "messagebox";
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunFormViewer(options, out, err), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(dir / "MessageBox.png"));
    // Counts the folder's entries: one file means that the other forms were not written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    // The same archive opens again, so the failure comes from the name. The message lists the
    // forms that do exist.
    options.form = "Nope";
    EXPECT_EQ(RunFormViewer(options, out, err), 1);
    EXPECT_NE(err.str().find("no form named \"Nope\" (it has "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("MainPanel"), std::string::npos) << err.str();
}

TEST(FormViewer, AnArchiveThatIsNotOneIsReportedNotCrashedOn) {
    const std::filesystem::path dir = FreshFolder("form_viewer_bad");
    std::filesystem::create_directories(dir);
    const std::filesystem::path junk = dir / "junk.bif";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // viewer reads it.
    std::ofstream(junk) << "not an archive";
    FormViewerOptions options;
    options.archive = junk.string();
    options.snapshotDir = (dir / "out").string();
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunFormViewer(options, out, err), 1);
    EXPECT_NE(err.str().find("junk.bif"), std::string::npos);
    // A path without a file ends in the same return value as a file with the wrong content.
    options.archive = (dir / "missing.bif").string();
    EXPECT_EQ(RunFormViewer(options, out, err), 1);
}

TEST(FormViewer, ArgumentsSayWhatIsWrong) {
    const struct {
        // The views point at string literals, which outlive the table.
        std::vector<std::string_view> args;
        const char* error;  // nullptr: accepted
    } table[] = {
        {{"A.bif", "--headless", "--snapshot-dir", "out"}, nullptr},
        {{"A.bif", "--window"}, nullptr},
        {{"A.bif", "--form", "Help", "--window"}, nullptr},
        {{}, "--forms needs the content archive (ARCHIVE.bif)"},
        {{"A.bif"}, "a headless run needs --snapshot-dir DIR (or give --window)"},
        {{"A.bif", "--window", "--headless"}, "--window and --headless exclude each other"},
        {{"A.bif", "--window", "--snapshot-dir", "x"}, "--snapshot-dir belongs to a headless run"},
        {{"A.bif", "--form"}, "--form needs a value"},
        {{"A.bif", "B.bif", "--window"}, "unknown argument \"B.bif\""},
        {{"A.bif", "--frames", "3", "--window"}, "unknown argument \"--frames\""},
        {{"A.bif", "--window", "--present", "renderer"}, nullptr},
        {{"A.bif", "--present", "software", "--window"}, nullptr},
        {{"A.bif", "--window", "--present", "opengl"}, "--present takes software or renderer"},
        {{"A.bif", "--window", "--present"}, "--present needs a value"},
        {{"A.bif", "--headless", "--snapshot-dir", "out", "--present", "software"},
         "--present chooses how a window shows its frames; give --window"},
    };
    for (const auto& row : table) {
        // Fresh options for each row, so no setting carries over from the row before.
        FormViewerOptions options;
        const auto error = ParseFormViewerArguments(row.args, options);
        if (row.error == nullptr) {
            // The text after the check is evaluated only when it fails, so an empty result is not
            // dereferenced.
            EXPECT_FALSE(error.has_value()) << *error;
            if (std::find(row.args.begin(), row.args.end(), "--present") != row.args.end()) {
                // Auto stands for no choice made, so an accepted --present must have replaced it.
                EXPECT_NE(options.present, platform::PresentChoice::Auto);
            }
        } else {
            // Must hold before the next line reads the message; the comparison there covers the
            // whole text.
            ASSERT_TRUE(error.has_value()) << row.error;
            EXPECT_EQ(*error, row.error);
        }
    }
}

TEST(FormViewer, SnapshotNamesStayInTheirFolder) {
    EXPECT_EQ(SnapshotFileName("MainPanel", 0), "MainPanel");
    // Dots and slashes each become an underscore: "../" gives three and the later slash one, so
    // the name can't lead out of the folder.
    EXPECT_EQ(SnapshotFileName("../etc/x", 0), "___etc_x");
    // A form without a name is numbered from one, so index 4 gives 5.
    EXPECT_EQ(SnapshotFileName("", 4), "form5");
}

}  // namespace
}  // namespace zorbrix
