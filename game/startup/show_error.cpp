/*
 * Composes a numbered message and logs it, with the frame timer paused meanwhile. A fatal one is
 * first shown in a box and then ends the program.
 */
#include "game/startup/show_error.h"

namespace zorbrix {

void ErrorReporter::ShowError(int mode, int index, std::string_view parameter) {
    // The frame timer must not tick the kernel behind a modal box.
    const bool hasKernel = ui_.frameTimerEnabled && ui_.setFrameTimerEnabled;
    // A timer that is already off stays off at the end, so a nested call leaves the restart to the
    // outer one.
    const bool timerWasOn = hasKernel && ui_.frameTimerEnabled();
    if (timerWasOn)
        ui_.setFrameTimerEnabled(false);

    const ComposedMessage message = messages_.Compose(index, parameter);
    const bool fatal = mode == kFatal;
    if (fatal) {
        if (ui_.isFullScreen && ui_.leaveFullScreen && ui_.isFullScreen())
            ui_.leaveFullScreen();
        if (ui_.showSystemCursor)
            ui_.showSystemCursor();
        if (ui_.messageBox)
            ui_.messageBox(message.title, message.text);
    }
    log_.WriteLog(message.text, message.title);
    if (fatal && ui_.endProgram)
        ui_.endProgram();

    if (timerWasOn)
        ui_.setFrameTimerEnabled(true);
}

}  // namespace zorbrix
