/*
 * Converts between input events and a line-based text form: a tick, an event name and that event's
 * values. One verb table drives the parser's name lookup, value count and range checks, and also
 * supplies the names for writing. Parsing runs from line to fields to checked numbers to
 * makeEvent, and the first error throws with its line number, so a caller gets a whole script or
 * none. The value order in the table, makeEvent and formatInputScriptLine must agree.
 */
#include "platform/video/input_script.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace zorbrix::platform {

namespace {

// An inclusive range for one value; the name appears in the error messages.
struct Field {
    const char* name;
    long long min;
    long long max;
};

constexpr Field kVk{"virtual-key code", 1, 255};
// 7 is all three modifier bits together: 1 + 2 + 4.
constexpr Field kMods{"modifiers", 0, 7};
constexpr Field kChar{"character", 0, 0x10FFFF};
constexpr Field kCoord{"coordinate", -32768, 32767};
constexpr Field kMouseButton{"mouse button", 0, kMaxMouseButtons - 1};
constexpr Field kDevice{"joystick", 0, kMaxJoysticks - 1};
constexpr Field kAxis{"axis", 0, kMaxJoystickAxes - 1};
constexpr Field kAxisValue{"axis value", -32768, 32767};
constexpr Field kJoyButton{"joystick button", 0, kMaxJoystickButtons - 1};

// One event name with the values that follow it, in written order.
struct Verb {
    std::string_view name;
    InputEvent::Kind kind;
    std::vector<const Field*> fields;
};

// Built on first use and kept for the rest of the run, so pointers and references to its entries
// stay valid.
const std::vector<Verb>& verbs() {
    static const std::vector<Verb> table = {
        {"key-down", InputEvent::Kind::KeyDown, {&kVk, &kMods, &kChar}},
        {"key-up", InputEvent::Kind::KeyUp, {&kVk}},
        {"mouse-move", InputEvent::Kind::MouseMove, {&kCoord, &kCoord}},
        {"mouse-down", InputEvent::Kind::MouseDown, {&kMouseButton}},
        {"mouse-up", InputEvent::Kind::MouseUp, {&kMouseButton}},
        {"joy-axis", InputEvent::Kind::JoyAxis, {&kDevice, &kAxis, &kAxisValue}},
        {"joy-down", InputEvent::Kind::JoyButtonDown, {&kDevice, &kJoyButton}},
        {"joy-up", InputEvent::Kind::JoyButtonUp, {&kDevice, &kJoyButton}},
        {"joy-added", InputEvent::Kind::JoyAdded, {&kDevice}},
        {"joy-removed", InputEvent::Kind::JoyRemoved, {&kDevice}},
    };
    return table;
}

// A kind without an entry would fall back to the first one, key-down, so a new kind needs its own
// row in the table.
const Verb& verbOf(InputEvent::Kind kind) {
    for (const Verb& v : verbs()) {
        if (v.kind == kind) {
            return v;
        }
    }
    return verbs().front();
}

[[noreturn]] void fail(std::size_t line, const std::string& what) {
    throw InputScriptError("input script line " + std::to_string(line) + ": " + what);
}

// Splits at runs of spaces and tabs, so no field is ever empty. The results are views into the
// line and must not outlive its text.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            out.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

long long parseNumber(std::string_view text, long long min, long long max, const char* name,
                      std::size_t line) {
    long long value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (text.empty() || text.front() == '+') {
        fail(line, std::string("bad ") + name + " '" + std::string(text) + "'");
    }
    const auto [end, error] = std::from_chars(first, last, value);
    // The number must fill the whole field: "12x" stops at the x and is refused. A number too
    // large for long long also ends here as "bad", while 256 as a key code parses and fails the
    // range check below.
    if (error != std::errc() || end != last) {
        fail(line, std::string("bad ") + name + " '" + std::string(text) + "'");
    }
    if (value < min || value > max) {
        fail(line, std::string(name) + " " + std::string(text) + " out of range " + std::to_string(min) +
                       ".." + std::to_string(max));
    }
    return value;
}

// Reads the values by position without checking their count; the caller has already matched it
// against the verb's fields. The ranges checked there also let each cast keep its value.
InputEvent makeEvent(InputEvent::Kind kind, const std::vector<long long>& v) {
    InputEvent e;
    e.kind = kind;
    using Kind = InputEvent::Kind;
    switch (kind) {
        case Kind::KeyDown:
            e.code = static_cast<int>(v[0]);
            e.modifiers = static_cast<int>(v[1]);
            e.character = static_cast<std::uint32_t>(v[2]);
            break;
        case Kind::KeyUp:
        case Kind::MouseDown:
        case Kind::MouseUp:
            e.code = static_cast<int>(v[0]);
            break;
        case Kind::MouseMove:
            e.x = static_cast<int>(v[0]);
            e.y = static_cast<int>(v[1]);
            break;
        case Kind::JoyAxis:
            e.device = static_cast<int>(v[0]);
            e.code = static_cast<int>(v[1]);
            e.value = static_cast<int>(v[2]);
            break;
        case Kind::JoyButtonDown:
        case Kind::JoyButtonUp:
            e.device = static_cast<int>(v[0]);
            e.code = static_cast<int>(v[1]);
            break;
        case Kind::JoyAdded:
        case Kind::JoyRemoved:
            e.device = static_cast<int>(v[0]);
            break;
    }
    return e;
}

}  // namespace

