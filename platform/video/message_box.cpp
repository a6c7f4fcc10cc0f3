/*
 * Shows a modal SDL error box, provided the environment names a display and no headless video
 * driver.
 */
#include "platform/video/message_box.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace zorbrix::platform {

bool ShowDesktopMessageBox(std::string_view title, std::string_view text) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr) {
        const std::string name(driver);
        if (name == "dummy" || name == "offscreen") {
            return false;
        }
    }
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        return false;
    }
    // SDL expects null-terminated strings, which a string_view does not promise, so both texts are
    // copied first.
    const std::string t(title);
    const std::string m(text);
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, t.c_str(), m.c_str(), nullptr) == 0;
}

}  // namespace zorbrix::platform
