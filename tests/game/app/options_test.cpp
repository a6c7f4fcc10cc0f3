// The options form in the running game, driven by the mouse, the keys and a joystick as a player
// drives it: the music volume, a key and the difficulty changed there hold across a restart and
// the new key steers the paddle; keys two actions would share are refused; a joystick button is
// assigned and fires; a damaged configuration record gives the defaults and one log line.

#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include "engine/object/gp_object.h"
#include "engine/rules/kernel_rules.h"
#include "engine/stream/config_records.h"
#include "engine/stream/resource.h"
#include "game/app/game_harness.h"
#include "game/app/game_menus.h"
#include "game/app/game_rules.h"
#include "game/app/options_menu.h"
#include "game/options/device_controls.h"
#include "gui/gp_controls.h"
#include "gui/gp_edit.h"
#include "gui/gp_grid.h"
#include "platform/video/virtual_keys.h"
#include "sound/kernel_sound.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;
namespace vk = platform::vk;
using platform::InputEvent;
using test::GameHarness;
using test::KeyPresser;
using test::ShownForm;

constexpr std::uint32_t kLimit = 4000;
constexpr int kVkA = 'A';

// Input steps the test plays one after the other: each waits for its condition, then sends its
// events; a step can also hold the events for some ticks.
class Script {
public:
    using Condition = std::function<bool(TDlg_Zorbrix&)>;
    using Action = std::function<void(TDlg_Zorbrix&)>;

    void Then(Condition when, Action act, int pause = 12) {
        steps_.push_back({std::move(when), std::move(act), pause});
    }
    void Tick(TDlg_Zorbrix& w) {
        if (wait_ > 0) {
            --wait_;
            return;
        }
        if (steps_.empty() || !steps_.front().when(w)) {
            return;
        }
        steps_.front().act(w);
        wait_ = steps_.front().pause;
        steps_.pop_front();
    }
    bool Done() const { return steps_.empty(); }

private:
    struct Step {
        Condition when;
        Action act;
        int pause;
    };
    std::deque<Step> steps_;
    int wait_ = 0;
};

TGPStructure* Widget(TDlg_Zorbrix& w, std::string_view form, std::string_view name) {
    TGPStructure* f = w.Kernel()->FindWidget(form);
    return f != nullptr ? f->FindWidget(name) : nullptr;
}

// The centre of a widget on the surface, or of the cell (0, row) of a grid.
std::pair<int, int> CentreOf(TGPStructure* widget, int row = -1) {
    auto* ui = dynamic_cast<TGPInterface*>(widget);
    if (ui == nullptr) {
        ADD_FAILURE() << "no widget";
        return {0, 0};
    }
    const TScreenPos p = ui->GetScreenPos();
    if (auto* grid = dynamic_cast<TGPCustomGrid*>(widget); grid != nullptr && row >= 0) {
        return {p.x + grid->PatternWidth * grid->FixedRows + grid->PatternWidth / 2,
                p.y + grid->PatternHeight * (grid->FixedCols + row) + grid->PatternHeight / 2};
    }
    return {p.x + ui->PatternWidth / 2, p.y + ui->PatternHeight / 2};
}

void MouseTo(TDlg_Zorbrix& w, std::pair<int, int> at) {
    w.Journal().Submit(InputEvent::MouseMove(at.first, at.second));
}
void MouseButton(TDlg_Zorbrix& w, bool down, platform::MouseButton b = platform::MouseButton::Left) {
    w.Journal().Submit(InputEvent::MouseButton(down, b));
}
void Key(TDlg_Zorbrix& w, int code, bool down) {
    w.Journal().Submit(down ? InputEvent::KeyDown(code, 0, static_cast<std::uint32_t>(code))
                            : InputEvent::KeyUp(code));
}

bool Shows(TDlg_Zorbrix& w, std::string_view form) {
    return ShownForm(*w.Kernel()) == form;
}

