/*
 * Checks how an image becomes a 16-bit picture: the cutting into equal patterns, the colour key,
 * dithering, and the way back to an image. Most tests build tiny images so that each resulting
 * pixel can be named. The key tests run with and without dithering, because neither may turn a
 * visible pixel into the key.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/graphics/picture.h"

namespace zorbrix::platform {
namespace {

Image solid(int width, int height, std::uint32_t colour) {
    return makeImage(width, height, colour);
}

TEST(Picture, CutsTheGridLeftToRightThenTopToBottom) {
    const Picture p = Picture::FromImage(solid(64, 32, 0x808080), {.patternWidth = 16, .patternHeight = 16});
    EXPECT_EQ(p.Columns(), 4);
    EXPECT_EQ(p.Rows(), 2);
    EXPECT_EQ(p.PatternCount(), 8);
    EXPECT_EQ(p.PatternRect(0), (Rect{0, 0, 16, 16}));
    EXPECT_EQ(p.PatternRect(3), (Rect{48, 0, 64, 16}));
    // Index 5 with four columns is row 5 / 4 = 1 and column 5 % 4 = 1, so the rectangle starts at
    // (16, 16).
    EXPECT_EQ(p.PatternRect(5), (Rect{16, 16, 32, 32}));
    EXPECT_TRUE(p.PatternRect(8).empty());
    EXPECT_TRUE(p.PatternRect(-1).empty());
}

TEST(Picture, PatternSizesThatDoNotFitMakeOneFrame) {
    struct Case {
        int w;
        int h;
        int expectedW;
        int expectedH;
        int count;
    };
    // A size that is zero, negative or larger than the 64 x 32 image on either axis falls back to
    // the whole image. 48 x 16 fits once across and twice down, giving 2 patterns.
    const Case cases[] = {
        {0, 0, 64, 32, 1},     {-1, 16, 64, 32, 1}, {16, 0, 64, 32, 1},  {65, 16, 64, 32, 1},
        {16, 33, 64, 32, 1},   {64, 32, 64, 32, 1}, {48, 16, 48, 16, 2},  // the leftover strip is no frame
        {1, 1, 1, 1, 64 * 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Picture p = Picture::FromImage(solid(64, 32, 1), {.patternWidth = c.w, .patternHeight = c.h});
        EXPECT_EQ(p.PatternWidth(), c.expectedW);
        EXPECT_EQ(p.PatternHeight(), c.expectedH);
        EXPECT_EQ(p.PatternCount(), c.count);
        // Setting the same size again must follow the same rule as the construction did.
        p.SetPatternSize(c.w, c.h);
        EXPECT_EQ(p.PatternCount(), c.count);
    }
    EXPECT_EQ(Picture{}.PatternCount(), 0);
    EXPECT_TRUE(Picture{}.PatternRect(0).empty());
}

TEST(Picture, TransparencyFollowsTheDecodedColour) {
    Image image = solid(4, 1, 0);
    // 0x030303 is not the transparent colour, yet it loses all its bits when narrowed (3 >> 3 and
    // 3 >> 2 are both 0) and would equal the key 0. 0x080808 keeps one level of red and blue.
    image.rgb = {0x000000, 0x080808, 0x030303, 0xFF00FF};
    for (bool dither : {false, true}) {
        SCOPED_TRACE(dither);
        const Picture keyed =
            Picture::FromImage(image, {.transparent = true, .transparentColour = 0, .dither = dither});
        ASSERT_TRUE(keyed.Transparent());
        EXPECT_EQ(keyed.ColourKey(), 0);
        EXPECT_EQ(keyed.Surface().Pixel(0, 0), 0);       // the key
        EXPECT_NE(keyed.Surface().Pixel(1, 0), 0);       // darkest allowed tone
        EXPECT_EQ(keyed.Surface().Pixel(2, 0), 0x0001);  // narrows to black, moved off the key
        EXPECT_EQ(keyed.Surface().Pixel(3, 0), rgb565(255, 0, 255));

        const Picture opaque = Picture::FromImage(image, {.dither = dither});
        EXPECT_FALSE(opaque.Transparent());
        // Without a key there is nothing to avoid, so the near-black pixel may become plain 0.
        EXPECT_EQ(opaque.Surface().Pixel(2, 0), 0);
    }
    const Picture magenta = Picture::FromImage(image, {.transparent = true, .transparentColour = 0xFF00FF});
    EXPECT_EQ(magenta.ColourKey(), rgb565(255, 0, 255));
    // With magenta as the key, black is an ordinary colour and stays 0.
    EXPECT_EQ(magenta.Surface().Pixel(0, 0), 0);
    EXPECT_EQ(magenta.Surface().Pixel(3, 0), magenta.ColourKey());

    Image translucent = solid(3, 1, 0x4080C0);
    // The two sides of the threshold: alpha 127 still becomes the key, 128 is drawn in full
    // colour.
    translucent.alpha = {0, 127, 128};
    const Picture fromAlpha = Picture::FromImage(translucent, {.transparent = true});
    EXPECT_EQ(fromAlpha.Surface().Pixel(0, 0), 0);
    EXPECT_EQ(fromAlpha.Surface().Pixel(1, 0), 0);
    EXPECT_EQ(fromAlpha.Surface().Pixel(2, 0), rgb565(0x40, 0x80, 0xC0));
}

TEST(Picture, DitheringKeepsTheEndsAndTheMean) {
    // Dithering must neither lift pure black nor push white past the top of a channel. All three
    // channels are equal, so the low byte serves for each.
    for (std::uint32_t colour : {0x000000u, 0xFFFFFFu}) {
        const Surface16 s = toSurface16(solid(4, 4, colour), true);
        for (Pixel16 p : s.Pixels()) {
            ASSERT_EQ(p, rgb565(static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour),
                                static_cast<std::uint8_t>(colour)));
        }
    }
    // A grey between two 565 levels: each 4 x 4 cell mixes both, its mean stays close to the grey,
    // while plain narrowing truncates every pixel to the level below.
    const Surface16 dithered = toSurface16(solid(8, 8, 0x838383), true);
    const Surface16 plain = toSurface16(solid(8, 8, 0x838383), false);
    double sum = 0;
    for (Pixel16 p : dithered.Pixels()) {
        sum += red8(p);
    }
    // The 8 x 8 image has 64 pixels; the mean of their red values must lie within 1.5 of 131.
    EXPECT_NEAR(sum / 64.0, 0x83, 1.5);
    EXPECT_EQ(plain.Pixel(0, 0), rgb565(0x83, 0x83, 0x83));
    const std::set<Pixel16> levels(dithered.Pixels().begin(), dithered.Pixels().end());
    // More than one level proves that pixels were really mixed, which the mean alone does not.
    EXPECT_GT(levels.size(), 1u);
}

TEST(Picture, SurfaceConvertsBackToAnImage) {
    Surface16 s(2, 1);
    s.SetPixel(0, 0, rgb565(255, 255, 255));
    s.SetPixel(1, 0, rgb565(0, 255, 0));
    const Image image = toImage(s);
    // Full channels must widen back to 255; a bare shift of the 5-bit maximum would give 31 << 3 =
    // 248.
    EXPECT_EQ(image.At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(image.At(1, 0), 0x00FF00u);
    EXPECT_TRUE(toImage(Surface16{}).empty());
    EXPECT_TRUE(toSurface16(Image{}, true).empty());
}

}  // namespace
}  // namespace zorbrix::platform
