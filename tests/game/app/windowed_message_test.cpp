// The main window's windowed message box in a headless run of the game: the input script
// answers it, its texts come from the archive, and its message 13 ends the program.

#include <gtest/gtest.h>

#include <fstream>

#include "game/app/game_harness.h"
#include "game/app/message_window.h"
#include "game/app/option_dialog.h"
#include "gui/gp_controls.h"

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

// The exit button of the main menu asks in the windowed box: the script skips the intro with
// two keys, points at the button and presses it; the box then takes the script's next ticks.
struct ExitRun {
    int exitCode = -1;
    std::uint64_t lastTick = 0;
    std::string boxTitle;
    std::string boxText;
    std::string formAfter;
    int updateButtonEnabled = -1;
};

ExitRun PressExit(const std::string& answer) {
    GameHarness game;
    const fs::path file = game.Dir() / "input.txt";
    // The exit button's middle is pressed; the box takes the script's ticks from then on, and the
    // button is let go only after the answer, as a player's click on the box's own window would.
    std::ofstream(file) << "25 key-down 32 0 32\n27 key-up 32\n45 key-down 32 0 32\n47 key-up 32\n"
                        << "60 mouse-move 400 520\n62 mouse-down 0\n"
                        << answer << "70 mouse-up 0\n100 key-down 13 0 13\n102 key-up 13\n";
    GameArguments args;
    args.inputScript = file.string();
    args.ticks = kLimit;
    ExitRun run;
    run.exitCode = game.Run(args, [&](TDlg_Zorbrix& w, GameFlow&, KeyPresser&) {
        run.lastTick = w.TicksRun();
        if (const TDlg_GPMessage* box = w.MessageWindow()) {
            run.boxTitle = box->Title;
            run.boxText = box->Text;
        }
        run.formAfter = test::ShownForm(*w.Kernel());
        if (run.formAfter == "MainPanel") {
            if (auto* update =
                    dynamic_cast<TGPButton*>(w.Kernel()->FindWidget("MainPanel")->FindWidget("TB_Updata"))) {
                run.updateButtonEnabled = update->Enabled ? 1 : 0;
            }
        }
    });
    return run;
}

TEST(WindowedMessage, TheMainMenusExitButtonAsksInTheWindowedBox) {
    // OK (Enter) ends the program there and then.
    const ExitRun ok = PressExit("65 key-down 13 0 13\n66 key-up 13\n");
    EXPECT_EQ(ok.boxTitle, "Exit");
    EXPECT_EQ(ok.boxText, "Quit Zorbrix?");
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_LT(ok.lastTick, 70u);
    // The menu beside it keeps its update button disabled.
    EXPECT_EQ(ok.updateButtonEnabled, 0);

    // Cancel (Escape) keeps the game on its main menu, and the box does not come again: the
    // game itself takes the later Enter, which opens the new-game form.
    const ExitRun cancel = PressExit("65 key-down 27 0 27\n66 key-up 27\n");
    EXPECT_EQ(cancel.boxTitle, "Exit");
    EXPECT_EQ(cancel.lastTick, kLimit);
    EXPECT_EQ(cancel.formAfter, "NewGames");
}

// The internet options dialog opened by the options form's handler, as the form's button would
// (the button itself stays disabled): the script ticks the automatic check and answers.
struct OptionsRun {
    bool handlerFound = false;
    int checkBefore = -1;
    int checkAfter = -1;
    std::uint64_t ticksAfter = 0;
    std::int32_t lastMessage = -1;
};

OptionsRun OpenInternetOptions(const std::string& answer) {
    GameHarness game;
    const fs::path file = game.Dir() / "input.txt";
    // The dialog stands centred on the 800 x 600 surface; its automatic-check box is at (60, 252).
    const int boxX = (800 - kOptionDialogWidth) / 2 + 68;
    const int boxY = (600 - kOptionDialogHeight) / 2 + 260;
    std::ofstream(file) << "6 mouse-move " << boxX << " " << boxY << "\n7 mouse-down 0\n8 mouse-up 0\n"
                        << answer;
    GameArguments args;
    args.inputScript = file.string();
    args.ticks = kLimit;
    OptionsRun run;
    std::string bifBefore;
    game.Run(args, [&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser&) {
        if (w.TicksRun() != kAskAt) {
            return;
        }
        TGPStructure* panel = w.Kernel()->FindWidget("OptionPanel");
        const THandler* handler = flow.PublishedHandlers().Find("On_Link_Option_Option_Show");
        run.handlerFound =
            panel != nullptr && handler != nullptr && std::holds_alternative<TNotifyEvent>(*handler);
        if (!run.handlerFound) {
            return;
        }
        TGPStructure* button = panel->FindWidget("TB_Option_Option");
        run.checkBefore = w.Options().InternetEnabled ? 1 : 0;
        std::get<TNotifyEvent> (*handler)(button != nullptr ? *button : *panel);
        run.checkAfter = w.Options().InternetEnabled ? 1 : 0;
        run.lastMessage = w.MessageWindow() != nullptr ? w.MessageWindow()->MessageNumber : -1;
        run.ticksAfter = w.TicksRun();
    });
    return run;
}

TEST(WindowedOptions, TheOptionsFormsHandlerOpensTheDialogWhoseOkKeepsTheSwitches) {
    const OptionsRun ok = OpenInternetOptions("9 key-down 13 0 13\n10 key-up 13\n");
    ASSERT_TRUE(ok.handlerFound);
    EXPECT_EQ(ok.checkAfter, 1 - ok.checkBefore);
    EXPECT_EQ(ok.ticksAfter, kAskAt);  // the game stood still under the dialog
    // The archive stayed the one in use: no word of a change.
    EXPECT_NE(ok.lastMessage, 18);

    const OptionsRun cancel = OpenInternetOptions("9 key-down 27 0 27\n10 key-up 27\n");
    ASSERT_TRUE(cancel.handlerFound);
    EXPECT_EQ(cancel.checkAfter, cancel.checkBefore);
}

}  // namespace
}  // namespace zorbrix