// The intro and the title skipped with a key each, then the options opened from the main menu.
void ToTheOptions(Script& s) {
    s.Then([](TDlg_Zorbrix& w) { return Shows(w, "Zorbrix_Logo") && w.TicksRun() > 20; },
           [](TDlg_Zorbrix& w) { Key(w, vk::Space, true); }, 2);
    s.Then([](TDlg_Zorbrix&) { return true; }, [](TDlg_Zorbrix& w) { Key(w, vk::Space, false); });
    s.Then([](TDlg_Zorbrix& w) { return Shows(w, "Zorbrix2_Logo_"); },
           [](TDlg_Zorbrix& w) { Key(w, vk::Space, true); }, 2);
    s.Then([](TDlg_Zorbrix&) { return true; }, [](TDlg_Zorbrix& w) { Key(w, vk::Space, false); });
    s.Then([](TDlg_Zorbrix& w) { return Shows(w, "MainPanel"); },
           [](TDlg_Zorbrix& w) { MouseTo(w, CentreOf(Widget(w, "MainPanel", "BT_Options"))); }, 2);
    s.Then([](TDlg_Zorbrix&) { return true; }, [](TDlg_Zorbrix& w) { MouseButton(w, true); }, 2);
    s.Then([](TDlg_Zorbrix&) { return true; }, [](TDlg_Zorbrix& w) { MouseButton(w, false); });
}

// A click on a widget (or a grid row): move, press, let go.
void Click(Script& s, std::string_view name, int row = -1, int hold = 2) {
    const std::string widget(name);
    s.Then([](TDlg_Zorbrix& w) { return Shows(w, "OptionPanel"); },
           [widget, row](TDlg_Zorbrix& w) { MouseTo(w, CentreOf(Widget(w, "OptionPanel", widget), row)); },
           2);
    s.Then([](TDlg_Zorbrix&) { return true; }, [](TDlg_Zorbrix& w) { MouseButton(w, true); }, hold);
    s.Then([](TDlg_Zorbrix&) { return true; }, [](TDlg_Zorbrix& w) { MouseButton(w, false); });
}

void Press(Script& s, int code) {
    s.Then([](TDlg_Zorbrix&) { return true; }, [code](TDlg_Zorbrix& w) { Key(w, code, true); }, 2);
    s.Then([](TDlg_Zorbrix&) { return true; }, [code](TDlg_Zorbrix& w) { Key(w, code, false); });
}

std::string Cell(TDlg_Zorbrix& w, std::string_view grid, int row) {
    auto* g = dynamic_cast<TGPCustomGrid*>(Widget(w, "OptionPanel", grid));
    return g != nullptr ? g->Cells(0, row) : std::string("<no grid>");
}

TGPMidi* MidiOf(TDlg_Zorbrix& w) {
    auto* player = dynamic_cast<KernelMusicPlayer*>(w.Kernel()->Music());
    return player != nullptr ? &player->Midi() : nullptr;
}

std::int32_t PaddleX(TDlg_Zorbrix& w) {
    auto* paddle = dynamic_cast<TGPObject*>(w.Kernel()->Player);
    return paddle != nullptr ? paddle->X() : -1;
}

