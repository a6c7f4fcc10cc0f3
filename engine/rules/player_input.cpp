/*
 * Turns one tick of input states and mouse deltas into an order for the player's paddle and into
 * its fire calls. SteerPlayer settles a step and a source for each axis, installs the order, runs
 * ChargeRule and then fires. The charge count sits in a game field and not in TChargeState, so it
 * carries over from call to call, and ChargeRule weighs it together with Ready.
 */
#include "engine/rules/player_input.h"

#include "engine/kernel/gp_kernel.h"
#include "engine/object/gp_object.h"
#include "engine/object/gp_weapon.h"
#include "engine/rules/paddle_behaviour.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/stream/data_fields.h"

namespace zorbrix {

namespace {

constexpr std::int32_t kMoveState = 4;
// Input orders are installed with priority 128, which keeps only its low 7 bits.
constexpr std::int32_t kInputPriority = 128;

}  // namespace

// With ChargeMax 3 and an empty count, three held ticks raise the count to 1, 2 and 3, and the
// fourth sets it to 0 and fires. Ready stays true after that, so holding on begins the next charge
// at once.
void ChargeRule(TGPObject& paddle, bool secondHeld, TChargeState& charge) {
    TGPField* field = GameFields().fd_Count_1;
    if (field == nullptr) {
        return;
    }
    const Variant value = GetValue(field);
    const std::int32_t* number = std::get_if<std::int32_t>(&value);
    const std::int32_t c = number != nullptr ? *number : 0;
    auto set = [field](std::int32_t v) { SetValue(field, Variant(v)); };
    if (!secondHeld) {
        if (c > 0) {
            charge.Ready = false;
            set(c - 1);
        } else {
            charge.Ready = true;
        }
        return;
    }
    const TGPGeneralObject* def = paddle.ClassDef;
    if (def == nullptr || def->SizeWeapon <= 0 || def->WeaponAt(def->SizeWeapon - 1) != kChargedWeaponClass) {
        return;
    }
    // A hold that begins while the count is still draining goes on draining it. The tick that
    // finds 0 only sets Ready; filling starts one tick later.
    if (!charge.Ready) {
        if (c > 0) {
            set(c - 1);
        } else {
            charge.Ready = true;
        }
        return;
    }
    if (c < paddle.Settings().Values().ChargeMax) {
        set(c + 1);
        return;
    }
    set(0);
    if (FireChargedShot(paddle)) {
        ++charge.Shots;
    }
}

void SteerPlayer(TGPKernel& kernel, const TPlayerInput& input, bool mouseControl, TChargeState* charge) {
    TGPObject* paddle = kernel.Player != nullptr && kernel.Player->GameObject() != nullptr
                            ? kernel.Player->GameObject()->AsObject()
                            : nullptr;
    if (paddle == nullptr) {
        return;
    }
    const platform::InputStates& s = input.States;
    std::int32_t dx = 0;
    std::int32_t sx = 0;
    std::int32_t dy = 0;
    std::int32_t sy = 0;
    if (s.test(kStateLeft)) {
        dx = -1;
        sx = kInputKeys;
    } else if (!s.test(kStateRight) && mouseControl) {
        dx = input.MouseDeltaX;
        sx = kInputMouse;
    }
    // With both keys down this later test wins and dx is 1. The check of the left key in the mouse
    // branch keeps the mouse from overwriting a held key's -1.
    if (s.test(kStateRight)) {
        dx = 1;
        sx = kInputKeys;
    } else if (!s.test(kStateLeft) && mouseControl) {
        dx = input.MouseDeltaX;
        sx = kInputMouse;
    }
    if ((paddle->KindFlags & paddle_kind::kFlies) != 0) {
        if (s.test(kStateUp)) {
            dy = -1;
            sy = kInputKeys;
        } else if (mouseControl) {
            dy = input.MouseDeltaY;
            sy = kInputMouse;
        }
        if (s.test(kStateDown)) {
            dy = 1;
            sy = kInputKeys;
        }
    }
    if (paddle->CurrentState() == kMoveState && !s.test(kStateSecondFire) && (dx != 0 || dy != 0)) {
        paddle->SetOrder(paddle->Ord_Default(), sx, PaddleInputWord(dx, sx), PaddleInputWord(dy, sy),
                         kInputPriority);
    }
    if (paddle->CurrentState() == kMoveState && charge != nullptr) {
        ChargeRule(*paddle, s.test(kStateSecondFire), *charge);
    }
    // Firing does not depend on state 4, and the first button wins when both are down.
    if (s.test(kStateFire)) {
        paddle->Fire(true);
    } else if (s.test(kStateSecondFire)) {
        paddle->Fire(false);
    }
}

}  // namespace zorbrix
