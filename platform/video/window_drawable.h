#pragma once

struct SDL_Window;

namespace zorbrix::platform {

// The size the display system really gives the window, which is not always what SDL believes:
// on X without a window manager a full-screen request is never carried out, yet SDL takes the
// window for desktop-sized. False when the display system cannot tell (then SDL's size holds).
bool realDrawableSize(SDL_Window* window, int& width, int& height);

}  // namespace zorbrix::platform
