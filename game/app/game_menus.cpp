/*
 * Carries the player through the game's menu forms, from the logos to the main panel, the new-game
 * form, help, credits and the message box. Publish ties handler names to methods; those handlers
 * hide one form and show another through the kernel, and reach the rest of the program through
 * hooks, whose functions may be empty and are tested before each call. The new-game handlers share
 * the listed subjects, the chosen pack, the difficulty and the player name. Leaving a menu for the
 * game is only recorded by SetReturnToGame, for whoever calls TakeReturnToGame.
 */
#include "game/app/game_menus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/kernel/gp_kernel.h"
#include "engine/rules/kernel_rules.h"
#include "engine/stream/data_fields.h"
#include "engine/stream/gp_bitmap.h"
#include "engine/stream/level_stream.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "game/app/form_widgets.h"
#include "game/app/game_setup.h"
#include "game/app/game_texts.h"
#include "game/options/device_controls.h"
#include "game/options/key_names.h"
#include "game/startup/system_messages.h"
#include "gui/gp_controls.h"
#include "gui/gp_edit.h"
#include "gui/gp_form.h"
#include "gui/gp_grid.h"
#include "gui/gp_images.h"
#include "gui/gp_label.h"
#include "platform/graphics/bmp.h"

namespace zorbrix {

namespace fs = std::filesystem;
using namespace form_widgets;

namespace {

// Shortest time between two accepted toggles in ToggleMenuForm: after one at 1000, a call at 1499
// is refused and one at 1500 passes.
constexpr std::uint32_t kToggleGuardMs = 500;
// Counted in calls of Zorbrix_Logo_Move, not in time: the first logo appears on the 21st call.
constexpr std::int32_t kLogoFirstFrames = 21;
// The counter is raised before it is compared with this, so the forms change on the fourth
// Zorbrix_Logo_Move call after logoEnd_ is set.
constexpr std::int32_t kLogoEndFrames = 3;
constexpr std::int32_t kPellorStand = 5000;
constexpr std::int32_t kMessageExit = 10;
constexpr std::int32_t kMessageAbout = 15;
constexpr std::int32_t kPictureAbout = 10;

// The length counts bytes. A shorter text comes back whole, because substr clamps the count to
// what is there.
std::string Cut(std::string_view text, std::size_t length) {
    return std::string(text.substr(0, length));
}

}  // namespace

// The default name is read from hooks_, since the parameter has been moved from. Members are
// initialised in the order of their declaration, so hooks_ must be declared before playerName_ in
// the class.
GameMenus::GameMenus(TGPKernel& kernel, const GameTexts& texts, GameMenuHooks hooks)
    : kernel_(kernel), texts_(texts), hooks_(std::move(hooks)), playerName_(hooks_.DefaultPlayerName) {}

TGPStructure* GameMenus::Form(std::string_view name) const {
    return kernel_.FindWidget(name);
}
TGPStructure* GameMenus::ActiveForm() const {
    return kernel_.ActiveForm;
}

// Changes nothing in the kernel; it only leaves a request. A second request made before the first
// is taken replaces its condition.
void GameMenus::SetReturnToGame(std::uint8_t condition) {
    returnToGame_ = true;
    savedCondition_ = condition;
}

// Clears the request as it hands it out, so one request is answered once. When there is none,
// `condition` keeps the caller's value.
bool GameMenus::TakeReturnToGame(std::uint8_t& condition) {
    if (!returnToGame_) {
        return false;
    }
    returnToGame_ = false;
    condition = savedCondition_;
    return true;
}

// The inner lambdas copy `this` and the method pointer, so they stay valid after Publish returns,
// but this object must outlive every use of the published handlers.
void GameMenus::Publish(THandlerTable& t) {
    auto notify = [&](const char* name, void (GameMenus::*m)(TGPStructure&)) {
        t.Publish(name, TNotifyEvent([this, m](TGPStructure& s) { (this->*m)(s); }));
    };
    auto keys = [&](const char* name, void (GameMenus::*m)(TGPStructure&, std::uint32_t&)) {
        t.Publish(name, TDXKeyDown([this, m](TGPStructure& s, std::uint32_t& k) { (this->*m)(s, k); }));
    };
    notify("On_Link_Zorbrix_Logo_Show", &GameMenus::Zorbrix_Logo_Show);
    notify("On_Link_Zorbrix_Logo_Move", &GameMenus::Zorbrix_Logo_Move);
    keys("On_Link_Zorbrix_Logo_DXKey", &GameMenus::Zorbrix_Logo_DXKey);
    t.Publish("On_Link_Zorbrix_Logo_Hide", TNotifyEvent([](TGPStructure&) {}));
    // Second step of the logo chain: once Log_Orvane stands, Log_Pellor's provisional stand is
    // replaced by Log_Orvane's own value, so both have the same one.
    t.Publish("On_Link_Orvane_BeginStand", TNotifyEvent([this](TGPStructure&) {
                  const TGPStructure* logo = Form("Zorbrix_Logo");
                  auto* pellor = Find<TGPLogo>(logo, "Log_Pellor");
                  auto* orvane = Find<TGPLogo>(logo, "Log_Orvane");
                  if (pellor != nullptr && orvane != nullptr) {
                      pellor->SetStand(orvane->Stand());
                  }
              }));
    // First step of the logo chain: Log_Pellor standing brings up Log_Orvane, and Log_Pellor gets
    // the kPellorStand value until the handler above replaces it.
    t.Publish("On_Link_Pellor_BeginStand", TNotifyEvent([this](TGPStructure&) {
                  const TGPStructure* logo = Form("Zorbrix_Logo");
                  if (TGPStructure* orvane = FindBelow(logo, "Log_Orvane")) {
                      orvane->Visible = true;
                  }
                  if (auto* pellor = Find<TGPLogo>(logo, "Log_Pellor")) {
                      pellor->SetStand(kPellorStand);
                  }
              }));
    // Last step of the logo chain. It only raises the flag; the change of forms is left to
    // Zorbrix_Logo_Move, a few calls later, and is not made from inside this event.
    t.Publish("On_Link_Pellor_HideStand", TNotifyEvent([this](TGPStructure&) { logoEnd_ = true; }));
    keys("On_Link_Zorbrix_Logo_F_DXKey", &GameMenus::Zorbrix_Logo_F_DXKey);
    notify("On_Link_Zorbrix_Logo_F_Hide", &GameMenus::Zorbrix_Logo_F_Hide);
    notify("On_Link_MainPanel_Show", &GameMenus::MainPanel_Show);
    keys("On_Link_Main_DXKey_Ok", &GameMenus::Main_DXKey_Ok);
    keys("On_Link_Main_DXKey_Cancel", &GameMenus::Main_DXKey_Cancel);
    notify("On_Link_NewGame_Show", &GameMenus::NewGame_Show);
    notify("On_Link_NewGame_Hide", &GameMenus::NewGame_Hide);
    notify("On_Link_Difficulty_CheckBox", &GameMenus::Difficulty_CheckBox);
    notify("On_Link_OnClick_Tema", &GameMenus::OnClick_Tema);
    keys("On_Link_NewGame_DXKey_Ok", &GameMenus::NewGame_DXKey_Ok);
    notify("On_Link_OnClick_StartNewGame", &GameMenus::OnClick_StartNewGame);
    notify("On_Link_CallBackMain", &GameMenus::CallBackMain);
    notify("On_Link_Help", &GameMenus::Help);
    notify("On_Link_ShowHelp", &GameMenus::ShowHelp);
    notify("On_Link_OnClick_Option", &GameMenus::OnClick_Option);
    notify("On_Link_Credits_Create", &GameMenus::Credits_Create);
    notify("On_Link_Credits_Show", &GameMenus::Credits_Show);
    notify("On_Link_About_Show", &GameMenus::About_Show);
    notify("On_Link_Zorbrix_Exit", &GameMenus::Zorbrix_Exit);
    t.Publish("On_Link_OnClick_Halt", TNotifyEvent([this](TGPStructure&) {
                  if (hooks_.CloseWindow) {
                      hooks_.CloseWindow();
                  }
              }));
    notify("On_Link_OnClick_Concel", &GameMenus::OnClick_Concel);
    keys("On_Link_Message_DXKey_Ok", &GameMenus::Message_DXKey_Ok);
    keys("On_Link_DXKeyDown", &GameMenus::DXKeyDown);
    // Without the internet library there is no local top list to open.
    t.Publish("On_Link_MainPanel_ShowLocalTopList", TNotifyEvent([](TGPStructure&) {}));
    t.Publish("On_Link_HelpHTML", TNotifyEvent([this](TGPStructure&) {
                  if (hooks_.OpenExternal) {
                      hooks_.OpenExternal(hooks_.ResourceDir + "Help/Index.htm");
                  }
              }));
    t.Publish("OnClick_Orvane", TNotifyEvent([this](TGPStructure&) {
                  if (hooks_.OpenExternal && !hooks_.MakerPage.empty()) {
                      hooks_.OpenExternal(hooks_.MakerPage);
                  }
              }));
    // Builds a handler for one wave number, which is copied into it. The sound is placed at the
    // middle of the sender's rectangle, so a widget from 100 to 180 plays at 140; a sender that is
    // not a TGPInterface plays nothing.
    auto hoverSound = [this](std::int32_t wave) {
        return TNotifyEvent([this, wave](TGPStructure& s) {
            auto* widget = dynamic_cast<TGPInterface*>(&s);
            if (widget == nullptr) {
                return;
            }
            const TGPRect r = widget->WidgetRect();
            RulesOf(kernel_).CommandLine().AddSound(wave, &s, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2,
                                                    0, 0, 1);
        });
    };
    t.Publish("On_Link_Enter_Button", hoverSound(0));
    t.Publish("On_Link_Exit_Button", hoverSound(1));
}

// Resets the counters and the end flag together with the visibility, so that a logo shown again
// runs its sequence from the start.
void GameMenus::Zorbrix_Logo_Show(TGPStructure&) {
    logoFrames_ = 0;
    logoEndFrames_ = 0;
    logoEnd_ = false;
    const TGPStructure* logo = Form("Zorbrix_Logo");
    for (const char* name : {"Log_Pellor", "Log_Orvane"}) {
        if (TGPStructure* w = FindBelow(logo, name)) {
            w->Visible = false;
        }
    }
}

// Serves as the logo's clock: it counts its own calls, first up to the appearance of a logo and
// then, once logoEnd_ is set, up to the change of forms.
void GameMenus::Zorbrix_Logo_Move(TGPStructure& sender) {
    const TGPStructure* logo = Form("Zorbrix_Logo");
    if (logoFrames_ < kLogoFirstFrames) {
        // Equality holds on one call only, as the outer test stops the counting at the limit; the
        // logo is therefore made visible once.
        if (++logoFrames_ == kLogoFirstFrames) {
            if (TGPStructure* pellor = FindBelow(logo, "Log_Pellor")) {
                pellor->Visible = true;
            } else if (auto* orvane = Find<TGPBaseInterface>(logo, "Log_Orvane")) {
                orvane->Visible = true;
                // Without Log_Pellor its published events cannot end the logo, so the hiding of
                // Log_Orvane has to raise the flag instead.
                orvane->OnGPHide = [this](TGPStructure&) { logoEnd_ = true; };
            }
        }
    }
    // The end counter moves only while logoEnd_ is set, because && skips the increment otherwise.
    // Clearing the flag first keeps later calls from changing the forms again.
    if (logoEnd_ && ++logoEndFrames_ > kLogoEndFrames) {
        logoEnd_ = false;
        kernel_.HideForm("Zorbrix_Logo");
        kernel_.ShowForm("Zorbrix2_Logo_", ActiveForm());
    }
    (void)sender;
}

// Any key skips the logo. Both logos are then put into their standing phase, so the form is left
// as a finished picture and not in the middle of a movement.
void GameMenus::Zorbrix_Logo_DXKey(TGPStructure&, std::uint32_t& keys) {
    if (keys == 0) {
        return;
    }
    kernel_.ShowForm("Zorbrix2_Logo_", ActiveForm());
    kernel_.HideForm("Zorbrix_Logo");
    const TGPStructure* logo = Form("Zorbrix_Logo");
    auto* pellor = Find<TGPLogo>(logo, "Log_Pellor");
    if (auto* orvane = Find<TGPLogo>(logo, "Log_Orvane")) {
        orvane->SetPhase(lpStand);
        // This reads the phase Log_Pellor had when the key came, so it has to stay ahead of the
        // SetPhase call on Log_Pellor below; after that call the test would see the phase just
        // set.
        if (pellor != nullptr && pellor->Phase() == lpStand) {
            orvane->Visible = true;
        }
    }
    if (pellor != nullptr) {
        pellor->SetPhase(lpStand);
        pellor->Visible = true;
    }
}

void GameMenus::Zorbrix_Logo_F_DXKey(TGPStructure& sender, std::uint32_t& keys) {
    if (keys == 0) {
        return;
    }
    if (TGPStructure* form = FormOf(sender)) {
        kernel_.HideForm(form->Name);
    }
    kernel_.ShowForm("MainPanel", ActiveForm());
}

// The condition is set before the panel is shown, because DXKeyDown passes keys to a form's
// widgets only in ck_Interface and ck_MainInterface.
void GameMenus::Zorbrix_Logo_F_Hide(TGPStructure&) {
    kernel_.SetCondition(ck_MainInterface);
    kernel_.ShowForm("MainPanel", nullptr);
}

// Arriving at the main panel ends any game through the DestroyGames hook, so showing this form is
// not a neutral act. An empty LibraryAvailable hook counts as no library.
void GameMenus::MainPanel_Show(TGPStructure&) {
    if (hooks_.DestroyGames) {
        hooks_.DestroyGames();
    }
    const TGPStructure* main = Form("MainPanel");
    const bool library = hooks_.LibraryAvailable && hooks_.LibraryAvailable();
    if (!library) {
        SetEnabled(main, "BT_Hall_of_glory", false);
    }
    SetEnabled(main, "TB_Updata", false);
    // The log entry is written for the first showing in this object's life, not for each return to
    // the panel.
    if (!mainPanelShown_) {
        mainPanelShown_ = true;
        if (hooks_.WriteLog) {
            hooks_.WriteLog("MainPanelShow", "");
        }
    }
}

void GameMenus::Main_DXKey_Ok(TGPStructure& sender, std::uint32_t& keys) {
    if (keys != kKeysEnter) {
        return;
    }
    // Zeroing the key marks it as used: DXKeyDown stops offering it to further widgets as soon as
    // it is 0.
    keys = 0;
    NewGame_Show(sender);
}

void GameMenus::Main_DXKey_Cancel(TGPStructure& sender, std::uint32_t& keys) {
    if (keys != kKeysEscape) {
        return;
    }
    keys = 0;
    Zorbrix_Exit(sender);
}

// Rebuilds subjects_ from the packs in the resource folder and fills the grid from it. Row r of
// the grid stands for subjects_[r], an agreement OnClick_Tema relies on. A pack that fails one of
// the checks is left out, and the next one is tried.
void GameMenus::ListSubjects() {
    subjects_.clear();
    std::vector<fs::path> packs;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty range and so an empty
    // list, not an exception.
    for (const fs::directory_entry& e : fs::directory_iterator(hooks_.ResourceDir, ec)) {
        std::string ext = e.path().extension().string();
        // The extension is compared in lower case, so ".IG" is found too. The unsigned char
        // parameter matters, as tolower is undefined for negative values other than EOF.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (e.is_regular_file() && ext == ".ig") {
            packs.push_back(e.path());
        }
    }
    // A directory iterator gives its entries in no fixed order; sorting keeps the rows the same
    // from one visit to the next.
    std::sort(packs.begin(), packs.end());
    for (const fs::path& pack : packs) {
        try {
            TGPResource archive(pack.string(), FileMode::fmShareDenyNone);
            if (archive.ReadStatus() != 0) {
                continue;
            }
            const std::int32_t type = archive.ReadInteger("Default", "TypeIG");
            if (type != kPackTypeA && type != kPackTypeB) {
                continue;
            }
            const std::string stem = pack.stem().string();
            // The preview is kept in the pack under the pack's own stem and unpacked next to it:
            // "Abc.ig" holds item "Abc", written as "Abc.BMP". A file that is already there is
            // left alone, so the bitmap is decoded only when it is missing.
            if (archive.FindItem("PreView_Level", stem) != nullptr) {
                const fs::path bmp = fs::path(hooks_.ResourceDir) / (stem + ".BMP");
                if (!fs::exists(bmp, ec)) {
                    std::unique_ptr<TGPBitmap> bitmap;
                    if (archive.ReadBitmap("PreView_Level", stem, bitmap) != ImageKind::Unknown && bitmap) {
                        const std::vector<std::uint8_t> bytes = platform::encodeBmp(bitmap->Image);
                        std::ofstream(bmp, std::ios::binary)
                            .write(reinterpret_cast<const char*>(bytes.data()),
                                   static_cast<std::streamsize>(bytes.size()));
                    }
                }
            }
            if (!archive.SeekItem("Subjects", "Subject")) {
                continue;
            }
            TSubjectRecord subject;
            subject.Record = TStreamHeader::Make(2);
            TLevelStream stream(pack.string(), 0, subject.Record, &archive);
            if (stream.ErrorCode() != 0) {
                continue;
            }
            subject.FileName = pack.string();
            subject.Title = subject.Record.Title();
            subject.LevelCount = stream.LevelCount();
            // Only the stem is kept, so a picture named "Abc.bmp" in the record becomes the paint
            // name "Abc" used by OnClick_Tema.
            subject.PreviewName = fs::path(subject.Record.PictureName()).stem().string();
            stream.ForgetArchive();
            subjects_.push_back(std::move(subject));
        } catch (const std::exception&) {
            // A pack that cannot be read is not offered.
        }
    }
    if (auto* grid = Find<TGPCustomGrid>(Form("NewGames"), "CG_ListSubject")) {
        for (std::size_t row = 0; row < subjects_.size() && row < kMaxSubjectRows; ++row) {
            grid->SetCells(0, static_cast<std::int32_t>(row), subjects_[row].Title);
        }
        grid->RowCount = static_cast<std::int32_t>(std::min(packs.size(), kMaxSubjectRows));
        if (grid->RowCount > 0) {
            // The first row is chosen through the click handler, so the preview, the title and the
            // Start button end up as they would after a click by the player.
            grid->HoverRow = 0;
            OnClick_Tema(*grid);
        }
    }
}

