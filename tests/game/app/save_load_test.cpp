// Saving and loading in the running game, headless: a game saved in a slot during its second
// level and loaded in a later run of the game continues at that level start; slots that cannot
// be loaded; replacing a saved game; saving the same level start twice.

#include <gtest/gtest.h>

#include "engine/kernel/gp_kernel.h"
#include "engine/rules/autopilot.h"
#include "engine/stream/data_fields.h"
#include "engine/stream/resource.h"
#include "game/app/game_harness.h"
#include "game/app/game_menus.h"
#include "game/app/game_rules.h"
#include "game/app/game_setup.h"
#include "game/app/save_load_menu.h"
#include "game/app/scoring_flow.h"
#include "gui/gp_images.h"
#include "gui/gp_interface.h"
#include "gui/gp_label.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;
namespace vk = platform::vk;
using test::FieldInt;
using test::GameHarness;
using test::KeyPresser;
using test::ShownForm;

constexpr std::uint32_t kTickLimit = 60000;
constexpr int kVkF2 = 113;
constexpr int kVkF3 = 114;

// The intro and the title skipped, the main panel reached.
bool AtTheMainPanel(TDlg_Zorbrix& w, KeyPresser& keys) {
    const std::string form = ShownForm(*w.Kernel());
    if (keys.Busy()) {
        return false;
    }
    if ((form == "Zorbrix_Logo" && w.TicksRun() > 20) || form == "Zorbrix2_Logo_") {
        keys.Press(w.Journal(), vk::Space);
        return false;
    }
    return form == "MainPanel" && w.Kernel()->Condition == ck_MainInterface;
}

// Clicks a widget of a form as the pointer would: its click event as the form data bound it.
void Click(TGPKernel& kernel, std::string_view form, std::string_view widget) {
    TGPStructure* f = kernel.FindWidget(form);
    ASSERT_NE(f, nullptr) << form;
    auto* w = dynamic_cast<TGPBaseInterface*>(f->FindWidget(widget));
    ASSERT_NE(w, nullptr) << widget;
    ASSERT_TRUE(w->OnGPClick) << widget << " has no click handler";
    w->OnGPClick(*w);
}

// Presses a button of a form (buttons act on the mouse button going down).
void Press(TGPKernel& kernel, std::string_view form, std::string_view button) {
    TGPStructure* f = kernel.FindWidget(form);
    ASSERT_NE(f, nullptr) << form;
    auto* b = dynamic_cast<TGPBaseInterface*>(f->FindWidget(button));
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->OnGPMouseDown) << button << " does nothing";
    b->OnGPMouseDown(*b);
}

std::string LabelText(TGPKernel& kernel, std::string_view form, std::string_view label) {
    TGPStructure* f = kernel.FindWidget(form);
    auto* l = f != nullptr ? dynamic_cast<TGPLabel*>(f->FindWidget(label)) : nullptr;
    return l != nullptr ? l->Text : std::string("<no label>");
}

// The pointer over a slot image after the form data's enter handler ran.
std::int32_t CursorOnEntering(GameFlow& flow, TGPKernel& kernel, std::string_view form,
                              std::string_view image) {
    auto* widget = dynamic_cast<TGPInterface*>(kernel.FindWidget(form)->FindWidget(image));
    const THandler* enter = flow.PublishedHandlers().Find(form == kSaveForm ? "On_Link_Enter_ImageSave"
                                                                            : "On_Link_Enter_ImageLoad");
    if (widget == nullptr || enter == nullptr) {
        return -1;
    }
    std::get<TNotifyEvent> (*enter)(*widget);
    return widget->Cursor();
}

struct LevelStart {
    std::uint64_t digest = 0;
    TSaveRecord record;
};

