/*
 * Runs single unit behaviours one tick at a time and checks what they do to the object, then plays
 * a crowded field for 400 ticks to check that the same seed gives the same result. A behaviour
 * test places objects in a small rules world, installs an order on the one under test and calls
 * that order's handler directly, so animation and other objects do not advance by themselves.
 * Rows, flags, speeds and parameters that a full tick would have prepared are therefore set by
 * hand before the step. Directions run over 256 values with y growing downward: 0 is right, 64
 * down and 192 up. Clocks and parameters kept in the class definition belong to the class, not to
 * one object.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/kernel/gp_map.h"
#include "engine/object/direction.h"
#include "engine/object/gp_weapon.h"
#include "engine/rules/behaviour_table.h"
#include "engine/rules/collision_rules.h"
#include "engine/rules/kernel_rules.h"
#include "engine/rules/prize_rules.h"
#include "engine/sprite/one_slide.h"
#include "rules_world.h"

namespace zorbrix {
namespace {

using namespace testing;
using namespace testing::rules_world;

constexpr std::int32_t kEmerging = 15;
constexpr std::int32_t kImpact = 1;

// Extends the common rules world with what these tests need on top of it: a unit whose slides have
// three lines of frames, so that its last row is 2, and an 8 by 8 effect that a weapon can show on
// its victim.
ObjectWorldBuilder BehaviourWorld() {
    ObjectWorldBuilder b = RulesWorld();
    UnitClass emerging = MakeUnit("Emerging", 48, 24, {0, 0, 48, 24});
    for (TOneSlide& s : emerging.slides) {
        s.LinesHeight = 3;
    }
    b.Unit(kEmerging, emerging);
    EffectClass impact;
    impact.name = "Impact";
    impact.definition.PatternWidth = 8;
    impact.definition.PatternHeight = 8;
    impact.definition.LinesWidth = 4;
    impact.definition.LinesHeight = 1;
    b.Effect(kImpact, impact);
    return b;
}

// One tick of the object's current behaviour.
void Step(TGPObject& o, std::uint8_t mode = 0) {
    // A failed assertion in a void helper leaves just the helper, so the calling test goes on with
    // its own checks. The null check has to precede the dereference, because a step may have ended
    // the order and left the object without one.
    ASSERT_NE(o.CurrentOrder(), nullptr);
    TOrder& order = *o.CurrentOrder();
    order.Handler(o, order, mode, TGPRect{}, nullptr);
}

class Behaviours : public ::testing::Test {
protected:
    TGPObject* Make(std::int64_t nation, std::int32_t idClass, std::int32_t x, std::int32_t y,
                    std::int32_t type, std::int32_t a = 0, std::int32_t b = 0) {
        // Creates the object and gives it its order at once. Class parameters, speeds and slide
        // values can still be set afterwards, since the routine reads them when it is stepped. A
        // test that needs no order, or a different moment for it, calls f.Make instead.
        TGPObject* o = f.Make(nation, idClass, x, y);
        o->SetOrder(type, -1, a, b, 0);
        return o;
    }
    std::int32_t Floor() const { return f.values.FloorLine; }

    // GoogleTest builds a new fixture object for every test, so changes to class definitions made
    // in one test do not reach the world of the next.
    RulesWorldFixture f{BehaviourWorld()};
};

TEST_F(Behaviours, EveryTypeZeroToFourteenHasItsRoutineAndOthersInstallNothing) {
    const TBehaviourTable& table = RulesOf(*f.world.kernel).Behaviours();
    for (std::int32_t type = 0; type <= behaviour::kLastType; ++type) {
        EXPECT_TRUE(table.Has(type)) << type;
    }
    TGPObject* o = f.Make(roles::kNationMonsters, kMonster, 100, 100);
    // One past the last type has no routine, and the object stays without an order instead of
    // getting one with an empty handler.
    o->SetOrder(behaviour::kLastType + 1, -1, 0, 0, 0);
    EXPECT_EQ(o->CurrentOrder(), nullptr);
    o->SetOrder(behaviour::kTimedLife, -1, 0, 0, 200);
    ASSERT_NE(o->CurrentOrder(), nullptr);
    EXPECT_EQ(o->CurrentOrder()->State, 10);
    // The priority keeps the low seven bits of the argument: 200 & 127 is 72.
    EXPECT_EQ(o->CurrentOrder()->Priority, 200 & 127);
    EXPECT_EQ(o->CurrentOrder()->Handler, table.Routine(behaviour::kTimedLife));

    // A falling prize starts upward, turned by at most 18 to the right or 37 to the left.
    for (int i = 0; i < 20; ++i) {
        // The starting turn is random, so twenty prizes are tried against the bounds 155 and 210
        // rather than one against an exact value.
        TGPObject* prize = f.Make(roles::kNationPrizes, kPrize, 100 + i * 20, 100);
        prize->SetOrder(behaviour::kFallingPrize, -1, 0, 0, 0);
        EXPECT_GE(prize->DGCDirection(), 192 - 37);
        EXPECT_LE(prize->DGCDirection(), 192 + 18);
        EXPECT_EQ(prize->ObjectMode, 0);
        prize->Die(true);
    }
}

TEST_F(Behaviours, ThrustAndTurnRaisesItsEventsAndStopsAtTheRightEdge) {
    struct Case {
        std::int32_t a;
        std::int32_t b;
        TCodeEvent velocity;
        TCodeEvent rotation;
    };
    // The sign of each parameter picks the event. Both parameters must be back at 0 after the
    // step, otherwise the same order would raise its events again on the next tick.
    for (const Case& c : {Case{1, 1, TCodeEvent::ONENLARGEVELOCITY, TCodeEvent::ONROTATERIGHT},
                          Case{-1, -1, TCodeEvent::ONREDUCEVELOCITY, TCodeEvent::ONROTATELEFT}}) {
        std::map<TCodeEvent, int> events;
        TGPObject* o = Make(roles::kNationMonsters, kMonster, 200, 200, behaviour::kThrustAndTurn, c.a, c.b);
        // The script counts into the map of this round, so the second case starts from zero and
        // cannot pass on the events of the first.
        o->ScriptUnit = std::make_unique<CountingScript>(events);
        Step(*o);
        EXPECT_EQ(events[c.velocity], 1);
        EXPECT_EQ(events[c.rotation], 1);
        EXPECT_EQ(o->CurrentOrder()->ParamA, 0);
        EXPECT_EQ(o->CurrentOrder()->ParamB, 0);
        o->Die(true);
    }
    // The monster is 32 wide in a field of 576, so its rightmost x is 544. It starts at 542 with a
    // step of 5, which would give 547; it is held at 544 and its horizontal step is cleared.
    TGPObject* o = Make(roles::kNationMonsters, kMonster, 576 - 32 - 2, 200, behaviour::kThrustAndTurn);
    o->StepDX = 5;
    o->StepDY = 0;
    Step(*o);
    EXPECT_EQ(o->X(), 576 - 32);
    EXPECT_EQ(o->StepDX, 0);
}

TEST_F(Behaviours, StraightFlightMovesDiesAtTheEdgeAndEndsWhenItStands) {
    struct Case {
        std::int32_t x;
        double dx;
        bool dies;
        bool ends;
    };
    // The three cases are a free flight from 100 to 105, a step from 24 to 20 that meets the edge,
    // and a shot without speed. The last one loses its order but stays alive, so an ended order
    // does not imply a dead object.
    for (const Case& c : {Case{100, 5, false, false}, Case{24, -4, true, true}, Case{100, 0, false, true}}) {
        TGPObject* shot = Make(roles::kNationBarrelShots, kShot, c.x, 300, behaviour::kStraightFlight);
        shot->StepDX = c.dx;
        shot->StepDY = 0;
        Step(*shot);
        EXPECT_EQ(shot->Dead, c.dies) << c.x;
        EXPECT_EQ(shot->CurrentOrder() == nullptr, c.ends) << c.x;
        if (!c.dies && !c.ends) {
            EXPECT_EQ(shot->X(), c.x + 5);
        }
        shot->Die(true);
    }
}

TEST_F(Behaviours, AStraightShotWithAWeaponDealsItsDamageAndGoes) {
    // The pool is installed before a weapon is asked for, and the cast below is checked because
    // NewSprite returns a general sprite.
    InstallWeaponPool(*f.world.kernel);
    TGPObject* brick = f.Make(roles::kNationBricks, kBrick, 200, 100);
    TGPObject* shot = Make(roles::kNationBarrelShots, kShot, 210, 130, behaviour::kStraightFlight);
    auto* weapon = dynamic_cast<TGPWeapon*>(f.world.kernel->NewSprite(sk_Weapon, shot, 1, false));
    ASSERT_NE(weapon, nullptr);
    weapon->Definition().MaxDamage = 2;
    shot->Weapon = weapon;
    shot->StepDX = 0;
    // The step takes the shot from y 130 to 120, onto the brick whose top is at 100. The hit
    // therefore comes from the movement of this very tick.
    shot->StepDY = -10;
    Step(*shot);
    EXPECT_EQ(brick->HitPoints, 1);
    EXPECT_TRUE(shot->Dead);
}

TEST_F(Behaviours, AWeaponsHitShowsItsImpactOnTheVictimAndSparesAnIndestructibleOne) {
    InstallWeaponPool(*f.world.kernel);
    TGPObject* shot = f.Make(roles::kNationBarrelShots, kShot, 100, 300);
    auto* weapon = dynamic_cast<TGPWeapon*>(f.world.kernel->NewSprite(sk_Weapon, shot, 1, false));
    ASSERT_NE(weapon, nullptr);
    // The effect class is set together with its flag, and TakeHit is called without any flight, so
    // the impact can come from nothing but the weapon's definition.
    weapon->Definition().FlagEffectClass = true;
    weapon->Definition().IDEffectsClass = kImpact;
    weapon->Definition().MaxDamage = 5;
    struct Case {
        std::int32_t idClass;
        bool dies;
    };
    // A damage of 5 kills the brick, while the wall survives it. The impact is looked up on the
    // survivor, as a child of the victim and not of the shot.
    for (const Case& c : {Case{kBrick, true}, Case{kWall, false}}) {
        TGPObject* victim = f.Make(roles::kNationBricks, c.idClass, 200, 100);
        TakeHit(*victim, *shot, weapon);
        EXPECT_EQ(victim->Dead, c.dies) << c.idClass;
        if (!c.dies) {
            ASSERT_EQ(victim->Children()->Count(), 1u) << "the impact belongs to the victim";
            EXPECT_EQ(victim->Children()->First()->IDClass, kImpact);
        }
    }
}

TEST_F(Behaviours, OrbitCirclesItsCentre) {
    TGPObject* o = Make(roles::kNationMonsters, kMonster, 0, 0, behaviour::kOrbit);
    o->OrbitCentreX = 100;
    o->OrbitCentreY = 100;
    // With both of these parameters at 10 the object is expected 10 to either side of the centre,
    // shifted by 16: first at (106, 106), then at (126, 106). The start at (0, 0) does not enter
    // into the result.
    o->SetParam(4, 10);
    o->SetParam(5, 10);
    o->SetParam(1, 0);
    o->SetParam(7, 6400);
    Step(*o);
    EXPECT_EQ(o->X(), 100 - 10 + 16);
    EXPECT_EQ(o->Y(), 100 - 10 + 16);
    Step(*o);
    EXPECT_EQ(o->X(), 100 + 10 + 16);
    EXPECT_EQ(o->Y(), 100 - 10 + 16);
}

TEST_F(Behaviours, AFallingPrizeTurnsDownIsCaughtOrLeavesTheField) {
    f.AddPrize(kPrize, 0, 1000, 16);
    TGPObject* falling = Make(roles::kNationPrizes, kPrize, 100, 100, behaviour::kFallingPrize);
    // 200 lies just right of straight up, so the way to 64 leads over 0 and the value grows: 200
    // becomes 202.
    falling->SetDGCDirection(200);
    Step(*falling);
    EXPECT_EQ(falling->DGCDirection(), 202) << "up-right turns toward straight down by 2";
    falling->Die(true);

    TGPObject* caught =
        Make(roles::kNationPrizes, kPrize, f.paddle->X() + 20, f.paddle->Y() - 10, behaviour::kFallingPrize);
    // The column is raised to 2 first so that the effect's step down to 1 can be seen.
    f.paddle->SetColumn(2);
    Step(*caught);
    EXPECT_TRUE(caught->Dead);
    EXPECT_EQ(f.paddle->Column, 1) << "effect 16 applied";
    // The score equals the price of one prize, so the earlier prize, removed by Die, earned
    // nothing.
    EXPECT_EQ(RulesWorldFixture::Score(), kPrizePrice);

    // This prize starts 4 below the floor line and far from the paddle's catch, so it is lost on
    // its first step.
    TGPObject* lost = Make(roles::kNationPrizes, kPrize, 20, Floor() + 4, behaviour::kFallingPrize);
    Step(*lost);
    EXPECT_TRUE(lost->Dead);
}

TEST_F(Behaviours, AShotStopsAtItsFirstHitButAPiercingShotFliesOn) {
    TGPObject* brick = f.Make(roles::kNationBricks, kBrick, 200, 100);
    TGPObject* shot = Make(roles::kNationBarrelShots, kShot, 210, 110, behaviour::kShot);
    shot->Weapon = f.paddle;  // only its presence matters here
    shot->SetDGCDirection(192);
    Step(*shot);
    EXPECT_TRUE(shot->Dead);
    // The brick survives this shot, so its shaking is the sign that it was hit at all.
    EXPECT_NE(brick->Shake.VibrationMode, 0) << "the hit is registered";
    EXPECT_FALSE(brick->Dead);

    // Same setup 100 to the right, with the piercing class: here the brick dies in one hit and the
    // shot lives on.
    TGPObject* other = f.Make(roles::kNationBricks, kBrick, 300, 100);
    TGPObject* piercing = Make(roles::kNationBarrelShots, kPiercing, 310, 110, behaviour::kShot);
    piercing->Weapon = f.paddle;
    piercing->SetDGCDirection(192);
    Step(*piercing);
    EXPECT_TRUE(other->Dead);
    EXPECT_FALSE(piercing->Dead);

    f.Make(roles::kNationMonsters, kBreaker, 400, 100);
    TGPObject* stopped = Make(roles::kNationBarrelShots, kPiercing, 410, 110, behaviour::kShot);
    stopped->Weapon = f.paddle;
    stopped->SetDGCDirection(192);
    Step(*stopped);
    EXPECT_TRUE(stopped->Dead) << "a breaker stops even a piercing shot";
}

TEST_F(Behaviours, WanderersNeverGoBelowTheirCeilingAboveTheFloor) {
    for (std::int32_t type : {behaviour::kWander, behaviour::kHunter, behaviour::kSpinningWander}) {
        // The limit keeps the 32 high monster's bottom 110 above the floor line. Starting 3 below
        // the limit and heading down at speed 4, it must be set back exactly onto it, with a
        // direction in the upper half of the circle, 129 to 255.
        const std::int32_t ceiling = Floor() - 32 - 110;
        TGPObject* o = Make(roles::kNationMonsters, kMonster, 200, ceiling + 3, type);
        o->SetDGCDirection(64);
        o->SetDGCSpeed(4);
        Step(*o);
        EXPECT_EQ(o->Y(), ceiling) << type;
        const std::int32_t d = o->DGCDirection();
        EXPECT_TRUE(d > 128) << "heading up again, type " << type << " direction " << d;
        o->Die(true);
    }
}

TEST_F(Behaviours, AHunterAimsAtAFreeBallAboveItsCeilingAndOtherwiseWobbles) {
    TGPObject* ball = f.Make(roles::kNationBalls, kBall, 400, 100);
    TGPObject* hunter = Make(roles::kNationMonsters, kHunter, 200, 200, behaviour::kHunter);
    // The counter is set by hand because the offset added to the aim depends on it; 150 gives 40.
    // DirectionOf takes the vertical difference first. Here it is about 237, and adding 40 passes
    // 256, so the mask brings the result to about 21.
    hunter->RotateCounter = 150;
    Step(*hunter);
    EXPECT_EQ(hunter->DGCDirection(), (DirectionOf(100 - 200, 400 - 200) + 40) & 0xFF);

    // The ball now lies lower than a hunter may go, so it is no longer a target. The heading
    // starts at 0 and may wobble by 2 either way, which wraps to 254 and 255 on the left side.
    ball->PlaceAt(400, Floor() - 100);
    hunter->PlaceAt(200, 200);
    hunter->SetDGCDirection(0);
    Step(*hunter);
    const std::int32_t d = hunter->DGCDirection();
    EXPECT_TRUE(d <= 2 || d >= 254) << d;
}

TEST_F(Behaviours, TheGuardFollowsTheBallOnItsLineAndDiesWhenItsClockRunsOut) {
    TGPObject* ball = f.Make(roles::kNationBalls, kBall, 300, 200);
    TGPObject* guard = Make(roles::kNationPaddle, kGuard, 100, 300, behaviour::kBallGuard);
    // The class parameter holds two values: the lifetime in the low half and the running clock in
    // the high half. With a lifetime of 3 the limit is 3 / 1.1, about 2.7. The first three steps
    // see the clock at 0, 1 and 2 and pass; the fourth sees 3 and the guard dies. The clock must
    // be cleared then, because it outlives this guard.
    guard->ClassDef->AddParamInt1 = 3;
    Step(*guard);
    EXPECT_EQ(guard->Y(), Floor() - 16 / 4 - 10);
    EXPECT_GT(guard->X(), 100) << "moves toward the ball";
    (void)ball;
    Step(*guard);
    Step(*guard);
    EXPECT_FALSE(guard->Dead);
    Step(*guard);
    EXPECT_TRUE(guard->Dead) << "3 / 1.1 <= 3";
    EXPECT_EQ(static_cast<std::uint32_t>(guard->ClassDef->AddParamInt1) >> 16, 0u)
        << "the next guard starts at 0";
}

TEST_F(Behaviours, SpinningWanderTurnsByItsHeading) {
    TGPObject* o = Make(roles::kNationMonsters, kMonster, 200, 200, behaviour::kSpinningWander);
    // The top byte bounds the turn to the right and the next byte the turn to the left, both
    // exclusive: 5 and 10 allow headings from -9 to 4. The direction then changes by exactly that
    // heading, from 100 to somewhere in 91 to 104.
    o->UnitSlide()->OrderParam = (5 << 24) | (10 << 16);
    o->SetDGCDirection(100);
    Step(*o);
    EXPECT_GE(o->Heading, -9);
    EXPECT_LE(o->Heading, 4);
    EXPECT_EQ(o->DGCDirection(), (100 + o->Heading) & 0xFF);
}

TEST_F(Behaviours, AnEmergingObjectWaitsForItsLastFrameAndForABallToLeave) {
    TGPObject* o = Make(roles::kNationBricks, kEmerging, 200, 100, behaviour::kEmerge);
    o->KindFlags |= object_kind::kHidden;
    // The row is set by hand since Step does not advance the animation. Row 1 is the middle one of
    // three, so the object must go on waiting.
    o->Row = 1;
    Step(*o);
    EXPECT_NE(o->CurrentState(), 4);
    o->Row = 2;
    // The last frame is reached, but the ball overlaps the object. Becoming solid now would
    // enclose the ball, so the state and the hidden flag must both stay until it is gone.
    TGPObject* ball = f.Make(roles::kNationBalls, kBall, 210, 105);
    Step(*o);
    EXPECT_NE(o->CurrentState(), 4) << "a ball lies on it";
    EXPECT_NE(o->KindFlags & object_kind::kHidden, 0u);
    ball->Die(true);
    Step(*o);
    EXPECT_EQ(o->CurrentState(), 4);
    EXPECT_EQ(o->KindFlags & object_kind::kHidden, 0u);
}

TEST_F(Behaviours, ABrickRowFillsItsRowOrColumnAndStopsOnAnyOtherDirection) {
    struct Case {
        std::int32_t direction;
        std::int32_t x;
        std::int32_t y;
        std::int32_t bricks;
    };
    // Direction 1 fills the width, 576 / 48 = 12 bricks; direction 2 lays five in the column from
    // y 100; 3 stands for any other value and leaves the single first brick.
    for (const Case& c : {Case{1, 0, 100, 576 / 48}, Case{2, 0, 100, 5}, Case{3, 0, 100, 1}}) {
        // A world per case keeps the brick count and the changed class parameters of one direction
        // out of the next.
        RulesWorldFixture g{BehaviourWorld()};
        TGPObject* row = g.Make(roles::kNationMonsters, kBrickRow, c.x, c.y);
        row->ClassDef->AddParamInt1 = kBrick;
        row->ClassDef->AddParamInt2 = c.direction;
        row->SetOrder(behaviour::kBrickRow, -1, 0, 0, 0);
        Step(*row);
        EXPECT_TRUE(row->Dead);
        EXPECT_EQ(g.Count(roles::kNationBricks, kBrick), c.bricks) << "direction " << c.direction;
    }
    // The only visible brick is copied: a draw over the empty range 0 .. count - 2 gives 0.
    {
        RulesWorldFixture g{BehaviourWorld()};
        g.Make(roles::kNationBricks, kWall, 0, 300);
        TGPObject* copy = g.Make(roles::kNationMonsters, kBrickRow, 0, 100);
        // A class of 0 asks for a copy of a visible brick. Direction 3 lays one, so the wall and
        // its copy make 2.
        copy->ClassDef->AddParamInt1 = 0;
        copy->ClassDef->AddParamInt2 = 3;
        copy->SetOrder(behaviour::kBrickRow, -1, 0, 0, 0);
        Step(*copy);
        EXPECT_EQ(g.Count(roles::kNationBricks, kWall), 2);
    }
    // No visible brick to copy: no row.
    TGPObject* row = Make(roles::kNationMonsters, kBrickRow, 0, 100, behaviour::kBrickRow);
    row->ClassDef->AddParamInt1 = 0;
    row->ClassDef->AddParamInt2 = 1;
    Step(*row);
    EXPECT_TRUE(row->Dead);
    EXPECT_EQ(f.Count(roles::kNationBricks), 0);
}

TEST_F(Behaviours, ATimedLifeEndsWithItsClassClock) {
    TGPObject* o = Make(roles::kNationMonsters, kMonster, 200, 200, behaviour::kTimedLife);
    // The clock is compared before it advances: the first step sees 0 and passes, the second sees
    // 1 and ends the object.
    o->ClassDef->AddParamInt1 = 1;
    Step(*o);
    EXPECT_FALSE(o->Dead);
    Step(*o);
    EXPECT_TRUE(o->Dead);
}

TEST_F(Behaviours, AVortexSpinsTheBallsOverItButNotUntouchableOnes) {
    TGPObject* vortex = Make(roles::kNationMonsters, kVortex, 200, 200, behaviour::kVortex);
    vortex->ClassDef->AddParamInt1 = 1;
    vortex->ClassDef->AddParamInt2 = 0;
    // These two bytes travel to the ball: 20 also becomes its effect limit, and the upper half of
    // its own slide parameter must end up as 20 and 10 again.
    vortex->UnitSlide()->OrderParam = (20 << 24) | (10 << 16);
    TGPObject* ball = f.Make(roles::kNationBalls, kBall, 220, 220);
    TGPObject* untouchable = f.Make(roles::kNationBalls, kBlastBall, 230, 230);
    // This ball lies over the vortex as well, so the flag alone explains why it is not spun.
    untouchable->KindFlags |= ball_kind::kUntouchable;
    Step(*vortex);
    EXPECT_NE(ball->KindFlags & ball_kind::kSpinning, 0u);
    EXPECT_NE(ball->KindFlags & ball_kind::kSuperSpeed, 0u);
    EXPECT_EQ(ball->EffectLimit, 20);
    EXPECT_EQ(static_cast<std::uint32_t>(ball->UnitSlide()->OrderParam) >> 16, (20u << 8) | 10u);
    EXPECT_EQ(untouchable->KindFlags & ball_kind::kSpinning, 0u);
    EXPECT_NE(vortex->Shake.VibrationMode, 0) << "the ball's hit on the vortex";
}

}  // namespace
}  // namespace zorbrix

namespace zorbrix {
namespace {

using namespace testing;
using namespace testing::rules_world;

// Balls, wanderers, a hunter, a vortex and falling prizes that the paddle catches, played for a
// few hundred ticks.
struct BusyOutcome {
    // The digest stands for the whole state, while the other fields are plain numbers that show
    // whether the run was eventful. The defaulted comparison covers them all.
    std::uint64_t digest = 0;
    std::int32_t score = 0;
    std::int32_t paddleColumn = 0;
    std::int32_t rain = 0;
    bool operator==(const BusyOutcome&) const = default;
};

BusyOutcome PlayBusyField(std::uint32_t seed) {
    RulesWorldFixture f{RulesWorld(), seed};
    f.AddPrize(kPrize, 0, 300, prize_effect::kPrizeRain);
    f.AddPrize(kOtherPrize, 300, 1000, prize_effect::kWider);
    // The range of the rain prize does not overlap the two above, which share 0 to 1000 between
    // them.
    f.AddPrize(kRainPrize, -2, -1, prize_effect::kSlowBalls);
    // Twelve bricks of 48 fill the width of 576, and 24 of them make two full rows at y 24 and 48.
    for (std::int32_t i = 0; i < 24; ++i) {
        f.Make(roles::kNationBricks, kBrick, (i % 12) * 48, 24 + (i / 12) * 24);
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        TGPObject* ball = f.Make(roles::kNationBalls, kBall, 60 + i * 120, 300);
        ball->SetOrder(behaviour::kBall, -1, 0, 0, 0);
        // The balls leave at 170, 190, 210 and 230, so all four start upward toward the bricks,
        // fanned out around 192.
        ball->SetDGCDirection(170 + i * 20);
        ball->SetDGCSpeed(4);
    }
    TGPObject* wanderer = f.Make(roles::kNationMonsters, kMonster, 100, 200);
    wanderer->SetOrder(behaviour::kWander, -1, 0, 0, 0);
    TGPObject* hunter = f.Make(roles::kNationMonsters, kHunter, 400, 200);
    hunter->SetOrder(behaviour::kHunter, -1, 0, 0, 0);
    TGPObject* vortex = f.Make(roles::kNationMonsters, kVortex, 250, 250);
    vortex->SetOrder(behaviour::kVortex, -1, 0, 0, 0);
    for (std::int32_t i = 0; i < 3; ++i) {
        // The first prize brings the rain and the other two widen the paddle, which is what the
        // test below counts on.
        TGPObject* prize = f.Make(roles::kNationPrizes, i == 0 ? kPrize : kOtherPrize, 250 + i * 30, 380);
        prize->SetOrder(behaviour::kFallingPrize, -1, 0, 0, 0);
    }
    f.world.Map().KindFlags |= 0x1000;
    for (int tick = 0; tick < 400; ++tick) {
        // Unlike Step, this moves the whole world, so collisions, random draws and the order of
        // objects all enter the digest.
        f.world.kernel->MoveWorld();
    }
    return BusyOutcome{f.world.kernel->StateDigest(), RulesWorldFixture::Score(), f.paddle->Column,
                       f.Count(roles::kNationPrizes, kRainPrize)};
}

TEST(BusyField, PlaysTheSameTwiceFromTheSameSeed) {
    const BusyOutcome a = PlayBusyField(11);
    EXPECT_TRUE(a == PlayBusyField(11));
    // Two runs in which nothing happened would be equal too, so these checks make sure that the
    // comparison covers hits, catches and the rain.
    EXPECT_GT(a.score, 0) << "bricks were hit and prizes caught";
    EXPECT_EQ(a.paddleColumn, 2) << "both wider prizes were caught";
    EXPECT_EQ(a.rain, 6) << "the prize rain fell";
}

}  // namespace
}  // namespace zorbrix
