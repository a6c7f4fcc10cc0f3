#include "platform/video/input_component.h"

namespace zorbrix::platform {

void InputComponent::Update(const InputState& input) {
    states_.reset();
    if (keyboardEnabled) {
        for (int state = 0; state < kInputStateCount; ++state) {
            for (std::int32_t code : keys_[static_cast<std::size_t>(state)]) {
                if (input.KeyHeld(code)) {
                    states_.set(static_cast<std::size_t>(state));
                }
            }
        }
    }
    if (joystickEnabled) {
        // The first connected stick steers: axes 0 and 1, or its hat or D-pad while the stick rests.
        for (int device = 0; device < kMaxJoysticks; ++device) {
            const InputState::Joystick& j = input.JoystickAt(device);
            if (!j.connected) {
                continue;
            }
            const int x = j.axes[0] != 0 ? j.axes[0] : j.axes[kHatAxisX];
            const int y = j.axes[1] != 0 ? j.axes[1] : j.axes[kHatAxisY];
            states_.set(0, y < -joystickDeadZone);
            states_.set(1, y > joystickDeadZone);
            states_.set(2, x < -joystickDeadZone);
            states_.set(3, x > joystickDeadZone);
            for (int b = 0; b < kMaxJoystickButtons; ++b) {
                if (j.buttons.test(static_cast<std::size_t>(b))) {
                    states_.set(static_cast<std::size_t>(4 + b));
                }
            }
            break;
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
    lastMouseX_ = input.MouseX();
    lastMouseY_ = input.MouseY();
}

}  // namespace zorbrix::platform