InputScript parseInputScript(std::string_view text) {
    if (text.size() > kMaxInputScriptBytes) {
        throw InputScriptError("input script larger than " + std::to_string(kMaxInputScriptBytes) + " bytes");
    }
    InputScript script;
    std::uint32_t lastTick = 0;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        ++lineNumber;
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        // For a last line without a newline this lands one past the end of the text, which ends
        // the loop.
        pos = end + 1;
        // Removed before the length check, so a Windows line ending doesn't count towards the
        // limit and doesn't stick to the last field.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.size() > kMaxInputScriptLine) {
            fail(lineNumber, "line longer than " + std::to_string(kMaxInputScriptLine) + " characters");
        }
        const auto fields = splitFields(line);
        // A # marks a comment when it is the first non-blank character of the line; further along
        // it is part of an ordinary field.
        if (fields.empty() || fields.front().front() == '#') {
            continue;
        }
        if (fields.size() < 2) {
            fail(lineNumber, "expected a tick and an event");
        }
        const auto tick =
            static_cast<std::uint32_t>(parseNumber(fields[0], 0, 0xFFFFFFFFLL, "tick", lineNumber));
        // Equal ticks are accepted, so several events can share one tick in file order.
        // InputJournal::BeginTick walks the script front to back and relies on this order.
        if (tick < lastTick) {
            fail(lineNumber, "tick " + std::to_string(tick) + " before tick " + std::to_string(lastTick));
        }
        const Verb* verb = nullptr;
        for (const Verb& v : verbs()) {
            if (v.name == fields[1]) {
                verb = &v;
            }
        }
        if (verb == nullptr) {
            fail(lineNumber, "unknown event '" + std::string(fields[1]) + "'");
        }
        // The 2 stands for the tick and the event name: "120 key-down 65 0 97" has five fields,
        // three of them values.
        if (fields.size() != verb->fields.size() + 2) {
            fail(lineNumber,
                 std::string(verb->name) + " takes " + std::to_string(verb->fields.size()) + " values");
        }
        std::vector<long long> values;
        for (std::size_t i = 0; i < verb->fields.size(); ++i) {
            const Field& f = *verb->fields[i];
            values.push_back(parseNumber(fields[i + 2], f.min, f.max, f.name, lineNumber));
        }
        script.push_back({tick, makeEvent(verb->kind, values)});
        lastTick = tick;
    }
    return script;
}

InputScript readInputScriptFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw InputScriptError("cannot open input script '" + path + "'");
    }
    std::string text;
    char buffer[65536];
    // The last, partly filled block makes read fail but still leaves a count, so the second test
    // keeps it: a file of 70000 bytes arrives as 65536 and then 4464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked after each block, so an oversized file is given up at most one buffer past the
        // limit instead of being loaded whole.
        if (text.size() > kMaxInputScriptBytes) {
            throw InputScriptError("input script '" + path + "' larger than " +
                                   std::to_string(kMaxInputScriptBytes) + " bytes");
        }
    }
    return parseInputScript(text);
}

// Writes the values in the order the verb table lists them, without range checks; a line reads
// back if its values lie within the table's ranges. Key-down always writes all three values, zeros
// included, because the parser demands the exact count.
std::string formatInputScriptLine(const TimedInputEvent& timed) {
    const InputEvent& e = timed.event;
    std::string out = std::to_string(timed.tick) + " " + std::string(verbOf(e.kind).name);
    auto add = [&](long long v) { out += " " + std::to_string(v); };
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::KeyDown:
            add(e.code);
            add(e.modifiers);
            add(e.character);
            break;
        case Kind::KeyUp:
        case Kind::MouseDown:
        case Kind::MouseUp:
            add(e.code);
            break;
        case Kind::MouseMove:
            add(e.x);
            add(e.y);
            break;
        case Kind::JoyAxis:
            add(e.device);
            add(e.code);
            add(e.value);
            break;
        case Kind::JoyButtonDown:
        case Kind::JoyButtonUp:
            add(e.device);
            add(e.code);
            break;
        case Kind::JoyAdded:
        case Kind::JoyRemoved:
            add(e.device);
            break;
    }
    return out;
}

// Keeps the script's order, so its ticks must not decrease if the output is to be parsed again.
void writeInputScript(std::ostream& out, const InputScript& script) {
    for (const TimedInputEvent& e : script) {
        out << formatInputScriptLine(e) << '\n';
    }
}

}  // namespace zorbrix::platform
