// The menus of the running game, driven by keys: the new-game form's pack list and its refusals,
// the message box's Escape from a menu and during play, the pause keys, and a start without the
// intro.

#include <gtest/gtest.h>

#include <functional>

#include "engine/kernel/class_roles.h"
#include "engine/stream/archive_builder.h"
#include "engine/stream/interface_stream.h"
#include "engine/stream/level_records.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "game/app/game_harness.h"
#include "game/app/game_menus.h"
#include "game/app/game_rules.h"
#include "game/app/game_setup.h"
#include "game/options/device_controls.h"
#include "gui/gp_controls.h"
#include "gui/gp_edit.h"
#include "gui/gp_grid.h"
#include "gui/gp_label.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;
namespace vk = platform::vk;
using test::GameHarness;
using test::KeyPresser;
using test::PastTheIntro;
using test::ShownForm;

// Each test plays the real game inside a GameHarness run and steers it from a callback that acts
// as a small state machine. The callback reads the shown form and the kernel's Condition, then
// presses a key through the journal or calls a menu handler directly, and moves stage on. What it
// observes goes into locals that are checked after the run returns, so a script that gets stuck
// ends at the tick limit with its starting values still in place. Closing the window ends a run
// early, once the script has what it needs.
constexpr std::uint32_t kLimit = 3000;

// A run of the game for a test, in folders of its own, for kLimit ticks unless the test says
// otherwise; Play calls the test's step in each tick in which no key is in progress.
class Menus : public ::testing::Test {
protected:
    using Step = std::function<void(TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys, TGPKernel& k)>;

    // A test that needs another tick limit or a language changes args before it starts the game,
    // since the run is handed args as they stand at that moment.
    Menus() { args.ticks = kLimit; }
    // Skipping the busy ticks means that a stage entered after a key press first runs when that
    // key is finished, so the step can check the key's effect straight away and never overlaps two
    // keys.
    void Play(const Step& step) {
        game.Run(args, [&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
            if (!keys.Busy()) {
                step(w, flow, keys, *w.Kernel());
            }
        });
    }

    GameHarness game;
    GameArguments args;
    // The script's position. GoogleTest builds a new fixture for each test, so it starts at 0
    // every time; it is not reset between two runs within one test.
    int stage = 0;
};

