/*
 * Draws text onto small surfaces with one shared FontLibrary and judges the result from the
 * pixels: the box around the ink, the number of pixels in an exact colour, or equality of two
 * whole surfaces. Most cases go through a helper that starts from a fresh black surface, so two
 * draws can be compared directly. The library keeps its loaded faces and cached glyphs from test
 * to test, so a test that looks at cache counters has to clear the cache first and compare
 * differences. The expected names and pixels need the Liberation faces to be found by the library.
 */
#include "platform/text/font_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace zorbrix::platform {
namespace {

constexpr Pixel16 kBlack = rgb565(0, 0, 0);
constexpr Pixel16 kWhite = rgb565(255, 255, 255);
constexpr Pixel16 kBlue = rgb565(0, 0, 255);

// The faces stay loaded across the tests of this file, as they do in the game.
class FontLibraryTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so the library is held in a static
    // member, made once before the first test and released after the last.
    static void SetUpTestSuite() { fonts_ = std::make_unique<FontLibrary>(); }
    static void TearDownTestSuite() { fonts_.reset(); }

    // Valid only between SetUpTestSuite and TearDownTestSuite; outside that span the pointer is
    // null.
    static FontLibrary& Fonts() { return *fonts_; }

    static inline std::unique_ptr<FontLibrary> fonts_;
};

// Bounding box of every pixel that differs from the background; empty when there is none.
Rect inkBox(const Surface16& s, Pixel16 background) {
    // The box starts inside out, with left and top at the far edges and right and bottom at 0, so
    // the first ink pixel sets all four sides. A single pixel at (5, 7) gives {5, 7, 6, 8}.
    Rect box{s.Width(), s.Height(), 0, 0};
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            if (s.Pixel(x, y) != background) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                // Right and bottom are exclusive, hence the + 1; Width() is then the number of
                // columns covered.
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    // Without ink the box is still inside out, so it is replaced by a plain Rect{} that callers
    // can compare.
    return box.empty() ? Rect{} : box;
}

// Counts exact matches only: an edge pixel blended between the text colour and the background is
// left out.
int countPixels(const Surface16& s, Pixel16 colour) {
    int n = 0;
    for (Pixel16 p : s.Pixels()) {
        n += p == colour ? 1 : 0;
    }
    return n;
}

// Each call draws on its own 400 by 300 surface, so the results of two calls have the same size
// and can be compared pixel by pixel. The box that DrawText returns is dropped here.
Surface16 draw(FontLibrary& fonts, EncodedText text, const Rect& rect, const FontSpec& font,
               const TextPaint& paint = TextPaint{kWhite}) {
    Surface16 s(400, 300, kBlack);
    fonts.DrawText(s, rect, text, font, paint);
    return s;
}

// The escapement is in tenths of a degree, counter-clockwise: 900 is a quarter turn.
FontSpec arial(int height, int escapement = 0) {
    FontSpec f;
    f.family = "Arial";
    f.pixelHeight = height;
    f.escapement = escapement;
    return f;
}

