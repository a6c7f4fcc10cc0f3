/*
 * Checks image scaling and the reduction to a palette on small images with known results, then on
 * a colour gradient and a screen-sized picture. The last test chains the steps: scale, reduce,
 * encode as BMP and decode again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/bmp.h"
#include "platform/graphics/image_ops.h"

namespace zorbrix::platform {
namespace {

TEST(ScaleImage, ShrinkAveragesAndGrowRepeats) {
    Image checker = makeImage(4, 2);
    for (int i = 0; i < 8; ++i) {
        // Row 0 is black, white, black, white and row 1 the reverse, so each 2 x 2 block averages
        // 127.5, which rounds up to 0x80.
        checker.rgb[static_cast<std::size_t>(i)] = ((i % 2) ^ (i / 4)) != 0 ? 0xFFFFFF : 0x000000;
    }
    const Image half = scaleImage(checker, 2, 1);
    EXPECT_EQ(half.At(0, 0), 0x808080u);  // 2 x 2 blocks of two whites and two blacks, rounded
    EXPECT_EQ(half.At(1, 0), 0x808080u);

    Image two = makeImage(2, 1);
    two.rgb = {0x112233, 0x445566};
    const Image grown = scaleImage(two, 4, 2);
    EXPECT_EQ(grown.rgb, (std::vector<std::uint32_t>{0x112233, 0x112233, 0x445566, 0x445566, 0x112233,
                                                     0x112233, 0x445566, 0x445566}));
    EXPECT_THROW(scaleImage(Image{}, 4, 4), ImageFormatError);
    EXPECT_THROW(scaleImage(two, 0, 4), ImageFormatError);
}

TEST(ToPalettized, FewColoursStayExact) {
    Image image = makeImage(3, 2);
    image.rgb = {0xFF0000, 0x00FF00, 0xFF0000, 0x0000FF, 0x00FF00, 0xFF0000};
    const Image p = toPalettized(image);
    EXPECT_EQ(p.bitsPerPixel, 8);
    // Palette entries appear in the order in which their colours are first met, row by row.
    EXPECT_EQ(p.palette, (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF}));
    EXPECT_EQ(p.indices, (std::vector<std::uint8_t>{0, 1, 0, 2, 1, 0}));
    EXPECT_EQ(p.rgb, image.rgb);
    const Image two = toPalettized(image, 2);  // three colours into two entries
    EXPECT_LE(two.palette.size(), 2u);
}

TEST(ToPalettized, ManyColoursGetACloseMedianCutPalette) {
    Image image = makeImage(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Red is x and green is y, so all 65536 colours differ and the palette has to
            // approximate.
            image.rgb[static_cast<std::size_t>(y) * 256 + x] =
                (static_cast<std::uint32_t>(x) << 16) | (static_cast<std::uint32_t>(y) << 8) | ((x + y) / 2);
        }
    }
    const Image p = toPalettized(image);
    ASSERT_EQ(p.palette.size(), 256u);
    double error = 0;
    for (std::size_t i = 0; i < p.rgb.size(); ++i) {
        // The rgb pixels must be the palette colours themselves, not the original ones.
        ASSERT_EQ(p.rgb[i], p.palette[p.indices[i]]);
        for (int shift : {0, 8, 16}) {
            error += std::abs(static_cast<int>((p.rgb[i] >> shift) & 0xFF) -
                              static_cast<int>((image.rgb[i] >> shift) & 0xFF));
        }
    }
    // Mean error per channel, hence the factor of 3: under 8 of 255 levels.
    EXPECT_LT(error / (3.0 * static_cast<double>(p.rgb.size())), 8.0);
}

TEST(ToPalettized, ScreenToThumbnailHasTheSlotSize) {
    Image screen = makeImage(800, 600);
    for (std::size_t i = 0; i < screen.rgb.size(); ++i) {
        screen.rgb[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    }
    const Image thumbnail = toPalettized(scaleImage(screen, 160, 120));
    // The file size must match the 160 x 120 slot although the colours are scattered.
    EXPECT_EQ(encodeBmp(thumbnail).size(), bmpFileSize(160, 120, true));
    EXPECT_EQ(decodeBmp(encodeBmp(thumbnail)).rgb, thumbnail.rgb);
}

}  // namespace
}  // namespace zorbrix::platform
