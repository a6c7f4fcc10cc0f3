/*
 * Checks the text form of recorded input in both directions: lines become pairs of tick and event,
 * and pairs become lines. Accepted text is compared with a script built by hand, and written text
 * is compared as a string and then parsed again. Refused text must raise InputScriptError, and for
 * the table of bad lines the message must contain a given part. The last test covers the length
 * limit of a line and a path that can't be read.
 */
#include "platform/video/input_script.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace zorbrix::platform {
namespace {

TEST(InputScript, ReadsEveryKindOfEvent) {
    // The layout varies without changing the events read: a tab as separator, a CRLF ending,
    // spaces around a line, and a last line with no newline. Ticks may repeat but not fall, and
    // 4294967295 is the largest value a 32-bit tick holds.
    const std::string text =
        "# header comment\n"
        "\n"
        "0 key-down 65 1 65\n"
        "0\tkey-up 65\r\n"
        "  3 mouse-move -5 599  \n"
        "3 mouse-down 0\n"
        "4 mouse-up 2\n"
        "7 joy-added 1\n"
        "7 joy-axis 1 0 -32768\n"
        "8 joy-down 1 31\n"
        "8 joy-up 1 0\n"
        "4294967295 joy-removed 7";
    const InputScript script = parseInputScript(text);
    const InputScript expected = {
        {0, InputEvent::KeyDown(65, kModShift, 'A')},
        {0, InputEvent::KeyUp(65)},
        {3, InputEvent::MouseMove(-5, 599)},
        {3, InputEvent::MouseButton(true, MouseButton::Left)},
        {4, InputEvent::MouseButton(false, MouseButton::Middle)},
        {7, InputEvent::JoyPlug(1, true)},
        {7, InputEvent::JoyAxis(1, 0, -32768)},
        {8, InputEvent::JoyButton(1, 31, true)},
        {8, InputEvent::JoyButton(1, 0, false)},
        {4294967295u, InputEvent::JoyPlug(7, false)},
    };
    EXPECT_EQ(script, expected);
}

TEST(InputScript, WritesWhatItReads) {
    const InputScript script = {
        {1, InputEvent::KeyDown(13, kModCtrl | kModAlt, 0)},
        {1, InputEvent::MouseMove(799, 0)},
        {2, InputEvent::JoyAxis(0, 15, 32767)},
        {9, InputEvent::KeyUp(13)},
    };
    std::ostringstream out;
    writeInputScript(out, script);
    // Ctrl and Alt together are written as the one number 6, and a key without a character as 0.
    EXPECT_EQ(out.str(), "1 key-down 13 6 0\n1 mouse-move 799 0\n2 joy-axis 0 15 32767\n9 key-up 13\n");
    EXPECT_EQ(parseInputScript(out.str()), script);
}

TEST(InputScript, RefusesBadInput) {
    struct Case {
        const char* text;
        const char* message;  // part of the error message
    };
    // Text that doesn't read as a number is "bad", and a number past its limits is "out of range".
    // 4294967296 is one past the last tick and is still read as a number, while the long row of
    // nines is too big even for that and counts as bad.
    const Case cases[] = {
        {"1", "line 1: expected a tick and an event"},
        {"x key-up 5", "bad tick 'x'"},
        {"-1 key-up 5", "tick -1 out of range"},
        {"+1 key-up 5", "bad tick"},
        {"4294967296 key-up 5", "tick 4294967296 out of range"},
        {"99999999999999999999999 key-up 5", "bad tick"},
        {"1 key-up 5\n0 key-up 5", "line 2: tick 0 before tick 1"},
        {"1 jump 5", "unknown event 'jump'"},
        {"1 key-up", "key-up takes 1 values"},
        {"1 key-up 5 6", "key-up takes 1 values"},
        {"1 key-down 5 0", "key-down takes 3 values"},
        {"1 key-up 0", "virtual-key code 0 out of range"},
        {"1 key-up 256", "virtual-key code 256 out of range"},
        {"1 key-down 65 8 0", "modifiers 8 out of range"},
        {"1 key-down 65 0 1114112", "character 1114112 out of range"},
        {"1 key-up 5x", "bad virtual-key code '5x'"},
        {"1 key-up 0x10", "bad virtual-key code"},
        {"1 mouse-move 0 32768", "coordinate 32768 out of range"},
        {"1 mouse-down 3", "mouse button 3 out of range"},
        {"1 joy-axis 8 0 0", "joystick 8 out of range"},
        {"1 joy-axis 0 16 0", "axis 16 out of range"},
        {"1 joy-axis 0 0 40000", "axis value 40000 out of range"},
        {"1 joy-down 0 32", "joystick button 32 out of range"},
        {"1 key-up 5 # trailing comment", "key-up takes 1 values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseInputScript(c.text);
            // A non-fatal failure, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(InputScript, RefusesOverlongLinesAndScripts) {
    // The event text has 10 characters, so this line is 10 over the limit, and the next one,
    // padded with 10 fewer spaces, is exactly at it and passes.
    EXPECT_THROW(parseInputScript("1 key-up 5" + std::string(kMaxInputScriptLine, ' ')), InputScriptError);
    EXPECT_NO_THROW(parseInputScript("1 key-up 5" + std::string(kMaxInputScriptLine - 10, ' ')));
    EXPECT_THROW(readInputScriptFile("/nonexistent/input.txt"), InputScriptError);
}

}  // namespace
}  // namespace zorbrix::platform
