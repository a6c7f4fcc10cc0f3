#pragma once

#include <string_view>

namespace zorbrix::platform {

// A modal box with a title, a text and an OK button on the desktop. False when there is no
// desktop to show it on (no display, the dummy or offscreen video driver); the caller then
// reports the message another way.
bool ShowDesktopMessageBox(std::string_view title, std::string_view text);

}  // namespace zorbrix::platform
