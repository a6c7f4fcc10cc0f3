/*
 * Applies the rules of a running level. LevelTick drives the clocks for random monsters, the
 * barrier, the level-end check and the forced launch from the paddle, using SpawnMonster and
 * AnyBreakableBrickLeft. The other functions each serve one object: CapVelocity limits its speed,
 * DamageOnShakeEnd settles the hit that RegisterHit began as a shake, and RideHost keeps a rider
 * on its owner. Choices of prizes and monsters come in as callbacks, and the clocks live in
 * records the caller keeps between ticks.
 */
#include "engine/rules/level_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/gp_nation.h"
#include "engine/object/fixed_point.h"
#include "engine/object/gp_object.h"
#include "engine/rules/ball_behaviour.h"
#include "engine/rules/game_values.h"
#include "engine/rules/paddle_behaviour.h"
#include "engine/rules/rule_support.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/one_slide.h"

namespace zorbrix {

using rule_support::FindNation;
using rule_support::ObjectOf;

namespace {

constexpr std::int32_t kLevelCheckInterval = 50;
constexpr std::int32_t kMonsterInterval = 100;
constexpr std::int32_t kLaunchBase = 520;
constexpr std::int32_t kLaunchStep = 50;
// A ball of this class hitting a brick shakes no prize out of it.
constexpr std::int32_t kNoPrizeHitter = 57;
// A shot of this class breaks any brick, indestructible ones too.
constexpr std::int32_t kBrickBreakerShot = 10;
// The monster of this class only turns to its attack state when hit.
constexpr std::int32_t kAttackingMonster = 3;
constexpr std::int32_t kMonsterAttackState = 3;
constexpr std::int32_t kActiveState = 1;
constexpr std::int32_t kPrizeDropKind = 2;
constexpr std::int32_t kStopShakeParam = 111;
// Random monsters keep this far above the floor line.
constexpr std::int32_t kMonsterFloorMargin = 140;
constexpr std::int32_t kMonsterEdge = 2;
constexpr double kMonsterSpeedCap = 5.0;
constexpr double kSlowPaddleDivisor = 1.5;
constexpr double kFastPaddleFactor = 2.0;
// A ball's sliding step on a moving host: this fraction of the host's box width a tick.
constexpr double kRideSteps = 35.0;
constexpr std::uint32_t kRidingFlags = object_kind::kRidesOnTop | object_kind::kRidesAnywhere;

std::int32_t RoundedPosition(double value) {
    return static_cast<std::int32_t>(RoundHalfEven(value));
}

}  // namespace

// Stops at the first living brick that can still be broken, leaving out the one passed as except.
// A kernel without a bricks group gives false, which LevelTick takes as a finished level.
bool AnyBreakableBrickLeft(TGPKernel& kernel, const TGPStructure* except) {
    TGPNation* bricks = FindNation(kernel, roles::kNationBricks);
    if (bricks == nullptr) {
        return false;
    }
    for (TGPStructure* s : bricks->Objects()) {
        const TGPObject* o = ObjectOf(s);
        if (s != except && o != nullptr && roles::IsBrick(o->IDClass) &&
            o->HitPoints < roles::kIndestructible && !o->Dead) {
            return true;
        }
    }
    return false;
}

void CapVelocity(double& value, TGPObject& o, std::int32_t axis, const TSpeedLimits& limits) {
    const bool super = (o.KindFlags & object_kind::kSuperSpeed) != 0;
    // Without a positive ball limit, the object's own maximum speed stands in.
    const double ballLimit = limits.Ball > 0 ? limits.Ball : o.DGCMaxSpeed();
    double limit = 0;
    if (o.IDClass == roles::kPlayerPaddle) {
        const TOrder* order = o.CurrentOrder();
        // A paddle steered by the mouse is not capped on axis 0 at all; the other axis still is.
        if (order != nullptr && order->Source == kInputMouse && limits.MouseControl && axis == 0) {
            return;
        }
        limit = limits.Paddle;
        // Super speed wins over slow, and slow over fast. Each of the three works from the
        // paddle's own maximum speed and replaces the limit of the difficulty.
        if (super) {
            limit = o.DGCMaxSpeed() * limits.SuperFactor;
        } else if ((o.KindFlags & paddle_kind::kSlow) != 0) {
            limit = o.DGCMaxSpeed() / kSlowPaddleDivisor;
        } else if ((o.KindFlags & paddle_kind::kFast) != 0) {
            limit = o.DGCMaxSpeed() * kFastPaddleFactor;
        }
    } else if (roles::IsMonster(o.IDClass) || roles::IsBarrelShot(o.IDClass) || roles::IsPrize(o.IDClass)) {
        // With a ball limit of 12 and a super factor of 1.1 the limit is normally min(12, 5) = 5,
        // but 13.2 at super speed, where the cap of 5 does not apply.
        limit = super ? ballLimit * limits.SuperFactor : std::min(ballLimit, kMonsterSpeedCap);
    } else if (roles::IsBall(o.IDClass)) {
        limit = super ? ballLimit * limits.SuperFactor : ballLimit;
    } else {
        limit = super ? o.DGCMaxSpeed() * limits.SuperFactor : o.DGCMaxSpeed();
    }
    if (std::abs(value) > limit) {
        // Keeps the sign: -20 at a limit of 8 becomes -20 * 8 / 20 = -8.
        value = value * limit / std::abs(value);
    }
}

// Works out the damage from the hitter and applies it to a brick or monster. Only the death of a
// monster is reported; a brick returns None whether it broke or not.
TShakeDamage DamageOnShakeEnd(TGPKernel& kernel, TGPObject& o, const TGameValues& values,
                              const TPrizeChooser& choosePrize) {
    // A brick or monster that died earlier in the tick is not hit, nor counted, again.
    if (o.Dead) {
        return TShakeDamage::None;
    }
    TGPObject* hitter = ObjectOf(o.Shake.VibrationTarget);
    const std::int32_t hitterClass = hitter != nullptr ? hitter->IDClass : -1;
    // A hit costs at least 1 before the ball's factor, also when the hitter is unknown or its
    // class has no damage.
    std::int32_t a = 1;
    if (hitter != nullptr && hitter->ClassDef != nullptr) {
        a = std::max<std::int32_t>(1, hitter->ClassDef->MaxDamage);
    }
    const bool brick = roles::IsBrick(o.IDClass);
    // Hit points of 256 and more never break: the level-end check does not wait for them.
    const bool indestructible = o.HitPoints >= roles::kIndestructible;
    TGPRandom& random = kernel.KernelRandom();
    // This comes before the damage, so a hit that leaves the brick standing can drop a prize too.
    // The draw stands last in the condition, so no random number is used up when another part
    // already rules a prize out.
    if (hitterClass != kNoPrizeHitter && brick && !indestructible && !values.ReversedField && choosePrize &&
        random.Next(TGameValues::kDrawRange) <= values.PrizeChance) {
        const std::int32_t c = choosePrize(o, random.Next(TGameValues::kDrawRange));
        if (c >= 0) {
            o.DropPrizes({kPrizeDropKind}, {c});
        }
    }
    const bool byBall = hitter != nullptr && roles::IsBall(hitterClass);
    if (byBall) {
        // A ball with a class damage of 2 in column 1 deals 2 * 2 = 4.
        a *= hitter->Column + 1;
    }
    const bool blast = hitterClass == roles::kBlastBall || hitterClass == roles::kPassBall;
    if (brick) {
        if (!indestructible) {
            if (blast) {
                o.SetColumn(0);
            }
            if (o.HitPoints - a <= 0) {
                o.Die(true);
                return TShakeDamage::None;
            }
            o.HitPoints -= a;
            if (o.ClassDef == nullptr || (o.ClassDef->AddParamInt3 & 1) == 0) {
                // A surviving brick's column falls with its hit points: from column 3, damage 2
                // leads to column 1. Damage 5 would give -2, so the column becomes LinesWidth - 1
                // instead, or 0 without a slide. The lowest bit of AddParamInt3 turns this off.
                std::int32_t column = o.Column - a;
                if (column < 0) {
                    const TOneSlide* slide = o.CurrentSlide();
                    column = slide != nullptr ? std::max(0, slide->LinesWidth - 1) : 0;
                }
                o.SetColumn(column);
            }
        }
        // Reached only by bricks that the ordinary damage did not break, including indestructible
        // ones.
        if (hitterClass == kBrickBreakerShot) {
            o.Die(true);
        }
        return TShakeDamage::None;
    }
    if (o.IDClass == kAttackingMonster) {
        // This monster loses no hit points here, even to a blast. The state test keeps repeated
        // hits from loading the attack slide again.
        if (o.CurrentState() != kMonsterAttackState) {
            o.LoadOneSlide(kMonsterAttackState);
        }
        return TShakeDamage::None;
    }
    if (!roles::IsMonster(o.IDClass)) {
        return TShakeDamage::None;
    }
    if (blast) {
        // With no hit points left the test below cannot pass, so a blast kills whatever the
        // monster had.
        o.HitPoints = 0;
    }
    if (o.HitPoints - a > 0) {
        o.HitPoints -= a;
        return TShakeDamage::None;
    }
    o.Die(true);
    return byBall ? TShakeDamage::MonsterKilledByBall : TShakeDamage::MonsterKilledOther;
}

// Sets the rider's position from its owner's. OrbitRadiusX and OrbitRadiusY hold the offset from
// the host, and the horizontal one changes as the rider slides. In state 1, or without a riding
// flag, the object is left where it is.
void RideHost(TGPObject& b) {
    if (b.CurrentState() == 1 || (b.KindFlags & kRidingFlags) == 0) {
        return;
    }
    TGPObject* p = ObjectOf(b.Owner());
    if (p == nullptr) {
        return;
    }
    const TGPRect& box = p->Box;
    double& offset = b.OrbitRadiusX;
    if ((p->KindFlags & object_kind::kCatches) != 0) {
        // On a catching host the offset counts from the left edge of the box and stays fixed; in
        // the other cases it counts from the host's X.
        b.SetX(RoundedPosition(p->X() + box.Left + offset));
    } else if (p->DGCVelocityX() == 0) {
        b.SetX(RoundedPosition(p->X() + offset));
    } else {
        // The rider slides the way the host moves and stops at the edge of its box. A box from 0
        // to 70 gives a step of 2 a call, and a rider 10 wide moving right stops at offset 60.
        const double s = (box.Right - box.Left) / kRideSteps;
        if (p->DGCVelocityX() < 0) {
            offset = box.Left >= offset - s ? box.Left : offset - s;
        } else {
            offset = box.Right > offset + s + b.Width ? offset + s : box.Right - b.Width;
        }
        b.SetX(RoundedPosition(p->X() + offset));
    }
    b.SetY(RoundedPosition(p->Y() + b.OrbitRadiusY));
}

bool SpawnMonster(TGPKernel& kernel, TGPNation& group, const TGameValues& values, std::int32_t floorLine,
                  const std::function<std::int32_t(std::int32_t draw)>& chooseMonster) {
    TGPRandom& random = kernel.KernelRandom();
    // The chance is out of 1000: at 50, the draws 0 to 49 pass, which is 5 percent. A second draw
    // then picks the class, and a negative class means no monster.
    if (random.Next(TGameValues::kDrawRange) >= values.MonsterChance) {
        return false;
    }
    const std::int32_t c = chooseMonster(random.Next(TGameValues::kDrawRange));
    if (c < 0) {
        return false;
    }
    TGPObject* monster = ObjectOf(kernel.NewSprite(sk_Object, &group, c, true));
    if (monster == nullptr) {
        return false;
    }
    const std::int32_t viewWidth = kernel.Map() != nullptr ? kernel.Map()->ViewWidth : 0;
    // A range that comes out negative (a monster wider than the field) draws 0.
    const std::int32_t x = random.Next(viewWidth - monster->Width - 1) + kMonsterEdge;
    // With the floor line at 490 and a monster 40 high the range is 309, so y is at most 308 + 2 =
    // 310 and the lower edge at most 350, which is 140 above the floor line.
    const std::int32_t y = random.Next(floorLine - monster->Height - kMonsterFloorMargin - 1) + kMonsterEdge;
    monster->PlaceAt(x, y);
    monster->RunEvent(TCodeEvent::ONBIRTH);
    monster->LoadOneSlide(kActiveState);
    // A shake running by now, such as one begun by the birth script, is ended before the monster
    // goes on the map.
    if (monster->Shake.VibrationMode != 0) {
        monster->SetParam(kStopShakeParam, 0);
    }
    monster->PutOnMap();
    return true;
}

void LevelTick(TGPKernel& kernel, TGameValues& values, TLevelClocks& clocks, const TLevelTick& tick) {
    TGPNation* group = tick.MonsterGroup;
    if (group != nullptr && tick.ChooseMonster && !values.ReversedField && group->HasRoom()) {
        // The clock stands still while the group is full or the field is reversed. From 0 it needs
        // 100 counting ticks, and the next one makes the attempt; it restarts even if no monster
        // comes of it.
        if (clocks.Monster >= kMonsterInterval) {
            clocks.Monster = 0;
            SpawnMonster(kernel, *group, values, tick.FloorLine, tick.ChooseMonster);
        } else {
            ++clocks.Monster;
        }
    }
    if (TGPMap* map = kernel.Map(); map != nullptr && (map->KindFlags & kBarrierUp) != 0) {
        // The barrier's duration comes from the tick's own BarrierTicks, not from the field of
        // that name in values.
        if (values.BarrierClock >= tick.BarrierTicks) {
            values.BarrierClock = 0;
            map->SetKind(object_kind::Clear(kBarrierUp));
        } else {
            ++values.BarrierClock;
        }
    }
    if (clocks.Check >= kLevelCheckInterval) {
        clocks.Check = 0;
        // While no breakable brick is left, LevelDone is called again at each later check, so the
        // callback must bear repetition.
        if (!AnyBreakableBrickLeft(kernel) && tick.LevelDone) {
            tick.LevelDone();
        }
    } else {
        ++clocks.Check;
    }
    // Once the lives are out, the forced launch and its clock are skipped for this tick.
    if (tick.LivesOut && tick.LivesOut()) {
        return;
    }
    TGPObject* paddle = ObjectOf(kernel.Player);
    if (paddle != nullptr && (paddle->KindFlags & object_kind::kCarries) != 0 &&
        (paddle->KindFlags & object_kind::kCatches) == 0) {
        const std::int32_t d = std::clamp(tick.Difficulty, 1, 3);
        // The wait is 520 ticks at difficulty 1, 470 at 2 and 420 at 3; the clamp treats values
        // outside that range as the nearest of these.
        if (clocks.Launch >= kLaunchBase - kLaunchStep * d + kLaunchStep) {
            clocks.Launch = 0;
            paddle->Fire(true);
        } else {
            ++clocks.Launch;
        }
    }
}

}  // namespace zorbrix