TEST_F(FontLibraryTest, FamiliesResolveToMetricCompatibleFacesOrFallBack) {
    struct Case {
        const char* request;
        FontStyle style;
        const char* family;
        const char* fileStem;
    };
    // The style pair is bold, then italic. The rows cover a family name in another case,
    // replacement by a face of matching metrics, a family asked for by its own name, and the
    // fallback for an unknown or empty name.
    const Case cases[] = {
        {"Arial", {}, "Liberation Sans", "LiberationSans-Regular"},
        {"arial", {}, "Liberation Sans", "LiberationSans-Regular"},
        {"Arial", {true, false}, "Liberation Sans", "LiberationSans-Bold"},
        {"Arial", {true, true}, "Liberation Sans", "LiberationSans-BoldItalic"},
        {"Times New Roman", {}, "Liberation Serif", "LiberationSerif-Regular"},
        {"Courier New", {false, true}, "Liberation Mono", "LiberationMono-Italic"},
        {"Liberation Mono", {}, "Liberation Mono", "LiberationMono-Regular"},
        {"No Such Family Anywhere", {}, "Liberation Sans", "LiberationSans-Regular"},
        {"", {}, "Liberation Sans", "LiberationSans-Regular"},
    };
    for (const Case& c : cases) {
        const std::optional<ResolvedFont> font = Fonts().Resolve(c.request, c.style);
        // Must be an ASSERT: the lines below dereference the optional.
        ASSERT_TRUE(font.has_value()) << c.request;
        EXPECT_EQ(font->family, c.family) << c.request;
        // Only the stem is compared, so the directory and extension of the font file do not
        // matter.
        EXPECT_EQ(std::filesystem::path(font->path).stem(), c.fileStem) << c.request;
        // These families have real bold and italic files, so neither style may be imitated.
        EXPECT_FALSE(font->syntheticBold) << c.request;
        EXPECT_FALSE(font->syntheticItalic) << c.request;
    }
}

TEST_F(FontLibraryTest, InkLandsInsideTheRectangleInTheGivenColour) {
    const Rect rect{100, 100, 300, 140};
    const Surface16 s = draw(Fonts(), EncodedText::Utf8("Hello"), rect, arial(20));
    const Rect ink = inkBox(s, kBlack);
    ASSERT_FALSE(ink.empty());
    // The intersection equals the ink box only when the ink lies wholly inside the rectangle.
    EXPECT_EQ(ink.Intersect(rect), ink);
    EXPECT_GT(countPixels(s, kWhite), 20) << "solid stems are drawn in the exact colour";
    // Left and top aligned: ink starts near the corner, cap height below the ascent line.
    EXPECT_LE(ink.left - rect.left, 3);
    EXPECT_LE(ink.top - rect.top, 6);
    EXPECT_LT(ink.Width(), 80);
}

TEST_F(FontLibraryTest, AlignmentFlagsMoveTheInk) {
    // The centre of this rectangle is (200, 150), which gives the expected centres in the table.
    const Rect rect{20, 20, 380, 280};
    struct Case {
        const char* name;
        std::uint32_t flags;
        int expectCentreX;  // -1: not checked
        int expectLeft;
        int expectRight;
        int expectCentreY;
        int expectTopMax;
        int expectBottomMin;
    };
    // The bottom row accepts ink ending at 265 although the rectangle ends at 280, because
    // "Zorbrix" has no descenders and its ink stops at the baseline. In the last row vertical
    // centring without the single line flag must have no effect, so the ink stays at the top.
    const Case cases[] = {
        {"left top", kTextLeft | kTextTop, -1, 20, -1, -1, 40, -1},
        {"centre", kTextCenter, 200, -1, -1, -1, 40, -1},
        {"right", kTextRight, -1, -1, 380, -1, 40, -1},
        {"vertical centre on one line", kTextSingleLine | kTextVCenter | kTextCenter, 200, -1, -1, 150, -1,
         -1},
        {"bottom on one line", kTextSingleLine | kTextBottom, -1, 20, -1, -1, -1, 265},
        {"vertical centre needs single line", kTextVCenter, -1, 20, -1, -1, 40, -1},
    };
    for (const Case& c : cases) {
        TextPaint paint{kWhite};
        paint.flags = c.flags;
        const Rect ink = inkBox(draw(Fonts(), EncodedText::Utf8("Zorbrix"), rect, arial(24), paint), kBlack);
        ASSERT_FALSE(ink.empty()) << c.name;
        if (c.expectCentreX >= 0) {
            // The tolerance of 3 leaves room for the blank margins that glyphs carry at their
            // sides.
            EXPECT_NEAR((ink.left + ink.right) / 2, c.expectCentreX, 3) << c.name;
        }
        if (c.expectLeft >= 0) {
            EXPECT_NEAR(ink.left, c.expectLeft, 3) << c.name;
        }
        if (c.expectRight >= 0) {
            EXPECT_NEAR(ink.right, c.expectRight, 3) << c.name;
        }
        if (c.expectCentreY >= 0) {
            // Looser than the horizontal check, because the line is centred with its descent
            // included while the ink has none.
            EXPECT_NEAR((ink.top + ink.bottom) / 2, c.expectCentreY, 5) << c.name;
        }
        if (c.expectTopMax >= 0) {
            EXPECT_LE(ink.top, c.expectTopMax) << c.name;
        }
        if (c.expectBottomMin >= 0) {
            EXPECT_GE(ink.bottom, c.expectBottomMin) << c.name;
        }
    }
}

