#pragma once

// Input scripts: the player's input as text, one event a line, stamped with the tick before
// which it takes effect. The same script replayed gives the same input, tick for tick.
//
//   # a comment; blank lines are ignored
//   TICK key-down VK MODS CHAR   virtual-key code 1..255, modifier bits (1 Shift, 2 Alt, 4 Ctrl)
//                                0..7, typed character as a decimal code point (0: none)
//   TICK key-up VK
//   TICK mouse-move X Y          back-surface pixels, -32768..32767
//   TICK mouse-down BUTTON       0 left, 1 right, 2 middle
//   TICK mouse-up BUTTON
//   TICK joy-axis DEV AXIS VALUE device 0..7, axis 0..15, value -32768..32767
//   TICK joy-down DEV BUTTON     button 0..31
//   TICK joy-up DEV BUTTON
//   TICK joy-added DEV
//   TICK joy-removed DEV
//
// TICK is a decimal tick number 0..4294967295; ticks never decrease from one line to the next.
// Fields are separated by spaces or tabs; numbers are plain decimal with an optional '-'.
// Example: Escape pressed before tick 40 and released before tick 42:
//   40 key-down 27 0 27
//   42 key-up 27

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video/input_event.h"

namespace zorbrix::platform {

struct TimedInputEvent {
    std::uint32_t tick = 0;
    InputEvent event;
    friend bool operator==(const TimedInputEvent&, const TimedInputEvent&) = default;
};

using InputScript = std::vector<TimedInputEvent>;

// Raised for a script that breaks the format; the message names the line.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Longest line and largest script accepted, so that a bad file cannot make the reader hold
// unbounded data.
inline constexpr std::size_t kMaxInputScriptLine = 256;
inline constexpr std::size_t kMaxInputScriptBytes = 64u << 20;

InputScript parseInputScript(std::string_view text);
InputScript readInputScriptFile(const std::string& path);

// One line, without the line end.
std::string formatInputScriptLine(const TimedInputEvent& event);
void writeInputScript(std::ostream& out, const InputScript& script);

}  // namespace zorbrix::platform
