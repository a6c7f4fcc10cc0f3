/*
 * Starts the opener as a child process and collects its exit status. A refused target or a failed
 * spawn comes back as error text with `started` left false. Both modes end in the same waitpid
 * loop, on the caller's thread or on a detached one, so the finished child does not stay a zombie.
 */
#include "platform/system/shell_open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace zorbrix::platform {

namespace {

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        // EINTR means a signal cut the wait short while the child still needs reaping, so only
        // other errors give up.
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ShellOpenResult ShellOpen(std::string_view target, bool waitForExit) {
    ShellOpenResult result;
    // An argv string ends at its first NUL, so a target containing one would reach the opener cut
    // short.
    if (target.empty() || target.front() == '-' || target.find('\0') != std::string_view::npos) {
        result.error = "refused to open \"" + std::string(target) + "\"";
        return result;
    }
    std::string opener = "xdg-open";
    if (const char* custom = std::getenv("ZORBRIX_OPENER"); custom && *custom)
        opener = custom;
    std::string argument(target);
    char* argv[] = {opener.data(), argument.data(), nullptr};

    pid_t pid = 0;
    // posix_spawnp returns the error number itself, which is why `rc` and not errno goes to
    // strerror.
    int rc = ::posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        result.error = "cannot start " + opener + ": " + std::strerror(rc);
        return result;
    }
    result.started = true;
    if (waitForExit) {
        result.exitStatus = waitFor(pid);
    } else {
        std::thread([pid] { waitFor(pid); }).detach();
    }
    return result;
}

}  // namespace zorbrix::platform
