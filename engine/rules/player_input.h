#pragma once

#include <cstdint>

#include "platform/video/input_component.h"

namespace zorbrix {

class TGPKernel;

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

// The player's input turned into the paddle's order and fire, once per tick: left and right
// keys (or the mouse when mouse control is on) steer, up and down fly, the first button fires
// the weapon and launches held balls, the second only launches. Only a paddle showing state 4
// ("Move") is steered; the second button held keeps the paddle where it is.
void SteerPlayer(TGPKernel& kernel, const TPlayerInput& input, bool mouseControl);

}  // namespace zorbrix
