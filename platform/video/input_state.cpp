/*
 * Folds a stream of input events into a picture of what is held at the moment. Apply() takes the
 * events one by one in order and changes the key counts, mouse fields or joystick slots, which the
 * accessors then read. An event with a code or device outside its table changes nothing, so the
 * range tests here are what keep the array indexing in bounds.
 */
#include "platform/video/input_state.h"

namespace zorbrix::platform {

namespace {

bool validDevice(int device) {
    return device >= 0 && device < kMaxJoysticks;
}

}  // namespace

int InputState::ConnectedJoysticks() const {
    int n = 0;
    for (const Joystick& j : joysticks_) {
        n += j.connected ? 1 : 0;
    }
    return n;
}

void InputState::Apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::KeyDown:
            // Stops at 255, since the 8-bit count would otherwise wrap to 0 and the key would read
            // as released. With both Shift keys down the count is 2; one release leaves 1, still
            // held.
            if (event.code >= 1 && event.code <= 255 && keys_[static_cast<std::size_t>(event.code)] < 255) {
                ++keys_[static_cast<std::size_t>(event.code)];
            }
            break;
        case Kind::KeyUp:
            // A release with no matching press is dropped, as 0 minus 1 would wrap to 255 and
            // leave the key held.
            if (event.code >= 1 && event.code <= 255 && keys_[static_cast<std::size_t>(event.code)] > 0) {
                --keys_[static_cast<std::size_t>(event.code)];
            }
            break;
        case Kind::MouseMove:
            mouseX_ = event.x;
            mouseY_ = event.y;
            break;
        case Kind::MouseDown:
        case Kind::MouseUp:
            if (event.code >= 0 && event.code < kMaxMouseButtons) {
                buttons_.set(static_cast<std::size_t>(event.code), event.kind == Kind::MouseDown);
            }
            break;
        case Kind::JoyAxis:
            // The connected flag is not consulted: values for an absent device are stored, and
            // JoyAdded wipes them.
            if (validDevice(event.device) && event.code >= 0 && event.code < kMaxJoystickAxes) {
                Joystick& j = joysticks_[static_cast<std::size_t>(event.device)];
                // Clamped to the signed 16-bit range, so 40000 is kept as 32767.
                j.axes[static_cast<std::size_t>(event.code)] =
                    event.value < -32768 ? -32768 : (event.value > 32767 ? 32767 : event.value);
            }
            break;
        case Kind::JoyButtonDown:
        case Kind::JoyButtonUp:
            if (validDevice(event.device) && event.code >= 0 && event.code < kMaxJoystickButtons) {
                joysticks_[static_cast<std::size_t>(event.device)].buttons.set(
                    static_cast<std::size_t>(event.code), event.kind == Kind::JoyButtonDown);
            }
            break;
        case Kind::JoyAdded:
            if (validDevice(event.device)) {
                // Starts from a fresh slot, so nothing held before carries over.
                joysticks_[static_cast<std::size_t>(event.device)] = Joystick{};
                joysticks_[static_cast<std::size_t>(event.device)].connected = true;
            }
            break;
        case Kind::JoyRemoved:
            if (validDevice(event.device)) {
                joysticks_[static_cast<std::size_t>(event.device)] = Joystick{};
            }
            break;
    }
}

}  // namespace zorbrix::platform
