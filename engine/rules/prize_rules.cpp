/*
 * Moves falling prizes, applies their effects when the paddle catches them, and picks prize and
 * monster classes from the level's tables. FallingPrizeBehaviour takes a prize off the map, moves
 * and bounces it, registers it again to gather its neighbours and hands those to CatchPrize.
 * CatchPrize finds the paddle, gets the effect code from PrizeEffect, runs ApplyEffect and then
 * scores and kills the prize. Collected letters live in a game field that both ChoosePrize and the
 * letter effect consult, so a dropped letter is one still missing. The effects draw from the
 * prize's random source, so the order of the draws shapes the result.
 */
#include "engine/rules/prize_rules.h"

#include <array>
#include <cstdlib>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/gp_nation.h"
#include "engine/object/gp_object.h"
#include "engine/rules/ball_behaviour.h"
#include "engine/rules/collision_rules.h"
#include "engine/rules/game_values.h"
#include "engine/rules/paddle_behaviour.h"
#include "engine/rules/play_rules.h"
#include "engine/rules/rule_support.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/one_slide.h"
#include "engine/stream/data_fields.h"

namespace zorbrix {

namespace {

using namespace rule_support;
namespace pe = prize_effect;

constexpr std::int32_t kShakeStart = 100;
constexpr std::int32_t kBirthState = 1;
constexpr std::int32_t kSplinterKind = 2;
constexpr std::int32_t kBallsPerSplit = 3;
constexpr std::int32_t kRainPrize = 46;
constexpr std::int32_t kBonusPrize = 61;
constexpr std::int32_t kBigMonsterClass = 3;
constexpr std::int32_t kRainCount = 6;
constexpr std::int32_t kBonusRainCount = 4;
// Rain and shower add nothing once this many prizes are live. The prize being caught is still live
// then and counts: with 8 others the total is 9 and they run, with 9 others it is 10 and they
// don't.
constexpr std::int32_t kCrowdedPrizes = 10;
constexpr std::int32_t kMonsterSpreadX = 576;
constexpr std::int32_t kMonsterSpreadY = 512;
constexpr std::int32_t kMonsterShift = 150;
constexpr std::int32_t kWallSound = 1;
constexpr std::int32_t kEndSound = 0;
constexpr std::int32_t kDrawRange = TGameValues::kDrawRange;
constexpr std::int32_t kNoClass = -1;

TGameValues& ValuesOf(TGPObject& object) {
    return object.Settings().Values();
}

bool LetterCollected(std::int32_t letter) {
    std::array<std::uint8_t, 32> set{};
    GetValueSet(GameFields().fd_Prizes, set);
    return InValueSet(set, letter);
}

// The lowest letter not collected yet, or -1 when all seven are.
std::int32_t LowestMissingLetter() {
    for (std::int32_t letter = 0; letter < roles::kLetterCount; ++letter) {
        if (!LetterCollected(letter)) {
            return letter;
        }
    }
    return -1;
}

// The objects of a nation as game objects, copied: the effects kill and make objects while they
// walk a nation.
std::vector<TGPObject*> ObjectsIn(TGPNation* nation) {
    std::vector<TGPObject*> list;
    if (nation == nullptr) {
        return list;
    }
    for (TGPStructure* s : nation->Objects()) {
        // Only objects already dead at the time of the copy are left out. The list holds plain
        // pointers and keeps nothing alive, so it is meant for one immediate walk and not for
        // storing.
        if (TGPObject* o = ObjectOf(s); o != nullptr && !o->Dead) {
            list.push_back(o);
        }
    }
    return list;
}

std::int32_t LiveCount(TGPNation* nation) {
    return static_cast<std::int32_t>(ObjectsIn(nation).size());
}

// Ball classes change but keep their column; the new class's clock starts again.
void ChangeBallClass(TGPObject& ball, std::int32_t idClass) {
    // The column is read before the class changes and written back after it, so the result does
    // not depend on what SetIDClass does to the column.
    const std::int32_t column = ball.Column;
    ball.SetIDClass(idClass);
    ball.SetColumn(column);
    ResetClassClock(ball);
}

// The result can be null, and every caller tests it before touching the new object.
TGPObject* MakeObject(TGPNation& nation, std::int32_t x, std::int32_t y, std::int32_t idClass, bool snap) {
    return ObjectOf(nation.NewObject(x, y, idClass, snap));
}

void MakeFallingPrize(TGPNation& prizes, std::int32_t x, std::int32_t y, std::int32_t idClass) {
    TGPObject* made = MakeObject(prizes, x, y, idClass, false);
    if (made == nullptr) {
        return;
    }
    made->StepDX = 0;
    // The divisor is 10.0 so that the fraction survives: a draw of 0 gives a step of 0.1 and a
    // draw of 29 gives 3.0. The added 1 keeps a draw of 0 from leaving the prize without any
    // downward step.
    made->StepDY = (1 + made->Random().Next(30)) / 10.0;
}

// A monster that appears at a random place of the field shifted up and left.
void MakeMonster(TGPKernel& kernel, TGPRandom& random, std::int32_t idClass, bool snap) {
    // A draw of 0 gives -150 and a draw of 500 gives 350, so a monster can start partly or wholly
    // outside the left or top edge. Both draws are made before the object is created, so a failed
    // creation uses up the same two numbers as a successful one.
    const std::int32_t x = random.Next(kMonsterSpreadX) - kMonsterShift;
    const std::int32_t y = random.Next(kMonsterSpreadY) - kMonsterShift;
    TGPObject* monster = MakeObject(NationOf(kernel, roles::kNationMonsters), x, y, idClass, snap);
    if (monster == nullptr) {
        return;
    }
    monster->LoadOneSlide(kBirthState);
    monster->SetParam(kShakeStart, 0);
}

// Everything one effect needs to know.
struct TPrizeCatch {
    // The members are references into the running catch, so this struct must not outlive the
    // CatchPrize call that builds it.
    TGPKernel& Kernel;
    TGameValues& Values;
    TGPObject& Paddle;
    TGPObject& Prize;
    TGPRandom& Random;

