/*
 * Turns contacts between objects into their consequences. InstallCollisionRules hooks RegisterHit
 * into the kernel, so a resolved move that ran into something scores and starts a shake but takes
 * no hit points at that moment. TakeHit works directly on hit points or the column and can kill at
 * once. ClearUnderPaddle kills what the paddle's box overlaps.
 */
#include "engine/rules/collision_rules.h"

#include "engine/kernel/class_roles.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/object/gp_effects.h"
#include "engine/object/gp_object.h"
#include "engine/object/gp_weapon.h"
#include "engine/rules/play_rules.h"
#include "engine/rules/rule_support.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/stream/data_fields.h"

namespace zorbrix {

namespace {

using namespace rule_support;

constexpr std::int32_t kShakeStart = 100;
constexpr std::int32_t kPhantomTurn = 1;
constexpr std::int32_t kPhantomVisible = 6;
constexpr std::int32_t kCentred = 3;
constexpr std::int32_t kTurnRange = 255;

// What the paddle never clears away when it grows: paddles, shots, monsters, prizes and the
// balls' classes in between.
constexpr roles::ClassRange kKeptUnderPaddle[] = {{1, 11}, {32, 61}, {91, 111}, {120, 130}};

// Judged by the class's toughness, not by the object's current hit points; an object without a
// class definition counts as destructible.
bool Indestructible(const TGPObject& object) {
    return object.ClassDef != nullptr && object.ClassDef->Toughness == roles::kIndestructible;
}

std::int32_t PriceForDeath(const TGPObject& object) {
    return object.ClassDef != nullptr ? object.ClassDef->PriceForDeath : 0;
}

}  // namespace

void RegisterHit(TGPObject& target, TGPObject& hitter) {
    if ((target.KindFlags & object_kind::kHidden) != 0) {
        // The reveal uses up the hit, so nothing scores or shakes, yet the collision script still
        // runs unless the target is of class kPassBall.
        target.KindFlags &= ~object_kind::kHidden;
        if (target.IDClass != roles::kPassBall) {
            target.RunEvent(TCodeEvent::ONCOLLISION);
        }
        return;
    }
    const std::int32_t a = FieldInteger(GameFields().fd_Difficulty);
    const bool ball = roles::IsBall(hitter.IDClass);
    const std::int32_t b = ball ? hitter.Column + 1 : 1;
    target.SetParam(kShakeStart, 1);
    // DamageOnShakeEnd finds the hitter through the shake's target and works out the damage from
    // it.
    target.SetVibrationTarget(&hitter);
    // A ball in column 2 hitting a brick priced 10 at difficulty 3 scores 3 * 10 * 3 = 90; a
    // hitter that is no ball counts with factor 1.
    const std::int32_t score = b * PriceForDeath(target) * a;
    if (roles::IsBrick(target.IDClass) && target.HitPoints != roles::kIndestructible) {
        AddToField(GameFields().fd_Count, score);
        target.Row = 0;
    } else if (roles::IsMonster(target.IDClass)) {
        target.Row = 0;
        if (ball) {
            AddToField(GameFields().fd_Count, score);
        }
    }
    if (target.IDClass != roles::kPassBall) {
        target.RunEvent(TCodeEvent::ONCOLLISION);
    }
}

void TakeHit(TGPObject& victim, TGPObject& attacker, TGPStructure* weapon) {
    if (auto* w = dynamic_cast<TGPWeapon*>(weapon); w != nullptr) {
        const TImpactEffect impact = ImpactEffect(*w);
        if (TGPKernel* kernel = victim.Kernel(); impact.Shown && kernel != nullptr) {
            if (auto* phantom =
                    dynamic_cast<TGPPhantom*>(kernel->NewSprite(sk_Phantom, &victim, impact.IDClass, false));
                phantom != nullptr) {
                phantom->Attach(&attacker, kCentred);
                phantom->SetParam(kPhantomVisible, 1);
                phantom->SetParam(kPhantomTurn, victim.Random().Next(kTurnRange));
            }
        }
        // The impact effect has already been shown by now, so an indestructible victim loses only
        // the damage.
        if (Indestructible(victim)) {
            return;
        }
        const std::int32_t damage = WeaponDamage(*w);
        // Damage equal to the hit points kills: with 5 points left, damage 4 leaves 1 and damage 5
        // is fatal.
        if (victim.HitPoints > damage) {
            victim.HitPoints -= damage;
        } else {
            victim.Die(true);
        }
        return;
    }
    if (Indestructible(victim)) {
        return;
    }
    // A victim in column 5 hit by an attacker in column 2 drops to column 5 - 2 - 1 = 2; a victim
    // whose column is not above the attacker's dies.
    const std::int32_t d = victim.Column - attacker.Column;
    if (d > 0) {
        victim.SetColumn(d - 1);
    } else {
        victim.Die(true);
    }
}

void ClearUnderPaddle(TGPObject& paddle) {
    TGPMap* map = paddle.Map();
    if (map == nullptr) {
        return;
    }
    TMoveData& near = SharedHitList();
    map->GetNeighbours(near, paddle);
    const TGPRect box = paddle.GetBox();
    // Dying objects run their scripts, which may use the shared list: walk a copy.
    const TMoveData covered = near;
    // Emptied before the first Die, so a script that uses the shared list does not find this
    // search's neighbours in it.
    near.clear();
    for (TGPStructure* s : covered) {
        TGPObject* o = ObjectOf(s);
        // Dead is read at each object's turn, because a script run by an earlier Die in this loop
        // may have killed it meanwhile.
        if (o == nullptr || o == &paddle || o->Dead || roles::InTable(o->IDClass, kKeptUnderPaddle) ||
            roles::IsBall(o->IDClass) ||
            (o->KindFlags & (object_kind::kRidesOnTop | object_kind::kRidesAnywhere)) != 0) {
            continue;
        }
        if (BoxesOverlap(o->GetBox(), box)) {
            o->Die(true);
        }
    }
}

void InstallCollisionRules(TGPKernel& kernel) {
    kernel.HitRule = [](TGPStructure& obstacle, TGPStructure& mover) {
        TGPObject* target = ObjectOf(&obstacle);
        TGPObject* hitter = ObjectOf(&mover);
        // Both sides must be objects; a hit on or by another kind of structure has no effect here.
        if (target != nullptr && hitter != nullptr) {
            RegisterHit(*target, *hitter);
        }
    };
}

}  // namespace zorbrix