TEST_F(FontLibraryTest, EscapementTurnsTheTextAboutTheRectangleCentre) {
    // A square with its centre at (200, 150), so the text has the same room after a quarter turn.
    const Rect rect{100, 50, 300, 250};
    TextPaint paint{kWhite};
    paint.flags = kTextCenter | kTextSingleLine | kTextVCenter;
    const EncodedText text = EncodedText::Utf8("Hello World");
    const Rect flat = inkBox(draw(Fonts(), text, rect, arial(24), paint), kBlack);
    ASSERT_FALSE(flat.empty());
    // Shows that the flat text is clearly wider than high; without this the swapped proportions
    // checked below would prove nothing.
    EXPECT_GT(flat.Width(), 2 * flat.Height());

    // 2700 and -900 are the same direction, since -90 degrees equals 270, so negative angles are
    // covered too.
    for (int escapement : {900, 2700, -900}) {
        const Rect turned = inkBox(draw(Fonts(), text, rect, arial(24, escapement), paint), kBlack);
        ASSERT_FALSE(turned.empty()) << escapement;
        EXPECT_GT(turned.Height(), 2 * turned.Width()) << escapement;
        EXPECT_NEAR(turned.Height(), flat.Width(), 4) << escapement;
        EXPECT_NEAR((turned.top + turned.bottom) / 2, 150, 5) << escapement;
        EXPECT_NEAR((turned.left + turned.right) / 2, 200, 5) << escapement;
    }
    // At 45 degrees a box of width w and height h spans (w + h) / √2 both ways, so width and
    // height should nearly agree.
    const Rect diagonal = inkBox(draw(Fonts(), text, rect, arial(24, 450), paint), kBlack);
    EXPECT_NEAR(diagonal.Width(), diagonal.Height(), 6);

    // Counter-clockwise: at 90 degrees the first letter is at the bottom.
    const Rect h = inkBox(draw(Fonts(), EncodedText::Utf8("H"), Rect{100, 50, 300, 250}, arial(24, 900),
                               TextPaint{kWhite, kTextLeft | kTextSingleLine | kTextVCenter}),
                          kBlack);
    EXPECT_GT(h.top, 150);
}

TEST_F(FontLibraryTest, CharsetSelectsTheCodePage) {
    const Rect rect{10, 10, 390, 100};
    // The same six bytes spell a Russian word in the Cyrillic code page and six accented Latin
    // letters in the Western one.
    const std::string bytes = "\xCF\xF0\xE8\xE2\xE5\xF2";
    const Surface16 cyrillic = draw(Fonts(), EncodedText::Ansi(bytes, 204), rect, arial(24));
    const Surface16 western = draw(Fonts(), EncodedText::Ansi(bytes, 1), rect, arial(24));
    // This file has to be saved and compiled as UTF-8, or the literal no longer holds the bytes
    // that Utf8() expects.
    const Surface16 utf8 = draw(Fonts(), EncodedText::Utf8("Привет"), rect, arial(24));
    // Checked first, so that the equality with the UTF-8 drawing below cannot come from two blank
    // surfaces.
    EXPECT_FALSE(inkBox(cyrillic, kBlack).empty());
    EXPECT_NE(cyrillic.Pixels()[0], kWhite);
    // This form of std::equal does not check the length of the second range; it relies on draw()
    // giving surfaces of one size.
    EXPECT_FALSE(std::equal(cyrillic.Pixels().begin(), cyrillic.Pixels().end(), western.Pixels().begin()));
    EXPECT_TRUE(std::equal(cyrillic.Pixels().begin(), cyrillic.Pixels().end(), utf8.Pixels().begin()));
    const Surface16 latin = draw(Fonts(), EncodedText::Utf8("Ïðèâåò"), rect, arial(24));
    EXPECT_TRUE(std::equal(western.Pixels().begin(), western.Pixels().end(), latin.Pixels().begin()));
}

