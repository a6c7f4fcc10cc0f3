#pragma once

#include <iosfwd>

namespace zorbrix {

struct ViewerOptions;

// Plays the pack's levels by the game's rules (the chosen level, or every level in order):
// with the autopilot pressing the keys, or replaying a recorded input script. Prints one
// summary line per level and the final digest line on Out, faults on Err. Returns 0 when every
// level ran to an end, 1 when the pack, a level or a file could not be used, 2 when a tick
// failed.
int RunAutoplay(const ViewerOptions& options, std::ostream& out, std::ostream& err);

}  // namespace zorbrix