// Resets the new-game form for a fresh choice, while the difficulty and the player name carry over
// from the last visit. It shows the form itself, so Main_DXKey_Ok can call it directly.
void GameMenus::NewGame_Show(TGPStructure&) {
    TGPStructure* form = Form("NewGames");
    if (form == nullptr) {
        return;
    }
    TGPFieldVariables& f = GameFields();
    // The field is made on the first visit only. Later visits keep the value last written by
    // Difficulty_CheckBox.
    if (f.fd_Difficulty == nullptr) {
        kernel_.Data().AddField(nullptr, TGPFieldType::ftInteger, f.fd_Difficulty);
        SetValue(f.fd_Difficulty, 1);
    }
    SetLabel(form, "L_CurrentSubject", "");
    auto* edit = Find<TGPEdit>(form, "Ed_User_Name");
    if (edit != nullptr) {
        edit->Enabled = true;
    }
    kernel_.HideForm("MainPanel");
    kernel_.ShowForm("NewGames", ActiveForm());
    // Forgets the pack of an earlier visit; otherwise OnClick_StartNewGame could start it with
    // nothing chosen this time.
    chosen_ = false;
    chosenPack_ = TSubjectRecord{};
    // A value below 1 would leave all three boxes unchecked; a 2 or 3 chosen earlier is kept.
    difficulty_ = std::max(difficulty_, 1);
    for (int n = 1; n <= 3; ++n) {
        if (auto* box = Find<TGPCheckBox>(form, "CB_Difficulty_" + std::to_string(n))) {
            box->Checked = n == difficulty_;
        }
    }
    SetEnabled(form, "TB_Start_NewGame", false);
    if (edit != nullptr) {
        edit->Text = playerName_;
    }
    SetLabel(form, "Lb_Subject", texts_.Text("Subject"));
    SetLabel(form, "Lb_Player", texts_.Text("Player"));
    SetLabel(form, "Lb_Difficulty", texts_.Text("Difficulty"));
    SetLabel(form, "TL_MsgSubject", texts_.Text("TL_MsgSubject"));
    // Has to come last: when it preselects a row, it enables TB_Start_NewGame and clears
    // TL_MsgSubject, which the lines above would undo if they ran afterwards.
    ListSubjects();
}

