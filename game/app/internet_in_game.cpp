/*
 * Ties the library and the update flow to the running game's frames, forms and game-over report.
 * Start creates the component and notes whether a check is due; Tick starts that check once the
 * main menu is up and then moves UpdateFlow on. UpdateFlow speaks to the player through the
 * callbacks of MakePrompts, which share the form "MessageBox" between messages and the download
 * dialog. PostGameResult keeps its answer in posted_ and tellPlace_ until Tick sees play again.
 * Destroy ends the library before the update task runs.
 */
#include "game/app/internet_in_game.h"

#include <chrono>

#include "engine/kernel/gp_kernel.h"
#include "engine/object/gp_mouse.h"
#include "engine/rules/game_values.h"
#include "engine/rules/rule_support.h"
#include "engine/stream/data_fields.h"
#include "engine/stream/resource.h"
#include "game/app/form_widgets.h"
#include "game/app/game_menus.h"
#include "game/app/main_window.h"
#include "gui/gp_controls.h"
#include "gui/gp_interface.h"
#include "gui/gp_label.h"
#include "platform/system/shell_open.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix {

namespace {

constexpr std::int32_t kMessagePicture = 7;
constexpr const char* kMessageBoxForm = "MessageBox";
constexpr const char* kLoadUpdateTitle = "Load Update";
constexpr std::int32_t kPercent = 100;
// While a download blocks, the screen follows at about 25 frames a second.
constexpr std::chrono::milliseconds kIdleFrame{40};
// Ranks outside 1 to this value are logged and sent as this value.
constexpr std::int32_t kTopRank = 19;
constexpr int kMedalCount = 10;

using form_widgets::Find;
using form_widgets::FindBelow;
using rule_support::FieldInteger;

std::string ProgressLine(const TGlg_UpDate& d) {
    if (!d.Downloading) {
        return {};
    }
    // The size may be unknown (0): then only the bytes so far.
    if (d.ProgressMax <= 0) {
        return std::to_string(d.ProgressPosition) + " bytes";
    }
    // The product is taken in 64 bits, since a position above 21,474,836 times 100 no longer fits
    // in 32. With 512 of 2048 bytes the result is 51200 / 2048 = 25, shown as "25%  (512 / 2048
    // bytes)".
    const std::int64_t percent = static_cast<std::int64_t>(d.ProgressPosition) * kPercent / d.ProgressMax;
    return std::to_string(percent) + "%  (" + std::to_string(d.ProgressPosition) + " / " +
           std::to_string(d.ProgressMax) + " bytes)";
}

}  // namespace

InternetInGame::InternetInGame(TDlg_Zorbrix& window, TGPKernel& kernel, GameMenus& menus)
    : window_(window), kernel_(kernel), menus_(menus), features_(window.EditOptions(), [&window, &kernel] {
          InternetEnvironment e;
          e.Registry = window.RegistryStore();
          e.Log = &window.Log();
          e.CompanyName = window.Version().CompanyName;
          e.ProductName = window.Version().ProductName;
          e.LangCode = window.Language().LangCode;
          e.ProgramDir = window.Folders().ProgramDir;
          e.CurrentVersion = window.CurrentVersion();
          e.ExecutableDir = window.ExecutableDir();
          e.FrameTimerEnabled = [&kernel] { return kernel.Timer().Enabled(); };
          e.SetFrameTimerEnabled = [&kernel](bool on) { kernel.Timer().SetEnabled(on); };
          return e;
      }()) {
    updates_ = std::make_unique<UpdateFlow>(features_, MakePrompts(), window.Folders().ResourceDir);
}

InternetInGame::~InternetInGame() {
    // Members are destroyed in reverse order, updates_ before features_, and the destructor of
    // features_ still talks to the library. With OnIdle cleared, no idle call can reach the
    // destroyed update flow.
    features_.OnIdle = nullptr;
}

void InternetInGame::Publish(THandlerTable& table) {
    table.Publish("On_Link_Updata_Show", TNotifyEvent([this](TGPStructure&) {
                      if (auto* mouse = dynamic_cast<IKernelMouse*>(kernel_.Mouse())) {
                          // The press is marked as released before the check starts, so the button
                          // does not count as held while the check runs.
                          mouse->SetButtonDown(false);
                      }
                      updates_->UpDataClick();
                  }));
}

void InternetInGame::Start() {
    // Without a registry store no component is created and the pending flag stays false, so Tick
    // never starts the check by itself.
    if (window_.RegistryStore() == nullptr) {
        return;
    }
    features_.CreateInternetComponent();
    startupCheckPending_ = features_.LibraryAvailable() && updates_->StartupCheckDue();
}

