/*
 * Drives nations, the keyed groups of game objects that a kernel keeps, through a FixtureWorld
 * whose objects, pools and log are plain test code. Objects come in through NewObject or
 * CreateObject and leave through the sprite pool, and the tests watch what that does to the
 * nation's list, the map cells and the events. Move and Draw walk the same list, so several tests
 * fix what happens when it changes under the walk. The last tests cover clearing whole lists and
 * the order in which attached sprites are handed back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/kernel/gp_nation.h"
#include "engine/stream/stream_errors.h"
#include "world_fixture.h"

namespace zorbrix {
namespace {

using testing::FixtureObject;
using testing::FixtureWorld;

// The first request for a key makes the nation and fires OnGPSortNation; a repeated request
// returns the same nation without firing. Key 0 is an ordinary key, so asking for it raises the
// count from 1 to 2.
TEST(NationByKey, CreatesOneNationPerKeyAndAnnouncesIt) {
    FixtureWorld world;
    int sorted = 0;
    world.kernel->OnGPSortNation = [&](TListNation&) { ++sorted; };
    TGPNation& a = world.kernel->NationByKey(4);
    TGPNation& b = world.kernel->NationByKey(4);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(sorted, 1);
    EXPECT_EQ(a.SortKey, 4u);
    EXPECT_EQ(a.IDClass, 1);
    EXPECT_EQ(a.Kernel(), world.kernel.get());
    EXPECT_EQ(world.kernel->Nations().Count(), 1);
    world.kernel->NationByKey(0);
    EXPECT_EQ(sorted, 2);
}

TEST(Nation, LimitRefusesAndLoweringItReleasesTheOldest) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(2);
    nation.SetObjectLimit(3);
    std::vector<TGPStructure*> made;
    for (int i = 0; i < 3; ++i) {
        made.push_back(nation.NewObject(64 * i, 0, 32, false));
        ASSERT_NE(made.back(), nullptr);
    }
    EXPECT_EQ(nation.NewObject(0, 0, 32, false), nullptr);
    std::vector<TGPStructure*> pushed;
    // Bound only after the three objects exist, so pushed holds nothing but what the lower limit
    // releases: three held less a limit of 2 leaves one to go, made[0].
    world.kernel->OnPUSH = [&](TGPStructure& s) { pushed.push_back(&s); };
    nation.SetObjectLimit(2);
    EXPECT_EQ(nation.ObjectLimit(), 2);
    EXPECT_EQ(pushed, (std::vector<TGPStructure*>{made[0]}));
    EXPECT_EQ(nation.Objects().Count(), 2);
    EXPECT_EQ(nation.Objects().First(), made[1]);

    // A limit of -1 lifts the cap without touching the objects already held. The next creation
    // makes a third object, which the limit of 2 would have refused.
    nation.SetObjectLimit(-1);
    EXPECT_EQ(nation.Objects().Count(), 2);
    EXPECT_NE(nation.NewObject(0, 0, 32, false), nullptr);
}

// Only -1 means unlimited. With -5 even an empty nation has no room, and both ways of making an
// object return null.
TEST(Nation, NegativeLimitOtherThanMinusOneBlocksCreation) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(2);
    nation.SetObjectLimit(-5);
    EXPECT_EQ(nation.NewObject(0, 0, 32, false), nullptr);
    EXPECT_EQ(nation.CreateObject(0, 0, 32), nullptr);
}

TEST(Nation, RefusesClassesOutsideTheTableAndUnloadedClasses) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(0);
    EXPECT_EQ(nation.NewObject(0, 0, -1, false), nullptr);
    EXPECT_EQ(nation.NewObject(0, 0, 167, false), nullptr);
    // The hook runs inside the object factory, so the object already exists when its class turns
    // out not to be loaded. The nation must then drop it from its list and from the pool's
    // ownership as well.
    world.prepare = [](FixtureObject& o) { o.loaded = false; };
    EXPECT_EQ(nation.NewObject(0, 0, 12, false), nullptr);
    EXPECT_EQ(nation.Objects().Count(), 0);
    EXPECT_EQ(world.kernel->Pool(sk_Object)->OwnedCount(), 0u);  // the half-made object is gone
}

// Snapping goes down to the start of a 64-pixel cell and then takes off the box's offset, so that
// the box and not the sprite sits on the grid. 100 gives 64 - 4 = 60, and 130 gives 128 - 6 = 122.
// Without snap the position is kept as given.
TEST(Nation, SnapPlacesOnTheGridLessTheBox) {
    FixtureWorld world;
    world.prepare = [](FixtureObject& o) { o.box = TGPRect{4, 6, 60, 30}; };
    TGPNation& nation = world.kernel->NationByKey(0);
    auto* object = static_cast<FixtureObject*>(nation.NewObject(100, 130, 12, true));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->x, 60);
    EXPECT_EQ(object->y, 122);
    auto* loose = static_cast<FixtureObject*>(nation.NewObject(100, 130, 12, false));
    EXPECT_EQ(loose->x, 100);
    EXPECT_EQ(loose->y, 130);
}

TEST(Nation, NewObjectEntersTheMapAndFiresOnNewObject) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(0);
    std::vector<TGPStructure*> announced;
    nation.OnNewObject = [&](TGPNation&, TGPStructure& o) { announced.push_back(&o); };
    TGPStructure* viaNew = nation.NewObject(64, 64, 12, false);
    // The fixture object covers one cell at x / 64, y / 64, so a place of 64, 64 locks cell 1, 1.
    EXPECT_TRUE(world.kernel->Map()->Cell(1, 1)->LandLocked());
    // A brand-new object is announced by CreateObject and again by NewObject.
    EXPECT_EQ(announced, (std::vector<TGPStructure*>{viaNew, viaNew}));
    // CreateObject announces the object but does not enter it in the map, so cell 4, 4 (256 / 64)
    // stays unlocked.
    TGPStructure* created = nation.CreateObject(256, 256, 12);
    EXPECT_FALSE(world.kernel->Map()->Cell(4, 4)->LandLocked());
    EXPECT_EQ(announced.back(), created);
}

TEST(Nation, DrawSkipsRidersButMoveDoesNot) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(0);
    auto& a = world.Make(nation, 12, 0, 0);
    auto& rider = world.Make(nation, 12, 64, 0);
    // The flag goes on after creation. Draw tests it object by object and passes over the rider,
    // while Move calls both objects in list order.
    rider.KindFlags |= 0x100000;
    nation.Draw();
    EXPECT_EQ(world.log.draws, (std::vector<TGPStructure*>{&a}));
    nation.Move(0, TGPRect{}, nullptr);
    ASSERT_EQ(world.log.moves.size(), 2u);
    EXPECT_EQ(world.log.moves[1].object, &rider);
}

TEST(Nation, AnObjectReleasedDuringMoveShiftsTheRest) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(0);
    auto& a = world.Make(nation, 12, 0, 0);
    auto& b = world.Make(nation, 12, 64, 0);
    auto& c = world.Make(nation, 12, 128, 0);
    // The hook runs after the move is logged, so a still appears in the log. Its release takes it
    // off the nation's list at once: b slides to index 0 while the walk goes on to index 1, which
    // is now c.
    a.onMove = [&](FixtureObject& self, std::uint8_t) { self.Kernel()->ReleaseSprite(sk_Object, self); };
    nation.Move(0, TGPRect{}, nullptr);
    std::vector<TGPStructure*> moved;
    for (const auto& call : world.log.moves) {
        moved.push_back(call.object);
    }
    // b took a's index and is not moved in this pass.
    EXPECT_EQ(moved, (std::vector<TGPStructure*>{&a, &c}));
    EXPECT_EQ(nation.Objects().First(), &b);
}

TEST(Nation, ObjectsAddedDuringMoveMoveInTheSamePass) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(0);
    auto& a = world.Make(nation, 12, 0, 0);
    TGPStructure* added = nullptr;
    a.onMove = [&](FixtureObject&, std::uint8_t) {
        // Without this test each call of the hook would add another object. The one that is added
        // lands at index 1, and the walk reaches it because it goes by the list's current length,
        // not the length at the start.
        if (added == nullptr) {
            added = nation.NewObject(64, 64, 13, false);
        }
    };
    nation.Move(0, TGPRect{}, nullptr);
    ASSERT_EQ(world.log.moves.size(), 2u);
    EXPECT_EQ(world.log.moves[1].object, added);
}

TEST(Nation, ListErrorsNameTheIndex) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(0);
    try {
        nation.Objects().Get(0);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (0)");
    }
    EXPECT_THROW(world.kernel->Nations().Get(3), EListError);
}

TEST(ListNation, ClearAllKeepsNationsFreeAllEmptiesTheList) {
    FixtureWorld world;
    TGPNation& bricks = world.kernel->NationByKey(0);
    TGPNation& balls = world.kernel->NationByKey(4);
    world.Make(bricks, 12, 0, 0);
    world.Make(balls, 62, 0, 64);
    world.kernel->Nations().ClearAll();
    EXPECT_EQ(world.kernel->Nations().Count(), 2);
    EXPECT_EQ(bricks.Objects().Count(), 0);
    EXPECT_EQ(balls.Objects().Count(), 0);
    // Cleared objects are not destroyed but wait in the pool for reuse, one from each nation.
    // Pushing them also takes them off the map, which unlocks cell 0, 0.
    EXPECT_EQ(world.kernel->Pool(sk_Object)->PooledCount(), 2u);
    EXPECT_FALSE(world.kernel->Map()->Cell(0, 0)->LandLocked());
    world.kernel->Nations().FreeAll();
    EXPECT_EQ(world.kernel->Nations().Count(), 0);
}

TEST(ListGPObject, ReleaseAllHandsBackAttachmentsFirst) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(3);
    auto& paddle = world.Make(nation, 1, 0, 0);
    // The phantom pool enters the new sprite in the children of its owner, and that is how the
    // paddle comes to hold the glow.
    TGPStructure* glow = world.kernel->NewSprite(sk_Phantom, &paddle, 8, false);
    ASSERT_NE(glow, nullptr);
    ASSERT_TRUE(paddle.Children()->Contains(glow));
    std::vector<TGPStructure*> pushed;
    world.kernel->OnPUSH = [&](TGPStructure& s) { pushed.push_back(&s); };
    nation.Objects().ReleaseAll();
    // Attachments go back before the object that carries them. The paddle can still be read
    // afterwards because the pool keeps it.
    EXPECT_EQ(pushed, (std::vector<TGPStructure*>{glow, &paddle}));
    EXPECT_TRUE(paddle.Children()->Empty());
}

}  // namespace
}  // namespace zorbrix