TEST(OptionsPanel, MusicVolumeKeyAndDifficultyHoldAcrossARestartAndTheNewKeySteers) {
    GameHarness game;
    GameArguments args;
    args.ticks = kLimit;

    Script first;
    ToTheOptions(first);
    // The music bar held on its left half for a second steps it down.
    first.Then([](TDlg_Zorbrix& w) { return Shows(w, "OptionPanel"); },
               [](TDlg_Zorbrix& w) {
                   auto* bar = dynamic_cast<TGPTrackBar*>(Widget(w, "OptionPanel", "TB_MIDIValue"));
                   ASSERT_NE(bar, nullptr);
                   auto* ui = dynamic_cast<TGPInterface*>(bar);
                   const TScreenPos p = ui->GetScreenPos();
                   MouseTo(w, {p.x + bar->PatternWidth / 2, p.y + bar->PatternHeight / 2});
               },
               2);
    first.Then([](TDlg_Zorbrix&) { return true; }, [](TDlg_Zorbrix& w) { MouseButton(w, true); }, 50);
    first.Then([](TDlg_Zorbrix&) { return true; }, [](TDlg_Zorbrix& w) { MouseButton(w, false); });
    // Left becomes A; the difficulty 3.
    Click(first, "CG_KeyAssigns", 2);
    Press(first, kVkA);
    Click(first, "CB_OptDifficulty_3");
    std::int32_t volume = -1;
    std::int32_t barValue = -1;
    std::string leftCell;
    first.Then([](TDlg_Zorbrix& w) { return Shows(w, "OptionPanel"); },
               [&](TDlg_Zorbrix& w) {
                   leftCell = Cell(w, "CG_KeyAssigns", 2);
                   barValue = dynamic_cast<TGPTrackBar*>(Widget(w, "OptionPanel", "TB_MIDIValue"))->Value;
                   volume = MidiOf(w) != nullptr ? MidiOf(w)->GetVolume() : -1;
                   Key(w, vk::Return, true);
               },
               2);
    first.Then([](TDlg_Zorbrix&) { return true; }, [](TDlg_Zorbrix& w) { Key(w, vk::Return, false); });
    bool closedToMain = false;
    first.Then([](TDlg_Zorbrix& w) { return Shows(w, "MainPanel"); },
               [&](TDlg_Zorbrix& w) {
                   closedToMain = true;
                   w.Close();
               });
    game.Run(args, [&](TDlg_Zorbrix& w, GameFlow&, KeyPresser&) { first.Tick(w); });
    ASSERT_TRUE(first.Done()) << game.errors.str();
    EXPECT_TRUE(closedToMain);
    EXPECT_EQ(leftCell, "A");
    EXPECT_LT(barValue, 39);  // it opened at the volume 26106
    ASSERT_GE(volume, 0) << "no music output";
    EXPECT_LT(volume, 26106);

    // Started again on the same folders: the options are as they were left.
    Script second;
    std::int32_t volumeAfter = -1;
    std::int32_t difficultyAfter = -1;
    std::int32_t leftKey = -1;
    bool hardChecked = false;
    std::int32_t startX = -1;
    std::int32_t arrowX = -1;
    std::int32_t keyX = -1;
    second.Then([](TDlg_Zorbrix& w) { return Shows(w, "Zorbrix_Logo") && w.TicksRun() > 20; },
                [&](TDlg_Zorbrix& w) { Key(w, vk::Space, true); }, 2);
    second.Then([](TDlg_Zorbrix&) { return true; }, [](TDlg_Zorbrix& w) { Key(w, vk::Space, false); });
    second.Then([](TDlg_Zorbrix& w) { return Shows(w, "Zorbrix2_Logo_"); },
                [](TDlg_Zorbrix& w) { Key(w, vk::Space, true); }, 2);
    second.Then([](TDlg_Zorbrix&) { return true; }, [](TDlg_Zorbrix& w) { Key(w, vk::Space, false); });
    Press(second, vk::Return);  // the new-game form
    second.Then([](TDlg_Zorbrix& w) { return Shows(w, "NewGames"); },
                [&](TDlg_Zorbrix& w) {
                    auto* box = dynamic_cast<TGPCheckBox*>(Widget(w, "NewGames", "CB_Difficulty_3"));
                    hardChecked = box != nullptr && box->Checked;
                });
    Press(second, vk::Return);  // start; the level message follows
    second.Then([](TDlg_Zorbrix& w) { return Shows(w, "MessageBox"); }, [](TDlg_Zorbrix&) {});
    Press(second, vk::Return);
    // The old Left arrow no longer steers, A does.
    second.Then([](TDlg_Zorbrix& w) { return w.Kernel()->Condition == ck_Play && PaddleX(w) >= 0; },
                [&](TDlg_Zorbrix& w) {
                    startX = PaddleX(w);
                    Key(w, vk::Left, true);
                },
                30);
    second.Then([](TDlg_Zorbrix&) { return true; },
                [&](TDlg_Zorbrix& w) {
                    Key(w, vk::Left, false);
                    arrowX = PaddleX(w);
                    Key(w, kVkA, true);
                },
                30);
    second.Then([](TDlg_Zorbrix&) { return true; },
                [&](TDlg_Zorbrix& w) {
                    keyX = PaddleX(w);
                    Key(w, kVkA, false);
                });
    // F8 opens the options over the game and Enter goes back to the play.
    Press(second, 119);
    bool optionsOverGame = false;
    second.Then([](TDlg_Zorbrix& w) { return Shows(w, "OptionPanel"); },
                [&](TDlg_Zorbrix& w) {
                    optionsOverGame = w.Kernel()->Condition != ck_Play;
                    Key(w, vk::Return, true);
                },
                2);
    second.Then([](TDlg_Zorbrix&) { return true; }, [](TDlg_Zorbrix& w) { Key(w, vk::Return, false); });
    bool backInPlay = false;
    second.Then([](TDlg_Zorbrix& w) { return w.Kernel()->Condition == ck_Play; },
                [&](TDlg_Zorbrix& w) {
                    backInPlay = true;
                    w.Close();
                });
    game.Run(args, [&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser&) {
        if (volumeAfter == -1 && MidiOf(w) != nullptr) {
            volumeAfter = MidiOf(w)->GetVolume();
            difficultyAfter = flow.Menus()->Difficulty();
            leftKey = flow.Input().Keys()[input_state::kLeft][0];
        }
        second.Tick(w);
    });
    ASSERT_TRUE(second.Done()) << game.errors.str();
    EXPECT_EQ(volumeAfter, volume);
    EXPECT_EQ(difficultyAfter, 3);
    EXPECT_TRUE(hardChecked);
    EXPECT_EQ(leftKey, kVkA);
    EXPECT_EQ(arrowX, startX);
    EXPECT_LT(keyX, startX);
    EXPECT_TRUE(optionsOverGame);
    EXPECT_TRUE(backInPlay);
}

