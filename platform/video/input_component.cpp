/*
 * Rebuilds the state set on each Update: the table's codes are tested first through ControlHeld,
 * then the first connected joystick adds its default directions and buttons, except for controls
 * the table already names. Mouse movement is the difference from the position stored by the
 * previous Update, so a second call with unchanged input reports none.
 */
#include "platform/video/input_component.h"

namespace zorbrix::platform {

namespace {

// The first connected joystick, or none.
const InputState::Joystick* firstJoystick(const InputState& input) {
    for (int device = 0; device < kMaxJoysticks; ++device) {
        if (input.JoystickAt(device).connected) {
            return &input.JoystickAt(device);
        }
    }
    return nullptr;
}

// Both comparisons are strict: with a dead zone of 8000, a value of 8000 counts as rest and 8001
// as deflected.
bool axisDeflected(const InputState::Joystick& j, int axis, bool positive, int deadZone) {
    const int v = j.axes[static_cast<std::size_t>(axis)];
    return positive ? v > deadZone : v < -deadZone;
}

}  // namespace

bool InputComponent::ControlHeld(const InputState& input, const InputState::Joystick* stick,
                                 std::int32_t code) const {
    if (input.KeyHeld(code)) {
        return keyboardEnabled;
    }
    if (IsMouseButtonCode(code)) {
        return mouseEnabled && input.MouseButtonHeld(static_cast<MouseButton>(code - kMouseButtonCode));
    }
    if (stick == nullptr || !joystickEnabled) {
        return false;
    }
    if (IsJoystickButtonCode(code)) {
        return stick->buttons.test(static_cast<std::size_t>(code - kJoystickButtonCode));
    }
    if (IsJoystickAxisCode(code)) {
        // Undoes JoystickAxisCode: 0x30003 gives n = 3, which is axis 1 in its positive direction.
        const int n = code - kJoystickAxisCode;
        return axisDeflected(*stick, n / 2, n % 2 == 1, joystickDeadZone);
    }
    return false;
}

// Searches the whole table, so a control assigned to one state loses its default effect on every
// state.
bool InputComponent::Assigned(std::int32_t code) const {
    for (const auto& codes : keys_) {
        for (std::int32_t c : codes) {
            if (c == code) {
                return true;
            }
        }
    }
    return false;
}

void InputComponent::Update(const InputState& input) {
    states_.reset();
    const InputState::Joystick* stick = firstJoystick(input);
    for (int state = 0; state < kInputStateCount; ++state) {
        for (std::int32_t code : keys_[static_cast<std::size_t>(state)]) {
            if (ControlHeld(input, stick, code)) {
                states_.set(static_cast<std::size_t>(state));
            }
        }
    }
    if (joystickEnabled && stick != nullptr) {
        // Without a table entry the stick steers with axes 0 and 1, or its hat or D-pad while the
        // stick rests, and its buttons are states 4 on.
        const InputState::Joystick& j = *stick;
        // Chosen separately for each direction pair: with axis 0 at 0 and the hat's X axis at
        // -32768, state 2 is set from the hat while axis 1 may still steer up or down.
        const bool useHatX = j.axes[0] == 0;
        const bool useHatY = j.axes[1] == 0;
        auto direction = [&](int state, int axis, int hat, bool useHat, bool positive) {
            const int a = useHat ? hat : axis;
            if (!Assigned(JoystickAxisCode(a, positive)) && axisDeflected(j, a, positive, joystickDeadZone)) {
                states_.set(static_cast<std::size_t>(state));
            }
        };
        direction(0, 1, kHatAxisY, useHatY, false);
        direction(1, 1, kHatAxisY, useHatY, true);
        direction(2, 0, kHatAxisX, useHatX, false);
        direction(3, 0, kHatAxisX, useHatX, true);
        for (int b = 0; b < kMaxJoystickButtons && 4 + b < kInputStateCount; ++b) {
            if (j.buttons.test(static_cast<std::size_t>(b)) && !Assigned(JoystickButtonCode(b))) {
                states_.set(static_cast<std::size_t>(4 + b));
            }
        }
    }
    mouseDeltaX_ = 0;
    mouseDeltaY_ = 0;
    if (mouseEnabled) {
        if (mouseSeen_) {
            mouseDeltaX_ = input.MouseX() - lastMouseX_;
            mouseDeltaY_ = input.MouseY() - lastMouseY_;
        }
        mouseSeen_ = true;
    }
    // Stored even while the mouse is disabled, so enabling it again doesn't report the whole
    // distance moved meanwhile as one jump.
    lastMouseX_ = input.MouseX();
    lastMouseY_ = input.MouseY();
}

}  // namespace zorbrix::platform