    // The four lookups are repeated on each call and may give null, which ObjectsIn turns into an
    // empty list.
    TGPNation* Balls() const { return FindNation(Kernel, roles::kNationBalls); }
    TGPNation* Bricks() const { return FindNation(Kernel, roles::kNationBricks); }
    TGPNation* Monsters() const { return FindNation(Kernel, roles::kNationMonsters); }
    TGPNation* Prizes() const { return FindNation(Kernel, roles::kNationPrizes); }
};

// Works on the kernel's player, which need not be the paddle that caught the prize.
void MakeGuard(TPrizeCatch& c) {
    TGPObject* player = ObjectOf(c.Kernel.Player);
    if (player == nullptr || player->OwnNation() == nullptr) {
        return;
    }
    TGPNation& nation = *player->OwnNation();
    // Any second object in the player's nation blocks a new guard. If that object is a guard, its
    // class clock restarts, so another catch renews the guard instead of adding one.
    if (nation.Objects().Count() > 1) {
        if (TGPObject* guard = ObjectOf(nation.FindObjectOfClass(roles::kSecondPaddle)); guard != nullptr) {
            ResetClassClock(*guard);
        }
        return;
    }
    TGPObject* guard = MakeObject(nation, player->X(), player->Y(), roles::kSecondPaddle, false);
    if (guard != nullptr) {
        guard->LoadOneSlide(kBirthState);
        guard->SetKind(object_kind::Clear(object_kind::kClearAll));
    }
}

// The clearing is done only when the field is not reversed yet. A further catch while it is
// reversed leaves monsters, prizes and the map barrier alone and just sets the counter back to 0.
void ReverseField(TPrizeCatch& c) {
    if (!c.Values.ReversedField) {
        for (std::int64_t key : {roles::kNationMonsters, roles::kNationPrizes, roles::kNationBarrelShots}) {
            for (TGPObject* o : ObjectsIn(FindNation(c.Kernel, key))) {
                // The prize being caught goes its own way once its effect is done.
                // Removed without a death of their own; a walk over their nation skips them.
                if (o != &c.Prize) {
                    o->Dead = true;
                    c.Kernel.ReleaseDead(sk_Object, *o);
                }
            }
        }
        c.Paddle.SetKind(object_kind::Clear(object_kind::kClearAll));
        if (TGPMap* map = c.Kernel.Map(); map != nullptr) {
            map->KindFlags &= ~kMapBarrier;
        }
    }
    c.Values.ReversedField = true;
    // The flag is kept in two places, the game values and the paddle's settings, and both have to
    // be set together. FallingPrizeBehaviour reads the one in the game values.
    c.Paddle.Settings().ReversedField = true;
    c.Values.ReversedFieldCounter = 0;
}

// At most one live exit ball is made: finding one ends the effect without moving it or restarting
// anything.
void MakeExitBall(TPrizeCatch& c) {
    for (TGPObject* ball : ObjectsIn(c.Balls())) {
        if (ball->IDClass == roles::kExitBall) {
            return;
        }
    }
    TGPNation& balls = NationOf(c.Kernel, roles::kNationBalls);
    // The nation's own limit is replaced by -1 for this one creation and put back at once, whether
    // or not it succeeds. A return placed between the two calls would leave -1 in force for later
    // balls.
    const std::int32_t limit = balls.ObjectLimit();
    balls.SetObjectLimit(-1);
    TGPObject* exit = MakeObject(balls, 0, 0, roles::kExitBall, false);
    balls.SetObjectLimit(limit);
    if (exit != nullptr) {
        // It starts at the top of the field, in the middle.
        MoveOnMap(*exit, c.Values.FieldWidth / 2 - exit->Width / 2, 0);
    }
}

// A class outside the seven letters, or a letter already held, changes nothing here, but
// CatchPrize still scores and removes the prize.
void CollectLetter(TPrizeCatch& c) {
    const std::int32_t letter = c.Prize.IDClass - roles::kFirstLetter;
    if (letter < 0 || letter >= roles::kLetterCount || LetterCollected(letter)) {
        return;
    }
    TGPField* letters = GameFields().fd_Prizes;
    SetValue(letters, letter);
    // This is asked after the new letter is stored, so the catch that completes the set is the one
    // that pays. The set is then emptied, and collecting can begin again from the first letter.
    if (LowestMissingLetter() != -1) {
        return;
    }
    AddToField(GameFields().fd_Life, c.Values.LivesBonus);
    c.Values.LivesWon += c.Values.LivesBonus;
    ClearArray(letters);
}

// `count` capsules of one class falling from random places over the field.
void RainPrizes(TPrizeCatch& c, std::int32_t count, std::int32_t idClass) {
    // Unlike the shower, this does not go through ChoosePrize, so several prizes of the same class
    // can fall together.
    TGPNation& prizes = NationOf(c.Kernel, roles::kNationPrizes);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t x = 30 + c.Random.Next(400);
        const std::int32_t y = 30 + c.Random.Next(300);
        MakeFallingPrize(prizes, x, y, idClass);
    }
}

// Walks a copy of the live balls, so the callback may change a ball's class without upsetting the
// walk. With no balls it does nothing.
void ForEachBall(TPrizeCatch& c, const auto& apply) {
    for (TGPObject* ball : ObjectsIn(c.Balls())) {
        apply(*ball);
    }
}

// Returns false when the prize stays in play without being taken.
bool ApplyEffect(std::int32_t code, TPrizeCatch& c) {
    using namespace object_kind;
    TGPObject& paddle = c.Paddle;
    switch (code) {
        case pe::kWider:
            paddle.SetColumn(paddle.Column + 1);
            ClearUnderPaddle(paddle);
            break;
        case pe::kSplitBall:
            // Only the first live ball is split, whatever the number in play. Its class is passed
            // for all three splinters.
            if (const std::vector<TGPObject*> balls = ObjectsIn(c.Balls()); !balls.empty()) {
                TGPObject& first = *balls.front();
                first.RaiseSplinter(c.Balls(), std::vector<std::int32_t>(kBallsPerSplit, kSplinterKind),
                                    std::vector<std::int32_t>(kBallsPerSplit, first.IDClass));
            }
            break;
        case pe::kBallsGrow:
            ForEachBall(c, [](TGPObject& ball) {
                const TOneSlide* slide = ball.UnitSlide();
                if (slide != nullptr && ball.Column < slide->LinesWidth) {
                    ball.SetColumn(ball.Column + 1);
                }
            });
            break;
        case pe::kGun:
            paddle.SetKind(static_cast<std::int32_t>(kWeaponCycles));
            break;
        case pe::kPassBalls:
            ForEachBall(c, [](TGPObject& ball) { ChangeBallClass(ball, roles::kPassBall); });
            break;
        case pe::kFlying:
            // Flying and catching exclude each other: each effect sets its own flag and clears the
            // other's. Catching also clears slow, and slow clears catching when it is set.
            paddle.SetKind(static_cast<std::int32_t>(kFlies));
            paddle.SetKind(Clear(kCatches));
            c.Kernel.CenterCursorOn(paddle);
            break;
        case pe::kBlastBalls:
            ForEachBall(c, [](TGPObject& ball) {
                ChangeBallClass(ball, roles::kBlastBall);
                ball.SetKind(static_cast<std::int32_t>(ball_kind::kUntouchable));
            });
            break;
        case pe::kCatching:
            paddle.SetKind(Clear(kFlies));
            paddle.SetKind(static_cast<std::int32_t>(kCatches));
            paddle.SetKind(Clear(kSlow));
            break;
        case pe::kGuard:
            MakeGuard(c);
            break;
        case pe::kBarrier:
            // The clock is reset even when the barrier is already up, so a second catch starts its
            // time again.
            c.Values.BarrierClock = 0;
            if (TGPMap* map = c.Kernel.Map(); map != nullptr) {
                map->SetKind(static_cast<std::int32_t>(kMapBarrier));
            }
            break;
        case pe::kKillMonsters:
            for (TGPObject* monster : ObjectsIn(c.Monsters())) {
                monster->Die(true);
            }
            break;
        case pe::kShakeBricks:
            for (TGPObject* brick : ObjectsIn(c.Bricks())) {
                brick->SetParam(kShakeStart, 1);
                brick->SetVibrationTarget(&c.Prize);
            }
            break;
        case pe::kKillOneMonster:
            if (const std::vector<TGPObject*> monsters = ObjectsIn(c.Monsters()); !monsters.empty()) {
                monsters.front()->Die(true);
            }
            break;
        case pe::kNarrower:
            paddle.SetColumn(paddle.Column - 1);
            break;
        case pe::kFreeze:
            paddle.SetKind(static_cast<std::int32_t>(kFrozen));
            break;
        case pe::kReverseX:
        case pe::kReverseY:
            paddle.SetKind(static_cast<std::int32_t>(code == pe::kReverseX ? paddle_kind::kReversedX
                                                                           : paddle_kind::kReversedY));
            ResetClassClock(paddle);
            break;
        case pe::kFaster:
            // A slow paddle first goes back to normal and needs another catch to become fast. The
            // slower effect mirrors this, so the two cancel out before either takes hold.
            if ((paddle.KindFlags & kSlow) != 0) {
                paddle.SetKind(Clear(kSlow));
            } else {
                paddle.SetKind(static_cast<std::int32_t>(paddle_kind::kFast));
            }
            break;
        case pe::kReverseAngle:
            ForEachBall(c, [](TGPObject& ball) {
                ball.SetKind(static_cast<std::int32_t>(ball_kind::kReversedAngle));
                ResetClassClock(ball);
            });
            break;
        case pe::kSlower:
            if ((paddle.KindFlags & paddle_kind::kFast) != 0) {
                paddle.SetKind(Clear(paddle_kind::kFast));
            } else {
                paddle.SetKind(static_cast<std::int32_t>(kSlow));
                paddle.SetKind(Clear(kCatches));
                paddle.SetKind(Clear(paddle_kind::kFast));
            }
            break;
        case pe::kShakeMap:
            if (TGPMap* map = c.Kernel.Map(); map != nullptr) {
                map->SetParam(kShakeStart, 1);
            }
            break;
        case pe::kMonster:
            // Returning false makes CatchPrize stop before the score, the callback and the prize's
            // death, so the prize keeps falling. By then the balls on the paddle have already been
            // let go.
            if (c.Values.MonsterTable.empty()) {
                return false;
            }
            MakeMonster(c.Kernel, c.Random, ChooseMonster(c.Values, c.Random.Next(kDrawRange)), true);
            break;
        case pe::kLoseLife:
            c.Prize.Die(true);
            c.Kernel.EndLife();
            break;
        case pe::kReverseField:
            ReverseField(c);
            break;
        case pe::kExitBall:
            MakeExitBall(c);
            break;
        case pe::kPrizeRain:
            if (LiveCount(c.Prizes()) < kCrowdedPrizes) {
                RainPrizes(c, kRainCount, kRainPrize);
            }
            break;
        case pe::kSlowBalls:
            ForEachBall(c, [](TGPObject& ball) {
                // The speed comes from the ball's minimum and not from its current speed: a
                // minimum of 6 gives 4, and a ball that was faster ends at the same 4.
                ball.SetDGCSpeed(ball.DGCMinSpeed() / 1.5);
                ball.SetKind(static_cast<std::int32_t>(ball_kind::kSlowed));
                ResetClassClock(ball);
            });
            break;
        case pe::kFastBalls:
            ForEachBall(c, [](TGPObject& ball) {
                ChangeBallClass(ball, roles::kFastBall);
                ball.SetKind(static_cast<std::int32_t>(ball_kind::kSuperSpeed));
                ball.SetKind(static_cast<std::int32_t>(ball_kind::kUntouchable));
                ball.Accelerate();
                ball.Accelerate();
            });
            break;
        case pe::kPrizeShower:
            if (LiveCount(c.Prizes()) < kCrowdedPrizes) {
                TGPNation& prizes = NationOf(c.Kernel, roles::kNationPrizes);
                for (std::int32_t i = 0; i < kRainCount; ++i) {
                    // The paddle stands in for the brick. ChoosePrize refuses a class already
                    // present in the prize nation, so a prize made earlier in this loop blocks its
                    // own class, and a draw without a result is skipped. Six is therefore the
                    // upper bound and not a promised number.
                    const std::int32_t chosen = ChoosePrize(paddle, c.Random.Next(kDrawRange));
                    if (roles::IsPrize(chosen)) {
                        const std::int32_t x = 50 + c.Random.Next(400);
                        const std::int32_t y = 50 + c.Random.Next(250);
                        MakeFallingPrize(prizes, x, y, chosen);
                    }
                }
            }
            break;
        case pe::kLetter:
            CollectLetter(c);
            break;
        case pe::kBonusRain:
            RainPrizes(c, kBonusRainCount, kBonusPrize);
            break;
        case pe::kBigMonster:
            MakeMonster(c.Kernel, c.Random, kBigMonsterClass, false);
            break;
        case pe::kSpinBalls:
            ForEachBall(
                c, [](TGPObject& ball) { ball.SetKind(static_cast<std::int32_t>(ball_kind::kSpinning)); });
            break;
        case pe::kNoGun:
            paddle.SetKind(Clear(kWeaponCycles));
            break;
        case pe::kNoFlying:
            paddle.SetKind(Clear(kFlies));
            break;
        case pe::kNoCatching:
            paddle.SetKind(Clear(kCatches));
            break;
        // A code without a case does nothing, yet true is returned, so the prize is still scored
        // and removed.
        default:
            break;
    }
    return true;
}

// The last paddle among the near objects whose box overlaps the prize's.
TGPObject* CatcherAmong(const TMoveData& near, const TGPObject& prize) {
    const TGPRect box = prize.GetBox();
    TGPObject* catcher = nullptr;
    // The walk does not stop at the first match, so a later overlapping paddle replaces an earlier
    // one. Objects of a class other than kPlayerPaddle never catch.
    for (TGPStructure* s : near) {
        TGPObject* o = ObjectOf(s);
        if (o != nullptr && o->IDClass == roles::kPlayerPaddle && !o->Dead &&
            BoxesOverlap(o->GetBox(), box)) {
            catcher = o;
        }
    }
    return catcher;
}

}  // namespace

