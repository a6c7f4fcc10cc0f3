#pragma once

#include <string>
#include <string_view>

namespace zorbrix::platform {

struct ShellOpenResult {
    bool started = false;
    int exitStatus = -1;  // only when waited for; -1 when unknown or killed
    std::string error;
};

// Opens a file or a web address with the desktop's default program: runs the opener
// ("xdg-open", or the program named by $ZORBRIX_OPENER) with the target as its one argument,
// directly and never through a shell. A target starting with "-" is refused, since the opener
// would read it as an option. Without `waitForExit` the call returns once the opener runs and
// the opener is reaped in the background.
ShellOpenResult ShellOpen(std::string_view target, bool waitForExit = false);

}  // namespace zorbrix::platform
