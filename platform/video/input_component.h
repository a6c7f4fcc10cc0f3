#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "platform/video/input_state.h"

namespace zorbrix::platform {

// The 36 input states: 0 up, 1 down, 2 left, 3 right, then buttons 1 to 32 as states 4 to 35.
inline constexpr int kInputStateCount = 36;
using InputStates = std::bitset<kInputStateCount>;

// Three key codes for each state; 0 or any code outside 1..255 is "no key" to the keyboard.
using KeyAssignment = std::array<std::array<std::int32_t, 3>, kInputStateCount>;

// Codes of the table for a mouse button or a control of the first joystick, beyond the
// keyboard's 1..255 so that the keyboard never reads them.
inline constexpr std::int32_t kMouseButtonCode = 0x10000;     // + MouseButton
inline constexpr std::int32_t kJoystickButtonCode = 0x20000;  // + button 0..31
inline constexpr std::int32_t kJoystickAxisCode = 0x30000;    // + axis * 2 + (1 when positive)

constexpr std::int32_t MouseButtonCode(MouseButton button) {
    return kMouseButtonCode + static_cast<std::int32_t>(button);
}
constexpr std::int32_t JoystickButtonCode(int button) {
    return kJoystickButtonCode + button;
}
constexpr std::int32_t JoystickAxisCode(int axis, bool positive) {
    return kJoystickAxisCode + axis * 2 + (positive ? 1 : 0);
}
constexpr bool IsMouseButtonCode(std::int32_t code) {
    return code >= kMouseButtonCode && code < kMouseButtonCode + kMaxMouseButtons;
}
constexpr bool IsJoystickButtonCode(std::int32_t code) {
    return code >= kJoystickButtonCode && code < kJoystickButtonCode + kMaxJoystickButtons;
}
constexpr bool IsJoystickAxisCode(std::int32_t code) {
    return code >= kJoystickAxisCode && code < kJoystickAxisCode + 2 * kMaxJoystickAxes;
}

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

    // Reads the devices: the state set and the mouse movement since the previous update. A
    // mouse button or joystick control named in the table sets the states it is assigned to
    // (while its device is enabled); an assigned joystick control no longer sets the state the
    // stick gives it without a table.
    void Update(const InputState& input);
    const InputStates& States() const { return states_; }
    void ClearStates() { states_.reset(); }
    int MouseDeltaX() const { return mouseDeltaX_; }
    int MouseDeltaY() const { return mouseDeltaY_; }

private:
    bool ControlHeld(const InputState& input, const InputState::Joystick* stick, std::int32_t code) const;
    bool Assigned(std::int32_t code) const;

    KeyAssignment keys_{};
    InputStates states_;
    int mouseDeltaX_ = 0;
    int mouseDeltaY_ = 0;
    int lastMouseX_ = 0;
    int lastMouseY_ = 0;
    bool mouseSeen_ = false;
};

}  // namespace zorbrix::platform
