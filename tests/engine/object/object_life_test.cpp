/*
 * Follows objects from creation through the pool and back: lifetimes, death, reuse, kind flags,
 * riders, orders, fragments and prizes. The tests drive objects directly rather than through a
 * world pass, so a death puts its object into the pool at once and the checks after it can read
 * the result. OnPUSH records what goes to the pool, and a counting script records which events
 * ran. Pointers to pooled objects stay readable because the pool keeps them until it is cleared.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/kernel/placement.h"
#include "engine/rules/kernel_rules.h"
#include "standard_world.h"

namespace zorbrix {
namespace {

using namespace testing;

class ObjectLife : public ::testing::Test {
protected:
    void SetUp() override {
        world.kernel->OnPUSH = [this](TGPStructure& sprite) { pushed.push_back(&sprite); };
    }
    // Hangs a script that counts its events on the object. The counts go into one map per fixture,
    // so two scripted objects in a test would add up in the same numbers.
    std::map<TCodeEvent, int>& Script(TGPObject& object) {
        object.ScriptUnit = std::make_unique<CountingScript>(events);
        return events;
    }
    bool Pooled(TGPObject* object) { return world.Objects().IsPooled(*object); }
    bool Live(TGPObject* object) { return object->Nation()->Objects().Contains(object); }

    ObjectWorld world{StandardWorld()};
    std::vector<TGPStructure*> pushed;
    std::map<TCodeEvent, int> events;
};

// The tick that finds LifeTicks at 1 brings it to 0 and the object lives on; the tick that finds 0
// kills it. So 1 means one tick survived and death on the second.
TEST_F(ObjectLife, LifetimeOfOneTickEndsOnTheSecondTick) {
    TGPObject* object = world.Make(2, kShortLived);
    ASSERT_EQ(object->LifeTicks, 1);
    object->Move(0, {}, nullptr);
    EXPECT_EQ(object->LifeTicks, 0);
    EXPECT_FALSE(object->Dead);
    object->Move(0, {}, nullptr);
    EXPECT_TRUE(object->Dead);
    EXPECT_TRUE(Pooled(object));
    EXPECT_FALSE(Live(object));
    EXPECT_EQ(pushed, std::vector<TGPStructure*>{object});
}

TEST_F(ObjectLife, EndlessLifetimes) {
    for (std::int32_t idClass : {kForever, kLongLived}) {
        TGPObject* object = world.Make(2, idClass);
        const std::int32_t ticks = object->LifeTicks;
        for (int i = 0; i < 300; ++i) {
            object->Move(0, {}, nullptr);
        }
        EXPECT_EQ(object->LifeTicks, ticks) << idClass;
        EXPECT_FALSE(object->Dead) << idClass;
        EXPECT_EQ(object->AgeTicks, 300);
    }
}

TEST_F(ObjectLife, DyingTwiceRunsOnCarrionOnce) {
    TGPObject* brick = world.Make(0, kBrick, 64, 64);
    auto& counts = Script(*brick);
    brick->Die(true);
    brick->Die(true);
    EXPECT_EQ(counts[TCodeEvent::ONCARRION], 1);
    EXPECT_TRUE(Pooled(brick));
    EXPECT_EQ(pushed.size(), 1u);
    EXPECT_TRUE(world.Map().Cell(1, 1)->CellObjects().empty()) << "taken off the map";
}

TEST_F(ObjectLife, AFailingCarrionHandlerStillReleasesTheObject) {
    TGPObject* brick = world.Make(0, kBrick, 64, 64);
    auto script = std::make_unique<CountingScript>(events);
    script->onRun = [](TCodeEvent) { throw std::runtime_error("section failed"); };
    brick->ScriptUnit = std::move(script);
    // The exception reaches the caller, but only after the object has left its nation and joined
    // the pool. Otherwise a failing script would leave a dead object among the live ones.
    EXPECT_THROW(brick->Die(true), std::runtime_error);
    EXPECT_TRUE(Pooled(brick));
    EXPECT_FALSE(Live(brick));
}

TEST_F(ObjectLife, VisibleStateZeroPoolsWithoutCarrion) {
    TGPObject* brick = world.Make(0, kBrick);
    auto& counts = Script(*brick);
    // Parameter 6 is the visible state. At 0 the object goes to the pool without dying, so Dead
    // stays false and no carrion event runs.
    brick->SetParam(6, 0);
    EXPECT_TRUE(Pooled(brick));
    EXPECT_FALSE(brick->Dead);
    EXPECT_EQ(counts[TCodeEvent::ONCARRION], 0);
    brick->SetVisibleState(1);
    EXPECT_EQ(counts[TCodeEvent::ONVISIBLE], 1);
    brick->SetVisibleState(1);
    EXPECT_EQ(counts[TCodeEvent::ONVISIBLE], 1);
}

TEST_F(ObjectLife, PoolReuseResetsFromTheClassAndTheDefaultBehaviour) {
    TGPObject* ball = world.Make(4, kBall, 100, 100);
    ball->HitPoints = 0;
    ball->SetDGCSpeed(5);
    // Leaves the ball without an order, so that the order found after reuse must have been started
    // by the reuse.
    ball->ClearOrders();
    std::int32_t moves = 0;
    world.Nation(4).BindClassEvent(
        2, kBall, [&moves](TGPStructure&) { ++moves; }, 2, ce_Move);
    ball->Die(true);
    ASSERT_TRUE(Pooled(ball));

    auto* again = dynamic_cast<TGPObject*>(world.Nation(4).NewObject(10, 20, kBall, false));
    EXPECT_EQ(again, ball) << "the released object is handed out again";
    EXPECT_FALSE(again->Dead);
    EXPECT_FALSE(Pooled(again));
    EXPECT_TRUE(Live(again));
    EXPECT_EQ(again->HitPoints, 0) << "the class's Toughness";
    EXPECT_GE(again->DGCSpeed(), 2.0);
    EXPECT_NE(again->CurrentOrder(), nullptr) << "the state's default behaviour starts again";
    EXPECT_EQ(again->X(), 10);
    EXPECT_EQ(again->FrameRow, 0);
    again->Move(0, {}, nullptr);
    // One move gives one call: the handler is bound again, but not on top of one left from the
    // first life.
    EXPECT_EQ(moves, 1) << "the nation's bindings are applied again";
    EXPECT_EQ(world.Objects().OwnedCount(), 1u);
}

TEST_F(ObjectLife, PoolReuseAppliesThePlacementAgain) {
    TGPObject* brick = world.Make(0, kBrick, 0, 0);
    auto placement = std::make_shared<TGPGObj_1>();
    placement->IDClass = kBrick;
    placement->Toughness = 9;
    placement->Column = 2;
    placement->Keep = true;
    placement->MinSpeed = 1;
    placement->MaxSpeed = 3;
    placement->DefaultSlide = 2;
    AttachObject(placement, *brick);
    SendObject(*placement, *brick);
    EXPECT_EQ(brick->HitPoints, 9);
    // Spoils what the placement set, so that the 2 and 9 below can only come from applying it
    // again.
    brick->SetColumn(0);
    brick->HitPoints = 1;
    brick->Die(true);

    auto* again = dynamic_cast<TGPObject*>(world.Nation(0).NewObject(0, 0, kBrick, false));
    ASSERT_EQ(again, brick);
    EXPECT_EQ(again->HitPoints, 9);
    EXPECT_EQ(again->Column, 2);
    EXPECT_DOUBLE_EQ(again->DGCMaxSpeed(), 3);
    EXPECT_EQ(placement->RefCount, 1);
}

TEST_F(ObjectLife, OnlyIfRoomRespectsTheNationsLimit) {
    TGPNation& bricks = world.Nation(0);
    world.Make(0, kBrick);
    TGPObject* gone = world.Make(0, kBrick);
    gone->Die(true);
    // One brick is live and one pooled, so a limit of 1 is already reached. The room test refuses
    // a further brick; without it the pooled one comes back and the nation goes over its limit.
    bricks.SetObjectLimit(1);
    EXPECT_EQ(world.kernel->NewSprite(sk_Object, &bricks, kBrick, true), nullptr);
    EXPECT_EQ(world.kernel->NewSprite(sk_Object, &bricks, kBrick, false), gone)
        << "without the room test a pooled object is still handed out";
    EXPECT_EQ(world.kernel->NewSprite(sk_Object, world.kernel.get(), kBrick, false), nullptr)
        << "only a nation or an object can own an object";
}

TEST_F(ObjectLife, SuperSpeedMultipliesEachTime) {
    world.Settings().Difficulty = 3;
    TGPObject* ball = world.Make(4, kBall);
    ball->SetDGCMaxSpeed(100);
    ball->SetDGCSpeed(2);
    ball->SetKind(static_cast<std::int32_t>(object_kind::kSuperSpeed));
    // The flag is already set, yet the speed is multiplied again: 2, then 3, then 4.5.
    ball->SetKind(static_cast<std::int32_t>(object_kind::kSuperSpeed));
    EXPECT_NEAR(ball->DGCSpeed(), 2 * 1.5 * 1.5, 1e-4);
    EXPECT_NE(ball->KindFlags & object_kind::kSuperSpeed, 0u);
    world.Settings().Difficulty = 0;
    EXPECT_THROW(ball->SetKind(static_cast<std::int32_t>(object_kind::kSuperSpeed)), ERangeError);
}

TEST_F(ObjectLife, PaddleAttachmentsComeAndGoWithTheirFlags) {
    TGPObject* paddle = world.Make(3, kPaddle, 200, 400);
    world.Settings().FreezeCounter = 5;
    paddle->SetKind(static_cast<std::int32_t>(object_kind::kFrozen));
    EXPECT_EQ(world.Settings().FreezeCounter, 0);
    world.Settings().FreezeCounter = 5;
    paddle->SetKind(static_cast<std::int32_t>(object_kind::kFrozen));
    EXPECT_EQ(world.Settings().FreezeCounter, 5) << "already frozen: the count goes on";

    paddle->SetKind(static_cast<std::int32_t>(object_kind::kFlies | object_kind::kCatches));
    // kFlies is set already, so this call must not add a second phantom for it.
    paddle->SetKind(static_cast<std::int32_t>(object_kind::kFlies));
    EXPECT_EQ(paddle->ClassDef->Media, 2);
    ASSERT_EQ(paddle->Children()->Count(), 2u) << "one phantom per attachment";
    std::vector<std::int32_t> classes;
    for (TGPStructure* child : *paddle->Children()) {
        classes.push_back(child->IDClass);
    }
    EXPECT_EQ(classes, (std::vector<std::int32_t>{kHalo, kMagnet}));

    paddle->SetKind(object_kind::Clear(object_kind::kFlies));
    EXPECT_EQ(paddle->ClassDef->Media, 0);
    EXPECT_EQ(paddle->Children()->Count(), 1u);
    EXPECT_EQ(paddle->KindFlags & object_kind::kFlies, 0u);

    paddle->SetKind(object_kind::Clear(object_kind::kClearAll));
    EXPECT_EQ(paddle->KindFlags, 0u);
    EXPECT_EQ(paddle->Children()->Count(), 0u);
}

TEST_F(ObjectLife, SetKindZeroChangesNothing) {
    TGPObject* ball = world.Make(4, kBall);
    ball->KindFlags = 0x41;
    ball->SetKind(0);
    EXPECT_EQ(ball->KindFlags, 0x41u);
    // Clear turns a mask into an argument that removes those bits, while a plain argument adds
    // bits. 0x41 without 0x40 leaves 0x1.
    ball->SetKind(object_kind::Clear(0x40));
    EXPECT_EQ(ball->KindFlags, 0x1u);
}

class Passengers : public ObjectLife {
protected:
    // A paddle at x 200 .. 296 with two balls riding on it.
    void SetUp() override {
        ObjectLife::SetUp();
        paddle = world.Make(3, kPaddle, 200, 400);
        left = Ride(210);
        right = Ride(230);
    }
    TGPObject* Ride(std::int32_t x) {
        TGPObject* ball = world.Make(4, kBall, x, 300);
        // The owner must be set before the flag, since the flag seats the ball on its owner.
        ball->SetOwner(paddle);
        ball->SetKind(static_cast<std::int32_t>(object_kind::kRidesOnTop));
        return ball;
    }

    TGPObject* paddle = nullptr;
    TGPObject* left = nullptr;
    TGPObject* right = nullptr;
};

TEST_F(Passengers, RidersSitOnTopOfTheirHost) {
    EXPECT_EQ(paddle->Passengers(), (std::vector<TGPObject*>{left, right}));
    EXPECT_NE(paddle->KindFlags & object_kind::kCarries, 0u);
    EXPECT_EQ(left->Y(), 400 - 16);
    EXPECT_EQ(left->X(), 210);
    // The rider's distance from its host's left edge, 210 - 200; its x stays and only y changes,
    // from 300 to 384.
    EXPECT_DOUBLE_EQ(left->OrbitRadiusX, 10);
    EXPECT_EQ(left->Owner(), paddle);
    EXPECT_EQ(left->CurrentOrder(), nullptr) << "a rider's behaviour ends";
}

TEST_F(Passengers, FireLaunchesEveryRider) {
    world.Settings().LevelSpeedFactor = 1;
    // The paddle's centre is 200 + 96 / 2 = 248. The ball centres, 218 and 238, lie 30 and 10
    // pixels left of it, so both fly up and left, between 128 (left) and 192 (up), the nearer one
    // closer to 192.
    paddle->Fire(false);
    EXPECT_TRUE(paddle->Passengers().empty());
    EXPECT_EQ(paddle->KindFlags & object_kind::kCarries, 0u);
    for (TGPObject* ball : {left, right}) {
        EXPECT_EQ(ball->KindFlags & object_kind::kRidesOnTop, 0u);
        EXPECT_NE(ball->CurrentOrder(), nullptr) << "the state's behaviour";
        EXPECT_DOUBLE_EQ(ball->DGCSpeed(), 2);
        EXPECT_GT(ball->DGCDirection(), 128) << "upwards";
        EXPECT_LT(ball->DGCDirection(), 192) << "and to the left of the centre";
    }
    EXPECT_GT(right->DGCDirection(), left->DGCDirection()) << "nearer the centre, steeper";
}

TEST_F(Passengers, ClearingTheCarrierFlagLaunchesToo) {
    paddle->SetKind(object_kind::Clear(object_kind::kCarries));
    EXPECT_TRUE(paddle->Passengers().empty());
    EXPECT_EQ(left->KindFlags & object_kind::kRidesOnTop, 0u);
    EXPECT_NE(left->CurrentOrder(), nullptr);
}

TEST_F(Passengers, APooledRiderLeavesItsHost) {
    left->Die(true);
    EXPECT_EQ(paddle->Passengers(), std::vector<TGPObject*>{right});
    // Going invisible unseats a rider just as death does, and the last one to leave takes the
    // carrier flag with it.
    right->SetVisibleState(0);
    EXPECT_TRUE(paddle->Passengers().empty());
    EXPECT_EQ(paddle->KindFlags & object_kind::kCarries, 0u);
    paddle->Fire(false);
    EXPECT_TRUE(world.Objects().IsPooled(*left)) << "nothing launches a pooled object";
    EXPECT_EQ(left->CurrentOrder(), nullptr);
}

TEST_F(Passengers, LeavingTheHostRestoresTheStartState) {
    left->LoadOneSlide(2);
    left->SetKind(object_kind::Clear(object_kind::kRidesOnTop));
    EXPECT_EQ(left->CurrentState(), 4);
    EXPECT_EQ(paddle->Passengers(), std::vector<TGPObject*>{right});
}

TEST_F(ObjectLife, OrdersRunInMoveAndEnd) {
    // The behaviour is registered as a lambda without captures, so the count is static; a static
    // keeps its value between runs in one process and is set to 0 each time.
    static int calls;
    calls = 0;
    RulesOf(*world.kernel)
        .Behaviours()
        .Register(7, [](TGPStructure&, TOrder&, std::uint8_t, const TGPRect&, TMoveData*) { ++calls; });
    TGPObject* monster = world.Make(2, kBrick);
    monster->SetOrder(7, 0, 0, 0, 200);
    ASSERT_NE(monster->CurrentOrder(), nullptr);
    // Only the low seven bits of the priority are kept: 200 - 128 = 72.
    EXPECT_EQ(monster->OrderPriority, 200 & 127);
    EXPECT_EQ(monster->CurrentOrder()->State, 3);
    monster->Move(0, {}, nullptr);
    monster->Move(0, {}, nullptr);
    EXPECT_EQ(calls, 2);
    const std::int32_t used = RulesOf(*world.kernel).Orders().Used();
    // Ending an order also hands it back to the kernel's order store, so the count of used ones
    // drops by one.
    monster->EndOrder();
    EXPECT_EQ(monster->CurrentOrder(), nullptr);
    EXPECT_EQ(RulesOf(*world.kernel).Orders().Used(), used - 1);
    monster->SetOrder(15, 0, 0, 0, 0);
    EXPECT_EQ(monster->CurrentOrder(), nullptr) << "types beyond 14 install nothing";
    monster->SetOrder(13, 0, 0, 0, 0);
    monster->EndOrder();
    EXPECT_NE(monster->CurrentOrder(), nullptr) << "a timed life is not ended";
    // EndOrder passes over type 13; ClearOrders removes it as well.
    monster->ClearOrders();
    EXPECT_EQ(monster->CurrentOrder(), nullptr);
}

TEST_F(ObjectLife, SplinterMakesFragmentsCentredOnTheSender) {
    TGPObject* brick = world.Make(0, kBrick, 128, 128);
    // Two pieces for each class in the list, with -1 skipped: 2 x 2 = 4. Each starts with its 8 by
    // 8 frame centred on the 48 by 24 brick, at 148, 136.
    brick->Splinter(brick, 2, {kFragment, -1, kFragment});
    TGPNation& fragments = world.Nation(6);
    ASSERT_EQ(fragments.Objects().Count(), 4);
    for (TGPStructure* s : fragments.Objects()) {
        auto* piece = dynamic_cast<TGPObject*>(s);
        EXPECT_EQ(piece->X(), 128 + 24 - 4);
        EXPECT_EQ(piece->Y(), 128 + 12 - 4);
        EXPECT_GE(piece->DGCSpeed(), 1);
        EXPECT_LE(piece->DGCSpeed(), 3);
        EXPECT_EQ(piece->DGCSpeed(), static_cast<std::int32_t>(piece->DGCSpeed())) << "whole speeds";
        EXPECT_LT(piece->DGCDirection(), 255);
        EXPECT_TRUE(world.Map().Cell(2, 2)->HasCellObject(piece));
    }
}

TEST_F(ObjectLife, DropPrizesOnlyForPrizeClassesNotYetFalling) {
    TGPObject* brick = world.Make(0, kBrick, 128, 128);
    brick->DropPrizes({2}, {kPrize});
    TGPNation& prizes = world.Nation(1);
    ASSERT_EQ(prizes.Objects().Count(), 1);
    auto* prize = dynamic_cast<TGPObject*>(prizes.Objects().Get(0));
    // The prize is placed by the size of the brick's box, 40 by 16: 128 + 20 - 16 = 132 across,
    // and 2 pixels beyond the box height down, at 146.
    EXPECT_EQ(prize->X(), 128 + 40 / 2 - 32 / 2);
    EXPECT_EQ(prize->Y(), 128 + 16 + 2);
    EXPECT_DOUBLE_EQ(prize->StepDX, 0);
    EXPECT_GE(prize->StepDY, 0);
    EXPECT_LT(prize->StepDY, 3);
    // None of these three calls adds a prize: one of class kPrize is already falling, and kBall is
    // not a prize class.
    brick->DropPrizes({2}, {kPrize});
    brick->DropPrizes({1}, {kPrize});
    brick->DropPrizes({2}, {kBall});
    EXPECT_EQ(prizes.Objects().Count(), 1);
}

TEST_F(ObjectLife, DigestAndPoolClear) {
    TGPObject* ball = world.Make(4, kBall, 10, 20);
    const TObjectDigest digest = ball->Digest();
    EXPECT_EQ(digest.X, 10 << 16);
    EXPECT_EQ(digest.State, 4);
    ball->Die(true);
    // The pool owns its objects, so ball must not be used after this.
    world.Objects().Clear();
    EXPECT_EQ(world.Objects().OwnedCount(), 0u);
    EXPECT_EQ(world.Objects().PooledCount(), 0u);
}

}  // namespace
}  // namespace zorbrix