// Gives the class to drop, or -1 for none. Indestructible bricks and monsters are turned away
// before the table is read.
std::int32_t ChoosePrize(TGPObject& brick, std::int32_t draw) {
    if (brick.ClassDef != nullptr && brick.ClassDef->Toughness == roles::kIndestructible) {
        return kNoClass;
    }
    if (roles::IsMonster(brick.IDClass)) {
        return kNoClass;
    }
    const TGameValues& values = ValuesOf(brick);
    TGPKernel* kernel = brick.Kernel();
    const bool barrier = kernel != nullptr && BarrierUp(*kernel);
    std::int32_t c = kNoClass;
    for (const TPrizeTableEntry& entry : values.PrizeTable) {
        // Both bounds are exclusive: an entry from 10 to 20 matches draws 11 to 19. ChooseMonster
        // counts its bounds in, so the two tables can't be read the same way.
        if (!(entry.Low < draw && draw < entry.High)) {
            continue;
        }
        c = entry.Class;
        // While the barrier is up its prize is passed over, and the search goes on in case a later
        // entry also covers the draw.
        if (barrier && c == roles::kBarrierPrize) {
            c = kNoClass;
            continue;
        }
        if (roles::IsLetter(c)) {
            // The letter named in the table is replaced by the lowest one missing: with letters 0
            // and 1 collected, the result is kFirstLetter + 2. When none is missing the entry is
            // passed over like a barrier prize.
            const std::int32_t missing = LowestMissingLetter();
            if (missing != -1) {
                c = roles::kFirstLetter + missing;
                break;
            }
            c = kNoClass;
            continue;
        }
        if (c != kNoClass) {
            break;
        }
    }
    if (c == kNoClass || kernel == nullptr) {
        return kNoClass;
    }
    // Only one prize of a class may be in play, so a match is dropped when its class is already
    // falling. No other entry is tried in its place.
    if (TGPNation* prizes = FindNation(*kernel, roles::kNationPrizes);
        prizes != nullptr && prizes->FindObjectOfClass(c) != nullptr) {
        return kNoClass;
    }
    return c;
}

