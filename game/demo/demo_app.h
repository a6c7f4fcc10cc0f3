#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorbrix::demo {

// Command line of the platform demo:
//   zorbrix [--window | --fullscreen] [--record FILE] [--snapshot FILE] [--stop-at-tick N]
//           [--ready-file FILE] [--interval MS]
//   zorbrix --headless [--ticks N] [--snapshot FILE] [--input-script FILE] [--record FILE]
//           [--stop-at-tick N]
struct DemoOptions {
    bool headless = false;
    bool fullScreen = true;
    std::optional<std::uint32_t> ticks;       // stop after this many ticks (headless default 100)
    std::optional<std::uint32_t> stopAtTick;  // from this tick on the picture stands still
    std::string snapshot;                     // PNG of the last frame, written at the end
    std::string inputScript;                  // replayed instead of the devices
    std::string record;                       // the input, written as an input script
    std::string readyFile;                    // created once the still picture is on screen
    int interval = 22;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError for unknown options and bad values.
DemoOptions parseDemoOptions(const std::vector<std::string>& args);

// Runs the demo; returns the process exit code (0 after Escape, a closed window or the last
// tick; 1 when the platform cannot start or a file cannot be read or written). `ticksRun`, when
// given, receives the number of ticks that ran.
int runDemo(const DemoOptions& options, std::ostream& errors, std::uint32_t* ticksRun = nullptr);

// Program entry: parses, runs, reports (exit code 2 for a bad command line).
int demoMain(int argc, char** argv);

}  // namespace zorbrix::demo
