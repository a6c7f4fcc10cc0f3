#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>

#include "platform/video/video_backend.h"

namespace zorbrix {

// What zorbrix-view is asked to do.
struct ViewerOptions {
    std::string pack;
    // The level's index key; the pack's first level when absent.
    std::optional<std::int32_t> levelKey;
    std::uint64_t ticks = 100;
    // A window runs until closed unless a tick count was given.
    bool ticksGiven = false;
    std::string snapshot;
    bool headless = false;
    bool digestEveryTick = false;
    std::uint32_t seed = 1;
    bool help = false;
    // Play the levels by the rules with the autopilot pressing the keys.
    bool autoplay = false;
    // The input script to write (with autoplay) or to replay (without it).
    std::string record;
    std::string replay;
    // How the window presents its frames; Auto leaves it to ZORBRIX_PRESENT and the display.
    platform::PresentChoice present = platform::PresentChoice::Auto;
};

// The command line's usage text.
std::string ViewerUsage();

// Reads the arguments after the program name. False with Error set to what is wrong and what
// is allowed.
bool ParseViewerOptions(std::span<const char* const> arguments, ViewerOptions& options, std::string& error);

// Opens the pack, builds the level in a kernel and runs it, in a window or headless; prints the
// level line and the final digest line on Out, faults on Err. Returns the exit status: 0 done,
// 1 the pack or level could not be used or the snapshot not written, 2 a tick failed.
int RunViewer(const ViewerOptions& options, std::ostream& out, std::ostream& err);

}  // namespace zorbrix