// Keeps the typed name for the next visit and drops the list. The chosen pack survives, since
// chosenPack_ is a copy and not a reference into subjects_.
void GameMenus::NewGame_Hide(TGPStructure&) {
    if (auto* edit = Find<TGPEdit>(Form("NewGames"), "Ed_User_Name")) {
        playerName_ = Cut(edit->Text, kPlayerNameLength);
    }
    if (auto* preview = Find<TGPBaseInterface>(Form("NewGames"), "Im_PreViewSubject")) {
        preview->Paint.clear();
    }
    subjects_.clear();
}

// Makes the three check boxes act as one choice. The number is the last character of the sender's
// name: "CB_Difficulty_2" gives '2' - '0' = 2, so box 2 is checked and 1 and 3 are cleared. A name
// ending in anything but 1 to 3 is ignored.
void GameMenus::Difficulty_CheckBox(TGPStructure& sender) {
    const std::string& name = sender.Name;
    if (name.empty() || name.back() < '1' || name.back() > '3') {
        return;
    }
    const std::int32_t n = name.back() - '0';
    const TGPStructure* form = Form("NewGames");
    for (int k = 1; k <= 3; ++k) {
        if (auto* box = Find<TGPCheckBox>(form, "CB_Difficulty_" + std::to_string(k))) {
            box->Checked = k == n;
        }
    }
    // The choice is held twice, here for the StartNewGame hook and in fd_Difficulty for the game's
    // fields, so both have to change together.
    difficulty_ = n;
    SetValue(GameFields().fd_Difficulty, n);
    // Taking the focus from the name box also lets Enter start the game again, as NewGame_DXKey_Ok
    // does nothing while an edit has the focus.
    if (auto* edit = Find<TGPEdit>(form, "Ed_User_Name"); edit != nullptr && edit->Editing) {
        edit->EndEditing();
        if (kernel_.FocusControl == edit) {
            kernel_.FocusControl = nullptr;
        }
    }
}

