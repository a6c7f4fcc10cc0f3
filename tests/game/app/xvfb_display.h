#pragma once

// An X server of the test's own (Xvfb, 1024 x 768), started in a folder of the test's and ended
// with it.

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "game/app/game_program.h"

namespace zorbrix::test {

class XvfbDisplay {
public:
    explicit XvfbDisplay(const fs::path& folder) : folder_(folder) {
        if (std::system("command -v Xvfb > /dev/null") != 0) {
            return;
        }
        const fs::path displayFile = folder_ / "display";
        const std::string start = "Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>'" +
                                  displayFile.string() + "' > /dev/null 2>&1 & echo $! > '" +
                                  (folder_ / "xvfb.pid").string() + "'";
        if (std::system(start.c_str()) != 0) {
            return;
        }
        for (int i = 0; i < 400 && ReadText(displayFile).empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::string number = ReadText(displayFile);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) {
            number.pop_back();
        }
        if (!number.empty()) {
            name_ = ":" + number;
        }
    }
    ~XvfbDisplay() {
        const std::string pid = ReadText(folder_ / "xvfb.pid");
        if (!pid.empty()) {
            ::kill(std::stoi(pid), SIGTERM);
        }
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N", or empty when Xvfb is missing or did not start.
    const std::string& Name() const { return name_; }

    // Makes this process's SDL windows open on this server.
    void UseForThisProcess() const {
        ::setenv("DISPLAY", name_.c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
    }

    // A player in the background: waits until a window of this title is visible, runs the shell
    // commands `actions` (xdotool, xwininfo ...) and, should a click go astray, presses Escape ten
    // seconds later so that a modal box ends with Cancel instead of waiting on.
    bool PlayInBackground(const std::string& windowTitle, const std::string& actions) const {
        const std::string player =
            "DISPLAY=" + name_ + " sh -c \"xdotool search --sync --onlyvisible --name '" + windowTitle +
            "' > /dev/null; sleep 0.5; " + actions + "; sleep 10; xdotool key Escape\" > /dev/null 2>&1 &";
        return std::system(player.c_str()) == 0;
    }

    // Runs a shell command with DISPLAY set to this server; returns its output.
    std::string Run(const std::string& command) const {
        const fs::path out = folder_ / "x-command.txt";
        const std::string line = "DISPLAY=" + name_ + " " + command + " > '" + out.string() + "' 2>&1";
        std::system(line.c_str());
        return ReadText(out);
    }

private:
    fs::path folder_;
    std::string name_;
};

}  // namespace zorbrix::test