TEST_F(FontLibraryTest, UnknownFamilyDrawsLikeLiberationSans) {
    const Rect rect{10, 10, 390, 100};
    FontSpec unknown = arial(22);
    unknown.family = "Zorbrix Imaginary Face";
    FontSpec liberation = arial(22);
    liberation.family = "Liberation Sans";
    // The Resolve test compares names; this one follows the fallback through to the pixels.
    const Surface16 a = draw(Fonts(), EncodedText::Utf8("Fallback 123"), rect, unknown);
    const Surface16 b = draw(Fonts(), EncodedText::Utf8("Fallback 123"), rect, liberation);
    EXPECT_FALSE(inkBox(a, kBlack).empty());
    EXPECT_TRUE(std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin()));
}

TEST_F(FontLibraryTest, SecondDrawComesFromTheGlyphCache) {
    // Earlier tests may have left these glyphs in the cache, which would make the number of misses
    // depend on test order.
    Fonts().ClearGlyphCache();
    const Rect rect{0, 0, 400, 60};
    Surface16 first(400, 60, kBlack);
    Surface16 second(400, 60, kBlack);
    const EncodedText text = EncodedText::Utf8("Score 12345");
    // Read after the clearing, so the differences hold whether or not clearing also resets the
    // counters.
    const GlyphCacheStats before = Fonts().CacheStats();
    Fonts().DrawText(first, rect, text, arial(18), TextPaint{kWhite});
    const GlyphCacheStats afterFirst = Fonts().CacheStats();
    Fonts().DrawText(second, rect, text, arial(18), TextPaint{kWhite});
    const GlyphCacheStats afterSecond = Fonts().CacheStats();

    // S, c, o, r, e and the five digits make ten glyphs, and none of them repeats in the text, so
    // the second draw must give exactly ten hits.
    EXPECT_EQ(afterFirst.misses - before.misses, 10u) << "distinct glyphs; the space has no ink";
    EXPECT_EQ(afterSecond.misses, afterFirst.misses);
    EXPECT_EQ(afterSecond.hits - afterFirst.hits, 10u);
    EXPECT_TRUE(std::equal(first.Pixels().begin(), first.Pixels().end(), second.Pixels().begin()));

    // A new height or angle is a new glyph.
    Fonts().DrawText(second, rect, EncodedText::Utf8("S"), arial(19), TextPaint{kWhite});
    // "S" at height 18 is already cached upright; turning it by one degree must still miss.
    // Together with height 19 that makes two new misses.
    Fonts().DrawText(second, rect, EncodedText::Utf8("S"), arial(18, 10), TextPaint{kWhite});
    EXPECT_EQ(Fonts().CacheStats().misses, afterSecond.misses + 2);
}