// The main panel, a new game, the first level played by the autopilot, the second level's start.
// Then Act runs every tick of the second level until it returns true.
void PlayIntoTheSecondLevel(GameHarness& game, LevelStart& start,
                            const std::function<bool(TDlg_Zorbrix&, GameFlow&, KeyPresser&)>& act) {
    GameArguments args;
    args.ticks = kTickLimit;
    TAutopilot pilot;
    bool piloting = false;
    bool started = false;
    bool done = false;
    game.Run(args, [&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
        TGPKernel& k = *w.Kernel();
        const std::string form = ShownForm(k);
        const std::int32_t level = FieldInt(GameFields().fd_Level);
        if (done || w.TicksRun() >= kTickLimit - 10) {
            w.Close();
            return;
        }
        const bool running = flow.Rules() != nullptr && flow.Rules()->GameRunning;
        if (running && level == 1 && !started) {
            started = true;
            start.digest = flow.SaveLoad()->LevelStartDigest();
            start.record = flow.SaveLoad()->Saves().ReadSlot(kLevelStartSlot).Record;
        }
        if (started && k.Condition == ck_Play && !keys.Busy()) {
            if (piloting) {
                for (const platform::InputEvent& e : pilot.Release()) {
                    w.Journal().Submit(e);
                }
                pilot.Detach();
                piloting = false;
                return;
            }
            done = act(w, flow, keys);
            return;
        }
        if (started && k.Condition != ck_Play) {
            if (!keys.Busy() && form == "MessageBox" && level == 1 && !piloting) {
                keys.Press(w.Journal(), vk::Return);  // the second level's message
            } else if (form != "MessageBox" && form != "") {
                done = act(w, flow, keys);
            }
            return;
        }
        if (k.Condition == ck_Play) {
            if (!piloting) {
                pilot.Attach(k);
                piloting = true;
            }
            for (const platform::InputEvent& e : pilot.Produce()) {
                w.Journal().Submit(e);
            }
            return;
        }
        if (keys.Busy()) {
            return;
        }
        if (form == "MainPanel" || form == "NewGames" || form == "MessageBox") {
            if (form != "MainPanel" || AtTheMainPanel(w, keys)) {
                keys.Press(w.Journal(), vk::Return);
            }
        } else {
            AtTheMainPanel(w, keys);
        }
    });
    ASSERT_TRUE(started) << "the second level was not reached";
}