// Keys two actions would share are refused and leave the edit open; Page Up is left to the form;
// Backspace and Enter store no key; Escape keeps the old one. Then a joystick button (and a
// stick direction) is assigned to fire on the controls grid, and the button fires.
TEST(OptionsPanel, KeyConflictsAndAJoystickAssignment) {
    GameHarness game;
    GameArguments args;
    args.ticks = kLimit;
    const fs::path recording = game.Dir() / "options.rec";
    args.record = recording.string();
    Script s;
    ToTheOptions(s);
    struct Seen {
        std::string label;
        std::string cell;
        bool editing;
        bool startEnabled;
    };
    std::vector<Seen> seen;
    auto look = [&](std::string label, std::string grid, int row) {
        s.Then([](TDlg_Zorbrix&) { return true; },
               [&seen, label, grid, row](TDlg_Zorbrix& w) {
                   auto* g = dynamic_cast<TGPCustomGrid*>(Widget(w, "OptionPanel", grid));
                   auto* start = dynamic_cast<TGPButton*>(Widget(w, "OptionPanel", "TB_Start_Option"));
                   seen.push_back({label, g->Cells(0, row),
                                   g->InPlaceEdit() != nullptr && g->InPlaceEdit()->Enabled,
                                   start != nullptr && start->Enabled});
               },
               1);
    };
    Click(s, "CG_KeyAssigns", 2);
    Press(s, vk::Space);  // fire has it
    look("Space for left", "CG_KeyAssigns", 2);
    Press(s, 119);  // F8, the options key
    look("F8 for left", "CG_KeyAssigns", 2);
    Press(s, vk::Prior);  // Page Up: not consumed, nothing changes
    look("Page Up", "CG_KeyAssigns", 2);
    Press(s, 116);  // F5 is free
    look("F5 for left", "CG_KeyAssigns", 2);
    Click(s, "CG_KeyAssigns", 0);
    Press(s, 116);  // now left has it
    look("F5 for up", "CG_KeyAssigns", 0);
    Press(s, vk::Escape);
    look("Escape keeps Up", "CG_KeyAssigns", 0);
    Click(s, "CG_KeyAssigns", 5);
    Press(s, vk::Back);
    Press(s, vk::Return);
    look("Backspace and Enter", "CG_KeyAssigns", 5);
    // A joystick: plugged in, its button 3 pressed while the fire row of the controls waits.
    s.Then([](TDlg_Zorbrix&) { return true; },
           [](TDlg_Zorbrix& w) { w.Journal().Submit(InputEvent::JoyPlug(0, true)); }, 2);
    Click(s, "CG_ControlAssigns", 4);
    s.Then([](TDlg_Zorbrix&) { return true; },
           [](TDlg_Zorbrix& w) { w.Journal().Submit(InputEvent::JoyButton(0, 3, true)); }, 2);
    s.Then([](TDlg_Zorbrix&) { return true; },
           [](TDlg_Zorbrix& w) { w.Journal().Submit(InputEvent::JoyButton(0, 3, false)); });
    look("button 4 for fire", "CG_ControlAssigns", 4);
    // The same button for the charged shot is refused; the stick pushed right is taken.
    Click(s, "CG_ControlAssigns", 5);
    s.Then([](TDlg_Zorbrix&) { return true; },
           [](TDlg_Zorbrix& w) { w.Journal().Submit(InputEvent::JoyButton(0, 3, true)); }, 2);
    s.Then([](TDlg_Zorbrix&) { return true; },
           [](TDlg_Zorbrix& w) { w.Journal().Submit(InputEvent::JoyButton(0, 3, false)); });
    look("button 4 again", "CG_ControlAssigns", 5);
    s.Then([](TDlg_Zorbrix&) { return true; },
           [](TDlg_Zorbrix& w) { w.Journal().Submit(InputEvent::JoyAxis(0, 0, 30000)); }, 2);
    s.Then([](TDlg_Zorbrix&) { return true; },
           [](TDlg_Zorbrix& w) { w.Journal().Submit(InputEvent::JoyAxis(0, 0, 0)); });
    look("stick right", "CG_ControlAssigns", 5);
    Click(s, "CB_cJoystick");
    std::vector<std::int32_t> fireCodes;
    bool joystickOn = false;
    bool fires = false;
    std::string shownAfter;
    s.Then([](TDlg_Zorbrix&) { return true; }, [&](TDlg_Zorbrix& w) { Key(w, vk::Return, true); }, 2);
    s.Then([](TDlg_Zorbrix&) { return true; }, [](TDlg_Zorbrix& w) { Key(w, vk::Return, false); });
    s.Then([](TDlg_Zorbrix& w) { return Shows(w, "MainPanel"); },
           [](TDlg_Zorbrix& w) { w.Journal().Submit(InputEvent::JoyButton(0, 3, true)); }, 1);
    GameFlow* flowSeen = nullptr;
    s.Then([](TDlg_Zorbrix&) { return true; },
           [&](TDlg_Zorbrix& w) {
               platform::InputComponent& input = flowSeen->Input();
               input.Update(w.Journal().State());
               fires = input.States().test(input_state::kFire) && !input.States().test(4 + 3);
               joystickOn = input.joystickEnabled;
               fireCodes.assign(input.Keys()[input_state::kFire].begin(),
                                input.Keys()[input_state::kFire].end());
               shownAfter = ShownForm(*w.Kernel());
               w.Journal().Submit(InputEvent::JoyButton(0, 3, false));
               w.Close();
           });
    game.Run(args, [&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser&) {
        flowSeen = &flow;
        s.Tick(w);
    });
    ASSERT_TRUE(s.Done()) << game.errors.str();

    struct Expect {
        const char* label;
        const char* cell;
        bool editing;
        bool startEnabled;
    };
    const Expect expected[] = {
        {"Space for left", "Left", true, false},  {"F8 for left", "Left", true, false},
        {"Page Up", "Left", true, false},         {"F5 for left", "F5", false, true},
        {"F5 for up", "Up", true, false},         {"Escape keeps Up", "Up", false, true},
        {"Backspace and Enter", "", false, true}, {"button 4 for fire", "Button 4", false, true},
        {"button 4 again", "", true, false},      {"stick right", "Axis 1+", false, true},
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(seen[i].label, expected[i].label);
        EXPECT_EQ(seen[i].cell, expected[i].cell);
        EXPECT_EQ(seen[i].editing, expected[i].editing);
        EXPECT_EQ(seen[i].startEnabled, expected[i].startEnabled);
    }
    EXPECT_EQ(shownAfter, "MainPanel");
    EXPECT_TRUE(joystickOn);
    EXPECT_TRUE(fires);
    ASSERT_EQ(fireCodes.size(), 3u);
    EXPECT_EQ(fireCodes[0], vk::Space);
    EXPECT_EQ(fireCodes[kControlSlot], platform::JoystickButtonCode(3));

    // The run's input, joystick included, is a script: replayed headless on fresh folders it
    // assigns the same controls.
    GameHarness replayed;
    GameArguments replay;
    replay.inputScript = recording.string();
    platform::KeyAssignment keys{};
    replayed.Run(replay, [&](TDlg_Zorbrix&, GameFlow& flow, KeyPresser&) { keys = flow.Input().Keys(); });
    EXPECT_EQ(keys[input_state::kFire][kControlSlot], platform::JoystickButtonCode(3));
    EXPECT_EQ(keys[input_state::kSecondFire][kControlSlot], platform::JoystickAxisCode(0, true));
    EXPECT_EQ(keys[input_state::kLeft][0], 116);
    EXPECT_NE(test::ReadText(recording).find("joy-down 0 3"), std::string::npos);
}