// Turns the grid's current row into the chosen pack. It runs on a click and also from
// ListSubjects, which passes the grid itself; any other sender is ignored.
void GameMenus::OnClick_Tema(TGPStructure& sender) {
    auto* grid = dynamic_cast<TGPCustomGrid*>(&sender);
    if (grid == nullptr || grid->Name != "CG_ListSubject") {
        return;
    }
    const TGPStructure* form = Form("NewGames");
    if (auto* edit = Find<TGPEdit>(form, "Ed_User_Name"); edit != nullptr && edit->Editing) {
        edit->EndEditing();
        if (kernel_.FocusControl == edit) {
            kernel_.FocusControl = nullptr;
        }
    }
    const std::int32_t r = grid->CurrentRow();
    // Covers both no current row (negative) and a row with no subject behind it, for instance
    // after NewGame_Hide has emptied the list. The earlier choice then stands.
    if (r < 0 || r >= static_cast<std::int32_t>(subjects_.size())) {
        return;
    }
    const TSubjectRecord& subject = subjects_[static_cast<std::size_t>(r)];
    if (auto* preview = Find<TGPBaseInterface>(form, "Im_PreViewSubject")) {
        preview->Paint = subject.PreviewName;
    }
    SetLabel(form, "L_CurrentSubject", subject.Title);
    if (auto* panel = Find<TGPBaseInterface>(form, "Acr_Panel_PreView")) {
        panel->Paint.clear();
    }
    // Copied, because subjects_ is cleared when the list is rebuilt or the form is hidden.
    chosenPack_ = subject;
    chosen_ = true;
    SetEnabled(form, "TB_Start_NewGame", true);
    SetLabel(form, "TL_MsgSubject", "");
}

