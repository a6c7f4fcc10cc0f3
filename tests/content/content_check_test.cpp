// The content check over the shipped content: it passes on what the build makes, and a tree with
// one lookup broken fails with the exact name the game asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/stream/archive_builder.h"
#include "tests/tools/pack_test_tree.h"
#include "tools/artgen/demo_assets.h"
#include "tools/artgen/starter_assets.h"
#include "tools/pack/cli.h"
#include "tools/pack/content_check.h"
#include "tools/pack/content_tree.h"

namespace zorbrix::pack::testing {
namespace {

namespace fs = std::filesystem;

// Shared ground for the checks: builds a possibly edited copy of the content with the generated
// assets, and returns the problems the content check finds in the result.
class ContentCheck : public ::testing::Test {
protected:
    // Runs once for each suite, so again for the derived BrokenContent; the null test on assets_
    // keeps the second run from generating everything anew.
    static void SetUpTestSuite() {
        const char* src = std::getenv("ZORBRIX_SOURCE_DIR");
        ASSERT_NE(src, nullptr) << "the tests run with ZORBRIX_SOURCE_DIR set";
        content_ = fs::path(src) / "content";
        // one set of generated assets for both suites of this file
        if (!assets_) {
            assets_ = std::make_unique<TestTree>();
            ASSERT_TRUE(artgen::writeStarterAssets(assets_->Root()));
            ASSERT_TRUE(artgen::writeDemoAssets(assets_->Root()));
        }
    }

    // Builds a copy of the content tree with `from` replaced by `to` in one file.
    static std::vector<std::string> BuildEdited(TestTree& tree, const std::string& file,
                                                const std::string& from, const std::string& to) {
        // Edits go to a copy, so the source tree stays untouched and each test starts from the
        // shipped content.
        fs::copy(content_, tree.Src(), fs::copy_options::recursive);
        // An empty file name means no edit: the content is built as it is.
        if (!file.empty()) {
            fs::path p = tree.Src() / file;
            std::ifstream in(p, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            std::string text = ss.str();
            auto at = text.find(from);
            // Not an ASSERT, since those need a function returning void. A text that has gone from
            // the content fails here by name, and not only through a puzzling report later.
            EXPECT_NE(at, std::string::npos) << file << " holds no \"" << from << "\"";
            if (at != std::string::npos) {
                // Only the first occurrence is replaced, so the search text must be specific
                // enough to hit the intended one.
                text.replace(at, from.size(), to);
            }
            std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        }
        BuildOptions o;
        o.contentDir = tree.Src();
        o.outDir = tree.Out();
        o.assetDirs = {assets_->Root()};
        fs::create_directories(o.outDir);
        Diagnostics diag;
        // The edits break lookups, not the notation, so the build itself must still succeed; the
        // check afterwards has to find the problem.
        EXPECT_TRUE(buildContent(o, diag)) << ::testing::PrintToString(diag.Messages());
        return checkContent(tree.Out());
    }

    // The built folder's archives read into memory, for the check that takes no folder.
    static ContentFolder InMemory(const fs::path& dir) {
        ContentFolder folder;
        folder.dir = dir;
        // Picks the content archive by its exact name and the level packs by their extension;
        // other files in the folder are ignored.
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string file = e.path().filename().string();
            if (file == "Demo2.bif") {
                folder.contentArchive = readBinaryFile(e.path());
            } else if (e.path().extension() == ".ig") {
                folder.packs.emplace_back(file, readBinaryFile(e.path()));
            }
        }
        // Directory order is unspecified, so the packs are sorted by file name to give the report
        // a stable order.
        std::sort(folder.packs.begin(), folder.packs.end());
        return folder;
    }

