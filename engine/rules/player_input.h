#pragma once

#include <cstdint>

#include "platform/video/input_component.h"

namespace zorbrix {

class TGPKernel;
class TGPObject;

// Input states the paddle reads.
inline constexpr int kStateUp = 0;
inline constexpr int kStateDown = 1;
inline constexpr int kStateLeft = 2;
inline constexpr int kStateRight = 3;
inline constexpr int kStateFire = 4;
inline constexpr int kStateSecondFire = 5;

// One tick of the player's steering as the input component reads it.
struct TPlayerInput {
    platform::InputStates States;
    std::int32_t MouseDeltaX = 0;
    std::int32_t MouseDeltaY = 0;
};

// The charged shot's state for a run: the charge itself lives in "fd_Count_1".
struct TChargeState {
    bool Ready = true;
    // Charged shots fired in the current level.
    std::int32_t Shots = 0;
};

// The player's input turned into the paddle's order and fire, once per tick: left and right
// keys (or the mouse when mouse control is on) steer, up and down fly, the first button fires
// the weapon and launches held balls, the second only launches. Only a paddle showing state 4
// ("Move") is steered; the second button held keeps the paddle where it is.
// With a charge state, holding the second button also fills the charge of a paddle whose weapon
// list ends with the charged weapon (one step a tick, the shot at the level's charge maximum);
// letting go drains it, and a new charge starts only once it is empty.
void SteerPlayer(TGPKernel& kernel, const TPlayerInput& input, bool mouseControl,
                 TChargeState* charge = nullptr);

// The charge rule alone, for a paddle showing state 4.
void ChargeRule(TGPObject& paddle, bool secondHeld, TChargeState& charge);

}  // namespace zorbrix
