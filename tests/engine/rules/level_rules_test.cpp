// The in-level rules the game and the play session share, on a small field built in code.

#include <gtest/gtest.h>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/gp_nation.h"
#include "engine/rules/level_rules.h"
#include "engine/rules/play_world.h"

namespace zorbrix {
namespace {

using namespace roles;
using testing::PlayField;

// A chance as large as the range of the random draw makes a draw certain to succeed, which takes
// the luck out of these tests.
constexpr std::int32_t kAlwaysDrop = TGameValues::kDrawRange;

// DamageOnShakeEnd returns None in all four cases, also for the brick that goes from 3 to 2. None
// therefore does not mean that no damage was done, and a caller must look at the hit points for
// that.
TEST(LevelRules, ADeadBrickOrOneOfIndestructibleStrengthTakesNoDamage) {
    struct Case {
        const char* what;
        std::int32_t hitPoints;
        bool dead;
        std::int32_t after;
    };
    const Case cases[] = {
        {"a breakable brick", 3, false, 2},
        {"a brick already dead this tick", 3, true, 3},
        {"hit points of exactly 256", kIndestructible, false, kIndestructible},
        // Above 256 counts as indestructible too: the level-end check does not wait for it.
        {"hit points above 256", kIndestructible + 40, false, kIndestructible + 40},
    };
    for (const Case& c : cases) {
        // Each case gets a field of its own, so a dead or damaged brick cannot influence the next
        // one.
        PlayField f;
        TGPObject* brick = f.Make(kNationBricks, testing::kPlayBrick, 100, 100);
        brick->HitPoints = c.hitPoints;
        brick->Dead = c.dead;
        brick->Shake.VibrationTarget = nullptr;
        EXPECT_EQ(DamageOnShakeEnd(f.Kernel(), *brick, f.Values(), nullptr), TShakeDamage::None) << c.what;
        EXPECT_EQ(brick->HitPoints, c.after) << c.what;
        brick->Dead = false;
    }
}

// The chooser may answer -1 for no prize. It is asked once for the hit, the prize nation stays
// empty, and the damage still counts: 5 becomes 4.
TEST(LevelRules, APrizeChooserWithNothingToGiveDropsNoPrize) {
    PlayField f;
    f.Values().PrizeChance = kAlwaysDrop;
    TGPObject* brick = f.Make(kNationBricks, testing::kPlayBrick, 100, 100);
    brick->HitPoints = 5;
    brick->Shake.VibrationTarget = nullptr;
    std::int32_t asked = 0;
    const TPrizeChooser none = [&asked](TGPObject&, std::int32_t) {
        ++asked;
        return -1;
    };
    TGPNation& prizes = f.Kernel().NationByKey(kNationPrizes);
    DamageOnShakeEnd(f.Kernel(), *brick, f.Values(), none);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(prizes.Objects().Empty());
    EXPECT_EQ(brick->HitPoints, 4);
}

TEST(LevelRules, TheMonsterClockWaitsWhileTheGroupIsFull) {
    PlayField f;
    f.Make(kNationBricks, testing::kPlayBrick, 100, 100);
    TGPNation& group = f.Kernel().NationByKey(kNationMonsters);
    // A limit of 0 makes the group full while it is empty, so no monsters have to be created for
    // the test.
    group.SetObjectLimit(0);
    TLevelClocks clocks;
    TLevelTick tick;
    tick.MonsterGroup = &group;
    std::int32_t chosen = 0;
    tick.ChooseMonster = [&chosen](std::int32_t) {
        ++chosen;
        // Choosing nothing keeps the group empty, so its size cannot affect the second half.
        return -1;
    };
    f.Values().MonsterChance = kAlwaysDrop;
    for (int i = 0; i < 150; ++i) {
        LevelTick(f.Kernel(), f.Values(), clocks, tick);
    }
    EXPECT_EQ(clocks.Monster, 0);
    EXPECT_EQ(chosen, 0);
    // A limit of -1 lifts the restriction. The 101 ticks that follow bring exactly one choice, so
    // the 150 ticks spent waiting were not saved up; otherwise the choice would have been due at
    // once and another could follow.
    group.SetObjectLimit(-1);
    for (int i = 0; i <= 100; ++i) {
        LevelTick(f.Kernel(), f.Values(), clocks, tick);
    }
    EXPECT_EQ(chosen, 1);
}

// While LivesOut returns true, LevelTick stops before the launch clock, which is still 0 after 600
// ticks. That is longer than the 521 ticks that suffice below, so the paddle would have let go of
// its ball had the clock been running.
TEST(LevelRules, TheLivesCheckEndsTheTickBeforeTheLaunch) {
    PlayField f;
    f.Make(kNationBricks, testing::kPlayBrick, 100, 100);
    TGPObject* paddle = f.Paddle(200, 490);
    f.Kernel().Player = paddle;
    TGPObject* ball = f.Ball(220, 470);
    ball->SetOwner(paddle);
    ball->SetKind(static_cast<std::int32_t>(object_kind::kRidesAnywhere));
    TLevelClocks clocks;
    TLevelTick tick;
    bool out = true;
    // Captures the flag by reference, so changing it later switches the check without building a
    // new tick.
    tick.LivesOut = [&out] { return out; };
    for (int i = 0; i < 600; ++i) {
        LevelTick(f.Kernel(), f.Values(), clocks, tick);
    }
    EXPECT_EQ(clocks.Launch, 0);
    EXPECT_NE(paddle->KindFlags & object_kind::kCarries, 0u);
    out = false;
    for (int i = 0; i <= 520; ++i) {
        LevelTick(f.Kernel(), f.Values(), clocks, tick);
    }
    EXPECT_EQ(paddle->KindFlags & object_kind::kCarries, 0u);
}

}  // namespace
}  // namespace zorbrix