void InternetInGame::Tick() {
    if (kernel_.Condition == ck_Play) {
        // Once play runs, the last game's answer is forgotten, so the next game over posts a new
        // result.
        posted_ = false;
        tellPlace_ = nullptr;
    }
    // The start-up check waits for the main menu, where its messages can be answered.
    if (startupCheckPending_ && kernel_.Condition == ck_MainInterface && kernel_.ActiveForm != nullptr &&
        kernel_.ActiveForm->Name == "MainPanel") {
        // Cleared before the check runs, so neither a later frame nor a nested Tick starts it a
        // second time.
        startupCheckPending_ = false;
        updates_->RunUpdateCheck();
    }
    updates_->Tick();
}

UpdatePrompts InternetInGame::MakePrompts() {
    UpdatePrompts p;
    p.Message = [this](int number, const std::vector<std::string>& arguments, int mode,
                       std::function<void(int)> answer) {
        // Builds the click handler for one answer. The box is closed before the answer is passed
        // on, so the answer may put up another message without having it closed again.
        auto reply = [this, mode, answer](int result) {
            return TNotifyEvent([this, mode, answer, result](TGPStructure& sender) {
                if (mode == kModeNoButton) {
                    return;  // closed by the check itself
                }
                menus_.OnClick_Concel(sender);
                answer(result);
            });
        };
        // The message takes over the form the dialog uses, so the next ShowDialog has to pop it up
        // anew.
        dialogShown_ = false;
        menus_.ShowMessage(number, kMessagePicture, arguments,
                           reply(mode == kModeOkCancel ? kResultCancel : kResultOk), reply(kResultOk));
    };
    p.CloseMessage = [this] {
        if (TGPStructure* form = kernel_.FindWidget(kMessageBoxForm); form != nullptr && form->Visible) {
            menus_.OnClick_Concel(*form);
        }
    };
    p.ShowDialog = [this](const TGlg_UpDate& dialog) { ShowDialog(dialog); };
    p.CloseDialog = [this] {
        dialogShown_ = false;
        if (TGPStructure* form = kernel_.FindWidget(kMessageBoxForm); form != nullptr && form->Visible) {
            menus_.OnClick_Concel(*form);
        }
    };
    p.MessageText = [this](int number) { return window_.Texts().Text("Message_" + std::to_string(number)); };
    p.EndApplication = [this] { window_.Close(); };
    p.Idle = [this] { IdleWhileDownloading(); };
    return p;
}

// Called again as the download moves on: texts and buttons are refreshed in place, and the form is
// popped up only when it is not already showing the dialog.
void InternetInGame::ShowDialog(const TGlg_UpDate& dialog) {
    TGPStructure* form = kernel_.FindWidget(kMessageBoxForm);
    if (form == nullptr) {
        return;
    }
    if (auto* title = Find<TGPLabel>(form, "Ed_Title")) {
        title->Text = kLoadUpdateTitle;
    }
    if (auto* text = Find<TGPLabel>(form, "Ed_Text")) {
        const std::string progress = ProgressLine(dialog);
        text->Text = dialog.MessageText + (progress.empty() ? "" : "\n\n" + progress);
        text->Alignment = gaLeftJustify;
    }
    if (auto* ok = Find<TGPBaseInterface>(form, "Ok_Message")) {
        // Messages use the same form with handlers of their own, so both buttons are bound to the
        // dialog at each refresh.
        ok->OnGPMouseDown = [this](TGPStructure&) { updates_->DialogOk(); };
        if (auto* button = dynamic_cast<TGPButton*>(ok)) {
            button->Enabled = dialog.OkEnabled;
        }
    }
    if (auto* cancel = Find<TGPBaseInterface>(form, "Cancel_Message")) {
        cancel->OnGPMouseDown = [this](TGPStructure&) { updates_->DialogCancel(); };
        if (auto* button = dynamic_cast<TGPButton*>(cancel)) {
            button->Enabled = true;
        }
    }
    if (!dialogShown_ || !form->Visible) {
        dialogShown_ = true;
        kernel_.PopupForm(kMessageBoxForm, nullptr);
    }
}

