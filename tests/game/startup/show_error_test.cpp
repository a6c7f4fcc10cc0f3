/*
 * Follows an error message from its format text to the box and the log line. SystemMessageTable
 * picks a title and format by number, FormatWithText fills in the single argument, and
 * ErrorReporter shows and logs the result. RecordingUi stands in for the screen, timer and program
 * end, so the order of those steps can be compared as a list of texts.
 */
#include "game/startup/show_error.h"

#include <gtest/gtest.h>

#include "startup_fixtures.h"

namespace zorbrix {
namespace {

using test::ReadAll;
using test::RecordingUi;
using test::TempFolder;

// An empty result means that the format cannot be filled. There is one text argument with index 0:
// a second plain %s asks for index 1 and fails, while %0:s may repeat it. A %d fails even for
// "12", because the argument is a text and is not converted.
TEST(FormatWithText, DirectiveTable) {
    struct Case {
        const char* format;
        const char* argument;
        std::optional<std::string> result;
    };
    const Case cases[] = {
        {"The file \"%s\" cannot be opened.", "Demo2.bif", "The file \"Demo2.bif\" cannot be opened."},
        {"%S", "upper", "upper"},
        {"no directive", "x", "no directive"},
        {"100%% sure: %s", "y", "100% sure: y"},
        {"[%5s]", "ab", "[   ab]"},
        {"[%-5s]", "ab", "[ab   ]"},
        {"[%.2s]", "abcdef", "[ab]"},
        {"%0:s and %0:s", "x", "x and x"},
        {"%s and %s", "x", std::nullopt},  // one argument only
        {"%1:s", "x", std::nullopt},
        {"%d", "12", std::nullopt},
        {"%*s", "x", std::nullopt},
        {"trailing %", "x", std::nullopt},
        {"%99999999999s", "x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatWithText(c.format, c.argument), c.result) << c.format;

    // A text of many megabytes asked for through a repeated width.
    std::string repeated;
    // One directive of width 1000 is accepted, but a hundred of them ask for 100000 characters,
    // more than the 64 KiB allowed for a result.
    for (int i = 0; i < 100; ++i)
        repeated += "%0:1000s";
    EXPECT_EQ(FormatWithText(repeated, "x"), std::nullopt);
    EXPECT_EQ(FormatWithText("%0:1000s", "x")->size(), 1000u);
}

TEST(SystemMessageTable, NumbersOutsideTheTableAndBrokenFormats) {
    SystemMessageTable builtIn;
    EXPECT_EQ(builtIn.Compose(19, "x").title, "Message");
    EXPECT_EQ(builtIn.Compose(19, "x").text, "Error");
    EXPECT_EQ(builtIn.Compose(-2, "x").text, "Error");
    EXPECT_EQ(builtIn.Compose(0, "Demo2.bif").text,
              "The file \"Demo2.bif\" cannot be opened. Please reinstall the game.");
    for (int i = 0; i < SystemMessageTable::kCount; ++i) {
        // Every built-in entry must have a title and a format that accepts one text argument, or
        // its message would shrink to the fallback "Error".
        EXPECT_FALSE(SystemMessageTable::BuiltIn(i).title.empty()) << i;
        EXPECT_NE(builtIn.Compose(i, "p").text, "Error") << i;
    }

    // A supplied message replaces the built-in one, and an empty optional falls back to it. A
    // supplied format that cannot be filled, such as number 8, gives "Error" and not the built-in
    // text.
    SystemMessageTable own([](int index) -> std::optional<SystemMessage> {
        if (index == 7)
            return SystemMessage{"Speicher", "Zu wenig Speicher %s"};
        if (index == 8)
            return SystemMessage{"CPU", "%d"};
        return std::nullopt;
    });
    EXPECT_EQ(own.Compose(7, "!").text, "Zu wenig Speicher !");
    EXPECT_EQ(own.Compose(7, "!").title, "Speicher");
    EXPECT_EQ(own.Compose(8, "x").text, "Error");
    EXPECT_EQ(own.Compose(10, "").title, "Screen");  // not supplied: built-in
}

TEST(ShowError, FatalShowsTheBoxLogsAndEndsTheProgramWithTheTimerHeld) {
    TempFolder dir;
    ProgramLog log(dir.Path());
    RecordingUi ui;
    ErrorReporter errors(log, SystemMessageTable(), ui.Hooks());
    errors.ShowError(ErrorReporter::kFatal, 0, "Demo2.bif");
    const std::string text = "The file \"Demo2.bif\" cannot be opened. Please reinstall the game.";
    // The timer is held first and released last, and full screen is left before the box opens. The
    // end hook only records here, so the release after it can be seen.
    EXPECT_EQ(ui.events, (std::vector<std::string>{"timer off", "leave full screen", "show cursor",
                                                   "box File error: " + text, "end", "timer on"}));
    // The text takes the class position in the log line and the title the message position.
    EXPECT_EQ(ReadAll(log.Path()), "Class " + text + " with message 'File error'.\r\n");
}

TEST(ShowError, OtherModesOnlyWriteTheLogLine) {
    TempFolder dir;
    ProgramLog log(dir.Path());
    RecordingUi ui;
    ErrorReporter errors(log, SystemMessageTable(), ui.Hooks());
    errors.ShowError(0, 8);
    // Number 25 is outside the table, so the argument has no format to go into and the fallback
    // title and text are logged.
    errors.ShowError(3, 25, "ignored");
    EXPECT_EQ(ui.events, (std::vector<std::string>{"timer off", "timer on", "timer off", "timer on"}));
    EXPECT_EQ(ReadAll(log.Path()),
              "Class The game needs at least a Pentium processor. with message 'Processor'.\r\n"
              "Class Error with message 'Message'.\r\n");
}

TEST(ShowError, WithoutKernelOrFullScreenThoseStepsAreSkipped) {
    TempFolder dir;
    ProgramLog log(dir.Path());
    RecordingUi ui;
    ui.withKernel = false;
    ui.fullScreen = false;
    ErrorReporter errors(log, SystemMessageTable(), ui.Hooks());
    errors.ShowError(ErrorReporter::kFatal, 12);
    // The box is the event in the middle; without a kernel no timer steps are recorded, and
    // without full screen there is nothing to leave.
    ASSERT_EQ(ui.events.size(), 3u);
    EXPECT_EQ(ui.events[0], "show cursor");
    EXPECT_EQ(ui.events[2], "end");

    // A stopped timer stays stopped.
    RecordingUi stopped;
    // The reporter must restore the state it found, not simply switch the timer on at the end.
    stopped.timerOn = false;
    ErrorReporter again(log, SystemMessageTable(), stopped.Hooks());
    again.ShowError(0, 3, "x.ig");
    EXPECT_TRUE(stopped.events.empty());
    EXPECT_FALSE(stopped.timerOn);
}

TEST(ShowError, FatalErrorStillEndsTheProgramWhenNothingCanBeLogged) {
    TempFolder dir;
    // The folder does not exist, so the first write fails and switches the log off. The error must
    // still run through to the end of the program.
    ProgramLog log(dir / "missing");
    RecordingUi ui;
    ErrorReporter errors(log, SystemMessageTable(), ui.Hooks());
    errors.ShowError(ErrorReporter::kFatal, 2, "BIF");
    EXPECT_EQ(ui.events.back(), "timer on");
    EXPECT_EQ(ui.events[ui.events.size() - 2], "end");
    EXPECT_FALSE(log.Enabled());
}

}  // namespace
}  // namespace zorbrix