TEST_F(FontLibraryTest, ClippingKeepsInkInsideTheRectangles) {
    // Only 40 by 30 pixels, too small for nine characters at height 40, so unclipped ink is
    // certain to leave it.
    const Rect rect{50, 50, 90, 80};
    const FontSpec big = arial(40);
    const EncodedText text = EncodedText::Utf8("Wide text");
    const Rect clipped = inkBox(draw(Fonts(), text, rect, big), kBlack);
    EXPECT_EQ(clipped.Intersect(rect), clipped);

    TextPaint noClip{kWhite};
    noClip.flags = kTextNoClip;
    const Rect free = inkBox(draw(Fonts(), text, rect, big, noClip), kBlack);
    EXPECT_GT(free.right, rect.right + 50);

    TextPaint narrow{kWhite};
    // The flag lifts only the limit set by the text rectangle; a clip given in the paint still
    // applies, here to columns 60 to 69.
    narrow.flags = kTextNoClip;
    narrow.clip = Rect{60, 0, 70, 300};
    const Rect strip = inkBox(draw(Fonts(), text, rect, big, narrow), kBlack);
    EXPECT_GE(strip.left, 60);
    EXPECT_LE(strip.right, 70);

    Surface16 s(400, 300, kBlack);
    // The surface has a clip of its own, which the no-clip flag must respect as well.
    s.SetClip(Rect{0, 0, 400, 60});
    Fonts().DrawText(s, rect, text, big, noClip);
    EXPECT_LE(inkBox(s, kBlack).bottom, 60);
}

TEST_F(FontLibraryTest, BackgroundIsTransparentUnlessAColourIsGiven) {
    const Rect rect{10, 10, 390, 100};
    Surface16 s(400, 300, kBlue);
    const EncodedText text = EncodedText::Utf8("Opaque");
    const FontSpec font = arial(20);
    Fonts().DrawText(s, rect, text, font, TextPaint{kWhite});
    const int blueLeft = countPixels(s, kBlue);
    // Fewer than 600 of the 120000 pixels may change, which leaves room for the strokes but not
    // for a filled box behind them.
    EXPECT_GT(blueLeft, 400 * 300 - 600);

    Surface16 o(400, 300, kBlue);
    TextPaint opaque{kWhite};
    opaque.background = kBlack;
    const Rect box = Fonts().DrawText(o, rect, text, font, opaque);
    const std::optional<FontMetrics> m = Fonts().Metrics(font);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(box.Height(), m->lineHeight);
    // The filled box starts at the corner of the rectangle and is as wide as the text measures,
    // not as wide as the rectangle.
    EXPECT_EQ(box, (Rect{10, 10, 10 + Fonts().MeasureExtent(text, font).width, 10 + m->lineHeight}));
    // White text on black blends to greys, never to blue, so each pixel of the box stops being
    // blue. With the bounds checked on the next line this shows that the box is filled completely
    // and nothing outside it is touched.
    EXPECT_EQ(countPixels(o, kBlue), 400 * 300 - box.Width() * box.Height());
    EXPECT_EQ(inkBox(o, kBlue), box);
}

TEST_F(FontLibraryTest, MeasuringFollowsWrappingAndLineBreaks) {
    const FontSpec font = arial(16);
    const std::optional<FontMetrics> m = Fonts().Metrics(font);
    ASSERT_TRUE(m.has_value());
    EXPECT_GT(m->ascent, m->descent);
    EXPECT_GE(m->lineHeight, 16);
    const EncodedText longText = EncodedText::Utf8("The quick brown fox jumps over the lazy dog");
    const Rect narrow{0, 0, 120, 400};
    const Rect wrapped = Fonts().MeasureText(narrow, longText, font, kTextWordBreak);
    EXPECT_GE(wrapped.Height(), 3 * m->lineHeight);
    // The height must be a whole number of lines, with no extra spacing between them.
    EXPECT_EQ(wrapped.Height() % m->lineHeight, 0);
    EXPECT_LE(wrapped.Width(), 120);
    // Without the word break flag the text stays on one line, even though it is wider than the
    // rectangle.
    EXPECT_EQ(Fonts().MeasureText(narrow, longText, font, 0).Height(), m->lineHeight);

    // A line feed followed by a carriage return counts as one break; counted separately they would
    // give three lines.
    const Rect twoLines = Fonts().MeasureText(narrow, EncodedText::Utf8("Name\n\r12000"), font, 0);
    EXPECT_EQ(twoLines.Height(), 2 * m->lineHeight);
    EXPECT_EQ(Fonts().MeasureText(narrow, EncodedText::Utf8("Name\n\r12000"), font, kTextSingleLine).Height(),
              m->lineHeight);

    const TextExtent one = Fonts().MeasureExtent(EncodedText::Utf8("W"), font);
    const TextExtent three = Fonts().MeasureExtent(EncodedText::Utf8("WWW"), font);
    // Holds when each W adds the same whole number of pixels; widths summed as fractions and
    // rounded at the end could be one off.
    EXPECT_EQ(three.width, 3 * one.width);
    // Empty text has no height either, unlike an empty line inside a text.
    EXPECT_EQ(Fonts().MeasureExtent(EncodedText::Utf8(""), font), (TextExtent{0, 0}));
    // An "&" is not drawn unless doubled.
    EXPECT_EQ(Fonts().MeasureText(narrow, EncodedText::Utf8("&WW"), font).Width(), 2 * one.width);
    // The doubled ampersand draws one "&", which adds its width to the two letters.
    EXPECT_GT(Fonts().MeasureText(narrow, EncodedText::Utf8("&&WW"), font).Width(), 2 * one.width);
    EXPECT_GT(Fonts().MeasureText(narrow, EncodedText::Utf8("&WW"), font, kTextNoPrefix).Width(),
              2 * one.width);
}

