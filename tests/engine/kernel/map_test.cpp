#include <gtest/gtest.h>

#include <vector>

#include "engine/kernel/gp_map.h"
#include "engine/sprite/one_slide.h"
#include "world_fixture.h"

namespace zorbrix {
namespace {

using testing::FixtureObject;
using testing::FixtureWorld;

TEST(Map, CreatedWithTheGameGeometry) {
    FixtureWorld world;
    TGPMap& map = *world.kernel->Map();
    EXPECT_EQ(map.ElementCount(), 81);
    EXPECT_EQ(map.ViewWidth, 576);
    EXPECT_EQ(map.OriginX, -34);
    EXPECT_EQ(map.ViewY, -48);
    EXPECT_EQ(map.Element(10)->CellX(), 64);
    EXPECT_EQ(map.Element(10)->CellY(), 64);
    map.SetGeometry(0, 100, 20, 10, 8, 10, 8, 64);
    EXPECT_EQ(map.ElementCount(), 81);  // the cells stay
    EXPECT_EQ(map.ViewWidth, 640);
    EXPECT_EQ(map.FieldOffsetX(), -100);
    map.Shake.ShakeX = 3;
    EXPECT_EQ(map.FieldOffsetX(), -97);
}

TEST(Map, ScrollPinsTheViewAtZeroWithTheGameGeometry) {
    FixtureWorld world;
    TGPMap& map = *world.kernel->Map();
    map.Scroll(-5, 7);
    EXPECT_EQ(map.ViewX, 0);
    EXPECT_EQ(map.ViewY, 0);
}

TEST(Map, CellsAtTheGridEdgeAreSkipped) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(0);
    auto& big = world.Make(nation, 12, 8 * 64, 8 * 64);  // covers (8..9, 8..9)
    TGPMap& map = *world.kernel->Map();
    int locked = 0;
    for (std::int32_t i = 0; i < map.ElementCount(); ++i) {
        locked += map.Element(i)->LandLocked() ? 1 : 0;
    }
    EXPECT_EQ(locked, 1);
    EXPECT_TRUE(map.Cell(8, 8)->LandLocked());
    EXPECT_EQ(map.Cell(9, 8), nullptr);

    // Left of the grid: only the columns from 0 on count.
    auto& left = world.Make(nation, 12, -64, 0);  // covers (-1..0, 0..1)
    EXPECT_TRUE(map.Cell(0, 0)->LandLocked());
    EXPECT_TRUE(map.Cell(0, 1)->LandLocked());
    EXPECT_FALSE(map.Cell(1, 0)->LandLocked());
    (void)big;
    (void)left;
}

TEST(Map, NeighboursOnlyOnFirstRegistrationAndLandLockedFollowsTheCells) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(0);
    auto& a = world.Make(nation, 12, 64, 64);
    auto& b = world.Make(nation, 12, 64, 64);
    TGPMap& map = *world.kernel->Map();
    map.UnregisterObject(b);
    std::vector<TGPStructure*> neighbours;
    map.RegisterObject(&neighbours, b);
    EXPECT_EQ(neighbours, (std::vector<TGPStructure*>{&a}));  // one entry though they share 4 cells
    neighbours.clear();
    map.RegisterObject(&neighbours, b);
    EXPECT_TRUE(neighbours.empty());

    std::vector<TGPStructure*> around;
    map.GetNeighbours(around, a);
    EXPECT_EQ(around, (std::vector<TGPStructure*>{&b}));

    map.UnregisterObject(a);
    EXPECT_TRUE(map.Cell(1, 1)->LandLocked());
    map.UnregisterObject(b);
    EXPECT_FALSE(map.Cell(1, 1)->LandLocked());
    EXPECT_FALSE(map.Cell(2, 2)->LandLocked());
}

TEST(Map, ClearChildrenEmptiesEveryCell) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(0);
    world.Make(nation, 12, 64, 64);
    TGPStructure* glow = world.kernel->NewSprite(sk_Phantom, world.kernel->Map(), 3, false);
    ASSERT_TRUE(world.kernel->Map()->Children()->Contains(glow));
    world.kernel->Map()->ClearChildren();
    EXPECT_FALSE(world.kernel->Map()->Cell(1, 1)->LandLocked());
    EXPECT_TRUE(world.kernel->Map()->Children()->Empty());
    EXPECT_TRUE(world.kernel->Pool(sk_Phantom)->IsPooled(*glow));
}

TEST(MapElement, FrameMovesOnEvery51stCall) {
    FixtureWorld world;
    TGPMapElement& cell = *world.kernel->Map()->Element(0);
    TOneSlide slide;
    slide.LinesWidth = 3;
    slide.LinesHeight = 2;
    cell.SetSlide(&slide);
    std::vector<std::int32_t> frames;
    for (int i = 0; i < 153; ++i) {
        frames.push_back(cell.GetAnimationSprite());
    }
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(frames[static_cast<std::size_t>(i)], 0) << i;
    }
    for (int i = 50; i < 101; ++i) {
        ASSERT_EQ(frames[static_cast<std::size_t>(i)], 3) << i;
    }
    for (int i = 101; i < 152; ++i) {
        ASSERT_EQ(frames[static_cast<std::size_t>(i)], 0) << i;
    }
    EXPECT_EQ(frames[152], 3);
}

TEST(MapDraw, NoBackgroundPictureClearsTheSurfaceAndChildrenDrawWithTheMap) {
    FixtureWorld world;
    world.display.surface.Fill(0xFFFF);
    TGPStructure* glow = world.kernel->NewSprite(sk_Phantom, world.kernel->Map(), 3, false);
    int drawn = 0;
    world.kernel->Map()->OnDrawSurface = [&](TGPMap&, platform::Surface16&) { ++drawn; };
    world.kernel->Map()->Draw();
    EXPECT_EQ(world.display.surface.Pixel(0, 0), 0);
    EXPECT_EQ(world.display.surface.Pixel(799, 599), 0);
    EXPECT_EQ(drawn, 1);
    auto* child = static_cast<testing::FixtureChild*>(glow);
    EXPECT_EQ(child->lastTarget, world.kernel->Map());

    child->lastTarget = nullptr;
    world.kernel->Condition = ck_Interface;
    world.kernel->Map()->Draw();
    EXPECT_EQ(child->lastTarget, nullptr);
}

}  // namespace
}  // namespace zorbrix