// The steering boxes exclude each other, the sound box filters the effects, the defaults button
// gives the keys back; what the form closed with is what the archive holds.
TEST(OptionsPanel, SteeringBoxesExcludeEachOtherAndDefaultsGiveTheKeysBack) {
    GameHarness game;
    GameArguments args;
    args.ticks = kLimit;
    Script s;
    ToTheOptions(s);
    GameFlow* flow = nullptr;
    struct Seen {
        bool mouseBox, joystickBox, mouseControl, mouseOn, joystickOn;
    };
    std::vector<Seen> seen;
    auto look = [&] {
        s.Then([](TDlg_Zorbrix&) { return true; },
               [&](TDlg_Zorbrix& w) {
                   auto box = [&](const char* name) {
                       auto* b = dynamic_cast<TGPCheckBox*>(Widget(w, "OptionPanel", name));
                       return b != nullptr && b->Checked;
                   };
                   seen.push_back({box("CB_cMouse"), box("CB_cJoystick"), flow->Values().MouseControl,
                                   flow->Input().mouseEnabled, flow->Input().joystickEnabled});
               },
               1);
    };
    look();
    Click(s, "CB_cJoystick");
    look();
    Click(s, "CB_cMouse");
    look();
    Click(s, "CB_cWav");
    bool filtered = false;
    bool wavBarEnabled = true;
    std::string fireAfterKey;
    std::string fireAfterReset;
    s.Then([](TDlg_Zorbrix&) { return true; },
           [&](TDlg_Zorbrix& w) {
               filtered = (RulesOf(*w.Kernel()).CommandLine().Filters() & (cf_AllSounds | cf_Sound)) ==
                          (cf_AllSounds | cf_Sound);
               wavBarEnabled = dynamic_cast<TGPTrackBar*>(Widget(w, "OptionPanel", "TB_WavValue"))->Enabled;
           },
           1);
    Click(s, "CG_KeyAssigns", 4);
    Press(s, 'F');
    s.Then([](TDlg_Zorbrix&) { return true; },
           [&](TDlg_Zorbrix& w) { fireAfterKey = Cell(w, "CG_KeyAssigns", 4); }, 1);
    Click(s, "BT_Reset");
    s.Then([](TDlg_Zorbrix&) { return true; },
           [&](TDlg_Zorbrix& w) {
               fireAfterReset = Cell(w, "CG_KeyAssigns", 4);
               Key(w, vk::Return, true);
           },
           2);
    s.Then([](TDlg_Zorbrix&) { return true; }, [](TDlg_Zorbrix& w) { Key(w, vk::Return, false); });
    s.Then([](TDlg_Zorbrix& w) { return Shows(w, "MainPanel"); }, [](TDlg_Zorbrix& w) { w.Close(); });
    game.Run(args, [&](TDlg_Zorbrix& w, GameFlow& f, KeyPresser&) {
        flow = &f;
        s.Tick(w);
    });
    ASSERT_TRUE(s.Done()) << game.errors.str();

    ASSERT_EQ(seen.size(), 3u);
    // As loaded: mouse steering on, the joystick off.
    EXPECT_TRUE(seen[0].mouseBox && seen[0].mouseControl && seen[0].mouseOn);
    EXPECT_FALSE(seen[0].joystickBox || seen[0].joystickOn);
    // The joystick box takes the steering from the mouse, the mouse box takes it back.
    EXPECT_TRUE(seen[1].joystickBox && seen[1].joystickOn);
    EXPECT_FALSE(seen[1].mouseBox || seen[1].mouseControl || seen[1].mouseOn);
    EXPECT_TRUE(seen[2].mouseBox && seen[2].mouseControl && seen[2].mouseOn);
    EXPECT_FALSE(seen[2].joystickBox || seen[2].joystickOn);
    EXPECT_TRUE(filtered);
    EXPECT_FALSE(wavBarEnabled);
    EXPECT_EQ(fireAfterKey, "F");
    EXPECT_EQ(fireAfterReset, "Space");

    TGPResource archive((game.GameResource() / "Demo2.bif").string(), FileMode::fmShareDenyNone);
    TConfigurationStore store;
    const TConfigurationStore::LoadResult stored = store.LoadConfiguration(archive, nullptr);
    ASSERT_TRUE(stored.Present);
    EXPECT_TRUE(stored.Defaulted.empty());
    EXPECT_FALSE(stored.Config.Options.SoundOn);
    EXPECT_TRUE(stored.Config.Options.MouseControl);
    EXPECT_FALSE(stored.Config.Options.JoystickEnabled);
    EXPECT_EQ(stored.Config.Keys, TKeyAssignTable::Defaults());
}

