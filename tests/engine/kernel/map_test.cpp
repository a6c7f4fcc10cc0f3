/*
 * Checks the map's grid of cells: its geometry, how objects enter and leave the cells they cover,
 * the neighbour searches built on the cells' object lists, and how cells animate and the map
 * draws. Objects from world.Make are already on the map, so tests that need a fresh registration
 * take them off first. The crowd test compares the map's searches with PlainNeighbours, a slow but
 * simple search over the same cells, so order counts as well as content.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/kernel/gp_map.h"
#include "engine/kernel/pointer_set.h"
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
    // The 81 cells are 9 rows of 9, numbered row by row, so index 10 is column 1, row 1, which at
    // 64 pixels a cell lies at (64, 64).
    EXPECT_EQ(map.Element(10)->CellX(), 64);
    EXPECT_EQ(map.Element(10)->CellY(), 64);
    map.SetGeometry(0, 100, 20, 10, 8, 10, 8, 64);
    EXPECT_EQ(map.ElementCount(), 81);  // the cells stay
    EXPECT_EQ(map.ViewWidth, 640);
    EXPECT_EQ(map.FieldOffsetX(), -100);
    map.Shake.ShakeX = 3;
    // The shake is added to the offset: -100 + 3 = -97.
    EXPECT_EQ(map.FieldOffsetX(), -97);
}

TEST(Map, ScrollPinsTheViewAtZeroWithTheGameGeometry) {
    FixtureWorld world;
    TGPMap& map = *world.kernel->Map();
    map.Scroll(-5, 7);
    // ViewY starts at -48, so a shift by 7 alone could not bring it to 0; the pinning does.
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
    // Columns and rows run from 0 to 8, so of the four covered cells only (8, 8) exists.
    EXPECT_EQ(locked, 1);
    EXPECT_TRUE(map.Cell(8, 8)->LandLocked());
    EXPECT_EQ(map.Cell(9, 8), nullptr);

    // Left of the grid: only the columns from 0 on count.
    auto& left = world.Make(nation, 12, -64, 0);  // covers (-1..0, 0..1)
    // Cell takes the column first, then the row. An x of -64 is column -1, which is dropped,
    // leaving (0, 0) and (0, 1).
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
    // Make has already registered b, so it must come off for the next call to count as a first
    // registration.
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
    // A cell stays locked while at least one object covers it; b still lies on this one.
    EXPECT_TRUE(map.Cell(1, 1)->LandLocked());
    map.UnregisterObject(b);
    EXPECT_FALSE(map.Cell(1, 1)->LandLocked());
    EXPECT_FALSE(map.Cell(2, 2)->LandLocked());
}

// The neighbours as the cells list them, found the plain way: cells row by row, each cell's
// objects in the order they came, every object once.
std::vector<TGPStructure*> PlainNeighbours(const TGPMap& map, FixtureObject& object) {
    std::vector<TGPStructure*> list;
    const TMapCells cells = object.MapCells();
    // Down and Across count the cells beyond the first, hence the inclusive bounds: 1 and 1 make a
    // block of 2 by 2.
    for (std::int32_t j = 0; j <= cells.Down; ++j) {
        for (std::int32_t i = 0; i <= cells.Across; ++i) {
            const TGPMapElement* cell = map.Cell(cells.Column + i, cells.Row + j);
            // Objects near the edge reach past the grid, where Cell returns null.
            if (cell == nullptr) {
                continue;
            }
            for (TGPStructure* other : cell->CellObjects()) {
                if (other != &object && std::find(list.begin(), list.end(), other) == list.end()) {
                    list.push_back(other);
                }
            }
        }
    }
    return list;
}

// A crowd of objects of several sizes lying over each other, some taken off and put back (so
// the cells list them in different orders): every search gives the plain order.
TEST(Map, NeighbourSearchesKeepThePlainOrderInACrowd) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(0);
    TGPMap& map = *world.kernel->Map();
    std::vector<FixtureObject*> crowd;
    for (std::int32_t k = 0; k < 400; ++k) {
        FixtureObject& o = world.Make(nation, 12, (k * 37) % 560, (k * 53) % 540);
        // The size changes only while the object is off the map, so the cells list it by its new
        // extent. For example, k = 4 gives across 2 and down 2.
        map.UnregisterObject(o);
        o.across = 1 + k % 3;
        o.down = 1 + (k / 3) % 2;
        map.RegisterObject(nullptr, o);
        crowd.push_back(&o);
    }
    for (std::size_t k = 0; k < crowd.size(); k += 7) {
        map.UnregisterObject(*crowd[k]);
        map.RegisterObject(nullptr, *crowd[k]);
    }
    std::vector<TGPStructure*> found;
    for (std::size_t k = 0; k < crowd.size(); ++k) {
        FixtureObject& o = *crowd[k];
        const std::vector<TGPStructure*> plain = PlainNeighbours(map, o);
        // The same vector serves each pass without being cleared, so the search must replace its
        // contents; RegisterObject below appends instead.
        map.GetNeighbours(found, o);
        ASSERT_EQ(found, plain) << "object " << k;

        auto even = [](TGPStructure& s) { return static_cast<FixtureObject&>(s).x % 2 == 0; };
        std::vector<TGPStructure*> filtered = plain;
        std::erase_if(filtered, [&](TGPStructure* s) { return !even(*s); });
        map.GetNeighboursWhere(found, o, even);
        ASSERT_EQ(found, filtered) << "object " << k;

        // Registering anew lists each neighbour once, after what the list already held.
        map.UnregisterObject(o);
        // The list starts with the next object in the crowd, wrapping from 399 to 0. If that
        // object is also a neighbour, it must not be listed twice. The plain list taken earlier
        // still holds, since removing o leaves the order of the others alone.
        std::vector<TGPStructure*> neighbours{crowd[(k + 1) % crowd.size()]};
        std::vector<TGPStructure*> expected = neighbours;
        for (TGPStructure* s : plain) {
            if (std::find(expected.begin(), expected.end(), s) == expected.end()) {
                expected.push_back(s);
            }
        }
        map.RegisterObject(&neighbours, o);
        ASSERT_EQ(neighbours, expected) << "object " << k;
    }
}

TEST(PointerSet, HoldsEachPointerOnceThroughGrowthAndClears) {
    std::vector<int> items(3000);
    TPointerSet set;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t k = 0; k < items.size(); ++k) {
            EXPECT_TRUE(set.Insert(&items[k]));
            // k / 2 is never above k, so this pointer is already in the set: at k = 5 it is item
            // 2, at k = 0 the item just inserted.
            EXPECT_FALSE(set.Insert(&items[k / 2]));
        }
        EXPECT_EQ(set.Size(), items.size());
        set.Clear();
        EXPECT_EQ(set.Size(), 0u);
    }
    EXPECT_TRUE(set.Insert(&items[5]));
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
    // The sprite goes back to its pool instead of being deleted, which is why glow can still be
    // used here.
    EXPECT_TRUE(world.kernel->Pool(sk_Phantom)->IsPooled(*glow));
}

TEST(MapElement, FrameMovesOnEvery51stCall) {
    FixtureWorld world;
    TGPMapElement& cell = *world.kernel->Map()->Element(0);
    TOneSlide slide;
    // The expected frames 0 and 3 fit a step of one row of 3 in a sheet of 3 by 2: after 3 comes
    // 6, past the last frame, so it returns to 0.
    slide.LinesWidth = 3;
    slide.LinesHeight = 2;
    cell.SetSlide(&slide);
    std::vector<std::int32_t> frames;
    for (int i = 0; i < 153; ++i) {
        frames.push_back(cell.GetAnimationSprite());
    }
    // The 51st call already returns the moved frame, so the first run has 50 entries and the later
    // ones 51. The moves fall on calls 51, 102 and 153, at indices 50, 101 and 152.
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
    // Filling the surface with a nonzero value first makes the zero corners proof that Draw
    // cleared it.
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

    // Resetting the record lets the second Draw show that children are left out under
    // ck_Interface.
    child->lastTarget = nullptr;
    world.kernel->Condition = ck_Interface;
    world.kernel->Map()->Draw();
    EXPECT_EQ(child->lastTarget, nullptr);
}

}  // namespace
}  // namespace zorbrix