    static fs::path content_;
    static std::unique_ptr<TestTree> assets_;
};

fs::path ContentCheck::content_;
std::unique_ptr<TestTree> ContentCheck::assets_;

TEST_F(ContentCheck, TheShippedContentHoldsEverythingTheGameLooksUp) {
    TestTree tree;
    // An empty list means no problem at all, not merely no serious one.
    EXPECT_EQ(BuildEdited(tree, "", "", ""), std::vector<std::string>{});
    // and the build folder the game runs from, which the build itself checks
    const char* bin = std::getenv("ZORBRIX_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    std::ostringstream out, err;
    // Goes through the command line entry point, whose exit code 0 stands for a folder without
    // problems.
    EXPECT_EQ(runCommand({"check", (fs::path(bin) / "Resource").string()}, out, err), 0) << err.str();
}

// A damaged archive can name its items with any bytes: every problem still prints as one line.
TEST(ContentCheckReport, NamesFromTheArchiveAreEscapedAndEachProblemIsOneLine) {
    // The item name holds an escape byte and a line feed, and its data begins with a GIF
    // signature, so one item tests both the escaping and the picture check.
    ArchiveBuilder archive;
    const std::string gif = "GIF89a";
    archive.AddItem("BMP", "Evil\x1b[2J\nX", std::vector<std::uint8_t>(gif.begin(), gif.end()));
    ContentFolder folder;
    folder.dir = "Resource";
    folder.contentArchive = archive.Build();
    std::size_t seen = 0;
    bool gifReported = false;
    const std::size_t count = checkContent(folder, [&](std::string_view problem) {
        ++seen;
        // The cast matters where char is signed: the bytes of a non-ASCII dash in a message would
        // be negative there and be taken for control characters.
        EXPECT_TRUE(std::none_of(problem.begin(), problem.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20;
        })) << problem;
        // Remembered across calls, because this nearly empty archive may draw other problems
        // before or after the one looked for.
        gifReported =
            gifReported || problem == "Demo2.bif: BMP/Evil\\x1B[2J\\x0AX is a GIF, which is never decoded";
    });
    // The returned count must match the number of callbacks, and the overload that collects the
    // problems must find as many.
    EXPECT_EQ(count, seen);
    EXPECT_TRUE(gifReported);
    EXPECT_EQ(checkContent(folder).size(), count);
}

// One edit and its consequence: the first occurrence of from in file becomes to, and the check
// must then report problem.
struct BrokenLookup {
    const char* file;
    const char* from;
    const char* to;
    const char* problem;  // one line of the report, exactly
};

class BrokenContent : public ContentCheck, public ::testing::WithParamInterface<BrokenLookup> {};

TEST_P(BrokenContent, IsReportedWithTheNameTheGameLooksFor) {
    const BrokenLookup& c = GetParam();
    TestTree tree;
    std::vector<std::string> problems = BuildEdited(tree, c.file, c.from, c.to);
    // Compares the whole list, so a single edit must cause this one line and no follow-up reports.
    EXPECT_EQ(problems, std::vector<std::string>{c.problem});
    // The check of archives held in memory must agree with the check of the folder, wording and
    // order included.
    EXPECT_EQ(checkContent(InMemory(tree.Out())), problems) << "the same folder in memory";
    std::ostringstream out, err;
    // The command exits with 1 for found problems and prints them to the error stream.
    EXPECT_EQ(runCommand({"check", tree.Out().string()}, out, err), 1);
    EXPECT_NE(err.str().find(c.problem), std::string::npos) << err.str();
}

// Each row breaks a different kind of lookup: a missing string, a name differing only in case, a
// lost %S placeholder, a control of the wrong class and an unsupported TypeIG value. The blank
// after a name in the search text keeps it from matching a longer name, as Message_26 would match
// the start of Message_260.
INSTANTIATE_TEST_SUITE_P(
    OneItem, BrokenContent,
    ::testing::Values(
        BrokenLookup{"Demo2.bif/strings/40C.zs", "text Message_26 ", "text Message_62 ",
                     "Demo2.bif: missing Strings/Message_26_40C — the message box is skipped"},
        BrokenLookup{
            "Demo2.bif/pictures.zs", "picture BMP Clean_sheet ", "picture BMP clean_sheet ",
            "Demo2.bif: missing BMP/Clean_sheet (stored as BMP/clean_sheet, which the lookup misses) — "
            "medal picture"},
        BrokenLookup{"Demo2.bif/strings/409.zs", "Welcome to %S!", "Welcome!",
                     "Demo2.bif: Strings/Message_3_409 holds 1 %S, the code formats 2"},
        BrokenLookup{"Demo2.bif/forms/OptionPanel.zs", "TGPCheckBox CB_cWav ", "TGPButton CB_cWav ",
                     "Demo2.bif: \"OptionPanel.CB_cWav\" is a TGPButton, the code needs a TGPCheckBox"},
        BrokenLookup{"Nebula.ig/pack.zs", "TypeIG 787878", "TypeIG 787879",
                     "Nebula.ig: Default/TypeIG is 787879, the game offers only 787878 and 989898"}));

}  // namespace
}  // namespace zorbrix::pack::testing
