#pragma once

#include <cstdint>

namespace zorbrix::platform {

// SDL key codes (SDL_Keycode values) to Windows virtual-key codes; 0 for keys without one.
// Both Shift, Ctrl and Alt keys give the one code of their kind (16, 17, 18), as the key
// tables store them.
int virtualKeyFromSdl(std::int32_t sdlKeycode);

// SDL modifier bits (SDL_Keymod) to our KeyModifier bits.
int modifiersFromSdl(int sdlModifiers);

// The character a key types on a US layout with these SDL modifiers; 0 for keys that type none.
std::uint32_t typedCharacterFromSdl(std::int32_t sdlKeycode, int sdlModifiers);

}  // namespace zorbrix::platform