std::int32_t ChooseMonster(const TGameValues& values, std::int32_t draw) {
    for (const TPrizeTableEntry& entry : values.MonsterTable) {
        // Where two entries share a bound, the earlier one gets that draw.
        if (entry.Low <= draw && draw <= entry.High) {
            return entry.Class;
        }
    }
    return kNoClass;
}

// Any letter entry answers for every letter, because ChoosePrize may have swapped in a letter that
// has no entry of its own. The first match wins, and a class that is not in the table gives 0.
std::int32_t PrizeEffect(const TGameValues& values, std::int32_t prizeClass) {
    const bool letter = roles::IsLetter(prizeClass);
    for (const TPrizeTableEntry& entry : values.PrizeTable) {
        if (entry.Class == prizeClass || (letter && roles::IsLetter(entry.Class))) {
            return entry.EffectCode;
        }
    }
    return 0;
}

// Returns true only when the prize was taken. A catcher passed in is used as it is, without an
// overlap test, and then the near list may be empty; with a null catcher the paddle is searched
// for in that list.
bool CatchPrize(const TMoveData& near, TGPObject* catcher, TGPObject& prize) {
    TGPKernel* kernel = prize.Kernel();
    if (kernel == nullptr || !roles::IsPrize(prize.IDClass) || prize.Dead ||
        (near.empty() && catcher == nullptr)) {
        return false;
    }
    if (catcher == nullptr) {
        catcher = CatcherAmong(near, prize);
        if (catcher == nullptr) {
            return false;
        }
    }
    // Balls resting on the paddle fly off before anything changes under them.
    if (kernel->Player != nullptr) {
        kernel->Player->SetKind(object_kind::Clear(object_kind::kCarries));
    }
    RegisterHit(prize, prize);
    TGameValues& values = ValuesOf(prize);
    TPrizeCatch c{*kernel, values, *catcher, prize, prize.Random()};
    const std::int32_t effect = PrizeEffect(values, prize.IDClass);
    if (!ApplyEffect(effect, c)) {
        return false;
    }
    // The callback runs after the effect and before the closing Die, so it sees the state the
    // effect has left behind.
    if (const TObjectSettings& settings = prize.Settings(); settings.PrizeCaught) {
        settings.PrizeCaught(prize, effect);
    }
    // A prize without a class definition adds 0.
    AddToField(GameFields().fd_Count, prize.ClassDef != nullptr ? prize.ClassDef->PriceForDeath : 0);
    prize.ClearOrders();
    prize.Die(true);
    return true;
}

