#include "platform/video/letterbox.h"

#include <gtest/gtest.h>

namespace zorbrix::platform {
namespace {

TEST(Letterbox, FitsKeepingTheAspect) {
    struct Case {
        int windowWidth, windowHeight;
        Rect expected;
    };
    const Case cases[] = {
        {800, 600, {0, 0, 800, 600}},        // same size
        {1600, 1200, {0, 0, 1600, 1200}},    // exact double
        {1920, 1080, {240, 0, 1680, 1080}},  // wide: bars left and right
        {800, 800, {0, 100, 800, 700}},      // tall: bars above and below
        {1366, 768, {171, 0, 1195, 768}},    // odd remainder: centred, rounded down
        {1, 1, {0, 0, 1, 0}},
        {0, 600, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight);
        EXPECT_EQ(Letterbox::Fit(800, 600, c.windowWidth, c.windowHeight).destination, c.expected);
    }
}

TEST(Letterbox, MapsPointerPositionsBackToTheSurface) {
    const Letterbox box = Letterbox::Fit(800, 600, 1920, 1080);
    struct Case {
        int wx, wy, sx, sy;
    };
    const Case cases[] = {
        {240, 0, 0, 0},          // top-left of the picture
        {1679, 1079, 799, 599},  // bottom-right
        {960, 540, 400, 300},    // centre
        {0, 500, 0, 277},        // left bar reads as the left edge
        {1919, -5, 799, 0},      // right bar, above the window
        {241, 1, 0, 0},          // still inside the first scaled pixel
    };
    for (const Case& c : cases) {
        int x = -1;
        int y = -1;
        box.ToSurface(c.wx, c.wy, x, y);
        EXPECT_EQ(x, c.sx) << c.wx;
        EXPECT_EQ(y, c.sy) << c.wy;
    }
}

TEST(Letterbox, WindowPositionsMapBackToTheSamePixel) {
    for (const auto& [w, h] : {std::pair{1920, 1080}, {800, 600}, {1024, 768}, {640, 480}, {1366, 768}}) {
        const Letterbox box = Letterbox::Fit(800, 600, w, h);
        for (int sx : {0, 1, 399, 798, 799}) {
            for (int sy : {0, 1, 299, 599}) {
                int wx = 0;
                int wy = 0;
                box.ToWindow(sx, sy, wx, wy);
                int bx = 0;
                int by = 0;
                box.ToSurface(wx, wy, bx, by);
                if (w >= 800) {  // smaller windows lose pixels; only upscales are exact
                    EXPECT_EQ(bx, sx) << w << "x" << h;
                    EXPECT_EQ(by, sy) << w << "x" << h;
                }
                EXPECT_TRUE(box.destination.Contains(wx, wy));
            }
        }
    }
}

}  // namespace
}  // namespace zorbrix::platform
