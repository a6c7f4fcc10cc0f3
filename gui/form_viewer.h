#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "platform/video/video_backend.h"

namespace zorbrix {

// The form viewer of zorbrix-view: the top-level forms of a content archive's interface stream,
// built into live widgets and shown one at a time, so content authors can look at their menus
// without starting the game. In a window PageDown and PageUp step through the forms (Escape
// ends), with live hover and clicks; the handlers the forms name are published and report
// themselves on the output. Headless, each form is drawn for a few frames and written as
// "<form name>.png" into the snapshot folder.
struct FormViewerOptions {
    std::string archive;
    // Only this form (letter case ignored); empty: every top-level form.
    std::string form;
    bool window = false;
    std::string snapshotDir;
    // Frames drawn before a snapshot: labels that do not paint always show on the third.
    std::uint32_t frames = 3;
    // How the window presents its frames; Auto leaves it to ZORBRIX_PRESENT and the display.
    platform::PresentChoice present = platform::PresentChoice::Auto;
};

// Reads the arguments after "--forms": ARCHIVE.bif [--form NAME] [--window | --headless
// --snapshot-dir DIR] [--present software|renderer]. Returns what is wrong, or nothing.
std::optional<std::string> ParseFormViewerArguments(std::span<const std::string_view> args,
                                                    FormViewerOptions& options);
std::string_view FormViewerUsage();

// The file name a form's snapshot gets: its name with every character outside letters, digits,
// "_" and "-" replaced by "_" ("form" + Index for an empty name).
std::string SnapshotFileName(std::string_view formName, std::size_t index);

// The program's --forms mode: Args are the arguments after "--forms". --help prints the usage;
// a bad argument is reported with the usage and gives 64.
int FormViewerMain(std::span<const char* const> args, std::ostream& out, std::ostream& err);

// 0 when every form was shown (and written); 1 for an archive, stream or file problem, reported
// on Err with where it happened.
int RunFormViewer(const FormViewerOptions& options, std::ostream& out, std::ostream& err);

}  // namespace zorbrix