TEST(SaveLoad, AGameSavedInItsSecondLevelLoadsAtThatLevelStartInTheNextRun) {
    GameHarness game;
    LevelStart saved;
    int step = 0;
    TSaveSlot inSlot;
    std::string savedName;
    PlayIntoTheSecondLevel(game, saved, [&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
        TGPKernel& k = *w.Kernel();
        if (step == 0) {
            keys.Press(w.Journal(), kVkF2);
            step = 1;
            return false;
        }
        if (step == 1 && ShownForm(k) == std::string(kSaveForm)) {
            Click(k, kSaveForm, "Im_Save_3");
            step = 2;
            return false;
        }
        if (step == 2) {
            // Saved, the form closed and the game goes on.
            inSlot = flow.SaveLoad()->Saves().ReadSlot(3);
            savedName = LabelText(k, kSaveForm, "Save_Name_3");
            EXPECT_EQ(k.Condition, ck_Play);
            return true;
        }
        return false;
    });
    ASSERT_EQ(step, 2);
    ASSERT_EQ(inSlot.Status, TSlotStatus::Game) << inSlot.Problem;
    EXPECT_EQ(inSlot.Record, saved.record);
    EXPECT_EQ(inSlot.Record.Level, 2);
    EXPECT_EQ(savedName, saved.record.PlayerName);
    EXPECT_GT(saved.record.Score, 0);
    EXPECT_TRUE(fs::exists(game.GameResource() / (SlotPictureName(3, saved.record.PackTitle) + ".BMP")));
    // The thumbnail is the frame of the game on show when the save form opened, not a blank one.
    std::set<std::uint32_t> colours(inSlot.Thumbnail.rgb.begin(), inSlot.Thumbnail.rgb.end());
    EXPECT_GT(colours.size(), 4u);

    // A new run on the same folders: the load form from the main panel, slot 3.
    GameArguments args;
    args.ticks = 3000;
    int loadStep = 0;
    std::uint64_t loadedDigest = 0;
    TPlayerFields loaded;
    std::string listed;
    game.Run(args, [&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
        TGPKernel& k = *w.Kernel();
        if (loadStep == 0 && AtTheMainPanel(w, keys)) {
            keys.Press(w.Journal(), kVkF3);
            loadStep = 1;
        } else if (loadStep == 1 && ShownForm(k) == std::string(kLoadForm)) {
            listed = LabelText(k, kLoadForm, "Lb_Load_Level_3");
            Click(k, kLoadForm, "Im_Load_3");
            loadedDigest = flow.SaveLoad()->LevelStartDigest();
            loaded = flow.Scoring()->ReadFields();
            loadStep = 2;
            w.Close();
        }
    });
    ASSERT_EQ(loadStep, 2);
    EXPECT_EQ(listed, "Level 2");
    EXPECT_EQ(loadedDigest, saved.digest);
    EXPECT_EQ(loaded.Level, 1);
    EXPECT_EQ(loaded.Score, saved.record.Score);
    EXPECT_EQ(loaded.Lives, saved.record.Lives);
    EXPECT_EQ(loaded.Difficulty, saved.record.Difficulty);
    EXPECT_EQ(loaded.Rank, saved.record.Rank);
    const std::vector<std::uint8_t> letters = saved.record.Letters();
    const std::vector<std::uint8_t> medals = saved.record.Medals();
    EXPECT_EQ(loaded.Letters, std::set<std::uint8_t>(letters.begin(), letters.end()));
    EXPECT_EQ(loaded.Medals, std::set<std::uint8_t>(medals.begin(), medals.end()));
    std::cout << "saved at level 2 with score " << saved.record.Score << ", lives " << saved.record.Lives
              << ", digest " << std::hex << saved.digest << std::dec << "\n";
}

// One saved game per slot as the test lays them out in the save archive.
void SaveInto(TSaveGames& saves, int slot, const TSaveRecord& record) {
    platform::Image frame = platform::makeImage(320, 240);
    ASSERT_EQ(saves.SaveLevelStart(record, frame).What, TSaveOutcome::Kind::Saved);
    ASSERT_EQ(saves.SaveToSlot(slot).What, TSaveOutcome::Kind::Saved);
}

