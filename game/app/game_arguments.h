#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/video/video_backend.h"

namespace zorbrix {

// How the game shows itself: full screen (the default), in a window, or with no display at all.
enum class DisplayMode { FullScreen, Window, Headless };

// The game's command line.
struct GameArguments {
    DisplayMode display = DisplayMode::FullScreen;
    // The language code after "Lang" ("407", "409", "419", "40C"); empty when none was given.
    std::string language;
    std::optional<std::uint32_t> ticks;  // stop after this many ticks
    std::string inputScript;             // replayed instead of the devices
    std::string record;                  // the input, written as an input script
    std::string snapshot;                // PNG of the last frame, written at the end
    std::optional<std::uint32_t> seed;   // the kernel's random seed
    bool help = false;
    bool digest = false;           // print the world's digest line at the end
    bool digestEveryTick = false;  // print the kernel's digest line after every tick
    // How a window presents its frames; Auto leaves it to ZORBRIX_PRESENT and the display.
    platform::PresentChoice present = platform::PresentChoice::Auto;
    // A pack file of the game's Resource folder played from its first level by the autopilot,
    // straight after start-up (for measurements); empty for a normal start.
    std::string autoplayPack;

    // The arguments as the language step of the system check reads them ("Lang" and its code).
    std::vector<std::string> LanguageArguments() const;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError for an unknown argument, a missing or bad value, or contradicting choices.
GameArguments ParseGameArguments(const std::vector<std::string>& args);

// The text of `zorbrix --help`.
const char* GameUsage();

}  // namespace zorbrix
