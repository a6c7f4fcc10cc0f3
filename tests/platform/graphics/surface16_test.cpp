#include <gtest/gtest.h>

#include <span>
#include <utility>

#include "platform/graphics/damage_tiles.h"
#include "platform/graphics/surface16.h"

namespace zorbrix::platform {
namespace {

static_assert(rgb565(255, 255, 255) == 0xFFFF && rgb565(255, 0, 0) == 0xF800 && rgb565(0, 255, 0) == 0x07E0);
static_assert(red8(0xF800) == 255 && green8(0x07E0) == 255 && blue8(0x001F) == 255 && red8(0x0800) == 8);

TEST(Surface16, SizeClipAndFill) {
    for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, 4}, std::pair{4, -3}}) {
        const Surface16 s(w, h, 7);
        EXPECT_TRUE(s.empty());
        EXPECT_TRUE(s.Pixels().empty());
        EXPECT_TRUE(s.Clip().empty());
    }
    Surface16 s(5, 4, 7);
    EXPECT_EQ(s.Clip(), (Rect{0, 0, 5, 4}));
    s.SetClip(Rect{-10, 2, 3, 100});
    EXPECT_EQ(s.Clip(), (Rect{0, 2, 3, 4}));
    s.Fill(Rect{1, 0, 10, 10}, 9);
    EXPECT_EQ(s.Pixel(0, 3), 7);
    EXPECT_EQ(s.Pixel(1, 1), 7);
    EXPECT_EQ(s.Pixel(1, 2), 9);
    EXPECT_EQ(s.Pixel(2, 3), 9);
    EXPECT_EQ(s.Pixel(3, 3), 7);
    s.SetClip(Rect{10, 10, 20, 20});  // entirely off the surface: nothing is drawable
    EXPECT_TRUE(s.Clip().empty());
    s.Fill(1);
    EXPECT_EQ(s.Pixel(1, 2), 9);
    s.ResetClip();
    s.Fill(1);
    for (Pixel16 p : s.Pixels()) {
        ASSERT_EQ(p, 1);
    }
}

// Fills of every width from 1 to past a doubling step, at an odd offset, with colours whose two
// bytes differ and agree, leave exactly the rectangle set and its neighbours untouched.
TEST(Surface16, FillSetsExactlyTheRectangle) {
    constexpr Pixel16 kBackground = 0x5A3C;
    for (const Pixel16 colour :
         {Pixel16{0}, Pixel16{0xFFFF}, Pixel16{0x0101}, Pixel16{0x1234}, Pixel16{0x00FF}}) {
        for (int width = 1; width <= 37; ++width) {
            Surface16 s(41, 5, kBackground);
            const Rect area{3, 1, 3 + width, 4};
            s.Fill(area, colour);
            for (int y = 0; y < s.Height(); ++y) {
                for (int x = 0; x < s.Width(); ++x) {
                    ASSERT_EQ(s.Pixel(x, y), area.Contains(x, y) ? colour : kBackground)
                        << "colour " << colour << " width " << width << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(Surface16, CopiesOwnTheirPixelsAndAMovedFromSurfaceIsEmpty) {
    Surface16 original(6, 4, 0x1234);
    original.SetClip(Rect{1, 1, 3, 3});
    Surface16 copy(original);
    copy.SetPixel(0, 0, 9);
    EXPECT_EQ(original.Pixel(0, 0), 0x1234);
    EXPECT_EQ(copy.Clip(), original.Clip());
    Surface16 assigned(2, 2);
    assigned = original;
    EXPECT_EQ(assigned.Width(), 6);
    EXPECT_EQ(assigned.Pixel(5, 3), 0x1234);
    const Surface16& same = assigned;
    assigned = same;  // assignment to itself keeps the pixels
    EXPECT_EQ(assigned.Pixel(5, 3), 0x1234);

    Surface16 moved(std::move(copy));
    EXPECT_EQ(moved.Pixel(0, 0), 9);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_TRUE(copy.Pixels().empty());
    Surface16 target;
    target = std::move(moved);
    EXPECT_EQ(target.Pixel(0, 0), 9);
    EXPECT_TRUE(moved.empty());  // NOLINT(bugprone-use-after-move)
}

// A watched rectangle is touched by a write that meets it to the pixel, not by one that only
// shares a tile with it; marking every tile touches whatever is watched on the frame.
TEST(DamageTiles, AWatchedRectangleIsTouchedOnlyByWritesThatMeetIt) {
    DamageTiles tiles;
    tiles.Reset(800, 600);
    const Rect panel{610, 40, 800, 560};
    const struct {
        Rect write;
        bool touches;
    } table[] = {
        {{590, 100, 610, 120}, false},  // up to the panel's edge, in the tile it shares
        {{600, 100, 611, 120}, true},  {{700, 0, 720, 40}, false},
        {{700, 0, 720, 41}, true},     {{0, 0, 0, 0}, false},
    };
    for (const auto& row : table) {
        tiles.Clear();
        tiles.Watch(std::span<const Rect>(&panel, 1));
        tiles.Add(row.write);
        EXPECT_EQ(tiles.Touched(), row.touches) << row.write.left << "," << row.write.top;
    }
    tiles.Watch(std::span<const Rect>(&panel, 1));
    tiles.AddAll();
    EXPECT_TRUE(tiles.Touched());
    tiles.Watch({});
    tiles.Add(Rect{0, 0, 800, 600});
    EXPECT_FALSE(tiles.Touched());
}

}  // namespace
}  // namespace zorbrix::platform