// Runs the game twice in the same folders: once only to have them filled, then to open the
// new-game form and call its start handler with first the name and then the pack missing.
TEST_F(Menus, TwelvePacksShowTenRowsAndNothingStartsWithoutANameOrPack) {
    // A first run seeds the game folder; then twelve packs lie in it.
    GameArguments once;
    // Two ticks are enough, because only the files the start leaves behind matter; the empty
    // callback keeps stage at 0 for the second run.
    once.ticks = 2;
    game.Run(once, [](TDlg_Zorbrix&, GameFlow&, KeyPresser&) {});
    for (int i = 0; i < 12; ++i) {
        // Overwriting keeps copy_file from throwing when a file of that name already exists.
        fs::copy_file(game.GameResource() / "Starter.ig",
                      game.GameResource() / ("Pack" + std::to_string(i) + ".ig"),
                      fs::copy_options::overwrite_existing);
    }
    // Not a pack: the list skips it.
    std::ofstream(game.GameResource() / "Broken.ig") << "not an archive";

    // No grid has -1 rows, so the check for ten also fails if the form was never reached.
    std::int32_t rows = -1;
    std::size_t subjects = 0;
    bool startedWithoutName = false;
    bool startedWithoutPack = false;
    // Uses Run rather than Play, so the callback also sees ticks with a key in progress and has to
    // ask Busy itself where that matters.
    game.Run(args, [&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
        TGPKernel& k = *w.Kernel();
        if (stage == 0) {
            if (PastTheIntro(w, keys)) {
                keys.Press(w.Journal(), vk::Return);
                stage = 1;
            }
            return;
        }
        if (stage == 1 && ShownForm(k) == "NewGames" && !keys.Busy()) {
            TGPStructure* form = k.FindWidget("NewGames");
            auto* grid = dynamic_cast<TGPCustomGrid*>(form->FindWidget("CG_ListSubject"));
            // A failed ASSERT in here leaves only the lambda: the failure is recorded, the run
            // goes on, and the unchanged stage tries again on the next tick.
            ASSERT_NE(grid, nullptr);
            rows = grid->RowCount;
            // The row count and the list size are kept apart because the grid shows at most ten
            // rows while the list holds every readable pack.
            subjects = flow.Menus()->Subjects().size();
            // An empty name: the start button does nothing.
            auto* edit = dynamic_cast<TGPEdit*>(form->FindWidget("Ed_User_Name"));
            ASSERT_NE(edit, nullptr);
            edit->Text.clear();
            flow.Menus()->OnClick_StartNewGame(*form);
            // The handler was called directly, so its effect can be read in the same tick. Either
            // sign counts as a start: play has begun, or a game has been created.
            startedWithoutName = k.Condition == ck_Play || flow.Setup()->GameCreated();
            stage = 2;
            return;
        }
        if (stage == 2) {
            // A name but no pack chosen: nothing either.
            TGPStructure* form = k.FindWidget("NewGames");
            // With a name filled in, the missing pack is the only reason left to refuse.
            dynamic_cast<TGPEdit*>(form->FindWidget("Ed_User_Name"))->Text = "Ann";
            flow.Menus()->NewGame_Show(*form);
            auto* grid = dynamic_cast<TGPCustomGrid*>(form->FindWidget("CG_ListSubject"));
            grid->RowCount = 0;
            // Subjects gives read-only access to the menus' own list, and the cast lets the test
            // empty that very list. It comes after NewGame_Show, so nothing that call may have put
            // there survives until the start.
            const_cast<std::vector<TSubjectRecord>&>(flow.Menus()->Subjects()).clear();
            flow.Menus()->OnClick_StartNewGame(*form);
            startedWithoutPack = flow.Menus()->ChosenPack() != nullptr && flow.Setup()->GameCreated();
            w.Close();
        }
    });
    EXPECT_EQ(rows, 10);
    // Counting the folder avoids fixing the number of seeded packs. With n seeded, the folder
    // holds n + 12 copies + 1 broken file, and the list must have n + 12.
    std::size_t packs = 0;
    for (const auto& e : fs::directory_iterator(game.GameResource())) {
        packs += e.path().extension() == ".ig" ? 1 : 0;
    }
    EXPECT_EQ(subjects, packs - 1);  // every pack but the broken one, though only ten are shown
    EXPECT_FALSE(startedWithoutName);
    EXPECT_FALSE(startedWithoutPack);
}

// Each stage waits for the form or condition that the previous key should bring about, and seen
// records the milestones in the order they happen.
TEST_F(Menus, EscapeOnAMessageBoxReturnsToItsMenuOrToThePlay) {
    std::vector<std::string> seen;
    Play([&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys, TGPKernel& k) {
        const std::string form = ShownForm(k);
        switch (stage) {
            case 0:
                if (PastTheIntro(w, keys)) {
                    // The exit question over the main menu.
                    flow.Menus()->Zorbrix_Exit(*k.FindWidget("MainPanel"));
                    stage = 1;
                }
                break;
            case 1:
                if (form == "MessageBox") {
                    keys.Press(w.Journal(), vk::Escape);
                    stage = 2;
                }
                break;
            case 2:
                if (form == "MainPanel") {
                    seen.push_back("menu again");
                    keys.Press(w.Journal(), vk::Return);
                    stage = 3;
                }
                break;
            case 3:
                if (form == "NewGames") {
                    // The form is accepted as it opens, with the name and pack it already offers,
                    // and that leads to the level message.
                    keys.Press(w.Journal(), vk::Return);
                    stage = 4;
                }
                break;
            case 4:
                // The level message over the game: Escape resumes the play.
                if (form == "MessageBox" && k.Condition == ck_Interface) {
                    keys.Press(w.Journal(), vk::Escape);
                    stage = 5;
                }
                break;
            case 5:
                if (k.Condition == ck_Play) {
                    seen.push_back("play");
                    // The quit-game question during play, then Escape: play again.
                    keys.Press(w.Journal(), vk::Escape);
                    stage = 6;
                }
                break;
            case 6:
                if (form == "MessageBox" && k.Condition == ck_Interface) {
                    seen.push_back("quit question");
                    keys.Press(w.Journal(), vk::Escape);
                    stage = 7;
                }
                break;
            case 7:
                if (k.Condition == ck_Play) {
                    seen.push_back("play again");
                    w.Close();
                }
                break;
            default:
                break;
        }
    });
    // Comparing the whole list checks the order as well as the events: a script stuck on the quit
    // question would leave only the first two entries.
    EXPECT_EQ(seen, (std::vector<std::string>{"menu again", "play", "quit question", "play again"}));
}

