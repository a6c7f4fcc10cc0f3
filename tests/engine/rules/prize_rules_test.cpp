/*
 * Checks the prize and collision rules on small worlds: which prize or monster a draw yields, what
 * a hit does to its target, and what a caught prize changes. A test builds a fixture, fills the
 * prize or monster table with draw ranges, places objects by nation and class, calls one rule and
 * reads the state back. Score, lives and letters are read through static helpers and global game
 * fields, not from the fixture object, so the exact values expected here depend on a new fixture
 * starting them afresh. CatchWorld adds the common scene for the catching tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/kernel/gp_map.h"
#include "engine/rules/collision_rules.h"
#include "engine/rules/prize_rules.h"
#include "rules_world.h"

namespace zorbrix {
namespace {

using namespace testing;
using namespace testing::rules_world;

// Both tables are split at a shared bound to show the difference. Draw 500 lies on the edge of
// both prize ranges and belongs to neither, so it gives -1. Draw 300 lies in both monster ranges,
// and the entry added first, kMonster, wins.
TEST(ChoosePrize, PrizeBoundsAreStrictAndMonsterBoundsInclusive) {
    RulesWorldFixture f;
    f.AddPrize(kPrize, 0, 500, 0);
    f.AddPrize(kOtherPrize, 500, 1000, 0);
    f.AddMonster(kMonster, 0, 300);
    f.AddMonster(kHunter, 300, 1000);
    TGPObject* brick = f.Make(roles::kNationBricks, kBrick, 0, 0);
    struct Case {
        std::int32_t draw;
        std::int32_t prize;
        std::int32_t monster;
    };
    // The edges 0 and 1000 give a monster but no prize, while 1001 is past both tables and gives
    // -1 twice. The draws 1, 499, 501 and 999 are the first and last that still yield a prize in
    // each range.
    for (const Case& c : {Case{0, -1, kMonster}, Case{1, kPrize, kMonster}, Case{300, kPrize, kMonster},
                          Case{499, kPrize, kHunter}, Case{500, -1, kHunter}, Case{501, kOtherPrize, kHunter},
                          Case{999, kOtherPrize, kHunter}, Case{1000, -1, kHunter}, Case{1001, -1, -1}}) {
        EXPECT_EQ(ChoosePrize(*brick, c.draw), c.prize) << "draw " << c.draw;
        EXPECT_EQ(ChooseMonster(f.values, c.draw), c.monster) << "draw " << c.draw;
    }
}

TEST(ChoosePrize, LettersOfferTheLowestMissingOneAndNoneOnceAllAreCollected) {
    RulesWorldFixture f;
    // Two entries over the same draws: the walk reaches the second only when the first gives none.
    f.AddPrize(kFirstLetter + 3, 0, 500, prize_effect::kLetter);
    f.AddPrize(kPrize, 0, 500, 0);
    TGPObject* brick = f.Make(roles::kNationBricks, kBrick, 0, 0);
    // The entry names the fourth letter, yet the first is offered: for a letter entry the class in
    // the table does not decide which letter falls.
    EXPECT_EQ(ChoosePrize(*brick, 10), kFirstLetter) << "any letter entry offers the first missing";
    // Marking 0 and 2 leaves a gap at 1. Getting letter 1 shows that the lowest gap is sought, not
    // the letter after the highest one shown.
    SetValue(GameFields().fd_Prizes, 0);
    SetValue(GameFields().fd_Prizes, 2);
    EXPECT_EQ(ChoosePrize(*brick, 10), kFirstLetter + 1);
    for (std::int32_t letter = 0; letter < roles::kLetterCount; ++letter) {
        SetValue(GameFields().fd_Prizes, letter);
    }
    EXPECT_EQ(ChoosePrize(*brick, 10), kPrize) << "all seven shown: the walk goes on";
}

TEST(ChoosePrize,
     NothingForAClassAlreadyFallingAnIndestructibleBrickAMonsterOrTheBarrierPrizeUnderTheBarrier) {
    RulesWorldFixture f;
    // A draw of 50 lies inside both ranges, so the second entry can be reached only when the first
    // is refused. The later checks rely on this order.
    f.AddPrize(kBarrierPrize, 0, 100, prize_effect::kBarrier);
    f.AddPrize(kPrize, 0, 1000, 0);
    TGPObject* brick = f.Make(roles::kNationBricks, kBrick, 0, 0);
    TGPObject* wall = f.Make(roles::kNationBricks, kWall, 48, 0);
    TGPObject* monster = f.Make(roles::kNationMonsters, kMonster, 100, 100);
    EXPECT_EQ(ChoosePrize(*brick, 50), kBarrierPrize);
    EXPECT_EQ(ChoosePrize(*wall, 50), -1);
    EXPECT_EQ(ChoosePrize(*monster, 50), -1);
    // Bit 0x1000 on the map stands for a raised barrier; the barrier effect sets the same bit in
    // the catching test below.
    f.world.Map().KindFlags |= 0x1000;
    EXPECT_EQ(ChoosePrize(*brick, 50), kPrize) << "the barrier prize is passed over";
    // Now both entries are refused for different reasons, the first by the barrier bit and the
    // second by the prize already falling, so nothing is left to offer.
    f.Make(roles::kNationPrizes, kPrize, 200, 100);
    EXPECT_EQ(ChoosePrize(*brick, 50), -1) << "one prize of a class at a time";
}

TEST(PrizeEffect, ClassMatchLetterMatchAndNoMatch) {
    RulesWorldFixture f;
    EXPECT_EQ(PrizeEffect(f.values, kPrize), 0) << "no table";
    f.AddPrize(kPrize, 0, 10, 16);
    f.AddPrize(kFirstLetter, 10, 20, prize_effect::kLetter);
    EXPECT_EQ(PrizeEffect(f.values, kPrize), 16);
    // This letter has no entry of its own. It finds the effect through the entry for the first
    // letter, so one letter entry serves the whole set.
    EXPECT_EQ(PrizeEffect(f.values, kFirstLetter + 5), prize_effect::kLetter);
    // Zero is the answer for an unlisted class as well as for a missing table, so a caller cannot
    // tell the two apart.
    EXPECT_EQ(PrizeEffect(f.values, kOtherPrize), 0);
}

TEST(RegisterHit, AHitBrickShakesScoresAndRunsItsCollisionSection) {
    RulesWorldFixture f;
    SetValue(GameFields().fd_Difficulty, 2);
    std::map<TCodeEvent, int> events;
    TGPObject* brick = f.Make(roles::kNationBricks, kBrick, 0, 0);
    brick->ScriptUnit = std::make_unique<CountingScript>(events);
    // The row starts away from zero so that the reset checked below is visible.
    brick->Row = 2;
    TGPObject* ball = f.Make(roles::kNationBalls, kBall, 0, 30);
    // The column that multiplies the score is the ball's, not the brick's: column 2 gives a factor
    // of 3, and difficulty 2 doubles the result to six times the price.
    ball->SetColumn(2);
    RegisterHit(*brick, *ball);
    EXPECT_NE(brick->Shake.VibrationMode, 0);
    EXPECT_EQ(brick->Shake.VibrationTarget, ball);
    EXPECT_EQ(RulesWorldFixture::Score(), 3 * kBrickPrice * 2) << "(column + 1) x price x difficulty";
    EXPECT_EQ(brick->Row, 0);
    EXPECT_EQ(events[TCodeEvent::ONCOLLISION], 1);
}

TEST(RegisterHit, AHiddenBrickIsOnlyRevealed) {
    RulesWorldFixture f;
    std::map<TCodeEvent, int> events;
    TGPObject* brick = f.Make(roles::kNationBricks, kBrick, 0, 0);
    brick->ScriptUnit = std::make_unique<CountingScript>(events);
    brick->KindFlags |= object_kind::kHidden;
    TGPObject* ball = f.Make(roles::kNationBalls, kBall, 0, 30);
    // The collision section runs even though the shake and the score are withheld, so the handling
    // of a hidden target must not return before the script event.
    RegisterHit(*brick, *ball);
    EXPECT_EQ(brick->KindFlags & object_kind::kHidden, 0u);
    EXPECT_EQ(brick->Shake.VibrationMode, 0) << "no shake";
    EXPECT_EQ(RulesWorldFixture::Score(), 0) << "no score";
    EXPECT_EQ(events[TCodeEvent::ONCOLLISION], 1);
}

TEST(RegisterHit, WhatScores) {
    RulesWorldFixture f;
    TGPObject* ball = f.Make(roles::kNationBalls, kBall, 0, 300);
    TGPObject* shot = f.Make(roles::kNationBarrelShots, kShot, 0, 300);
    struct Case {
        std::int64_t nation;
        std::int32_t idClass;
        TGPObject* hitter;
        bool scores;
    };
    // The four pairs separate two conditions: an indestructible wall never scores in these cases,
    // and a monster scores for a ball but not for a shot. An ordinary brick scores for a shot too.
    for (const Case& c :
         {Case{roles::kNationBricks, kWall, ball, false}, Case{roles::kNationMonsters, kMonster, ball, true},
          Case{roles::kNationMonsters, kMonster, shot, false},
          Case{roles::kNationBricks, kBrick, shot, true}}) {
        UnitClass unit;
        TGPObject* target = f.Make(c.nation, c.idClass, 100, 100);
        // A price above zero is set here so that an unchanged score means the rule refused to
        // score, not that the target was worth nothing.
        target->ClassDef->PriceForDeath = 5;
        // The score keeps growing across the cases, so each one is compared with the value just
        // before its own hit.
        const std::int32_t before = RulesWorldFixture::Score();
        RegisterHit(*target, *c.hitter);
        EXPECT_EQ(RulesWorldFixture::Score() != before, c.scores) << "class " << c.idClass;
        EXPECT_NE(target->Shake.VibrationMode, 0) << "every revealed target shakes";
        // All targets are placed at the same spot, so each is killed before the next case puts its
        // own there.
        target->Die(true);
    }
}

TEST(RegisterHit, TheKernelsHitRuleDeliversABallsLaterObstacles) {
    RulesWorldFixture f;
    TGPObject* ball = f.Make(roles::kNationBalls, kBall, 40, 20);
    TGPObject* first = f.Make(roles::kNationBricks, kBrick, 0, 0);
    TGPObject* second = f.Make(roles::kNationBricks, kBrick, 48, 0);
    // The requests are queued by hand instead of moving the ball, which fixes the order of the two
    // obstacles. Only the second brick is checked, because the question is whether a later
    // obstacle is also delivered through the kernel's hit rule.
    TListAskMove& requests = f.world.kernel->MoveRequests();
    requests.Add(ball, first, first->GetBox(), ball->GetBox());
    requests.Add(ball, second, second->GetBox(), ball->GetBox());
    ball->ClearOrders();
    f.world.kernel->ProcessMoveRequests();
    EXPECT_NE(second->Shake.VibrationMode, 0);
    EXPECT_EQ(second->Shake.VibrationTarget, ball);
}

// A prize over the paddle, with the effect code under test in the prize table.
struct CatchCase {
    const char* name;
    std::int32_t code;
    // May be null when a case needs no preparation; the loop tests it before the call.
    std::function<void(RulesWorldFixture&)> before;
    // Called without a null test, so each case has to supply one, even if its body is empty.
    std::function<void(RulesWorldFixture&)> check;
};

struct CatchWorld {
    // Places exactly one ball, one monster and one brick. The cases rely on this when they take
    // the first object of a nation or expect a count of one after a class change.
    explicit CatchWorld(std::int32_t code, std::int32_t prizeClass = kPrize) {
        // The range does not matter for catching, which looks the effect up by the prize's class;
        // it matters to effects that choose new prizes from the table.
        f.AddPrize(prizeClass, 0, 1000, code);
        ball = f.Make(roles::kNationBalls, kBall, 100, 200);
        monster = f.Make(roles::kNationMonsters, kMonster, 300, 100);
        brick = f.Make(roles::kNationBricks, kBrick, 0, 0);
        // The offset of 10 right and 8 up keeps the prize overlapping the paddle, so it can be
        // caught without running any ticks.
        prize = f.Make(roles::kNationPrizes, prizeClass, f.paddle->X() + 10, f.paddle->Y() - 8);
    }
    RulesWorldFixture f;
    TGPObject* ball = nullptr;
    TGPObject* monster = nullptr;
    TGPObject* brick = nullptr;
    TGPObject* prize = nullptr;
};

TEST(CatchPrize, EveryEffectCodeOnceWithItsVisibleConsequence) {
    namespace pe = prize_effect;
    // Passes when all bits of the first mask are present and none of the second. A zero mask makes
    // its half pass: (0, 0x2) asks only that bit 0x2 is gone.
    auto flags = [](TGPObject* o, std::uint32_t set, std::uint32_t clear) {
        return (o->KindFlags & set) == set && (o->KindFlags & clear) == 0;
    };
    // These live outside the case table because one lambda writes them and another reads them
    // after the catch.
    TGPObject* splinterFrom = nullptr;
    std::vector<std::int32_t> splinterClasses;
    int endLives = 0;
    const std::vector<CatchCase> cases = {
        {"wider", pe::kWider, nullptr, [](RulesWorldFixture& f) { EXPECT_EQ(f.paddle->Column, 1); }},
        {"split ball", pe::kSplitBall,
         [&](RulesWorldFixture& f) {
             TGPObject* ball = dynamic_cast<TGPObject*>(f.Nation(roles::kNationBalls).Objects().First());
             // The hook stands in for the real splitting and notes who asked for it and which
             // classes were requested, so the test checks the request and not the resulting balls.
             ball->OnGPSplinterEvent = [&](TGPStructure&, TGPStructure* sender,
                                           const std::vector<std::int32_t>&,
                                           const std::vector<std::int32_t>& classes) {
                 splinterFrom = dynamic_cast<TGPObject*>(sender);
                 splinterClasses = classes;
             };
         },
         [&](RulesWorldFixture&) {
             // A failed assertion leaves only this lambda, so the remaining cases still run.
             ASSERT_NE(splinterFrom, nullptr);
             EXPECT_EQ(splinterClasses, (std::vector<std::int32_t>{kBall, kBall, kBall}));
         }},
        {"balls grow", pe::kBallsGrow, nullptr,
         [](RulesWorldFixture& f) {
             EXPECT_EQ(dynamic_cast<TGPObject*>(f.Nation(roles::kNationBalls).Objects().First())->Column, 1);
         }},
        {"gun", pe::kGun, nullptr, [&](RulesWorldFixture& f) { EXPECT_TRUE(flags(f.paddle, 0x2, 0)); }},
        {"pass balls", pe::kPassBalls, nullptr,
         [](RulesWorldFixture& f) { EXPECT_EQ(f.Count(roles::kNationBalls, kPassBall), 1); }},
        {"flying", pe::kFlying, [](RulesWorldFixture& f) { f.paddle->KindFlags |= 0x8; },
         [&](RulesWorldFixture& f) { EXPECT_TRUE(flags(f.paddle, 0x4, 0x8)); }},
        {"blast balls", pe::kBlastBalls, nullptr,
         [&](RulesWorldFixture& f) {
             // The world holds a single ball, so a count of one means that ball changed its class.
             EXPECT_EQ(f.Count(roles::kNationBalls, kBlastBall), 1);
             EXPECT_TRUE(
                 flags(dynamic_cast<TGPObject*>(f.Nation(roles::kNationBalls).Objects().First()), 0x4000, 0));
         }},
        {"catching", pe::kCatching, [](RulesWorldFixture& f) { f.paddle->KindFlags |= 0x4 | 0x200; },
         [&](RulesWorldFixture& f) { EXPECT_TRUE(flags(f.paddle, 0x8, 0x4 | 0x200)); }},
        {"guard", pe::kGuard, nullptr,
         [](RulesWorldFixture& f) { EXPECT_EQ(f.Count(roles::kNationPaddle, kGuard), 1); }},
        {"barrier", pe::kBarrier, [](RulesWorldFixture& f) { f.values.BarrierClock = 50; },
         [](RulesWorldFixture& f) {
             // The clock was set to 50 beforehand, so reading 0 shows that the catch restarts it
             // and that this is not merely its initial value.
             EXPECT_NE(f.world.Map().KindFlags & 0x1000, 0u);
             EXPECT_EQ(f.values.BarrierClock, 0);
         }},
        {"kill monsters", pe::kKillMonsters, nullptr,
         [](RulesWorldFixture& f) { EXPECT_EQ(f.Count(roles::kNationMonsters), 0); }},
        {"shake bricks", pe::kShakeBricks, nullptr,
         [](RulesWorldFixture& f) {
             TGPStructure* brick = f.Nation(roles::kNationBricks).Objects().First();
             EXPECT_NE(brick->Shake.VibrationMode, 0);
             EXPECT_NE(brick->Shake.VibrationTarget, nullptr);
         }},
        {"kill one monster", pe::kKillOneMonster,
         [](RulesWorldFixture& f) { f.Make(roles::kNationMonsters, kHunter, 400, 100); },
         [](RulesWorldFixture& f) {
             // The world's own monster was made first and the hunter added afterwards. Counting by
             // class shows which of them was taken, where a total of one would not.
             EXPECT_EQ(f.Count(roles::kNationMonsters, kMonster), 0);
             EXPECT_EQ(f.Count(roles::kNationMonsters, kHunter), 1);
         }},
        {"narrower", pe::kNarrower, [](RulesWorldFixture& f) { f.paddle->SetColumn(2); },
         [](RulesWorldFixture& f) { EXPECT_EQ(f.paddle->Column, 1); }},
        {"freeze", pe::kFreeze, nullptr,
         [&](RulesWorldFixture& f) { EXPECT_TRUE(flags(f.paddle, 0x10, 0)); }},
        {"reverse x", pe::kReverseX, nullptr,
         [&](RulesWorldFixture& f) { EXPECT_TRUE(flags(f.paddle, 0x20, 0)); }},
        {"reverse y", pe::kReverseY, nullptr,
         [&](RulesWorldFixture& f) { EXPECT_TRUE(flags(f.paddle, 0x40, 0)); }},
        {"faster", pe::kFaster, nullptr,
         [&](RulesWorldFixture& f) { EXPECT_TRUE(flags(f.paddle, 0x400, 0)); }},
        {"faster while slow", pe::kFaster, [](RulesWorldFixture& f) { f.paddle->KindFlags |= 0x200; },
         [&](RulesWorldFixture& f) { EXPECT_TRUE(flags(f.paddle, 0, 0x200 | 0x400)); }},
        {"reverse angle", pe::kReverseAngle, nullptr,
         [&](RulesWorldFixture& f) {
             EXPECT_TRUE(flags(dynamic_cast<TGPObject*>(f.Nation(roles::kNationBalls).Objects().First()),
                               0x40000, 0));
         }},
        {"slower", pe::kSlower, [](RulesWorldFixture& f) { f.paddle->KindFlags |= 0x8; },
         [&](RulesWorldFixture& f) { EXPECT_TRUE(flags(f.paddle, 0x200, 0x8 | 0x400)); }},
        {"shake map", pe::kShakeMap, nullptr,
         [](RulesWorldFixture& f) { EXPECT_NE(f.world.Map().Shake.VibrationMode, 0); }},
        {"monster", pe::kMonster, [](RulesWorldFixture& f) { f.AddMonster(kHunter, 0, 999); },
         [](RulesWorldFixture& f) { EXPECT_EQ(f.Count(roles::kNationMonsters, kHunter), 1); }},
        {"lose a life", pe::kLoseLife,
         [&](RulesWorldFixture& f) { f.world.kernel->OnGPEndLife = [&](TGPStructure&) { ++endLives; }; },
         [&](RulesWorldFixture&) { EXPECT_EQ(endLives, 1); }},
        {"reverse field", pe::kReverseField,
         [](RulesWorldFixture& f) {
             f.world.Map().KindFlags |= 0x1000;
             f.paddle->KindFlags |= 0x8;
         },
         [](RulesWorldFixture& f) {
             // The barrier bit and the paddle's 0x8 bit were set beforehand so their removal can
             // be seen. The paddle's flags are compared with zero as a whole, so an effect that
             // left any bit behind would fail.
             EXPECT_TRUE(f.values.ReversedField);
             EXPECT_EQ(f.Count(roles::kNationMonsters), 0);
             EXPECT_EQ(f.world.Map().KindFlags & 0x1000, 0u);
             EXPECT_EQ(f.paddle->KindFlags, 0u);
         }},
        {"exit ball", pe::kExitBall, nullptr,
         [](RulesWorldFixture& f) { EXPECT_EQ(f.Count(roles::kNationBalls, kExitBall), 1); }},
        {"prize rain", pe::kPrizeRain, nullptr,
         [](RulesWorldFixture& f) {
             // The caught prize has a different class and is not part of the six. The loop below,
             // however, covers whatever is still in the nation, and each object there must fall
             // straight down at a speed from 0.1 to 3.0.
             EXPECT_EQ(f.Count(roles::kNationPrizes, kRainPrize), 6);
             for (TGPStructure* s : f.Nation(roles::kNationPrizes).Objects()) {
                 const auto* p = dynamic_cast<TGPObject*>(s);
                 EXPECT_EQ(p->StepDX, 0);
                 EXPECT_GE(p->StepDY, 0.1);
                 EXPECT_LE(p->StepDY, 3.0);
             }
         }},
        {"slow balls", pe::kSlowBalls,
         // The game's velocity check lets a speed below the minimum stand.
         [](RulesWorldFixture& f) {
             f.world.kernel->OnCheckVelocity = [](double&, TGPStructure&, std::int32_t) {};
         },
         [&](RulesWorldFixture& f) {
             auto* ball = dynamic_cast<TGPObject*>(f.Nation(roles::kNationBalls).Objects().First());
             EXPECT_TRUE(flags(ball, 0x800, 0));
             // The expected speed is below the minimum: a minimum of 6 would give 4. A velocity
             // check that raised it back would break this, hence the empty hook set beforehand.
             EXPECT_NEAR(ball->DGCSpeed(), ball->DGCMinSpeed() / 1.5, 1e-4);
         }},
        {"fast balls", pe::kFastBalls, nullptr,
         [&](RulesWorldFixture& f) {
             EXPECT_EQ(f.Count(roles::kNationBalls, kFastBall), 1);
             // Two bits are required: 0x8000 and the 0x4000 that the blast ball case also checks.
             EXPECT_TRUE(flags(dynamic_cast<TGPObject*>(f.Nation(roles::kNationBalls).Objects().First()),
                               0x8000 | 0x4000, 0));
         }},
        {"prize shower", pe::kPrizeShower,
         [](RulesWorldFixture& f) {
             // With strict bounds a range from 0 to 0 holds no draw, so the shower cannot pick
             // this entry, yet it stays in the table for the effect lookup. The next entry starts
             // at -1 so that draw 0 is covered as well.
             f.values.PrizeTable[0].High = 0;
             f.AddPrize(kOtherPrize, -1, 1000, pe::kWider);
         },
         [](RulesWorldFixture& f) {
             EXPECT_EQ(f.Count(roles::kNationPrizes, kOtherPrize), 1) << "one of a class at a time";
         }},
        {"letter", pe::kLetter, nullptr,
         [](RulesWorldFixture&) { EXPECT_TRUE(RulesWorldFixture::HasLetter(0)); }},
        {"bonus rain", pe::kBonusRain, nullptr,
         [](RulesWorldFixture& f) { EXPECT_EQ(f.Count(roles::kNationPrizes, kBonusPrize), 4); }},
        {"big monster", pe::kBigMonster, nullptr,
         [](RulesWorldFixture& f) { EXPECT_EQ(f.Count(roles::kNationMonsters, kBigMonster), 1); }},
        {"spinning balls", pe::kSpinBalls, nullptr,
         [&](RulesWorldFixture& f) {
             EXPECT_TRUE(flags(dynamic_cast<TGPObject*>(f.Nation(roles::kNationBalls).Objects().First()),
                               0x20000, 0));
         }},
        {"no gun", pe::kNoGun, [](RulesWorldFixture& f) { f.paddle->KindFlags |= 0x2; },
         [&](RulesWorldFixture& f) { EXPECT_TRUE(flags(f.paddle, 0, 0x2)); }},
        {"no flying", pe::kNoFlying, [](RulesWorldFixture& f) { f.paddle->KindFlags |= 0x4; },
         [&](RulesWorldFixture& f) { EXPECT_TRUE(flags(f.paddle, 0, 0x4)); }},
        {"no catching", pe::kNoCatching, [](RulesWorldFixture& f) { f.paddle->KindFlags |= 0x8; },
         [&](RulesWorldFixture& f) { EXPECT_TRUE(flags(f.paddle, 0, 0x8)); }},
        {"unknown code", 200, nullptr, [](RulesWorldFixture&) {}},
    };
    for (const CatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A letter is identified by its class number, so the letter case needs a letter prize;
        // kFirstLetter is the one that sets letter 0.
        const std::int32_t prizeClass = c.code == pe::kLetter ? kFirstLetter : kPrize;
        // A new world for each case keeps flags, classes and score of one effect from reaching the
        // next.
        CatchWorld w(c.code, prizeClass);
        if (c.before) {
            c.before(w.f);
        }
        // The paddle is given only among the near objects and the catcher is null, so the rule has
        // to find it by overlap. Other tests pass the catcher directly.
        const TMoveData near{w.f.paddle};
        EXPECT_TRUE(CatchPrize(near, nullptr, *w.prize));
        EXPECT_TRUE(w.prize->Dead) << "taken";
        // The score is exactly one prize price in every case, so effects that kill monsters must
        // add nothing of their own. The unknown code shows that a prize without a known effect is
        // still taken and paid.
        EXPECT_EQ(RulesWorldFixture::Score(), kPrizePrice);
        c.check(w.f);
    }
}

TEST(CatchPrize, BallsOnThePaddleFlyOffBeforeTheEffectApplies) {
    CatchWorld w(prize_effect::kPassBalls);
    TGPObject::AddPassenger(*w.f.paddle, *w.ball);
    std::map<TCodeEvent, int> events;
    auto script = std::make_unique<CountingScript>(events);
    // Starts as true so that the test fails if the collision event never runs.
    bool ridingWhenHit = true;
    script->onRun = [&](TCodeEvent e) {
        if (e == TCodeEvent::ONCOLLISION) {
            ridingWhenHit = (w.ball->KindFlags & object_kind::kRidesOnTop) != 0;
        }
    };
    w.prize->ScriptUnit = std::move(script);
    EXPECT_TRUE(CatchPrize({}, w.f.paddle, *w.prize));
    EXPECT_FALSE(ridingWhenHit);
    EXPECT_TRUE(w.f.paddle->Passengers().empty());
    EXPECT_EQ(w.ball->IDClass, kPassBall);
}

TEST(CatchPrize, AMonsterPrizeWithoutMonstersStaysFallingUnscored) {
    // No monster table is filled, so there is nothing to choose from. The monster already standing
    // in the world does not count as a choice.
    CatchWorld w(prize_effect::kMonster);
    const std::int32_t monsters = w.f.Count(roles::kNationMonsters);
    EXPECT_FALSE(CatchPrize({w.f.paddle}, nullptr, *w.prize));
    EXPECT_FALSE(w.prize->Dead);
    EXPECT_EQ(RulesWorldFixture::Score(), 0);
    EXPECT_EQ(w.f.Count(roles::kNationMonsters), monsters);
}

TEST(CatchPrize, NothingWithoutAnOverlappingPaddle) {
    CatchWorld w(prize_effect::kWider);
    // The move takes the prize off the paddle. The ball is listed as a near object too, but it is
    // no catcher.
    w.prize->PlaceAt(0, 0);
    EXPECT_FALSE(CatchPrize({w.f.paddle, w.ball}, nullptr, *w.prize));
    EXPECT_FALSE(CatchPrize({}, nullptr, *w.prize)) << "no near objects and no catcher";
    EXPECT_FALSE(w.prize->Dead);
}

TEST(CatchPrize, WithoutAPlayerTheGuardAndTheReleaseAreSkipped) {
    CatchWorld w(prize_effect::kGuard);
    w.f.world.kernel->Player = nullptr;
    // The catch still succeeds with no player set; only the guard is left out.
    EXPECT_TRUE(CatchPrize({}, w.f.paddle, *w.prize));
    EXPECT_EQ(w.f.Count(roles::kNationPaddle, kGuard), 0);
}

TEST(CatchPrize, TheSeventhLetterGivesTheLivesBonusAndEmptiesTheLetters) {
    // The prize is the seventh letter, offset 6, and the loop marks offsets 0 to 5, so this catch
    // completes the set.
    CatchWorld w(prize_effect::kLetter, kFirstLetter + 6);
    for (std::int32_t letter = 0; letter < 6; ++letter) {
        SetValue(GameFields().fd_Prizes, letter);
    }
    EXPECT_TRUE(CatchPrize({}, w.f.paddle, *w.prize));
    EXPECT_EQ(RulesWorldFixture::Lives(), 3 + w.f.values.LivesBonus);
    EXPECT_EQ(w.f.values.LivesWon, w.f.values.LivesBonus);
    EXPECT_FALSE(RulesWorldFixture::HasLetter(0));

    // A letter already shown changes nothing.
    TGPObject* again = w.f.Make(roles::kNationPrizes, kFirstLetter + 2, 0, 0);
    SetValue(GameFields().fd_Prizes, 2);
    EXPECT_TRUE(CatchPrize({}, w.f.paddle, *again));
    EXPECT_EQ(RulesWorldFixture::Lives(), 3 + w.f.values.LivesBonus);
    EXPECT_EQ(ValueCount(GameFields().fd_Prizes), 1);
}

TEST(TakeHit, AnAttackerWithoutWeaponTakesColumnsOrKills) {
    RulesWorldFixture f;
    TGPObject* shot = f.Make(roles::kNationBarrelShots, kShot, 0, 300);
    TGPObject* brick = f.Make(roles::kNationBricks, kBrick, 0, 0);
    // Three hits are needed from here: the column goes from 2 to 1 to 0, and a hit at column 0
    // kills.
    brick->SetColumn(2);
    TakeHit(*brick, *shot, nullptr);
    EXPECT_EQ(brick->Column, 1) << "column 2 exceeds 0 by 2: it becomes 1";
    TakeHit(*brick, *shot, nullptr);
    EXPECT_EQ(brick->Column, 0);
    TakeHit(*brick, *shot, nullptr);
    EXPECT_TRUE(brick->Dead);
    TGPObject* wall = f.Make(roles::kNationBricks, kWall, 48, 0);
    // One hit would kill a brick at column 0, so the wall's survival comes from its class.
    TakeHit(*wall, *shot, nullptr);
    EXPECT_FALSE(wall->Dead);
}

TEST(ClearUnderPaddle, DestroysBricksButNotBallsPrizesOrRiders) {
    RulesWorldFixture f;
    const std::int32_t x = f.paddle->X();
    const std::int32_t y = f.paddle->Y();
    TGPObject* brick = f.Make(roles::kNationBricks, kBrick, x + 10, y - 4);
    TGPObject* ball = f.Make(roles::kNationBalls, kBall, x + 60, y);
    TGPObject* prize = f.Make(roles::kNationPrizes, kPrize, x + 20, y);
    // A brick away from the paddle serves as the control: it has the class that is destroyed, so
    // only its position can spare it.
    TGPObject* far = f.Make(roles::kNationBricks, kBrick, 0, 0);
    ClearUnderPaddle(*f.paddle);
    EXPECT_TRUE(brick->Dead);
    EXPECT_FALSE(ball->Dead);
    EXPECT_FALSE(prize->Dead);
    EXPECT_FALSE(far->Dead);
}

}  // namespace
}  // namespace zorbrix