void GameMenus::NewGame_DXKey_Ok(TGPStructure& sender, std::uint32_t& keys) {
    if (keys != kKeysEnter) {
        return;
    }
    // Enter is used up even when the name box has the focus, so it neither starts the game there
    // nor reaches another widget.
    keys = 0;
    if (dynamic_cast<TGPEdit*>(kernel_.FocusControl) != nullptr) {
        return;
    }
    OnClick_StartNewGame(sender);
}

// Reads the name box once more, as the name may have changed since the form was shown. Without a
// chosen pack or with an empty name it does nothing, and the form stays open.
void GameMenus::OnClick_StartNewGame(TGPStructure&) {
    if (auto* edit = Find<TGPEdit>(Form("NewGames"), "Ed_User_Name")) {
        playerName_ = Cut(edit->Text, kPlayerNameLength);
    }
    if (!chosen_ || playerName_.empty()) {
        return;
    }
    // Copied before the form is hidden, so that nothing run by the hiding can change the pack
    // handed to the hook.
    const std::string pack = chosenPack_.FileName;
    kernel_.HideForm("NewGames");
    if (hooks_.StartNewGame) {
        hooks_.StartNewGame(difficulty_, pack);
    }
}

// The main panel is shown while the sender's form is still there, so ActiveForm() is read before
// that form is hidden.
void GameMenus::CallBackMain(TGPStructure& sender) {
    kernel_.ShowForm("MainPanel", ActiveForm());
    if (TGPStructure* form = FormOf(sender)) {
        kernel_.HideForm(form->Name);
    }
}