// Tries P on the main menu, then goes on into a level and uses the same key to pause and to
// resume.
TEST_F(Menus, PPausesOnlyInPlay) {
    bool pausedInMenu = false;
    bool pausedInPlay = false;
    bool resumed = false;
    std::uint64_t pausedAt = 0;
    Play([&](TDlg_Zorbrix& w, GameFlow&, KeyPresser& keys, TGPKernel& k) {
        const std::string form = ShownForm(k);
        switch (stage) {
            case 0:
                if (PastTheIntro(w, keys)) {
                    keys.Press(w.Journal(), 'P');
                    stage = 1;
                }
                break;
            case 1:
                // This stage runs only after P is finished, so a pause form would be up by now.
                // The Return that follows must still open the new-game form, or the script goes no
                // further.
                pausedInMenu = form == "Pause";
                keys.Press(w.Journal(), vk::Return);
                stage = 2;
                break;
            case 2:
                if (form == "NewGames") {
                    keys.Press(w.Journal(), vk::Return);
                    stage = 3;
                }
                break;
            case 3:
                if (form == "MessageBox") {
                    keys.Press(w.Journal(), vk::Return);
                    stage = 4;
                }
                break;
            case 4:
                // P waits for a tick count divisible by 50, so play that begins at tick 310 is
                // paused at 350.
                if (k.Condition == ck_Play && w.TicksRun() % 50 == 0) {
                    keys.Press(w.Journal(), 'P');
                    stage = 5;
                }
                break;
            case 5:
                if (form == "Pause") {
                    // The pause form must be up and the kernel must also have left ck_Play; a form
                    // drawn over running play would not count.
                    pausedInPlay = k.Condition != ck_Play;
                    pausedAt = w.TicksRun();
                    // The pause guard lets the key act again after half a second.
                    stage = 6;
                }
                break;
            case 6:
                // At the 22 ms a tick that the intro test reckons with, 40 ticks are 880 ms, well
                // beyond the guard's half second.
                if (w.TicksRun() >= pausedAt + 40) {
                    keys.Press(w.Journal(), 'P');
                    stage = 7;
                }
                break;
            case 7:
                if (k.Condition == ck_Play) {
                    resumed = true;
                    w.Close();
                }
                break;
            default:
                break;
        }
    });
    EXPECT_FALSE(pausedInMenu);
    EXPECT_TRUE(pausedInPlay);
    EXPECT_TRUE(resumed);
}

// Builds a program folder whose only archive lacks the logo form, and records what the game shows
// at the start.
TEST_F(Menus, WithoutTheIntroTheMainMenuComesFirstWithTheCursorOnIt) {
    // The game's own forms without the intro, in an archive of their own.
    std::optional<InterfaceStream> forms;
    {
        // The inner block closes the installed archive as soon as the forms are read; forms is
        // declared outside so that it outlives it.
        TGPResource content((test::BuildBinDir() / "Resource/Demo2.bif").string(), FileMode::fmShareDenyNone);
        forms = LoadInterfaceStream(content, TStreamHeader::Make(kInterfaceStreamVersion));
    }
    ASSERT_TRUE(forms.has_value());
    // Only the form with exactly this name goes; all others are written back as they were loaded.
    std::erase_if(forms->widgets, [](const InterfaceWidget& w) { return w.Name() == "Zorbrix_Logo"; });
    const fs::path program = game.Dir() / "program";
    fs::create_directories(program / "Resource");
    ArchiveBuilder b;
    b.AddItem("Forms", "GPInterface", WriteInterfaceStream(*forms));
    // The file keeps its usual relative path, so the game finds it once Run is given this folder
    // as the program's.
    b.WriteFile((program / "Resource/Demo2.bif").string());

    args.ticks = 5;
    std::string first;
    std::int32_t mouseX = -1;
    std::int32_t mouseY = -1;
    game.Run(
        args,
        [&](TDlg_Zorbrix& w, GameFlow&, KeyPresser&) {
            // Only the first form seen is kept, together with the pointer position of that same
            // tick; later ticks change nothing.
            if (first.empty()) {
                first = ShownForm(*w.Kernel());
                mouseX = w.Kernel()->MouseX;
                mouseY = w.Kernel()->MouseY;
            }
        },
        program);
    EXPECT_EQ(first, "MainPanel");
    // (400, 300) is the middle of an 800 x 600 surface.
    EXPECT_EQ(mouseX, 400);
    EXPECT_EQ(mouseY, 300);
}

