/*
 * Runs the startup check against a simulated machine and checks the result, the log and the user
 * interface events together. Machine holds the readings and failures to simulate, HooksFor turns
 * it into the callbacks that CheckSystem calls, and RecordingUi notes what the error reporter
 * does. Screen, memory and display problems end the program, while an old processor or a failing
 * input device is only logged. The last test covers the language choice by itself, without any
 * machine.
 */
#include "game/startup/check_system.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "startup_fixtures.h"

namespace zorbrix {
namespace {

using test::ReadAll;
using test::RecordingUi;
using test::TempFolder;

// The defaults describe a machine that passes each check without a log line, so a case changes
// only the property it is about.
struct Machine {
    ScreenSize screen{1024, 768};
    std::uint64_t memory = 512ull << 20;
    std::uint16_t processor = 8664;
    bool displayFails = false;
    bool inputFails = false;
    std::string language = "409";
    int displayInits = 0;
};

// The callbacks hold a reference to the machine, so it must outlive the returned hooks.
SystemCheckHooks HooksFor(Machine& m) {
    SystemCheckHooks h;
    h.screenSize = [&m] { return m.screen; };
    h.collectSystemInfo = [&m](platform::TSystemInfoRecord& info) {
        info.ProcessorType = m.processor;
        info.TotalPhysicalMemory64 = m.memory;
        info.TotalPhysicalMemory = platform::SaturatedMemory(m.memory);
        info.LanguageCode = m.language;
    };
    h.initDisplay = [&m] {
        // Counted before the possible throw, so the number tells how often the display was tried,
        // not how often it worked.
        ++m.displayInits;
        if (m.displayFails)
            throw std::runtime_error("no 800 x 600 mode");
    };
    h.createInput = [&m] {
        if (m.inputFails)
            throw std::runtime_error("no keyboard");
    };
    return h;
}

TEST(CheckSystem, OutcomeTable) {
    struct Case {
        const char* name;
        Machine machine;
        bool passed;
        bool ended;
        const char* logged;  // substring of the log, or "" for an empty log
    };
    // Builds a changed copy of the sound machine in one expression, which lets the rows sit in a
    // constant array.
    auto with = [](auto change) {
        Machine m;
        change(m);
        return m;
    };
    const Case cases[] = {
        {"sound machine", Machine{}, true, false, ""},
        {"screen too narrow", with([](Machine& m) {
             m.screen = {799, 600};
         }),
         false, true, "with message 'Screen'"},
        {"screen too low", with([](Machine& m) {
             m.screen = {800, 599};
         }),
         false, true, "with message 'Screen'"},
        {"screen just large enough", with([](Machine& m) {
             m.screen = {800, 600};
         }),
         true, false, ""},
        {"14 MiB", with([](Machine& m) { m.memory = (15ull << 20) - 1; }), false, true,
         "with message 'Memory'"},
        {"15 MiB", with([](Machine& m) { m.memory = 15ull << 20; }), true, false, ""},
        // Exactly 4 GiB: held at the top of 32 bits, not wrapped to 0 (which would fail).
        {"4 GiB", with([](Machine& m) { m.memory = 4ull << 30; }), true, false, ""},
        {"486", with([](Machine& m) { m.processor = 486; }), true, false, "with message 'Processor'"},
        {"display fails", with([](Machine& m) { m.displayFails = true; }), false, true,
         "with message 'Display error'"},
        {"input fails", with([](Machine& m) { m.inputFails = true; }), true, false,
         "Class TDXInput.Create with message 'runtime_error:no keyboard'.\r\n"},
    };
    for (const Case& c : cases) {
        // A new folder for each row: the log appends to an existing file, so a shared one would
        // carry lines from one case into the next.
        TempFolder dir;
        ProgramLog log(dir.Path());
        RecordingUi ui;
        // With a kernel, the reporter switches the timer back on after ending the program, and
        // "end" would not be the last event tested for below.
        ui.withKernel = false;
        ErrorReporter errors(log, SystemMessageTable(), ui.Hooks());
        // A copy, because the hooks need a machine they can modify and the table is constant.
        Machine machine = c.machine;
        SystemCheckResult r = CheckSystem(HooksFor(machine), errors, "", {});
        EXPECT_EQ(r.passed, c.passed) << c.name;
        const bool ended = !ui.events.empty() && ui.events.back() == "end";
        EXPECT_EQ(ended, c.ended) << c.name;
        const std::string text = ReadAll(log.Path());
        // The first character is the terminator only for an empty text, which here demands an
        // empty log and not merely a missing match.
        if (*c.logged) {
            EXPECT_NE(text.find(c.logged), std::string::npos) << c.name << ": " << text;
        } else {
            EXPECT_EQ(text, "") << c.name;
        }
        // A failing input device leaves the check passed, so this flag is the only part of the
        // result that shows it.
        EXPECT_EQ(r.inputCreated, c.passed && !c.machine.inputFails) << c.name;
    }
}

TEST(CheckSystem, SmallScreenStopsBeforeTheDisplayIsTouched) {
    TempFolder dir;
    ProgramLog log(dir.Path());
    RecordingUi ui;
    ErrorReporter errors(log, SystemMessageTable(), ui.Hooks());
    Machine m;
    m.screen = {640, 480};
    SystemCheckResult r = CheckSystem(HooksFor(m), errors, "", {});
    EXPECT_FALSE(r.passed);
    // The size check has to come first: a screen that is too small must end the check before any
    // mode change is tried.
    EXPECT_EQ(m.displayInits, 0);
    // Searched for rather than compared by position, since this reporter runs with a kernel and
    // records timer and screen steps around the box.
    EXPECT_NE(std::find(ui.events.begin(), ui.events.end(),
                        "box Screen: The screen must be at least 800 x 600 pixels."),
              ui.events.end());
}

TEST(CheckSystem, TheRealMachinePassesWithAWorkingDisplay) {
    TempFolder dir;
    ProgramLog log(dir.Path());
    ErrorReporter errors(log, SystemMessageTable(), ErrorUi{});
    // Only the screen and display hooks are set, so the processor and language are not under the
    // test's control. That is why it asserts a lower bound and agreement between two fields
    // instead of fixed values.
    SystemCheckHooks hooks;
    hooks.screenSize = [] { return ScreenSize{800, 600}; };
    hooks.initDisplay = [] {};
    SystemCheckResult r = CheckSystem(hooks, errors, "", {});
    EXPECT_TRUE(r.passed);
    EXPECT_GE(r.info.ProcessorType, 586);
    EXPECT_EQ(r.language.LangCode, r.language.requested);
}

// A known code on the command line wins over the option, the option over the system, and 409 is
// used when nothing is given. The switch is accepted in any of the listed spellings and letter
// cases, and one without a value is ignored.
TEST(ChooseLanguage, SourcesInOrderAndTheCharsetOfTheChosenCode) {
    struct Case {
        const char* system;
        const char* option;
        std::vector<std::string> args;
        const char* requested;
    };
    const Case cases[] = {
        {"409", "", {}, "409"},
        {"407", "", {}, "407"},
        {"", "", {}, "409"},
        {"409", "40C", {}, "40C"},
        {"409", "999", {}, "409"},
        {"409", "407", {"-lang", "419"}, "419"},
        {"409", "", {"/LANGUAGE", "40C"}, "40C"},
        {"409", "407", {"Lang", "123"}, "407"},  // an unknown code on the command line is passed over
        {"409", "", {"Lang"}, "409"},
        {"409", "", {"x", "y"}, "409"},
    };
    for (const Case& c : cases) {
        LanguageChoice choice = ChooseLanguage(c.system, c.option, c.args);
        EXPECT_EQ(choice.requested, c.requested) << c.system << " " << c.option;
        EXPECT_EQ(choice.LangCode, c.requested);
        const std::string code = c.requested;
        // Two codes bring their own charset, 238 for 407 and 204 for 419; the others leave the
        // starting value 1 in place.
        const int charset = code == "407" ? 238 : code == "419" ? 204 : 1;  // 40C keeps the given 1
        EXPECT_EQ(choice.FontCharset, charset) << code;
    }
}

}  // namespace
}  // namespace zorbrix
