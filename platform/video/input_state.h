#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "platform/video/input_event.h"

namespace zorbrix::platform {

// What is held right now: the key table polled each tick, the mouse and the joysticks.
class InputState {
public:
    struct Joystick {
        bool connected = false;
        std::array<int, kMaxJoystickAxes> axes{};
        std::bitset<kMaxJoystickButtons> buttons;
        friend bool operator==(const Joystick&, const Joystick&) = default;
    };

    // Codes outside 1..255 are never held.
    bool KeyHeld(int vk) const { return vk >= 1 && vk <= 255 && keys_[static_cast<std::size_t>(vk)] > 0; }
    int MouseX() const { return mouseX_; }
    int MouseY() const { return mouseY_; }
    bool MouseButtonHeld(MouseButton button) const { return buttons_.test(static_cast<std::size_t>(button)); }
    const Joystick& JoystickAt(int device) const { return joysticks_[static_cast<std::size_t>(device)]; }
    int ConnectedJoysticks() const;

    // Ignores events whose codes or devices are out of range.
    void Apply(const InputEvent& event);

    friend bool operator==(const InputState&, const InputState&) = default;

private:
    // A count per code: both Shift keys report code 16, and letting go of one must not release
    // the other.
    std::array<std::uint8_t, 256> keys_{};
    int mouseX_ = 0;
    int mouseY_ = 0;
    std::bitset<kMaxMouseButtons> buttons_;
    std::array<Joystick, kMaxJoysticks> joysticks_{};
};

}  // namespace zorbrix::platform