TEST_F(Menus, EnterInTheNameEditEndsEditingAndTheLabelsSpeakTheChosenLanguage) {
    // Set before Play, because the language has to be known when the game starts.
    args.language = "407";
    std::string label;
    bool stayed = false;
    bool editingEnded = false;
    std::uint8_t charset = 0;
    Play([&](TDlg_Zorbrix& w, GameFlow&, KeyPresser& keys, TGPKernel& k) {
        // Looked up afresh on each step, and edit stays null while the form or its field cannot be
        // found, so the stages test it before use.
        TGPStructure* form = k.FindWidget("NewGames");
        auto* edit = form != nullptr ? dynamic_cast<TGPEdit*>(form->FindWidget("Ed_User_Name")) : nullptr;
        switch (stage) {
            case 0:
                if (PastTheIntro(w, keys)) {
                    keys.Press(w.Journal(), vk::Return);
                    stage = 1;
                }
                break;
            case 1:
                if (ShownForm(k) == "NewGames" && edit != nullptr) {
                    if (auto* l = dynamic_cast<TGPLabel*>(form->FindWidget("Lb_Subject"))) {
                        label = l->Text;
                    }
                    charset = k.Display()->FontCharset();
                    // Editing and focus are set by hand, so that the Return pressed next goes to
                    // the edit field and not to the form.
                    edit->Editing = true;
                    k.SetFocusControl(edit);
                    keys.Press(w.Journal(), vk::Return);
                    stage = 2;
                }
                break;
            case 2:
                // Without an edit in progress, Return on this form starts a game, as the other
                // tests rely on; here it may only end the editing.
                stayed = ShownForm(k) == "NewGames" && k.Condition == ck_MainInterface;
                editingEnded = edit != nullptr && !edit->Editing;
                w.Close();
                break;
            default:
                break;
        }
    });
    EXPECT_EQ(label, "Levelpaket");
    EXPECT_EQ(charset, 238);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(editingEnded);
}

