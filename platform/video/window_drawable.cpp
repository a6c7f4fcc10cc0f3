/*
 * Asks the X server itself for a window's size, and reports false on builds without SDL's X11
 * driver.
 */
#include "platform/video/window_drawable.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace zorbrix::platform {

bool realDrawableSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version to know which layout of the struct the caller uses, so it must be
    // filled in before the query.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) {
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return width > 0 && height > 0;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

}  // namespace zorbrix::platform
