/*
 * Checks how a placement, the record of one object in a level, is carried over to a live object
 * and to the class definition that objects share. SendObject writes class-wide values into the
 * definition and personal ones, such as hit points and speeds, into the object, then sets the
 * object's kind flags and state behaviour. AttachObject and ReleasePlacement manage how long the
 * record lives. Each test sends a record from Brick to objects of a PlacementWorld.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/kernel/placement.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/one_slide.h"
#include "engine/stream/framework_errors.h"
#include "engine/stream/stream_errors.h"
#include "world_fixture.h"

namespace zorbrix {
namespace {

using testing::FixtureObject;
using testing::FixtureWorld;

// Builds a record whose values differ from the fixture's defaults, so that a field left uncopied
// shows up. IDWeapon is a list with one number a line: "5\n6" with SizeWeapon 2 is read back as 5
// at index 0 and 6 at index 1.
std::shared_ptr<TGPGObj_1> Brick(std::int32_t toughness, bool keep) {
    auto p = std::make_shared<TGPGObj_1>();
    p->IDClass = 12;
    p->Toughness = toughness;
    p->Keep = keep;
    p->MinSpeed = 2;
    p->MaxSpeed = 9;
    p->MaxSpeedUp = 0.25;
    p->Column = 3;
    p->DefaultSlide = 2;
    p->OrderParam = 17;
    p->IDWeapon = "5\n6";
    p->SizeWeapon = 2;
    return p;
}

// Every object made here points at the one definition, which is what lets a test see one placement
// overwrite another's class values. The hook must be set before the first Make, since it runs
// during creation.
struct PlacementWorld : FixtureWorld {
    PlacementWorld() {
        nation = &kernel->NationByKey(0);
        prepare = [this](FixtureObject& o) {
            o.classDef = &definition;
            // Sized before LoadOneSlide, which keeps a pointer into this vector; a later resize
            // could leave that pointer dangling.
            o.slides.resize(7);
            for (int s = 0; s < 7; ++s) {
                o.slides[static_cast<std::size_t>(s)].IDCondition = s + 1;
            }
            o.LoadOneSlide(1);
        };
    }
    TGPNation* nation;
    TGPGeneralObject definition{12};
};

TEST(SendObject, SharedDefinitionTakesTheLastPlacementObjectsTheirOwnHitPoints) {
    PlacementWorld w;
    auto& a = w.Make(*w.nation, 12, 0, 0);
    auto& b = w.Make(*w.nation, 12, 64, 0);
    SendObject(*Brick(3, true), a);
    SendObject(*Brick(5, true), b);
    // The second send replaced the shared 3 with 5, but a keeps the 3 hit points it was given by
    // its own placement.
    EXPECT_EQ(w.definition.Toughness, 5);
    EXPECT_EQ(a.hitPoints, 3);
    EXPECT_EQ(b.hitPoints, 5);
    EXPECT_EQ(a.column, 3);
    EXPECT_DOUBLE_EQ(a.minSpeed, 2);
    EXPECT_DOUBLE_EQ(a.maxSpeed, 9);
    EXPECT_DOUBLE_EQ(a.acceleration, 0.25);
    // The starting speed is the placement's MinSpeed.
    EXPECT_DOUBLE_EQ(a.speed, 2);
    EXPECT_EQ(w.definition.WeaponAt(0), 5);
    EXPECT_EQ(w.definition.WeaponAt(1), 6);
}

TEST(SendObject, KeepDecidesTheHiddenFlag) {
    PlacementWorld w;
    auto& a = w.Make(*w.nation, 12, 0, 0);
    SendObject(*Brick(1, false), a);
    EXPECT_NE(a.KindFlags & 0x80000u, 0u);
    // Sending again must clear the flag, not merely leave it unset, so the same object is used for
    // both directions.
    SendObject(*Brick(1, true), a);
    EXPECT_EQ(a.KindFlags & 0x80000u, 0u);
}

TEST(SendObject, OrderTypeSwitchesTheStateBehaviour) {
    PlacementWorld w;
    auto& a = w.Make(*w.nation, 12, 0, 0);
    auto placement = Brick(1, true);
    placement->OrderType = 0;
    // Order type 0 has to switch this off again. It still stores OrderParam in the current slide,
    // but does not apply an order, so slideOrders stays 0.
    a.slides[0].Ord_Default = 1;
    SendObject(*placement, a);
    EXPECT_EQ(a.slides[0].Ord_Default, 0);
    EXPECT_EQ(a.slides[0].OrderParam, 17);
    EXPECT_EQ(a.slideOrders, 0);

    placement->OrderType = 6;
    // A value other than the placement's 2, to show the order of steps: the definition is updated
    // first, and the state is then loaded from it. State 2 is slides[1].
    w.definition.DefaultSlide = 4;
    SendObject(*placement, a);  // the placement's DefaultSlide 2 is now the class's
    EXPECT_EQ(a.state, 2);
    EXPECT_EQ(a.slides[1].Ord_Default, 1);
    EXPECT_EQ(a.slides[1].Type_Ord_Default, 6);
    EXPECT_EQ(a.slides[1].OrderParam, 17);
    EXPECT_EQ(a.slideOrders, 1);
}

TEST(SendObject, KindFromAddParamInt2) {
    PlacementWorld w;
    auto& a = w.Make(*w.nation, 12, 0, 0);
    auto placement = Brick(1, true);
    placement->AddParamInt2 = 0x20;
    SendObject(*placement, a);
    EXPECT_NE(a.KindFlags & 0x20u, 0u);
}

TEST(SendObject, RefusesWhatIsNotAGameObjectAndWrapsFailures) {
    PlacementWorld w;
    // A bare structure has no game object bound to it, so there is nothing to assign to.
    TGPStructure plain(w.kernel.get(), 12);
    try {
        SendObject(*Brick(1, true), plain);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a TGPGObj to a TGPObject");
    }
    auto& a = w.Make(*w.nation, 12, 0, 0);
    // Setting the kind fires this event from within SendObject, so the range error is raised
    // halfway through. It must come out as an EDebug that names the class.
    a.OnGPSetKind = [](TGPStructure&, std::int32_t) { throw ERangeError("Range check error"); };
    try {
        SendObject(*Brick(1, true), a);
        FAIL();
    } catch (const EDebug& e) {
        EXPECT_STREQ(e.what(), "Error calling SendObject for the class 12.");
    }
}

TEST(Placement, AttachCountsAndReleaseDropsAtZero) {
    PlacementWorld w;
    auto& a = w.Make(*w.nation, 12, 0, 0);
    auto& b = w.Make(*w.nation, 12, 64, 0);
    auto placement = Brick(1, true);
    // A weak pointer watches the record without keeping it alive. After the reset below, the two
    // objects are its last holders, so it must survive the first release and end with the second.
    std::weak_ptr<TGPGObj_1> watch = placement;
    AttachObject(placement, a);
    AttachObject(placement, b);
    EXPECT_EQ(placement->RefCount, 2);
    EXPECT_EQ(a.placement, placement);
    placement.reset();  // the level record lets go
    ReleasePlacement(a.placement);
    EXPECT_FALSE(watch.expired());
    ReleasePlacement(b.placement);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace zorbrix