// Starts the same pack at difficulty 1 and 3 through the setup, then plays the second game on to
// take two screenshots.
TEST_F(Menus, DifficultyThreeLimitsTheBallsAndScreenshotsNeverReplaceEachOther) {
    std::int32_t limitAtOne = -1;
    std::int32_t limitAtThree = -1;
    std::int32_t levelBallLimit = -1;
    Play([&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys, TGPKernel& k) {
        switch (stage) {
            case 0:
                if (PastTheIntro(w, keys)) {
                    const std::string pack = (game.GameResource() / "Crystal.ig").string();
                    flow.Setup()->StartNewGame(1, pack);
                    // Read at once, because the next StartNewGame sets up a new game with a limit
                    // of its own.
                    limitAtOne = k.NationByKey(roles::kNationBalls).ObjectLimit();
                    flow.Setup()->StartNewGame(3, pack);
                    limitAtThree = k.NationByKey(roles::kNationBalls).ObjectLimit();
                    levelBallLimit = flow.Setup()->Level()->BallLimit;
                    stage = 1;
                }
                break;
            case 1:
                if (ShownForm(k) == "MessageBox") {
                    keys.Press(w.Journal(), vk::Return);
                    stage = 2;
                }
                break;
            case 2:
                if (k.Condition == ck_Play) {
                    keys.Press(w.Journal(), 118);  // F7
                    stage = 3;
                }
                break;
            case 3:
                // Pressed again on the first free tick after the first shot, so the two pictures
                // follow each other closely and still need different names.
                keys.Press(w.Journal(), 118);
                stage = 4;
                break;
            case 4:
                w.Close();
                break;
            default:
                break;
        }
    });
    // The starting value of -1 fails here if the script never started the games, before the sums
    // below are made with it.
    ASSERT_GE(levelBallLimit, 0);
    EXPECT_EQ(limitAtOne, std::max(2, levelBallLimit));
    // Difficulty 3 takes four balls off the level's limit but never goes below two: a limit of 10
    // gives 10 and 6, a limit of 5 gives 5 and 2.
    EXPECT_EQ(limitAtThree, std::max(2, levelBallLimit - 4));
    std::vector<std::string> shots;
    for (const auto& e : fs::directory_iterator(game.GameResource() / "PRNSCR")) {
        shots.push_back(e.path().filename().string());
    }
    // Two files for two key presses: had the second shot replaced the first, only one would be
    // left.
    ASSERT_EQ(shots.size(), 2u);
    for (const std::string& name : shots) {
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix.
        EXPECT_EQ(name.rfind("Arc", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".bmp") << name;
    }
}

// Changes two key assignments in the running game, opens the help from the main menu and reads its
// three grids back.
TEST_F(Menus, TheHelpShowsEachActionsControlBesideItsKeyAndTheSaveAndLoadKeys) {
    struct Row {
        std::string action;
        std::string key;
        // Lets EXPECT_EQ compare whole vectors of rows.
        bool operator==(const Row&) const = default;
    };
    std::string upKey;
    std::string fireControl;
    std::string steerControl;
    std::vector<Row> lastRows;
    Play([&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys, TGPKernel& k) {
        if (stage == 0 && PastTheIntro(w, keys)) {
            // Up on Delete (a name of the key table the help shares with the options) and fire
            // also on the joystick's fourth button; left has no control.
            platform::KeyAssignment& table = flow.Input().Keys();
            // The table is held by reference, so these writes change the game's own assignments;
            // they must come before Help is called for the form to show them.
            table[input_state::kUp][0] = vk::Delete;
            table[input_state::kFire][kControlSlot] = platform::JoystickButtonCode(3);
            flow.Menus()->Help(*k.FindWidget("MainPanel"));
            stage = 1;
        } else if (stage == 1 && ShownForm(k) == "Help") {
            TGPStructure* help = k.FindWidget("Help");
            auto* keyGrid = dynamic_cast<TGPCustomGrid*>(help->FindWidget("CG_KeyHelp"));
            auto* controlGrid = dynamic_cast<TGPCustomGrid*>(help->FindWidget("CG_ControlHelp"));
            auto* expanded = dynamic_cast<TGPCustomGrid*>(help->FindWidget("CG_ExpanKeyHelp"));
            ASSERT_NE(keyGrid, nullptr);
            ASSERT_NE(controlGrid, nullptr);
            ASSERT_NE(expanded, nullptr);
            // Cells takes the column first and then the row, and the action's index is its row in
            // both of these grids.
            upKey = keyGrid->Cells(0, input_state::kUp);
            fireControl = controlGrid->Cells(0, input_state::kFire);
            steerControl = controlGrid->Cells(0, input_state::kLeft);
            // Counts from the end, so keys added higher up do not disturb the test: with 20 rows
            // it reads 17, 18 and 19.
            for (std::int32_t r = expanded->RowCount - 3; r < expanded->RowCount; ++r) {
                lastRows.push_back({expanded->Cells(0, r), expanded->Cells(1, r)});
            }
            w.Close();
        }
    });
    EXPECT_EQ(upKey, "Delete");
    EXPECT_EQ(fireControl, ControlName(platform::JoystickButtonCode(3)));
    // The comparison above would also hold if both names were empty, so the name is checked to be
    // real text.
    EXPECT_FALSE(fireControl.empty());
    EXPECT_EQ(steerControl, "");
    // After the table's own keys (the screenshot's "7" the last of them) come saving and loading.
    EXPECT_EQ(lastRows, (std::vector<Row>{{"Screenshot", "7"}, {"Save game", "F2"}, {"Load game", "F3"}}));
}

}  // namespace
}  // namespace zorbrix