void GameMenus::Help(TGPStructure&) {
    kernel_.HideForm("MainPanel");
    kernel_.ShowForm("Help", ActiveForm());
}

// Fills the help form's three grids from the current key table, on every call, so newly assigned
// keys appear the next time the help is opened. Without a KeyTable function a value-initialised
// table is used.
void GameMenus::ShowHelp(TGPStructure&) {
    const TGPStructure* form = Form("Help");
    // Entry k is the state that line k of the "Title_Key" text belongs to, so the order here must
    // follow the order of that text.
    static constexpr std::array<std::int32_t, 17> kOrder = {15, 11, 12, 7,  10, 8,  6,  13, 9,
                                                            14, 16, 17, 18, 19, 20, 21, 22};
    const platform::KeyAssignment keys = KeyTable ? KeyTable() : platform::KeyAssignment{};
    if (auto* grid = Find<TGPCustomGrid>(form, "CG_KeyHelp")) {
        grid->Selectable = false;
        for (std::size_t s = 0; s < kAssignableStates; ++s) {
            grid->SetCells(0, static_cast<std::int32_t>(s), KeyName(keys[s][0]));
        }
    }
    // The mouse button or joystick control of the same six actions, beside their keys.
    if (auto* grid = Find<TGPCustomGrid>(form, "CG_ControlHelp")) {
        grid->Selectable = false;
        for (std::size_t s = 0; s < kAssignableStates; ++s) {
            grid->SetCells(0, static_cast<std::int32_t>(s), ControlName(keys[s][kControlSlot]));
        }
    }
    if (auto* grid = Find<TGPCustomGrid>(form, "CG_ExpanKeyHelp")) {
        grid->Selectable = false;
        std::vector<std::string> lines;
        texts_.TextList("Title_Key", lines);
        std::int32_t row = 1;
        for (std::size_t k = 0; k < kOrder.size() && row < grid->RowCount; ++k) {
            const std::int32_t state = kOrder[k];
            if (state == 8 || state == 11 || state == 12 || state == 18 || state == 19) {
                continue;
            }
            grid->SetCells(0, row, k < lines.size() ? lines[k] : std::string("Test"));
            std::string name = KeyName(keys[static_cast<std::size_t>(state)][0]);
            if (state == 6) {
                name += ", Pause";
            }
            grid->SetCells(1, row, name);
            ++row;
        }
        // Saving and loading take fixed window keys, not states of the key table.
        struct FixedKey {
            const char* text;
            std::int32_t code;
        };
        static constexpr std::array<FixedKey, 2> kFixedKeys = {FixedKey{"Title_SaveKey", kSaveGameKey},
                                                               FixedKey{"Title_LoadKey", kLoadGameKey}};
        for (const FixedKey& key : kFixedKeys) {
            // These rows follow on from the loop above. With its 17 entries less 5 skipped it ends
            // after row 12, so the fixed keys take rows 13 and 14 if the grid has that many.
            if (row >= grid->RowCount) {
                break;
            }
            const std::string text = texts_.Text(key.text);
            grid->SetCells(0, row, text.empty() ? std::string("Test") : text);
            grid->SetCells(1, row, KeyName(key.code));
            ++row;
        }
    }
}

void GameMenus::OnClick_Option(TGPStructure&) {
    kernel_.HideForm("MainPanel");
    kernel_.ShowForm("OptionPanel", ActiveForm());
}

void GameMenus::Credits_Create(TGPStructure&) {
    kernel_.HideForm("MainPanel");
    kernel_.ShowForm("Credits", ActiveForm());
}