void InternetInGame::IdleWhileDownloading() {
    const auto now = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                    std::chrono::steady_clock::now().time_since_epoch())
                                                    .count());
    // After a draw at 1000 ms a call at 1030 returns at once and one at 1040 draws again. Input is
    // read at the same pace.
    if (now - lastIdleDraw_ < static_cast<std::uint64_t>(kIdleFrame.count())) {
        return;
    }
    lastIdleDraw_ = now;
    // The frame is drawn as it stands, nothing moves; Escape cancels the download.
    if (IKernelDisplay* display = kernel_.Display()) {
        kernel_.Draw();
        display->Flip();
    }
    if (platform::VideoBackend* video = window_.Video()) {
        platform::PlatformEvents events;
        video->PollEvents(events);
        for (const platform::InputEvent& e : events.input) {
            if (e.kind == platform::InputEvent::Kind::KeyDown && e.code == platform::vk::Escape) {
                // The remaining events of this poll are dropped; other input during the download
                // is read here but not passed to the game.
                updates_->DialogCancel();
                return;
            }
        }
    }
}

TNotifyEvent InternetInGame::PostGameResult(TNotifyEvent back) {
    const ProjectOptions& o = features_.Options();
    if (!features_.LibraryAvailable() || !o.InternetEnabled || !o.InsertTopList) {
        return back;
    }
    // One result per game, however often its end is reported; the place is told each time.
    if (posted_) {
        // A repeated report gets the stored handler, which runs the `back` given with the first
        // report, not the one passed now.
        return tellPlace_ ? tellPlace_ : back;
    }
    // Set before the request, so a failed post is not tried again for the same game.
    posted_ = true;
    // The names sent are the archive's plain names, the same in every language.
    TGPResource* archive = window_.Archive();
    auto name = [archive](const std::string& item) {
        return archive != nullptr ? archive->ReadString("Strings", item) : std::string();
    };
    InternetFeatures::WorldResult result;
    result.Name = menus_.PlayerName();
    result.Difficulty =
        name("Name_Difficulty_" + std::to_string(FieldInteger(GameFields().fd_Difficulty, 1)));
    result.Score = std::to_string(FieldInteger(GameFields().fd_Count, 0));
    std::int32_t rank = FieldInteger(GameFields().fd_Rank, 1);
    if (rank < 1 || rank > kTopRank) {
        window_.Log().WriteLog("InsertToList", "Rank=" + std::to_string(rank));
        rank = kTopRank;
    }
    result.Rank = name("Name_Rank_" + std::to_string(rank));
    if (TGPField* medals = GameFields().fd_Medals) {
        std::array<std::uint8_t, 32> set{};
        GetValueSet(medals, set);
        // Medals are joined in ascending number with a comma and no space; medals 2 and 5 give the
        // two names as "name2,name5".
        for (int medal = 1; medal <= kMedalCount; ++medal) {
            if (InValueSet(set, medal)) {
                result.Medals +=
                    (result.Medals.empty() ? "" : ",") + name("Name_Medals_" + std::to_string(medal));
            }
        }
    }
    if (const TSubjectRecord* pack = menus_.ChosenPack()) {
        result.Subject = pack->Title;
    }
    lastPlace_ = features_.PostResult(result);
    // Place 3 picks message 39 with the argument "3"; -1 picks message 40 with no argument.
    const int number = lastPlace_ > 0 ? kMessageWorldPlace : kMessageWorldFailed;
    std::vector<std::string> arguments;
    if (lastPlace_ > 0) {
        arguments.push_back(std::to_string(lastPlace_));
    }
    // The handler runs at a later click, when the locals are gone, so number, arguments and back
    // are captured by value.
    tellPlace_ = [this, number, arguments, back](TGPStructure& sender) {
        // The place is told over the game-over box; both of its buttons then go back.
        TNotifyEvent after = [this, back](TGPStructure& s) {
            menus_.OnClick_Concel(s);
            if (back) {
                back(s);
            }
        };
        (void)sender;
        menus_.ShowMessage(number, kMessagePicture, arguments, after, after);
    };
    return tellPlace_;
}

void InternetInGame::Destroy() {
    // Finalize comes first, so the library is no longer in use when downloaded files are installed
    // or opened. The callback reports whether opening a file was started, not how it went on.
    features_.Finalize();
    const std::vector<std::string> problems =
        updates_->RunUpdateTask([](const std::string& file) { return platform::ShellOpen(file).started; });
    // The window is gone: the player learns of a refused file from the desktop's message box.
    for (const std::string& problem : problems) {
        if (window_.Errors().Ui().messageBox) {
            window_.Errors().Ui().messageBox("Update not used", problem);
        }
    }
}

}  // namespace zorbrix
