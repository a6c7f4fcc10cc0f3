/*
 * Test helpers: one reads a whole file as raw bytes, the other gives ShowError hooks that log its
 * requests into one list, so a test can compare their order.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/startup/show_error.h"
#include "platform/system/temp_folder.h"

namespace zorbrix::test {

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A main window stand-in that records what ShowError asked of it, in order.
struct RecordingUi {
    std::vector<std::string> events;
    bool timerOn = true;
    bool fullScreen = true;
    bool withKernel = true;

    // The lambdas capture this, so the recorder must outlive the returned hooks and must not be
    // moved or copied elsewhere meanwhile.
    ErrorUi Hooks() {
        ErrorUi ui;
        // Without a kernel both timer hooks are left unassigned, as a pair, and no timer event is
        // logged.
        if (withKernel) {
            ui.frameTimerEnabled = [this] { return timerOn; };
            ui.setFrameTimerEnabled = [this](bool on) {
                timerOn = on;
                events.push_back(on ? "timer on" : "timer off");
            };
        }
        ui.isFullScreen = [this] { return fullScreen; };
        ui.leaveFullScreen = [this] {
            fullScreen = false;
            events.push_back("leave full screen");
        };
        ui.showSystemCursor = [this] { events.push_back("show cursor"); };
        ui.messageBox = [this](std::string_view title, std::string_view text) {
            events.push_back("box " + std::string(title) + ": " + std::string(text));
        };
        ui.endProgram = [this] { events.push_back("end"); };
        return ui;
    }
};

}  // namespace zorbrix::test
