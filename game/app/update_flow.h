#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/app/internet_features.h"

namespace zorbrix {

// The messages of the update check.
inline constexpr int kMessageUpdatesOffered = 19;
inline constexpr int kMessageDownloadDone = 20;
inline constexpr int kMessageDownloadFailed = 21;
inline constexpr int kMessageNoUpdates = 25;
inline constexpr int kMessageNoConnection = 35;
inline constexpr int kMessageTestingConnection = 37;
inline constexpr int kMessageDownloadRefused = 38;
// Message box modes: no usable button, OK, OK and Cancel.
inline constexpr int kModeNoButton = -1;
inline constexpr int kModeOk = 0;
inline constexpr int kModeOkCancel = 1;
inline constexpr int kResultOk = 1;
inline constexpr int kResultCancel = 2;

// The update dialog "Load Update": what it shows and which of its buttons work.
struct TGlg_UpDate {
    std::string MessageText;
    std::int32_t ProgressMax = 100;
    std::int32_t ProgressPosition = 0;
    bool OkEnabled = false;
    bool Downloading = false;  // the dialog's timer runs
    bool FirstTick = true;
    std::string DoneText, FailText;
    int ModalResult = 0;  // 0 while shown
};

// What the update check needs of the game's screen.
struct UpdatePrompts {
    // Shows a numbered message; `answer` gets kResultOk or kResultCancel when the player closes it.
    std::function<void(int number, const std::vector<std::string>& arguments, int mode,
                       std::function<void(int result)> answer)>
        Message;
    // Closes the message shown (the connection test's box).
    std::function<void()> CloseMessage;
    // Shows the update dialog or redraws it after a change; CloseDialog takes it away.
    std::function<void(const TGlg_UpDate&)> ShowDialog;
    std::function<void()> CloseDialog;
    // The text of a numbered message ("Message_%D_%S"), empty when missing.
    std::function<std::string(int number)> MessageText;
    // Ends the program after the player confirmed a complete download.
    std::function<void()> EndApplication;
    // Lets the screen follow while a download blocks (a frame drawn, keys read).
    std::function<void()> Idle;
};

// A downloaded file's fate after the game closed.
struct TTaskOnUpdata {
    std::uint8_t Kind = 0;  // 1: files to install or open
    std::filesystem::path Dir;
    std::vector<std::string> Files;
};

// The update check: connection test, the offer, the download with its dialog, and after the
// game closed the installation of content packs and the opening of other files. Only files that
// carry a valid signature of the maker's key are ever used.
class UpdateFlow {
public:
    UpdateFlow(InternetFeatures& internet, UpdatePrompts prompts, std::filesystem::path resourceDir);

    // Starts the check; its steps run on the following ticks and in the players' answers.
    void RunUpdateCheck();
    // The check with the automatic update switched on for this one run.
    void UpDataClick();
    // The start-up check when both switches are on and today is later than the last check.
    bool StartupCheckDue() const;

    // One step of the running check (the dialogs' timers); called every frame.
    void Tick();
    bool Running() const { return stage_ != Stage::Idle; }
    const TGlg_UpDate* Dialog() const { return dialog_ ? &*dialog_ : nullptr; }

    // Told of every progress step of a download (the dialog's timer), after the dialog shows it.
    std::function<void(const TGlg_UpDate&)> OnProgress;

    // The update dialog's buttons.
    void DialogOk();
    void DialogCancel();

    const TTaskOnUpdata& UpdateTask() const { return task_; }
    // Files refused this run, each with the reason.
    const std::vector<std::string>& Refused() const { return refused_; }
    // Installs (".ig" into the game's Resource folder) or opens each file of the task; returns
    // the lines written to the log for the files refused.
    std::vector<std::string> RunUpdateTask(const std::function<bool(const std::string&)>& open);

private:
    enum class Stage { Idle, ConnectionTest, Offer, DialogStart, DialogShown };
    void Stop();
    void Offer();
    void StartDownload();
    // Keeps the files whose signature checks out; deletes the others and notes why.
    std::vector<std::string> CheckSignatures(const std::vector<std::string>& files);
    void ShowProgress();

    InternetFeatures& internet_;
    UpdatePrompts prompts_;
    std::filesystem::path resourceDir_;
    Stage stage_ = Stage::Idle;
    bool restoreAutoUpdate_ = false;
    bool savedAutoUpdate_ = false;
    std::optional<TGlg_UpDate> dialog_;
    TTaskOnUpdata task_;
    std::vector<std::string> refused_;
};

// One line per entry of a library list ("a\r\nb").
std::vector<std::string> SplitLines(const std::string& text);
// A name that stays in its folder: no separators, not "." or "..", no leading dot.
bool IsPlainFileName(const std::string& name);

}  // namespace zorbrix
