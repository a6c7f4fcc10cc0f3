// The main window's windowed message box in a headless run of the game: the input script
// answers it, its texts come from the archive, and its message 13 ends the program.

#include <gtest/gtest.h>

#include <fstream>

#include "game/app/game_harness.h"
#include "game/app/message_window.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;
using test::GameHarness;
using test::KeyPresser;

constexpr std::uint32_t kLimit = 400;
constexpr std::uint64_t kAskAt = 5;

struct Asked {
    int answer = -1;
    std::string title;
    std::string text;
    bool endedAfter = false;
    std::uint64_t ticksAfter = 0;
};

// Runs the game and, at tick 5, shows the windowed message with the script's input.
Asked Ask(const std::string& script, int number, int mode, std::vector<std::string> arguments = {}) {
    GameHarness game;
    const fs::path file = game.Dir() / "input.txt";
    std::ofstream(file) << script;
    GameArguments args;
    args.inputScript = file.string();
    args.ticks = kLimit;
    Asked asked;
    game.Run(args, [&](TDlg_Zorbrix& w, GameFlow&, KeyPresser&) {
        if (w.TicksRun() != kAskAt) {
            return;
        }
        asked.answer = w.GPWinMessage(number, 10, mode, arguments);
        if (const TDlg_GPMessage* box = w.MessageWindow()) {
            asked.title = box->Title;
            asked.text = box->Text;
        }
        asked.endedAfter = w.Terminated();
        asked.ticksAfter = w.TicksRun();
    });
    return asked;
}

TEST(WindowedMessage, TheScriptAnswersTheBoxAndTheGameStandsStillMeanwhile) {
    // The box takes the script's ticks 6 on; Enter at tick 9 is OK, Escape Cancel.
    const Asked ok = Ask("9 key-down 13 0 13\n10 key-up 13\n", 10, kButtonsOkCancel);
    EXPECT_EQ(ok.answer, kModalOk);
    EXPECT_EQ(ok.title, "Exit");
    EXPECT_EQ(ok.text, "Quit Zorbrix?");
    EXPECT_FALSE(ok.endedAfter);
    EXPECT_EQ(ok.ticksAfter, kAskAt);  // no tick of the game ran under the box

    EXPECT_EQ(Ask("9 key-down 27 0 27\n10 key-up 27\n", 10, kButtonsOkCancel).answer, kModalCancel);
    // Nothing left in the script to answer with: the box is closed.
    EXPECT_EQ(Ask("", 10, kButtonsOkCancel).answer, kModalCancel);
}

TEST(WindowedMessage, ATextThatDoesNotTakeTheArgumentsIsShownAsItIs) {
    const Asked plain = Ask("9 key-down 13 0 13\n", 3, kButtonsOk);
    EXPECT_EQ(plain.text, "Welcome to %S!\n\nLevel 1: %S");
    const Asked formatted = Ask("9 key-down 13 0 13\n", 3, kButtonsOk, {"Starter", "One"});
    EXPECT_EQ(formatted.text, "Welcome to Starter!\n\nLevel 1: One");
}

TEST(WindowedMessage, Message13EndsTheProgramWhateverTheAnswer) {
    const Asked asked = Ask("9 key-down 13 0 13\n", kWindowMessageEndsProgram, kButtonsOk);
    EXPECT_EQ(asked.answer, kModalOk);
    EXPECT_TRUE(asked.endedAfter);
}

}  // namespace
}  // namespace zorbrix
