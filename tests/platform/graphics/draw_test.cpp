/*
 * Checks the 16-bit drawing calls by painting on small surfaces filled with a known value and
 * comparing the pixels afterwards. Plain pattern drawing is compared with a slow per-pixel model
 * that works out clipping and colour keys on its own; stretching, blending, fills, lines and blits
 * are mostly compared with values written out by hand. Rectangles reaching INT_MIN and INT_MAX
 * recur throughout, because widths and offsets taken from them do not fit in an int. Several tests
 * draw on one target repeatedly, so their later expectations depend on the earlier calls.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/graphics/draw.h"

namespace zorbrix::platform {
namespace {

// Marks target pixels nothing has drawn on. It differs from the key and from the pixels of
// testPicture, which are either 0 or at least 0x8000.
constexpr Pixel16 kMarker = 0x1234;
constexpr Pixel16 kKey = 0;

static_assert(blend565(0x0000, 0xFFFF, 0) == 0x0000);
static_assert(blend565(0x0000, 0xFFFF, 255) == 0xFFFF);
// Alpha 128 gives weight 16 of 32, and the shift by 5 rounds down: red 31 * 16 >> 5 is 15, green
// 63 * 16 >> 5 is 31.
static_assert(blend565(0x0000, 0xFFFF, 128) == ((15 << 11) | (31 << 5) | 15));
static_assert(blend565(0xFFFF, 0x0000, 128) == ((15 << 11) | (31 << 5) | 15));
// Weights run from 0 to 32 and alpha outside 0 to 255 is clamped. Alpha 4 is the first to reach
// weight 1.
static_assert(blendWeight(-5) == 0 && blendWeight(3) == 0 && blendWeight(4) == 1 && blendWeight(999) == 32);

// A keyed 6 x 4 picture of two 3 x 4 patterns; every pixel distinct, a key pixel in each pattern.
Picture testPicture() {
    Surface16 s(6, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // The value encodes the position, so a shifted or swapped pixel shows up: (2, 3) holds
            // 0x8000 + 3 * 16 + 2, which is 0x8000 + 50.
            s.SetPixel(x, y, static_cast<Pixel16>(0x8000 + y * 16 + x));
        }
    }
    s.SetPixel(1, 1, kKey);
    // Column 4 belongs to the second pattern, where this is local pixel (1, 2).
    s.SetPixel(4, 2, kKey);
    Picture p(std::move(s), 3, 4);
    p.SetColourKey(kKey);
    return p;
}

// Straightforward per-pixel version of drawPattern: the expected result.
Surface16 reference(Surface16 target, const Picture& picture, int index, int x, int y) {
    const Rect src = picture.PatternRect(index);
    for (int py = 0; py < src.Height(); ++py) {
        for (int px = 0; px < src.Width(); ++px) {
            const Pixel16 p = picture.Surface().Pixel(src.left + px, src.top + py);
            // The sum is made in 64 bits because x may be INT_MAX. It is narrowed back to int only
            // after the clip test has shown that it is in range.
            const std::int64_t tx = std::int64_t{x} + px;
            const std::int64_t ty = std::int64_t{y} + py;
            const Rect& c = target.Clip();
            if (tx >= c.left && tx < c.right && ty >= c.top && ty < c.bottom &&
                !(picture.Transparent() && p == picture.ColourKey())) {
                target.SetPixel(static_cast<int>(tx), static_cast<int>(ty), p);
            }
        }
    }
    return target;
}

// Copies the whole surface, including pixels outside the clip rectangle, so a comparison also
// catches writes that should have been clipped.
std::vector<Pixel16> pixelsOf(const Surface16& s) {
    return {s.Pixels().begin(), s.Pixels().end()};
}

TEST(DrawPattern, ColourKeyLeavesThoseTargetPixelsAlone) {
    const Picture picture = testPicture();
    Surface16 target(8, 8, kMarker);
    drawPattern(target, picture, 0, 2, 3);
    EXPECT_EQ(target.Pixel(3, 4), kMarker);      // the key pixel (1, 1) of pattern 0
    EXPECT_EQ(target.Pixel(2, 3), 0x8000);       // its neighbours are drawn
    EXPECT_EQ(target.Pixel(4, 6), 0x8000 + 50);  // (2, 3)
    EXPECT_EQ(target.Pixel(5, 3), kMarker);      // right of the pattern

    Picture opaque = testPicture();
    opaque.ClearColourKey();
    drawPattern(target, opaque, 0, 2, 3);
    // Without a key, the value 0 is an ordinary colour and overwrites the marker left at (3, 4).
    EXPECT_EQ(target.Pixel(3, 4), kKey);
}

TEST(DrawPattern, ClipsAtEveryEdgeAndAtTheClipRectangle) {
    const Picture picture = testPicture();
    struct Case {
        int x;
        int y;
    };
    // The 3 x 4 pattern on a 9 x 11 target: x = 6 and y = 7 just fit, x = 8 and y = 10 leave one
    // column or row, and x = -3 and y = -4 lie just outside. Near INT_MAX the pattern's far edge
    // would overflow an int.
    const Case cases[] = {{0, 0},           {-2, 1},         {-3, 1}, {6, 2},       {8, 2},
                          {3, -3},          {3, -4},         {3, 7},  {3, 10},      {-1, -1},
                          {7, 9},           {-2, 9},         {7, -3}, {INT_MIN, 0}, {INT_MAX, INT_MAX},
                          {INT_MAX - 1, 0}, {0, INT_MIN + 1}};
    // The whole target, a part inside it, a rectangle larger than the target, and an empty one
    // whose left equals its right.
    const Rect clips[] = {Rect{0, 0, 9, 11}, Rect{2, 3, 6, 7}, Rect{-5, -5, 100, 100}, Rect{4, 4, 4, 9}};
    for (const Rect& clip : clips) {
        for (int index : {0, 1}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + " pattern " +
                             std::to_string(index) + " clip " + std::to_string(clip.left) + "," +
                             std::to_string(clip.top));
                Surface16 target(9, 11, kMarker);
                target.SetClip(clip);
                // Must come before drawPattern, since the model has to start from the untouched
                // target.
                const Surface16 expected = reference(target, picture, index, c.x, c.y);
                drawPattern(target, picture, index, c.x, c.y);
                ASSERT_EQ(pixelsOf(target), pixelsOf(expected));
            }
        }
    }
}

TEST(DrawPattern, WideKeyedRowsMatchThePixelRule) {
    // Rows long enough for the word-at-a-time path, with key runs of every length and phase.
    Surface16 s(37, 6);
    std::uint32_t seed = 7;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 37; ++x) {
            seed = seed * 1103515245u + 12345u;
            // The key is chosen from the higher bits because the low bits of this kind of
            // generator repeat with a short period. About one pixel in three becomes the key.
            const bool key = ((seed >> 16) % 3) == 0;
            s.SetPixel(x, y, key ? Pixel16{0xF81F} : static_cast<Pixel16>(seed >> 8));
        }
    }
    s.SetPixel(0, 0, 0x781F);  // differs from the key only in the top bit of red
    s.SetPixel(1, 0, 0xF81E);  // ... and only in the lowest bit
    Picture picture(std::move(s), 37, 6);
    picture.SetColourKey(0xF81F);
    // Small steps of x vary the alignment of the target row. -5 and -1 cut the left side, 20 cuts
    // the right (20 + 37 is beyond 48), and 40 leaves eight columns.
    for (int x : {-5, -1, 0, 1, 2, 3, 20, 40}) {
        SCOPED_TRACE(x);
        Surface16 target(48, 8, kMarker);
        const Surface16 expected = reference(target, picture, 0, x, 1);
        drawPattern(target, picture, 0, x, 1);
        ASSERT_EQ(pixelsOf(target), pixelsOf(expected));
    }
}

TEST(DrawPattern, IndexOutsideThePictureDrawsNothing) {
    const Picture picture = testPicture();
    Surface16 target(8, 8, kMarker);
    // The picture has patterns 0 and 1, so 2 is the first index past the end. The target is not
    // reset between calls because none of them may change it.
    for (int index : {-1, 2, 1000, INT_MIN}) {
        drawPattern(target, picture, index, 0, 0);
        drawPatternStretched(target, picture, index, Rect{0, 0, 8, 8});
        drawPatternBlended(target, picture, index, Rect{0, 0, 8, 8}, 128);
    }
    // An empty picture has no patterns, so even index 0 is out of range.
    drawPattern(target, Picture{}, 0, 0, 0);
    EXPECT_EQ(pixelsOf(target), pixelsOf(Surface16(8, 8, kMarker)));
}

TEST(DrawPattern, BlendAtZeroHalfAndFull) {
    Picture white(Surface16(4, 4, 0xFFFF), 4, 4);
    white.Surface().SetPixel(0, 0, kKey);
    white.SetColourKey(kKey);
    // As large as the 4 x 4 pattern, so nothing is stretched and source (0, 0), the key, lands on
    // (1, 1).
    const Rect area{1, 1, 5, 5};

    Surface16 target(6, 6, 0x0000);
    drawPatternBlended(target, white, 0, area, 0);
    EXPECT_EQ(pixelsOf(target), pixelsOf(Surface16(6, 6, 0)));

    drawPatternBlended(target, white, 0, area, 128);
    EXPECT_EQ(target.Pixel(2, 2), 0x7BEF);  // half of each channel, rounded down
    EXPECT_EQ(target.Pixel(1, 1), 0x0000);  // key
    EXPECT_EQ(target.Pixel(0, 0), 0x0000);  // outside the area
    EXPECT_EQ(target.Pixel(5, 5), 0x0000);

    Surface16 full(6, 6, 0x0000);
    Surface16 plain(6, 6, 0x0000);
    // Alpha 255 has the full weight of 32, so the blend must match an ordinary keyed draw exactly.
    drawPatternBlended(full, white, 0, area, 255);
    drawPattern(plain, white, 0, 1, 1);
    EXPECT_EQ(pixelsOf(full), pixelsOf(plain));

    // Every channel of every pair of levels: the documented formula.
    Surface16 one(1, 1);
    for (int alpha : {1, 64, 128, 200, 254}) {
        // The weight comes from blendWeight itself, so this loop checks the mixing of the channels
        // and not the weight.
        const int w = blendWeight(alpha);
        for (Pixel16 under : {Pixel16{0x0000}, Pixel16{0x8410}, Pixel16{0xFFFF}, Pixel16{0x1F}}) {
            for (Pixel16 over : {Pixel16{0xFFFF}, Pixel16{0xF800}, Pixel16{0x07E0}, Pixel16{0x0841}}) {
                one.SetPixel(0, 0, under);
                drawPatternBlended(one, Picture(Surface16(1, 1, over), 1, 1), 0, Rect{0, 0, 1, 1}, alpha);
                // With alpha 128, red 31 over red 16 gives (31 * 16 + 16 * 16) >> 5 = 752 >> 5 =
                // 23.
                const int r = (((over >> 11) * w + (under >> 11) * (32 - w)) >> 5);
                const int g = ((((over >> 5) & 63) * w + ((under >> 5) & 63) * (32 - w)) >> 5);
                const int b = (((over & 31) * w + (under & 31) * (32 - w)) >> 5);
                ASSERT_EQ(one.Pixel(0, 0), (r << 11) | (g << 5) | b) << alpha << " " << under << " " << over;
            }
        }
    }
}

TEST(DrawPattern, StretchIsNearestPixelAndClipped) {
    Surface16 src(2, 2);
    src.SetPixel(0, 0, 1);
    src.SetPixel(1, 0, 2);
    src.SetPixel(0, 1, 3);
    src.SetPixel(1, 1, 4);
    const Picture picture(std::move(src), 2, 2);

    Surface16 big(4, 4, kMarker);
    drawPatternStretched(big, picture, 0, Rect{0, 0, 4, 4});
    EXPECT_EQ(pixelsOf(big), (std::vector<Pixel16>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));

    Surface16 wide(3, 1, kMarker);
    drawPatternStretched(wide, picture, 0, Rect{0, 0, 3, 1});
    // Target column x reads source column x * 2 / 3 rounded down: 0, 0, 1.
    EXPECT_EQ(pixelsOf(wide), (std::vector<Pixel16>{1, 1, 2}));

    Surface16 clipped(4, 4, kMarker);
    drawPatternStretched(clipped, picture, 0, Rect{-2, -2, 2, 2});  // only the bottom-right quarter shows
    // Target (0, 0) is two pixels into the four-pixel area, so it reads source 2 * 2 / 4 = 1 on
    // both axes. Clipping must not restart the scaling at the visible corner.
    EXPECT_EQ(clipped.Pixel(0, 0), 4);
    EXPECT_EQ(clipped.Pixel(1, 1), 4);
    EXPECT_EQ(clipped.Pixel(2, 0), kMarker);

    Surface16 huge(4, 4, kMarker);
    // The area is 2^32 - 1 wide and pixel 0 is 2^31 into it, so 2^31 * 2 / (2^32 - 1) just reaches
    // source column 1.
    drawPatternStretched(huge, picture, 0, Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX});
    EXPECT_EQ(huge.Pixel(0, 0), 4);  // the origin lies in the last quarter of the area
    drawPatternStretched(huge, picture, 0, Rect{3, 3, 1, 1});  // empty: nothing
    EXPECT_EQ(huge.Pixel(3, 3), 4);
}

TEST(Fill, BlendedFillAndClipping) {
    Surface16 target(4, 4, 0x0000);
    target.SetClip(Rect{1, 1, 3, 3});
    fillBlended(target, Rect{0, 0, 4, 4}, 0xFFFF, 128);
    EXPECT_EQ(target.Pixel(1, 1), 0x7BEF);
    EXPECT_EQ(target.Pixel(2, 2), 0x7BEF);
    EXPECT_EQ(target.Pixel(0, 0), 0x0000);
    EXPECT_EQ(target.Pixel(3, 3), 0x0000);
    fillBlended(target, Rect{0, 0, 4, 4}, 0xFFFF, 0);
    // Alpha 0 leaves the grey of the first fill in place.
    EXPECT_EQ(target.Pixel(1, 1), 0x7BEF);
    fillBlended(target, Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0xF800, 255);
    EXPECT_EQ(target.Pixel(1, 1), 0xF800);
    EXPECT_EQ(target.Pixel(0, 1), 0x0000);
    target.Fill(0x1111);
    EXPECT_EQ(target.Pixel(2, 1), 0x1111);
    EXPECT_EQ(target.Pixel(0, 0), 0x0000);  // fill keeps to the clip rectangle too
    target.ResetClip();
    target.Fill(0x2222);
    EXPECT_EQ(target.Pixel(0, 0), 0x2222);
}

TEST(Lines, FrameAndLinesStayInsideTheirRectangle) {
    Surface16 target(6, 5, 0);
    // Right and bottom are exclusive: the frame's last column is 4 and its last row is 3.
    drawFrame(target, Rect{1, 1, 5, 4}, 9);
    const std::vector<Pixel16> expected = {
        0, 0, 0, 0, 0, 0,  //
        0, 9, 9, 9, 9, 0,  //
        0, 9, 0, 0, 9, 0,  //
        0, 9, 9, 9, 9, 0,  //
        0, 0, 0, 0, 0, 0,
    };
    EXPECT_EQ(pixelsOf(target), expected);

    Surface16 lines(4, 4, 0);
    // Starts at x = -2 with length 4, so only columns 0 and 1 are visible.
    drawHorizontalLine(lines, -2, 1, 4, 1);
    drawVerticalLine(lines, 3, 2, 100, 2);
    // Zero and negative lengths draw nothing, which is why colour 3 is absent from the expected
    // pixels.
    drawHorizontalLine(lines, 0, 0, 0, 3);
    drawVerticalLine(lines, 0, 0, -5, 3);
    drawFrame(lines, Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 4);  // all edges far outside
    EXPECT_EQ(pixelsOf(lines), (std::vector<Pixel16>{0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2}));

    Surface16 thin(3, 3, 0);
    // The left and right edges fall on the same column, which must not spill into its neighbours.
    drawFrame(thin, Rect{1, 0, 2, 3}, 5);  // one column wide
    EXPECT_EQ(pixelsOf(thin), (std::vector<Pixel16>{0, 5, 0, 0, 5, 0, 0, 5, 0}));
}

TEST(Blit, CopiesThePartOfTheSourceThatExists) {
    Surface16 src(3, 3);
    for (int i = 0; i < 9; ++i) {
        src.SetPixel(i % 3, i / 3, static_cast<Pixel16>(i + 1));
    }
    Surface16 target(4, 4, 0);
    blit(target, src, Rect{-1, -1, 2, 2}, 0, 0);  // the source's (0, 0) lands at (1, 1)
    EXPECT_EQ(pixelsOf(target), (std::vector<Pixel16>{0, 0, 0, 0, 0, 1, 2, 0, 0, 4, 5, 0, 0, 0, 0, 0}));
    // Source (0, 0) would land 2^31 pixels to the right, one more than an int can hold. A wrapped
    // offset could bring it back into view.
    blit(target, src, Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 0);  // far off: nothing lands
    EXPECT_EQ(target.Pixel(1, 1), 1);
}

}  // namespace
}  // namespace zorbrix::platform