void GameMenus::Credits_Show(TGPStructure&) {
    static constexpr std::array<const char*, 7> kRoles = {
        "Producer",       "Lead Programmer", "Internet Programmer", "3D Artist",
        "Original Music", "Level Design",    "Web Master"};
    if (auto* grid = Find<TGPCustomGrid>(Form("Credits"), "TGrid_Credits")) {
        grid->Selectable = false;
        for (std::size_t r = 0; r < kRoles.size(); ++r) {
            grid->SetCells(0, static_cast<std::int32_t>(r), kRoles[r]);
            // Names are matched to roles by position alone. A role beyond the end of CreditNames
            // gets an empty cell, which also wipes whatever the cell held.
            grid->SetCells(1, static_cast<std::int32_t>(r),
                           r < CreditNames.size() ? CreditNames[r] : std::string());
        }
    }
}

// Has to run before ShowMessage, as the popup may change which form is active. The form and its
// owner are kept together because ReturnToRemembered passes both to ShowForm.
void GameMenus::RememberActiveForm() {
    rememberedForm_ = ActiveForm();
    auto* base = dynamic_cast<TGPBaseInterface*>(rememberedForm_);
    rememberedOwner_ = base != nullptr ? base->Owner : nullptr;
}

void GameMenus::ReturnToRemembered() {
    kernel_.HideForm("MessageBox");
    if (rememberedForm_ != nullptr) {
        kernel_.ShowForm(rememberedForm_->Name, rememberedOwner_);
        // A remembered form also tells DXKeyDown that the message was opened from a menu. Left
        // set, it would make Escape in a later message of the game lead back to this old form.
        rememberedForm_ = nullptr;
        rememberedOwner_ = nullptr;
    }
}

void GameMenus::About_Show(TGPStructure&) {
    RememberActiveForm();
    auto back = [this](TGPStructure&) { ReturnToRemembered(); };
    ShowMessage(kMessageAbout, kPictureAbout, {}, back, back);
}

void GameMenus::Zorbrix_Exit(TGPStructure& sender) {
    SetHotInterface(kernel_, &sender);
    RememberActiveForm();
    // The cancel action comes before the ok action in the argument list: the first lambda returns
    // to the menu, the second closes the window.
    ShowMessage(
        kMessageExit, kPictureAbout, {}, [this](TGPStructure&) { ReturnToRemembered(); },
        [this](TGPStructure&) {
            if (hooks_.CloseWindow) {
                hooks_.CloseWindow();
            }
        });
}

// Default action of both message buttons. It records a return to play and then shows the form's
// owner, if it has one. The owner is read before the form is hidden.
void GameMenus::OnClick_Concel(TGPStructure& sender) {
    TGPStructure* form = FormOf(sender);
    if (form == nullptr) {
        return;
    }
    SetReturnToGame(ck_Play);
    auto* base = dynamic_cast<TGPBaseInterface*>(form);
    TGPStructure* owner = base != nullptr ? base->Owner : nullptr;
    kernel_.HideForm(form->Name);
    if (owner != nullptr) {
        kernel_.ShowForm(owner->Name, nullptr);
    }
}

// Enter does what a click on the OK button does, by calling the very handler ShowMessage has put
// there, so the two cannot drift apart.
void GameMenus::Message_DXKey_Ok(TGPStructure&, std::uint32_t& keys) {
    if (keys != kKeysEnter) {
        return;
    }
    keys = 0;
    if (auto* ok = Find<TGPBaseInterface>(Form("MessageBox"), "Ok_Message");
        ok != nullptr && ok->OnGPMouseDown) {
        ok->OnGPMouseDown(*ok);
    }
}

// Offers a key first to the form's direct widgets, in order, until one of them sets it to 0; only
// an Escape nobody has used is then treated as "back". Outside the two menu conditions, or for a
// sender that is not a form, the key is left untouched.
void GameMenus::DXKeyDown(TGPStructure& sender, std::uint32_t& keys) {
    if ((kernel_.Condition != ck_Interface && kernel_.Condition != ck_MainInterface) ||
        dynamic_cast<TGPForm*>(&sender) == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < sender.WidgetCount() && keys != 0; ++i) {
        TGPStructure* child = sender.WidgetAt(i);
        if (child->OnDXKeyDown) {
            child->OnDXKeyDown(*child, keys);
        }
    }
    if (keys != kKeysEscape) {
        return;
    }
    auto* base = dynamic_cast<TGPBaseInterface*>(&sender);
    // Escape on the main panel has nothing to go back to, so the key is left unchanged for others.
    if (sender.Name == "MainPanel") {
        return;
    }
    if (sender.Name == "MessageBox") {
        keys = 0;
        // A remembered form means the message came from a menu, which is shown again. Otherwise
        // Escape acts as the Cancel button and asks for the return to play.
        if (rememberedForm_ != nullptr) {
            ReturnToRemembered();
        } else {
            if (auto* cancel = Find<TGPBaseInterface>(&sender, "Cancel_Message");
                cancel != nullptr && cancel->OnGPMouseDown) {
                cancel->OnGPMouseDown(*cancel);
            }
            SetReturnToGame(ck_Play);
        }
        return;
    }
    // A form with an owner leads back to that owner and uses up the key. One without an owner is
    // simply hidden, and a return to play is recorded.
    if (base != nullptr && base->Owner != nullptr) {
        kernel_.HideForm(sender.Name);
        kernel_.ShowForm(base->Owner->Name, nullptr);
        keys = 0;
        return;
    }
    kernel_.HideForm(sender.Name);
    SetReturnToGame(ck_Play);
}