// A damaged options record: the game starts on the defaults, says so once in the program log,
// and its orderly end writes a good record back, which the next start reads without a word.
TEST(OptionsPanel, ADamagedRecordGivesTheDefaultsAndOneLogLine) {
    GameHarness game;
    GameArguments once;
    once.ticks = 2;
    game.Run(once, [](TDlg_Zorbrix&, GameFlow&, KeyPresser&) {});
    const fs::path archive = game.GameResource() / "Demo2.bif";
    std::size_t at = 0;
    {
        TGPResource r(archive.string(), FileMode::fmShareDenyNone);
        const auto* item = r.FindItem(kConfigSection, kGameOptionsItem);
        ASSERT_NE(item, nullptr);
        at = static_cast<std::size_t>(item->Offset);
    }
    {
        // The body's music volume changes without its checksum: the record no longer reads.
        std::fstream file(archive, std::ios::binary | std::ios::in | std::ios::out);
        file.seekg(static_cast<std::streamoff>(at + 24 + 12));
        const char byte = static_cast<char>(file.get() ^ 0x5A);
        file.seekp(static_cast<std::streamoff>(at + 24 + 12));
        file.put(byte);
        ASSERT_TRUE(file.good());
    }

    GameArguments args;
    args.ticks = 5;
    bool mouse = false;
    std::int32_t volume = -1;
    game.Run(args, [&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser&) {
        mouse = flow.Values().MouseControl;
        volume = MidiOf(w) != nullptr ? MidiOf(w)->GetVolume() : -1;
    });
    EXPECT_TRUE(mouse);
    EXPECT_EQ(volume, TGameOptions{}.MusicVolume);
    auto recordLines = [&] {
        const std::string log = test::ReadText(game.Dir() / "data/zorbrix/Exception.Log");
        std::size_t lines = 0;
        for (std::size_t p = log.find("GPCfg"); p != std::string::npos; p = log.find("GPCfg", p + 1)) {
            ++lines;
        }
        return lines;
    };
    EXPECT_EQ(recordLines(), 1u) << test::ReadText(game.Dir() / "data/zorbrix/Exception.Log");
    game.Run(args, [](TDlg_Zorbrix&, GameFlow&, KeyPresser&) {});
    EXPECT_EQ(recordLines(), 1u) << test::ReadText(game.Dir() / "data/zorbrix/Exception.Log");
}

}  // namespace
}  // namespace zorbrix