TEST(SaveLoad, EmptyDamagedAndOtherPackSlotsLoadNothing) {
    GameHarness game;
    GameArguments once;
    once.ticks = 2;
    game.Run(once, [](TDlg_Zorbrix&, GameFlow&, KeyPresser&) {});
    TSaveGames saves(game.GameResource() / kSaveArchiveName);
    TSaveRecord record;
    record.Alive = true;
    record.PlayerName = "ZOE";
    record.PackFileName = "Starter.ig";
    record.PackTitle = "Starter Nebula";
    record.Level = 1;
    record.Lives = 2;
    record.Score = 40;
    record.Difficulty = 1;
    record.Rank = 1;
    SaveInto(saves, 2, record);
    record.PackFileName = "Gone.ig";
    SaveInto(saves, 4, record);
    record.PackFileName = "../Starter.ig";
    SaveInto(saves, 5, record);
    // A rank out of its range is restored as stored, and logged.
    record.PackFileName = "Starter.ig";
    record.Rank = 25;
    record.Score = 4321;
    SaveInto(saves, 6, record);
    // Slot 2's picture no longer decodes.
    std::size_t offset = 0;
    {
        TGPResource archive(saves.ArchivePath().string(), FileMode::fmOpenRead);
        offset = static_cast<std::size_t>(archive.FindItem(kSavePictureSection, "Save_2")->Offset);
    }
    std::string bytes = test::ReadText(saves.ArchivePath());
    bytes[offset] = 'X';
    std::ofstream(saves.ArchivePath(), std::ios::binary | std::ios::trunc) << bytes;

    struct Case {
        const char* slot;
        bool message;          // the missing pack's message box
        const char* argument;  // what it names
    };
    const std::vector<Case> cases = {
        {"Im_Load_1", false, ""},              // empty
        {"Im_Load_2", false, ""},              // damaged
        {"Im_Load_4", true, "Gone.ig"},        // a pack that is not there
        {"Im_Load_5", true, "../Starter.ig"},  // not a bare file name: handled like a missing pack
    };
    GameArguments args;
    args.ticks = 4000;
    std::size_t next = 0;
    int phase = 0;
    std::vector<std::string> seen;
    std::vector<std::string> labels;
    std::vector<std::int32_t> cursors;
    int loadedSlot = 0;
    std::int32_t loadedRank = 0;
    std::int32_t loadedScore = 0;
    game.Run(args, [&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
        TGPKernel& k = *w.Kernel();
        const std::string form = ShownForm(k);
        if (phase == 0) {
            if (AtTheMainPanel(w, keys)) {
                keys.Press(w.Journal(), kVkF3);
                phase = 1;
            }
            return;
        }
        if (keys.Busy()) {
            return;
        }
        // Forms show and hide at the end of a tick: a click's outcome is looked at in the next.
        if (phase == 2) {
            seen.push_back(form == "MessageBox" ? LabelText(k, "MessageBox", "Ed_Text") : form);
            EXPECT_EQ(flow.SaveLoad()->LoadedSlot(), 0);
            EXPECT_FALSE(flow.Setup()->GameCreated());
            if (form == "MessageBox") {
                keys.Press(w.Journal(), vk::Return);  // back to the load form
            }
            phase = 1;
            return;
        }
        if (phase == 1 && form == std::string(kLoadForm)) {
            if (labels.empty()) {
                for (int n = 1; n <= 5; ++n) {
                    labels.push_back(LabelText(k, kLoadForm, "Lb_Load_" + std::to_string(n)));
                    cursors.push_back(CursorOnEntering(flow, k, kLoadForm, "Im_Load_" + std::to_string(n)));
                }
            }
            if (next == cases.size()) {
                Click(k, kLoadForm, "Im_Load_6");
                loadedSlot = flow.SaveLoad()->LoadedSlot();
                loadedRank = FieldInt(GameFields().fd_Rank);
                loadedScore = FieldInt(GameFields().fd_Count);
                w.Close();
                return;
            }
            Click(k, kLoadForm, cases[next++].slot);
            phase = 2;
        }
    });
    ASSERT_EQ(seen.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].slot);
        if (cases[i].message) {
            EXPECT_NE(seen[i].find(cases[i].argument), std::string::npos) << seen[i];
        } else {
            EXPECT_EQ(seen[i], std::string(kLoadForm));
        }
    }
    // Empty and damaged slots are listed as empty; the others name their player.
    EXPECT_EQ(labels, (std::vector<std::string>{"", "", "", "ZOE", "ZOE"}));
    ASSERT_EQ(cursors.size(), 5u);
    EXPECT_EQ(cursors, (std::vector<std::int32_t>{kCursorSlotIdle, kCursorSlotIdle, kCursorSlotIdle,
                                                  kCursorSlotActive, kCursorSlotActive}));
    const std::string log = test::ReadText(game.Dir() / "data/zorbrix/Exception.Log");
    EXPECT_NE(log.find("Save_BMP/Save_2"), std::string::npos) << log;
    EXPECT_EQ(loadedSlot, 6);
    EXPECT_EQ(loadedRank, 25);
    EXPECT_EQ(loadedScore, 4321);
    EXPECT_NE(log.find("SetUserInfo"), std::string::npos) << log;
    EXPECT_NE(log.find("Rank=25"), std::string::npos) << log;
}

