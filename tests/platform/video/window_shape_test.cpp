#include "platform/video/window_shape.h"

#include <gtest/gtest.h>

namespace zorbrix::platform {
namespace {

constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr std::uint32_t kBlue = 0x2040C0;

TEST(WindowShape, PixelsOfTheKeyColourAreCutOutRowByRow) {
    // 6 x 3: a magenta frame (the key, taken at (1, 1) ... which must then be magenta too).
    Image picture = makeImage(6, 3, kBlue);
    for (int x = 0; x < 6; ++x) {
        picture.rgb[static_cast<std::size_t>(x)] = kMagenta;  // the top row
    }
    picture.rgb[6 + 1] = kMagenta;   // (1, 1): the key
    picture.rgb[6 + 4] = kMagenta;   // (4, 1)
    picture.rgb[12 + 5] = kMagenta;  // (5, 2)
    const std::vector<Rect> runs = ShapeRuns(picture);
    const std::vector<Rect> expected = {
        {0, 1, 1, 2},
        {2, 1, 4, 2},
        {5, 1, 6, 2},  // row 1: x 0, 2..3 and 5 kept
        {0, 2, 5, 3},  // row 2: all but the last
    };
    EXPECT_EQ(runs, expected);
    // No magenta pixel lies in the window.
    for (const Rect& r : runs) {
        for (int x = r.left; x < r.right; ++x) {
            EXPECT_NE(picture.At(x, r.top), kMagenta) << x << "," << r.top;
        }
    }
}

TEST(WindowShape, OneColourOrATinyPictureKeepsNothing) {
    EXPECT_TRUE(ShapeRuns(makeImage(40, 30, kBlue)).empty());
    EXPECT_TRUE(ShapeRuns(makeImage(1, 30, kBlue)).empty());
    EXPECT_TRUE(ShapeRuns(Image{}).empty());
}

TEST(WindowShape, AKeyOtherThanMagentaCutsThatColour) {
    Image picture = makeImage(3, 3, kBlue);
    picture.rgb[0] = kMagenta;  // (0, 0) differs from the key at (1, 1): it stays
    const std::vector<Rect> runs = ShapeRuns(picture);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (Rect{0, 0, 1, 1}));
}

}  // namespace
}  // namespace zorbrix::platform
