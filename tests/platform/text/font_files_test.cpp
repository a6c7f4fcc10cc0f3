/*
 * Tests how font files added to a FontLibrary change which face a family name and style resolve
 * to, and what is then drawn. Some tests copy an installed face; others write small fonts with
 * TrueTypeBuilder whose glyphs are boxes, so pixel positions can be worked out by hand. The
 * fixture gives each test its own library and folder, and needs Liberation Mono to be installed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text/font_library.h"
#include "tests/platform/text/truetype_builder.h"

namespace zorbrix::platform {
namespace {

namespace fs = std::filesystem;

// A private folder with a copy of one installed face, standing in for the game's fonts folder.
class FontFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name keeps folders apart, and the removal below clears what an
        // interrupted run left behind.
        folder_ =
            fs::path(::testing::TempDir()) /
            ("zorbrix_fonts_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Resolved before any file is added, so this is the installed face and not a copy.
        const std::optional<ResolvedFont> mono = fonts_.Resolve("Liberation Mono");
        ASSERT_TRUE(mono.has_value());
        installed_ = mono->path;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string CopyFace(const std::string& name) {
        const fs::path target = folder_ / name;
        fs::copy_file(installed_, target, fs::copy_options::overwrite_existing);
        return target.string();
    }
    std::string WriteFile(const std::string& name, const std::string& content) {
        const fs::path target = folder_ / name;
        // The unnamed stream closes at the end of this statement, so the content is on file before
        // a caller opens the path.
        std::ofstream(target, std::ios::binary) << content;
        return target.string();
    }

    FontLibrary fonts_;
    fs::path folder_;
    std::string installed_;
};

TEST_F(FontFilesTest, AddedFileTakesPrecedenceAndCanBeRemoved) {
    const std::string copy = CopyFace("Game.ttf");
    EXPECT_TRUE(fonts_.AddFontFile(copy));
    // The same path cannot be added twice.
    EXPECT_FALSE(fonts_.AddFontFile(copy)) << "already added";

    const std::optional<ResolvedFont> regular = fonts_.Resolve("liberation mono");
    ASSERT_TRUE(regular.has_value());
    EXPECT_EQ(regular->path, copy);
    EXPECT_FALSE(regular->syntheticItalic);

    // The file only holds the upright face, so italic and bold are made from it.
    const std::optional<ResolvedFont> italicBold = fonts_.Resolve("Liberation Mono", FontStyle{true, true});
    ASSERT_TRUE(italicBold.has_value());
    EXPECT_EQ(italicBold->path, copy);
    EXPECT_TRUE(italicBold->syntheticItalic);
    EXPECT_TRUE(italicBold->syntheticBold);

    // Synthetic styles change the drawing.
    Surface16 upright(200, 60, 0);
    Surface16 slanted(200, 60, 0);
    FontSpec font{"Liberation Mono", 24, {}, 0};
    fonts_.DrawText(upright, upright.Bounds(), EncodedText::Utf8("Il"), font, TextPaint{0xFFFF});
    // Only the style changes between the two drawings, so any difference in pixels comes from the
    // slant.
    font.style.italic = true;
    fonts_.DrawText(slanted, slanted.Bounds(), EncodedText::Utf8("Il"), font, TextPaint{0xFFFF});
    EXPECT_FALSE(std::equal(upright.Pixels().begin(), upright.Pixels().end(), slanted.Pixels().begin()));

    EXPECT_TRUE(fonts_.RemoveFontFile(copy));
    EXPECT_FALSE(fonts_.RemoveFontFile(copy));
    const std::optional<ResolvedFont> after = fonts_.Resolve("Liberation Mono");
    ASSERT_TRUE(after.has_value());
    // Removing the copy uncovers the installed face again.
    EXPECT_EQ(after->path, installed_);
}

// Finds the smallest rectangle around all pixels that differ from the background. The box starts
// inside out, with left at the width and right at 0, so the first such pixel sets all four sides.
// Right and bottom are exclusive, hence the + 1; with no ink the box stays inside out and an empty
// Rect is returned.
Rect inkBox(const Surface16& s, Pixel16 background) {
    Rect box{s.Width(), s.Height(), 0, 0};
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            if (s.Pixel(x, y) != background) {
                box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
            }
        }
    }
    return box.empty() ? Rect{} : box;
}

TEST_F(FontFilesTest, GameFontIsFoundByItsFamilyAndDrawsItsOwnGlyphs) {
    const std::string path = WriteFile(
        "boxes.ttf", testing::TrueTypeBuilder("Zorbrix Boxes").Glyph(U'A').Glyph(U'B', 300).Build());
    ASSERT_TRUE(fonts_.AddFontFile(path));
    const std::optional<ResolvedFont> face = fonts_.Resolve("ZORBRIX BOXES");
    ASSERT_TRUE(face.has_value());
    EXPECT_EQ(face->family, "Zorbrix Boxes");
    EXPECT_EQ(face->path, path);

    // At 100 pixels per em an "A" box covers x 50..550 and y 0..700 font units above the
    // baseline, which lies at the 800-unit ascent.
    Surface16 s(300, 120, 0);
    const FontSpec font{"Zorbrix Boxes", 100, {}, 0};
    const Rect box = fonts_.DrawText(s, s.Bounds(), EncodedText::Utf8("AB"), font, TextPaint{0xFFFF});
    // The returned rectangle covers the advances, not the ink: 600 + 300 units at 100 pixels per
    // em make 90 pixels.
    EXPECT_EQ(box, (Rect{0, 0, 90, 100}));
    // A's box covers x 5 to 55. B starts at 60 and its ink runs from 65 to 85. The baseline is at
    // 80, so a height of 700 units puts the top at 10.
    EXPECT_EQ(inkBox(s, 0), (Rect{5, 10, 85, 80}));
    EXPECT_EQ(s.Pixel(30, 40), 0xFFFF);
    EXPECT_EQ(s.Pixel(57, 40), 0) << "the gap between the boxes";
    EXPECT_EQ(s.Pixel(70, 40), 0xFFFF);
}

TEST_F(FontFilesTest, MissingCharactersComeFromTheFallbackFace) {
    ASSERT_TRUE(fonts_.AddFontFile(
        WriteFile("boxes.ttf", testing::TrueTypeBuilder("Zorbrix Boxes").Glyph(U'A').Build())));
    const FontSpec font{"Zorbrix Boxes", 100, {}, 0};
    Surface16 mixed(400, 120, 0);
    // Byte 0xC6 under charset 204 is a Cyrillic letter, which the box font lacks.
    fonts_.DrawText(mixed, mixed.Bounds(), EncodedText::Ansi("A\xC6", 204), font, TextPaint{0xFFFF});
    const Rect ink = inkBox(mixed, 0);
    // The "A" box ends at x 55, so ink beyond 100 can only belong to the second character.
    EXPECT_GT(ink.right, 100) << "the Cyrillic letter is drawn after the box";

    // Neither face has this one: only the empty placeholder of the game font is drawn.
    Surface16 none(400, 120, 0);
    fonts_.DrawText(none, none.Bounds(), EncodedText::Utf8("\xE6\x97\xA5"), font, TextPaint{0xFFFF});
    EXPECT_TRUE(inkBox(none, 0).empty());
}

TEST_F(FontFilesTest, BoldFileOfTheSameFamilyServesBoldRequests) {
    // Both files carry the same family name, so the style alone has to choose between them.
    const std::string regular =
        WriteFile("r.ttf", testing::TrueTypeBuilder("Zorbrix Boxes").Glyph(U'A').Build());
    const std::string bold =
        WriteFile("b.ttf", testing::TrueTypeBuilder("Zorbrix Boxes").Glyph(U'A', 900).Bold().Build());
    ASSERT_TRUE(fonts_.AddFontFile(regular));
    ASSERT_TRUE(fonts_.AddFontFile(bold));
    EXPECT_EQ(fonts_.Resolve("Zorbrix Boxes", FontStyle{false, false})->path, regular);
    const std::optional<ResolvedFont> heavy = fonts_.Resolve("Zorbrix Boxes", FontStyle{true, false});
    EXPECT_EQ(heavy->path, bold);
    EXPECT_FALSE(heavy->syntheticBold);
    // The weight comes from the real bold file and only the slant is made up.
    EXPECT_TRUE(fonts_.Resolve("Zorbrix Boxes", FontStyle{true, true})->syntheticItalic);
    // 900 units at 100 pixels per em give 90, which shows that measuring uses the bold file too;
    // the regular "A" would give 60.
    EXPECT_EQ(
        fonts_.MeasureExtent(EncodedText::Utf8("A"), FontSpec{"Zorbrix Boxes", 100, {true, false}, 0}).width,
        90);
}

TEST_F(FontFilesTest, UnreadableFilesAreRefused) {
    EXPECT_FALSE(fonts_.AddFontFile((folder_ / "missing.ttf").string()));
    EXPECT_FALSE(fonts_.AddFontFile(WriteFile("text.ttf", "not a font at all")));
    EXPECT_FALSE(fonts_.AddFontFile(WriteFile("empty.ttf", "")));
    EXPECT_FALSE(fonts_.AddFontFile(folder_.string()));
    // The first 4096 bytes are a real font header, so this file gets further into loading than the
    // plain text above.
    std::string truncated(4096, '\0');
    std::ifstream(installed_, std::ios::binary).read(truncated.data(), 4096);
    const std::string cut = WriteFile("cut.ttf", truncated);
    // A cut file may open, but drawing from it must not crash.
    if (fonts_.AddFontFile(cut)) {
        Surface16 s(100, 40, 0);
        fonts_.DrawText(s, s.Bounds(), EncodedText::Utf8("abc"), FontSpec{"Liberation Mono", 20, {}, 0},
                        TextPaint{0xFFFF});
    }
}

TEST_F(FontFilesTest, FolderAddsEveryFontFile) {
    CopyFace("a.ttf");
    CopyFace("b.TTF");
    WriteFile("readme.txt", "fonts for the game");
    WriteFile("bad.otf", "nope");
    fs::create_directories(folder_ / "sub.ttf");
    // Only a.ttf and b.TTF count: the extension matches in either case, while the text file, the
    // unreadable bad.otf and the folder named sub.ttf are passed over.
    EXPECT_EQ(fonts_.AddFontFolder(folder_.string()), 2);
    // A missing folder adds nothing and is not an error.
    EXPECT_EQ(fonts_.AddFontFolder((folder_ / "absent").string()), 0);
    const std::optional<ResolvedFont> mono = fonts_.Resolve("Liberation Mono");
    ASSERT_TRUE(mono.has_value());
    // Both copies hold the same face, so only the order in which they were added can decide.
    EXPECT_EQ(fs::path(mono->path).filename(), "a.ttf") << "the first file in name order wins";
}

}  // namespace
}  // namespace zorbrix::platform
