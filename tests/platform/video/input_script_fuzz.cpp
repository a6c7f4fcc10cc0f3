/*
 * Fuzz target that treats the input bytes as script text and traps when the parser, the line
 * writer and the replay disagree.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/video/input_journal.h"
#include "platform/video/input_script.h"

// Any text either parses or raises InputScriptError; what parses writes back to the same script
// and replays without trouble.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zorbrix::platform::InputScript script;
    try {
        script = zorbrix::platform::parseInputScript(text);
    } catch (const zorbrix::platform::InputScriptError&) {
        return 0;
    }
    std::string written;
    for (const auto& e : script) {
        written += zorbrix::platform::formatInputScriptLine(e);
        written += '\n';
    }
    // This second parse stands outside the try, so written text that the parser refuses also ends
    // the run as a crash.
    if (zorbrix::platform::parseInputScript(written) != script) {
        __builtin_trap();
    }
    zorbrix::platform::InputJournal journal;
    // Read before the move hands the script over; an empty script has no back().
    const std::uint32_t last = script.empty() ? 0 : script.back().tick;
    journal.StartReplay(std::move(script));
    journal.BeginTick(last / 2);
    journal.BeginTick(last);
    if (!journal.ReplayFinished()) {
        __builtin_trap();
    }
    return 0;
}
