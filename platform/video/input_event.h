#pragma once

#include <cstdint>

namespace zorbrix::platform {

// Modifier bits of a key event, as the key handlers' shift state reads them.
enum KeyModifier : int { kModShift = 1, kModAlt = 2, kModCtrl = 4 };

enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };

// One event of the player's input: the only thing that moves the input state. Everything the
// devices report is turned into these, and they alone are recorded and replayed.
struct InputEvent {
    enum class Kind : std::uint8_t {
        KeyDown,        // code: virtual-key code, modifiers, character: typed character or 0
        KeyUp,          // code
        MouseMove,      // x, y in back-surface pixels
        MouseDown,      // code: MouseButton
        MouseUp,        // code: MouseButton
        JoyAxis,        // device, code: axis, value: -32768..32767
        JoyButtonDown,  // device, code: button
        JoyButtonUp,    // device, code: button
        JoyAdded,       // device
        JoyRemoved,     // device
    };

    Kind kind = Kind::KeyDown;
    int code = 0;
    int modifiers = 0;
    std::uint32_t character = 0;
    int x = 0;
    int y = 0;
    int device = 0;
    int value = 0;

    friend bool operator==(const InputEvent&, const InputEvent&) = default;

    static InputEvent KeyDown(int vk, int mods = 0, std::uint32_t ch = 0) {
        InputEvent e;
        e.kind = Kind::KeyDown;
        e.code = vk;
        e.modifiers = mods;
        e.character = ch;
        return e;
    }
    static InputEvent KeyUp(int vk) {
        InputEvent e;
        e.kind = Kind::KeyUp;
        e.code = vk;
        return e;
    }
    static InputEvent MouseMove(int px, int py) {
        InputEvent e;
        e.kind = Kind::MouseMove;
        e.x = px;
        e.y = py;
        return e;
    }
    static InputEvent MouseButton(bool down, MouseButton button) {
        InputEvent e;
        e.kind = down ? Kind::MouseDown : Kind::MouseUp;
        e.code = static_cast<int>(button);
        return e;
    }
    static InputEvent JoyAxis(int dev, int axis, int v) {
        InputEvent e;
        e.kind = Kind::JoyAxis;
        e.device = dev;
        e.code = axis;
        e.value = v;
        return e;
    }
    static InputEvent JoyButton(int dev, int button, bool down) {
        InputEvent e;
        e.kind = down ? Kind::JoyButtonDown : Kind::JoyButtonUp;
        e.device = dev;
        e.code = button;
        return e;
    }
    static InputEvent JoyPlug(int dev, bool added) {
        InputEvent e;
        e.kind = added ? Kind::JoyAdded : Kind::JoyRemoved;
        e.device = dev;
        return e;
    }
};

// Limits every event obeys; the readers of outside data check against them.
inline constexpr int kMaxJoysticks = 8;
inline constexpr int kMaxJoystickAxes = 16;
// The first hat (or a controller's D-pad) reports as these two axes, at full deflection.
inline constexpr int kHatAxisX = 14;
inline constexpr int kHatAxisY = 15;
inline constexpr int kMaxJoystickButtons = 32;
inline constexpr int kMaxMouseButtons = 3;

}  // namespace zorbrix::platform