TEST(SaveLoad, ASavedGameIsReplacedOnlyWhenThePlayerSaysSoAndALevelStartSavesOnce) {
    GameHarness game;
    GameArguments args;
    args.ticks = 6000;
    int step = 0;
    std::vector<std::string> trail;
    TSaveGames* saves = nullptr;
    int waited = 0;
    game.Run(args, [&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
        TGPKernel& k = *w.Kernel();
        const std::string form = ShownForm(k);
        if (keys.Busy()) {
            return;
        }
        if (!flow.Setup()->GameCreated()) {
            if (form == "NewGames" || (form == "MainPanel" && AtTheMainPanel(w, keys))) {
                keys.Press(w.Journal(), vk::Return);
            } else {
                AtTheMainPanel(w, keys);
            }
            return;
        }
        saves = &flow.SaveLoad()->Saves();
        switch (step) {
            case 0:  // the first level's message
                if (form == "MessageBox") {
                    keys.Press(w.Journal(), vk::Return);
                } else if (k.Condition == ck_Play) {
                    keys.Press(w.Journal(), kVkF2);
                    step = 1;
                }
                break;
            case 1:
                if (form == std::string(kSaveForm)) {
                    // Save 0 holds the level start: the pointer says a click saves.
                    EXPECT_EQ(CursorOnEntering(flow, k, kSaveForm, "Im_Save_1"), kCursorSlotActive);
                    Click(k, kSaveForm, "Im_Save_1");  // an empty slot: saved at once
                    trail.push_back("slot 1: " + std::to_string(saves->ReadSlot(1).Record.Score));
                    step = 2;
                }
                break;
            case 2:
                // Menus over the game open at most every half second.
                if (k.Condition == ck_Play && ++waited > 40) {
                    waited = 0;
                    // Save 0 went into slot 1: the same level start is not saved again.
                    keys.Press(w.Journal(), kVkF2);
                    step = 3;
                }
                break;
            case 3:
                if (form == std::string(kSaveForm)) {
                    EXPECT_EQ(CursorOnEntering(flow, k, kSaveForm, "Im_Save_2"), kCursorSlotIdle);
                    Click(k, kSaveForm, "Im_Save_2");
                    trail.push_back(saves->ReadSlot(2).Status == TSlotStatus::Empty ? "slot 2 empty"
                                                                                    : "slot 2 saved");
                    trail.push_back(ShownForm(k));
                    keys.Press(w.Journal(), vk::Escape);
                    step = 4;
                }
                break;
            case 4:
                if (k.Condition == ck_Play && ++waited > 40) {
                    // A new level start with another score.
                    SetValue(GameFields().fd_Count, 777);
                    k.EndGames();
                    flow.Setup()->StartLevel(0, true);
                    keys.Press(w.Journal(), kVkF2);
                    step = 5;
                }
                break;
            case 5:
                if (form == std::string(kSaveForm)) {
                    Click(k, kSaveForm, "Im_Save_1");  // holds a game: the question
                    step = 6;
                }
                break;
            case 6:
                trail.push_back(LabelText(k, "MessageBox", "Ed_Text"));
                Press(k, "MessageBox", "Cancel_Message");
                step = 7;
                break;
            case 7:
                trail.push_back(form + " " + std::to_string(saves->ReadSlot(1).Record.Score));
                Click(k, kSaveForm, "Im_Save_1");
                step = 8;
                break;
            case 8:
                Press(k, "MessageBox", "Ok_Message");
                trail.push_back("slot 1: " + std::to_string(saves->ReadSlot(1).Record.Score));
                step = 9;
                break;
            default:
                w.Close();
        }
    });
    ASSERT_EQ(step, 9);
    ASSERT_EQ(trail.size(), 6u);
    EXPECT_EQ(trail[0], "slot 1: 0");
    EXPECT_EQ(trail[1], "slot 2 empty");
    EXPECT_EQ(trail[2], std::string(kSaveForm));
    EXPECT_NE(trail[3].find("Replace it?"), std::string::npos) << trail[3];
    EXPECT_EQ(trail[4], std::string(kSaveForm) + " 0");
    EXPECT_EQ(trail[5], "slot 1: 777");
}

}  // namespace
}  // namespace zorbrix
