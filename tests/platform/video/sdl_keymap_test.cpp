/*
 * Checks the pure functions that turn SDL key codes and modifier masks into virtual-key codes,
 * typed characters and the platform's own modifier bits. No window or event queue is needed, as
 * the SDL values are passed in directly. A result of 0 means that a key has no code, types no
 * character or sets no modifier.
 */
#include "platform/video/sdl_keymap.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/video/input_event.h"

namespace zorbrix::platform {
namespace {

TEST(SdlKeymap, VirtualKeyCodes) {
    struct Case {
        SDL_Keycode key;
        int vk;
    };
    // Several SDL keys may share one code, such as left and right Shift (16) or the two Enter keys
    // (13). Letters use their upper-case ASCII value, function keys count up from 112 (F5 is 112 +
    // 4 = 116) and keypad digits from 96 (5 is 101).
    const Case cases[] = {
        {SDLK_LEFT, 37},
        {SDLK_UP, 38},
        {SDLK_RIGHT, 39},
        {SDLK_DOWN, 40},
        {SDLK_SPACE, 32},
        {SDLK_RETURN, 13},
        {SDLK_KP_ENTER, 13},
        {SDLK_ESCAPE, 27},
        {SDLK_BACKSPACE, 8},
        {SDLK_TAB, 9},
        {SDLK_PAUSE, 19},
        {SDLK_LSHIFT, 16},
        {SDLK_RSHIFT, 16},
        {SDLK_LCTRL, 17},
        {SDLK_RCTRL, 17},
        {SDLK_LALT, 18},
        {SDLK_RALT, 18},
        {SDLK_a, 65},
        {SDLK_p, 80},
        {SDLK_z, 90},
        {SDLK_0, 48},
        {SDLK_9, 57},
        {SDLK_F1, 112},
        {SDLK_F5, 116},
        {SDLK_F8, 119},
        {SDLK_F12, 123},
        {SDLK_F13, 124},
        {SDLK_F15, 126},
        {SDLK_KP_0, 96},
        {SDLK_KP_5, 101},
        {SDLK_KP_9, 105},
        {SDLK_KP_MULTIPLY, 106},
        {SDLK_KP_PLUS, 107},
        {SDLK_KP_MINUS, 109},
        {SDLK_KP_PERIOD, 110},
        {SDLK_KP_DIVIDE, 111},
        {SDLK_PAGEUP, 33},
        {SDLK_PAGEDOWN, 34},
        {SDLK_HOME, 36},
        {SDLK_END, 35},
        {SDLK_INSERT, 45},
        {SDLK_DELETE, 46},
        {SDLK_NUMLOCKCLEAR, 144},
        {SDLK_SCROLLLOCK, 145},
        {SDLK_SEMICOLON, 186},
        {SDLK_MINUS, 189},
        {SDLK_QUOTE, 222},
        {SDLK_PRINTSCREEN, 44},
        {SDLK_UNKNOWN, 0},
        {SDLK_VOLUMEUP, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(virtualKeyFromSdl(c.key), c.vk) << SDL_GetKeyName(c.key);
    }
}

TEST(SdlKeymap, TypedCharactersAndModifiers) {
    EXPECT_EQ(typedCharacterFromSdl(SDLK_a, KMOD_NONE), 'a');
    EXPECT_EQ(typedCharacterFromSdl(SDLK_a, KMOD_LSHIFT), 'A');
    EXPECT_EQ(typedCharacterFromSdl(SDLK_a, KMOD_CAPS), 'A');
    // Caps Lock and Shift cancel each other out for letters.
    EXPECT_EQ(typedCharacterFromSdl(SDLK_a, KMOD_CAPS | KMOD_RSHIFT), 'a');
    // With Ctrl held a letter types nothing, though its key still has a code.
    EXPECT_EQ(typedCharacterFromSdl(SDLK_a, KMOD_LCTRL), 0u);
    EXPECT_EQ(typedCharacterFromSdl(SDLK_1, KMOD_NONE), '1');
    EXPECT_EQ(typedCharacterFromSdl(SDLK_1, KMOD_SHIFT), '!');
    EXPECT_EQ(typedCharacterFromSdl(SDLK_SLASH, KMOD_SHIFT), '?');
    EXPECT_EQ(typedCharacterFromSdl(SDLK_KP_7, KMOD_NONE), '7');
    EXPECT_EQ(typedCharacterFromSdl(SDLK_SPACE, KMOD_NONE), ' ');
    EXPECT_EQ(typedCharacterFromSdl(SDLK_LEFT, KMOD_NONE), 0u);
    EXPECT_EQ(typedCharacterFromSdl(SDLK_F1, KMOD_NONE), 0u);

    EXPECT_EQ(modifiersFromSdl(KMOD_NONE), 0);
    EXPECT_EQ(modifiersFromSdl(KMOD_RSHIFT), kModShift);
    EXPECT_EQ(modifiersFromSdl(KMOD_LCTRL | KMOD_RALT), kModCtrl | kModAlt);
    // Num Lock and Caps Lock are states, not held modifiers, so they leave no bits.
    EXPECT_EQ(modifiersFromSdl(KMOD_NUM | KMOD_CAPS), 0);
}

}  // namespace
}  // namespace zorbrix::platform
