#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/startup/program_log.h"
#include "game/startup/system_messages.h"

namespace zorbrix {

// What ShowError needs from the main window and the engine. Any hook may be left empty: an
// empty frame timer pair means no kernel exists yet.
struct ErrorUi {
    std::function<bool()> frameTimerEnabled;
    std::function<void(bool)> setFrameTimerEnabled;
    std::function<bool()> isFullScreen;
    // Finalise the drawing component and clear its full-screen option, so the box can be seen.
    std::function<void()> leaveFullScreen;
    std::function<void()> showSystemCursor;
    // A modal box with the text, the title and an OK button.
    std::function<void(std::string_view title, std::string_view text)> messageBox;
    // Ends the application once the current message is handled.
    std::function<void()> endProgram;
};

// The shared error-message routine of the main window.
class ErrorReporter {
public:
    static constexpr int kFatal = -1;

    ErrorReporter(ProgramLog& log, SystemMessageTable messages, ErrorUi ui)
        : log_(log), messages_(std::move(messages)), ui_(std::move(ui)) {}

    // Mode -1: message box, log line, end of program. Any other mode: the log line only.
    void ShowError(int mode, int index, std::string_view parameter = {});

    ProgramLog& Log() { return log_; }
    ErrorUi& Ui() { return ui_; }

private:
    ProgramLog& log_;
    SystemMessageTable messages_;
    ErrorUi ui_;
};

}  // namespace zorbrix