// Prepares the one shared "MessageBox" form for message n and pops it up. The answer comes later
// through the `ok` and `cancel` handlers, as the method does not wait for it.
void GameMenus::ShowMessage(std::int32_t n, std::int32_t picture, const std::vector<std::string>& arguments,
                            TNotifyEvent cancel, TNotifyEvent ok, TNotifyEvent hide,
                            TGPStructure* parameter) {
    TGPStructure* form = Form("MessageBox");
    // When the message cannot be shown, the caller still gets one answer: `ok` if given, else
    // `cancel`. For the exit question this means closing the window without asking. The kernel
    // stands in as the sender if the form itself is absent.
    auto fallback = [&] {
        if (ok) {
            ok(form != nullptr ? *form : kernel_);
        } else if (cancel) {
            cancel(form != nullptr ? *form : kernel_);
        }
    };
    const std::string key = "Message_" + std::to_string(n);
    // The about message is let through without a stored text, because its text is put together
    // from the hooks just below.
    if (form == nullptr || (n != kMessageAbout && !texts_.HasText(key))) {
        fallback();
        return;
    }
    std::string text;
    if (n == kMessageAbout) {
        text = hooks_.ProductName + "\n\nVersion " + hooks_.ProductVersion + "\n\n" + hooks_.VersionText +
               "\n\n";
    } else {
        const std::optional<std::string> formatted = FormatTexts(texts_.Text(key), arguments);
        if (!formatted) {
            fallback();
            return;
        }
        text = *formatted;
    }
    if (auto* base = dynamic_cast<TGPBaseInterface*>(form)) {
        // Assigned even when `hide` is empty, so that the handler of an earlier message cannot run
        // for this one. The buttons below are replaced each time for the same reason.
        base->OnGPHide = hide;
    }
    if (auto* label = Find<TGPLabel>(form, "Ed_Text")) {
        label->Text = text;
        label->Alignment = n == kMessageAbout ? gaCenter : gaLeftJustify;
    }
    SetLabel(form, "Ed_Title", texts_.Text("Title_Message_" + std::to_string(n)));
    if (auto* image = Find<TGPBaseInterface>(form, "Image_Message")) {
        image->Paint = "MessageImage_" + std::to_string(picture);
    }
    auto* const okButton = Find<TGPBaseInterface>(form, "Ok_Message");
    auto* const cancelButton = Find<TGPBaseInterface>(form, "Cancel_Message");
    TNotifyEvent close = [this](TGPStructure& s) { OnClick_Concel(s); };
    if (okButton != nullptr) {
        okButton->OnGPMouseDown = ok ? ok : close;
        if (auto* button = dynamic_cast<TGPButton*>(okButton)) {
            button->Enabled = true;
        }
    }
    if (cancelButton != nullptr) {
        cancelButton->OnGPMouseDown = cancel ? cancel : close;
        if (auto* button = dynamic_cast<TGPButton*>(cancelButton)) {
            button->Enabled = true;
        }
    }
    // Comes last, so that the text, picture and handlers are all in place when the form appears.
    kernel_.PopupForm("MessageBox", parameter);
}

// Opens the form during play and closes it in other conditions. Returns 1 when it asked for the
// form to be shown, 0 when it asked for it to be hidden, and -1 when the toggle was refused.
std::int32_t GameMenus::ToggleMenuForm(const std::string& name, bool pause) {
    const std::uint32_t now = kernel_.Timer().Environment().Now();
    // The unsigned difference stays right when the timer wraps: from 4294967040 to 100 it gives
    // 356, which is still refused. toggled_ lets the first call through, whatever the timer shows.
    if (toggled_ && now - lastToggle_ < kToggleGuardMs) {
        return -1;
    }
    toggled_ = true;
    // Stored before the condition is looked at, so a toggle refused for ck_EndLife, ck_Designer or
    // ck_EndGames also starts the waiting time anew; one refused by the guard does not.
    lastToggle_ = now;
    const TConditionKernel c = kernel_.Condition;
    if (c == ck_EndLife || c == ck_Designer || c == ck_EndGames) {
        return -1;
    }
    if (c == ck_Play) {
        if (pause) {
            SetReturnToGame(ck_Play);
            kernel_.PopupForm(name, nullptr);
        } else {
            kernel_.ShowForm(name, nullptr);
        }
        return 1;
    }
    if (pause) {
        // Closing the pause resumes the play.
        SetReturnToGame(ck_Play);
    }
    kernel_.HideForm(name);
    return 0;
}

// Clears away an open message first, then sets the menu condition before the panel is shown, in
// the same order as Zorbrix_Logo_F_Hide.
void GameMenus::ReturnToMain() {
    kernel_.HideForm("MessageBox");
    kernel_.SetCondition(ck_MainInterface);
    kernel_.ShowForm("MainPanel", nullptr);
}

}  // namespace zorbrix
