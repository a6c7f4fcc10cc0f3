#include "platform/video/input_component.h"

namespace zorbrix::platform {

void InputComponent::update(const InputState& input) {
    states_.reset();
    if (keyboardEnabled) {
        for (int state = 0; state < kInputStateCount; ++state) {
            for (std::int32_t code : keys_[static_cast<std::size_t>(state)]) {
                if (input.keyHeld(code)) {
                    states_.set(static_cast<std::size_t>(state));
                }
            }
        }
    }
    if (joystickEnabled) {
        // The first connected stick steers; axes 0 and 1 are its horizontal and vertical.
        for (int device = 0; device < kMaxJoysticks; ++device) {
            const InputState::Joystick& j = input.joystick(device);
            if (!j.connected) {
                continue;
            }
            if (j.axes[1] < -joystickDeadZone)
                states_.set(0);
            if (j.axes[1] > joystickDeadZone)
                states_.set(1);
            if (j.axes[0] < -joystickDeadZone)
                states_.set(2);
            if (j.axes[0] > joystickDeadZone)
                states_.set(3);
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
            mouseDeltaX_ = input.mouseX() - lastMouseX_;
            mouseDeltaY_ = input.mouseY() - lastMouseY_;
        }
        mouseSeen_ = true;
    }
    lastMouseX_ = input.mouseX();
    lastMouseY_ = input.mouseY();
}

}  // namespace zorbrix::platform