TEST_F(FontLibraryTest, HeightAndStyleChangeTheInk) {
    const Rect rect{10, 10, 390, 290};
    const EncodedText text = EncodedText::Utf8("Height");
    const Rect small = inkBox(draw(Fonts(), text, rect, arial(12)), kBlack);
    const Rect large = inkBox(draw(Fonts(), text, rect, arial(48)), kBlack);
    // The heights are rounded to whole pixels, and an error of one in the small text counts four
    // times here, hence the tolerance of 6.
    EXPECT_NEAR(large.Height(), 4 * small.Height(), 6);
    // A height of 0 stands for the default of 16 pixels.
    EXPECT_EQ(inkBox(draw(Fonts(), text, rect, arial(0)), kBlack),
              inkBox(draw(Fonts(), text, rect, arial(16)), kBlack));

    FontSpec bold = arial(24);
    bold.style.bold = true;
    const Surface16 regular = draw(Fonts(), text, rect, arial(24));
    const Surface16 heavy = draw(Fonts(), text, rect, bold);
    // Bold stems are thicker, so more pixels are fully covered and reach the exact text colour.
    EXPECT_GT(countPixels(heavy, kWhite), countPixels(regular, kWhite));
}

TEST_F(FontLibraryTest, NothingIsDrawnWithoutText) {
    Surface16 s(100, 100, kBlack);
    EXPECT_TRUE(
        Fonts().DrawText(s, Rect{0, 0, 100, 100}, EncodedText::Utf8(""), arial(20), TextPaint{}).empty());
    EXPECT_TRUE(inkBox(s, kBlack).empty());
    // A surface made without a size must give an empty box even when there is text to draw.
    Surface16 none;
    EXPECT_TRUE(
        Fonts().DrawText(none, Rect{0, 0, 100, 100}, EncodedText::Utf8("x"), arial(20), TextPaint{}).empty());
}

TEST(PixelHeightForPoints, ConvertsAtNinetySixPixelsPerInch) {
    // Pixels are points * 96 / 72, rounded to the nearest: 10 gives 13.33 and so 13, 11 gives
    // 14.67 and so 15. Thirds never fall on a half, so ties do not arise. The sign is kept.
    const std::pair<int, int> cases[] = {{12, 16}, {9, 12}, {10, 13}, {11, 15}, {35, 47}, {0, 0}, {-12, -16}};
    for (const auto& [points, pixels] : cases) {
        EXPECT_EQ(pixelHeightForPoints(points), pixels) << points;
    }
}

}  // namespace
}  // namespace zorbrix::platform
