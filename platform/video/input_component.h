#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "platform/video/input_state.h"

namespace zorbrix::platform {

// The 36 input states: 0 up, 1 down, 2 left, 3 right, then buttons 1 to 32 as states 4 to 35.
inline constexpr int kInputStateCount = 36;
using InputStates = std::bitset<kInputStateCount>;

// Three key codes for each state; 0 or any code outside 1..255 is "no key".
using KeyAssignment = std::array<std::array<std::int32_t, 3>, kInputStateCount>;

// Turns the held keys, the mouse and a joystick into the state set the game polls each tick.
class InputComponent {
public:
    KeyAssignment& Keys() { return keys_; }
    const KeyAssignment& Keys() const { return keys_; }

    bool keyboardEnabled = true;
    bool mouseEnabled = true;
    bool joystickEnabled = false;
    // Axis deflection beyond which a joystick axis counts as a direction.
    int joystickDeadZone = 8000;

    // Reads the devices: the state set and the mouse movement since the previous update.
    void Update(const InputState& input);
    const InputStates& States() const { return states_; }
    void ClearStates() { states_.reset(); }
    int MouseDeltaX() const { return mouseDeltaX_; }
    int MouseDeltaY() const { return mouseDeltaY_; }

private:
    KeyAssignment keys_{};
    InputStates states_;
    int mouseDeltaX_ = 0;
    int mouseDeltaY_ = 0;
    int lastMouseX_ = 0;
    int lastMouseY_ = 0;
    bool mouseSeen_ = false;
};

}  // namespace zorbrix::platform