void FallingPrizeBehaviour(TGPStructure& object, TOrder&, std::uint8_t, const TGPRect&, TMoveData*) {
    TGPObject* prize = ObjectOf(&object);
    if (prize == nullptr || prize->Dead) {
        return;
    }
    TGPObject& p = *prize;
    const TGameValues& values = ValuesOf(p);
    TGPKernel* kernel = p.Kernel();
    // The prize leaves the map at its old position before it moves, and is registered again
    // further down once the bounces have settled its new one.
    p.TakeOffMap();
    p.Accelerate();
    p.StepX();
    p.StepY();

    // Turn toward straight down by at most 2 a tick.
    const std::int32_t direction = p.DGCDirection();
    // Direction 100 gives -36, cut to -2, so the prize turns to 98. Direction 200 gives -136, made
    // positive because going up through 0 is the shorter way, and becomes 202. A gap of 4 or less
    // is closed in one step, so 61 goes straight to 64 and does not swing around it.
    std::int32_t g = 64 - direction;
    g = (direction > 192 || direction < 64) ? std::abs(g) : -std::abs(g);
    if (std::abs(g) > 4) {
        g = g > 0 ? 2 : -2;
    }
    p.SetDGCDirection(direction + g);

    const TGPRect& box = p.Box;
    const std::int32_t w = values.FieldWidth;
    const std::int32_t floor = values.FloorLine;
    const bool barrier = kernel != nullptr && BarrierUp(*kernel);
    // The tests form one chain, so at most one bounce is handled per call and the side walls come
    // first. The box's left margin is used on the right as well: with width 30, margin 2 and a
    // field 640 wide, the prize is held at x 612.
    if (p.X() + box.Left < 0) {
        p.SetX(-box.Left);
        p.Heading = 0;
        p.FlipHorizontal();
        QueueObjectSound(p, kWallSound);
    } else if (p.X() + p.Width - box.Left > w) {
        p.SetX(w + box.Left - p.Width);
        p.FlipHorizontal();
        QueueObjectSound(p, kWallSound);
    } else if (p.Y() + box.Top < 0) {
        p.FlipVertical();
        p.SetY(-box.Top);
        QueueObjectSound(p, kEndSound);
    } else if (values.ReversedField && p.Y() + p.Height - box.Top > w) {
        p.FlipVertical();
        QueueObjectSound(p, kEndSound);
    } else if (barrier && !values.ReversedField && p.Y() + p.Height > floor + 15) {
        // With the floor at 500 and a height of 20, a prize below y 495 is lifted to 464, clear of
        // the trigger. Negating the direction turns down into up: -64 masked with 0xFF is 192, and
        // a small random turn is added.
        p.SetY(floor - p.Height - 16);
        p.SetDGCDirection(((-p.DGCDirection()) & 0xFF) + SignedRandom(p.Random(), 16));
    }

    // The list is shared, so it is emptied before use to drop old entries and again after the
    // catch, since the effect may have killed objects it points to.
    TMoveData& near = SharedHitList();
    near.clear();
    if (TGPMap* map = p.Map(); map != nullptr) {
        map->RegisterObject(&near, p);
    }
    const bool taken = CatchPrize(near, nullptr, p);
    near.clear();
    // A prize that was taken or died in the attempt must not reach the bounds test, which could
    // kill it a second time.
    if (taken || p.Dead) {
        return;
    }
    // A prize may stick out on the left or top by its full size, but is lost once its x reaches
    // the field width or its top reaches the floor line. It then dies without effect or score.
    const bool inside = -p.Width <= p.X() && p.X() < w && -p.Height <= p.Y() && p.Y() < floor;
    if (!inside) {
        p.Die(true);
    }
}

}  // namespace zorbrix
