/*
 * Walks an update check through stages: connection test, offer, download, and finally a task left
 * for after the game has closed. Tick performs the library work of a stage, while the player's
 * answer to the offer and the dialog buttons move the stage on or end it. The presence of dialog_
 * doubles as the cancel signal, because the download call blocks and the buttons can only be
 * handled from inside its idle callback. Downloaded names pass a signature check before they enter
 * task_, and RunUpdateTask repeats that check before it installs or opens them.
 */
#include "game/app/update_flow.h"

#include <algorithm>
#include <random>

#include "platform/signature/file_signature.h"
#include "platform/system/file_replace.h"

namespace zorbrix {

namespace fs = std::filesystem;
using netquill::IInternetGame;
using platform::S_OK;

namespace {

constexpr const char* kSignatureSuffix = ".sig";
constexpr const char* kPackExtension = ".ig";
constexpr const char* kLoadUpdateTitle = "Load Update";

// The parameter is unsigned char because tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) {
            text += '\n';
        }
        text += line;
    }
    return text;
}

// Copies the pack beside its final place and renames it there, so that the new-game list never
// sees half a pack.
bool InstallPack(const fs::path& source, const fs::path& folder, std::string& error) {
    // An error here is not examined: if the folder could not be made, the copy below fails and
    // reports it.
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The random number keeps two installs of the same pack from writing to one partial file.
    std::random_device rd;
    const fs::path partial =
        folder / ("." + source.filename().string() + "." + std::to_string(rd()) + ".part");
    if (!fs::copy_file(source, partial, fs::copy_options::overwrite_existing, ec)) {
        // The text is built before the clean-up, since remove reuses ec and would overwrite the
        // reason for the failed copy.
        error = "cannot copy into " + folder.string() + ": " + ec.message();
        fs::remove(partial, ec);
        return false;
    }
    if (std::string why; !platform::ReplaceFile(partial, folder / source.filename(), &why)) {
        error = "cannot install into " + folder.string() + ": " + why;
        return false;
    }
    return true;
}

}  // namespace

// Accepts both "\n" and "\r\n" and drops empty lines, so "a\r\n\r\nb\n" gives "a" and "b", and an
// empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(std::move(line));
        }
        // Steps past the line break. After the last line end equals text.size(), so start becomes
        // size + 1 and the loop ends.
        start = end + 1;
    }
    return lines;
}

// The leading-dot test covers "." and ".." as well as hidden names, and both kinds of slash are
// refused on every platform. Callers test this before they join the name to a folder to read or
// delete something.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

UpdateFlow::UpdateFlow(InternetFeatures& internet, UpdatePrompts prompts, fs::path resourceDir)
    : internet_(internet), prompts_(std::move(prompts)), resourceDir_(std::move(resourceDir)) {
    // StartDownload is still on the stack when this runs, so the dialog is redrawn and its Cancel
    // button served from here. Outside a download it returns at once.
    internet_.OnIdle = [this] {
        // The dialog's progress timer: the library calls here while the download blocks.
        if (!dialog_ || !dialog_->Downloading) {
            return;
        }
        IInternetGame* game = internet_.InternetGame();
        netquill::TCurrentDownloadStatus status{};
        if (game != nullptr && game->GetCurrentDownloadStatus(&status) == S_OK) {
            dialog_->MessageText = platform::Utf8FromBstr(status.FileName);
            dialog_->ProgressMax = status.FileSize;
            dialog_->ProgressPosition = status.FileReceived;
            // The record is released only after FileName has been copied out as UTF-8.
            netquill::FreeRecord(status);
        }
        ShowProgress();
        if (OnProgress) {
            OnProgress(*dialog_);
        }
        // OnProgress may have cancelled the download, which empties dialog_, so it is tested again
        // before the screen gets its turn.
        if (dialog_ && prompts_.Idle) {
            prompts_.Idle();
        }
    };
}

// The comparison is strict: a last check dated today is not due again until the date moves on.
bool UpdateFlow::StartupCheckDue() const {
    const ProjectOptions& o = internet_.Options();
    return o.InternetEnabled && o.AutoUpdate && TodayDate() > o.DateLastUpData;
}

void UpdateFlow::UpDataClick() {
    if (Running()) {
        return;
    }
    // Tick gives up after the connection test when AutoUpdate is off, so the option is forced on
    // for this run. The player's own setting is kept aside, and Stop puts it back however the run
    // ends.
    savedAutoUpdate_ = internet_.Options().AutoUpdate;
    restoreAutoUpdate_ = true;
    internet_.Options().AutoUpdate = true;
    RunUpdateCheck();
    if (!Running()) {
        Stop();
    }
}

// The common end of a run. The flag makes repeated calls harmless: the saved option is written
// back once, and a run begun without UpDataClick leaves the option alone. The dialog and the task
// are not touched here.
void UpdateFlow::Stop() {
    stage_ = Stage::Idle;
    if (restoreAutoUpdate_) {
        internet_.Options().AutoUpdate = savedAutoUpdate_;
        restoreAutoUpdate_ = false;
    }
}

void UpdateFlow::RunUpdateCheck() {
    if (Running() && stage_ != Stage::Idle) {
        return;
    }
    if (!internet_.LibraryAvailable() || internet_.Environment().CurrentVersion.empty()) {
        Stop();
        return;
    }
    // The box stays up while the server is asked, on the next frame.
    stage_ = Stage::ConnectionTest;
    prompts_.Message(kMessageTestingConnection, {}, kModeNoButton, [](int) {});
}

void UpdateFlow::Tick() {
    if (stage_ == Stage::ConnectionTest) {
        netquill::WordBool answers = 0;
        // The server is asked a tick after the box was put up, since this call holds up the frame
        // until it returns.
        const bool called = internet_.Call("CheckInternet",
                                           [&](IInternetGame& game) { return game.CheckInternet(&answers); });
        prompts_.CloseMessage();
        if (!called || answers == 0) {
            // Stopping before the message means the flow is already idle, with the option
            // restored, when the player closes the box.
            Stop();
            prompts_.Message(kMessageNoConnection, {}, kModeOk, [](int) {});
            return;
        }
        if (!internet_.Options().AutoUpdate) {
            Stop();
            return;
        }
        Offer();
    } else if (stage_ == Stage::DialogStart) {
        StartDownload();
    }
}

void UpdateFlow::Offer() {
    // Starts at -1 so that a call which fails without setting it ends on the same message as an
    // empty offer.
    std::int32_t count = -1;
    internet_.Call("CheckForUpdates", [&](IInternetGame& game) { return game.CheckForUpdates(&count); });
    if (count <= 0) {
        Stop();
        prompts_.Message(kMessageNoUpdates, {}, kModeOk, [](int) {});
        return;
    }
    platform::UniqueBstr list;
    std::int32_t listed = 0;
    const netquill::TUpdateFilter filter{-1, 0, -1, -1, -1};
    if (!internet_.Call("GetUpdateList", [&](IInternetGame& game) {
            return game.GetUpdateList(filter, list.Out(), &listed);
        })) {
        Stop();
        return;
    }
    // Set before the message is shown: an answer given at once moves the stage to DialogStart or
    // Idle, and a later assignment would undo that.
    stage_ = Stage::Offer;
    // Splitting and joining again turns the library's list into one argument with plain "\n"
    // breaks and no blank lines.
    prompts_.Message(kMessageUpdatesOffered, {JoinLines(SplitLines(list.Utf8()))}, kModeOkCancel,
                     [this](int result) {
                         if (result != kResultOk) {
                             Stop();
                             return;
                         }
                         dialog_.emplace();
                         dialog_->DoneText = prompts_.MessageText(kMessageDownloadDone);
                         dialog_->FailText = prompts_.MessageText(kMessageDownloadFailed);
                         dialog_->MessageText = kLoadUpdateTitle;
                         // The download is left to the next Tick, so the dialog can be shown
                         // before the blocking call begins.
                         stage_ = Stage::DialogStart;
                         ShowProgress();
                     });
}

void UpdateFlow::ShowProgress() {
    if (dialog_ && prompts_.ShowDialog) {
        prompts_.ShowDialog(*dialog_);
    }
}

void UpdateFlow::StartDownload() {
    // FirstTick lets a dialog start its download once, even if Tick is called again from the idle
    // callback.
    if (!dialog_ || !dialog_->FirstTick) {
        return;
    }
    dialog_->FirstTick = false;
    dialog_->Downloading = true;
    stage_ = Stage::DialogShown;
    std::int32_t done = 0;
    internet_.Call("DownloadOfferedUpdates",
                   [&](IInternetGame& game) { return game.DownloadOfferedUpdates(-1, &done); });
    if (!dialog_) {
        return;  // cancelled while it ran
    }
    // From here on Cancel no longer asks the library to abort, and late idle calls leave the
    // dialog alone.
    dialog_->Downloading = false;
    netquill::TCurrentDownloadStatus status{};
    std::int32_t fileCount = 0;
    std::int32_t doneCount = 0;
    std::vector<std::string> doneFiles;
    if (internet_.Call("GetCurrentDownloadStatus",
                       [&](IInternetGame& game) { return game.GetCurrentDownloadStatus(&status); })) {
        fileCount = status.FileCount;
        doneCount = status.DoneCount;
        doneFiles = SplitLines(platform::Utf8FromBstr(status.DoneFiles));
        netquill::FreeRecord(status);
    }
    dialog_->ProgressPosition = 0;
    // refused_ grows over the whole run of the program, so its size now marks where this
    // download's refusals will begin.
    const std::size_t before = refused_.size();
    const std::vector<std::string> accepted = CheckSignatures(doneFiles);
    // Counts must agree at every step: with 3 files offered, 3 done and 1 refused, accepted holds
    // 2 and the download fails as a whole. A status that could not be read leaves fileCount at 0,
    // which also counts as failed.
    const bool complete =
        fileCount != 0 && fileCount == doneCount && accepted.size() == static_cast<std::size_t>(doneCount);
    if (complete) {
        dialog_->MessageText = dialog_->DoneText;
        dialog_->OkEnabled = true;
        // The task is filled only for a complete download, but its Kind stays 0 until the player
        // confirms with OK.
        task_.Dir = internet_.DownloadDir();
        task_.Files = accepted;
    } else {
        dialog_->MessageText = dialog_->FailText;
        if (refused_.size() > before) {
            const std::vector<std::string> theseRefused(
                refused_.begin() + static_cast<std::ptrdiff_t>(before), refused_.end());
            std::string refusedText = prompts_.MessageText(kMessageDownloadRefused);
            const std::string list = JoinLines(theseRefused);
            // The message text may hold a "%S" slot for the list. Without one the list goes on a
            // line of its own, and a missing text leaves just the list.
            const std::size_t slot = refusedText.find("%S");
            if (slot != std::string::npos) {
                refusedText.replace(slot, 2, list);
            } else {
                refusedText += (refusedText.empty() ? "" : "\n") + list;
            }
            dialog_->MessageText += "\n" + refusedText;
        }
    }
    ShowProgress();
}

// The name is judged first because the later steps join it to the download folder. Without a
// usable key every file is refused.
std::vector<std::string> UpdateFlow::CheckSignatures(const std::vector<std::string>& files) {
    std::vector<std::string> accepted;
    const fs::path dir = internet_.DownloadDir();
    const std::optional<platform::PublicKey> key =
        platform::ParsePublicKey(internet_.Options().UpdatePublicKey);
    for (const std::string& name : files) {
        std::string reason;
        if (!IsPlainFileName(name)) {
            reason = "its name leaves the download folder";
        } else if (!key) {
            reason = "the \"UpdatePublicKey\" setting is no public key";
        } else {
            const platform::FileCheck check =
                platform::VerifyFile(dir / name, dir / (name + kSignatureSuffix), *key);
            if (check.accepted) {
                accepted.push_back(name);
                continue;
            }
            reason = check.reason;
        }
        refused_.push_back(name + ": " + reason);
        internet_.Environment().Log->WriteLog("UpdateSignature", name + ": " + reason);
        // A name that is not plain could point outside the download folder, so nothing is deleted
        // for it. Errors from remove are ignored, as either file may be absent.
        if (IsPlainFileName(name)) {
            std::error_code ec;
            fs::remove(dir / name, ec);
            fs::remove(dir / (name + kSignatureSuffix), ec);
        }
    }
    return accepted;
}

// OK works only after a complete download. Kind must be 1 before the application is told to end,
// because RunUpdateTask does nothing otherwise.
void UpdateFlow::DialogOk() {
    if (!dialog_ || !dialog_->OkEnabled) {
        return;
    }
    dialog_->ModalResult = kResultOk;
    dialog_.reset();
    prompts_.CloseDialog();
    task_.Kind = 1;
    Stop();
    prompts_.EndApplication();
}

void UpdateFlow::DialogCancel() {
    if (!dialog_) {
        return;
    }
    if (dialog_->Downloading) {
        // The library is still inside the download call at this point, so it is asked to stop.
        // StartDownload then finds dialog_ empty and returns without touching the task.
        if (IInternetGame* game = internet_.InternetGame()) {
            game->AbortDownload(-1);
        }
    }
    dialog_.reset();
    // A finished download may already have filled the task, so cancelling drops its files too.
    task_ = TTaskOnUpdata{};
    prompts_.CloseDialog();
    Stop();
}

// Handles each file on its own: a problem is logged and returned, and the remaining files still
// get their turn.
std::vector<std::string> UpdateFlow::RunUpdateTask(const std::function<bool(const std::string&)>& open) {
    std::vector<std::string> problems;
    if (task_.Kind != 1) {
        return problems;
    }
    // Cleared before the work starts, so a second call does nothing.
    task_.Kind = 0;
    const std::optional<platform::PublicKey> key =
        platform::ParsePublicKey(internet_.Options().UpdatePublicKey);
    for (const std::string& name : task_.Files) {
        std::string problem;
        const fs::path file = task_.Dir / name;
        if (!IsPlainFileName(name)) {
            problem = "its name leaves the download folder";
        } else if (!key) {
            problem = "the \"UpdatePublicKey\" setting is no public key";
        } else if (const platform::FileCheck check =
                       platform::VerifyFile(file, task_.Dir / (name + kSignatureSuffix), *key);
                   !check.accepted) {
            // Checked again: the file may have changed since the download.
            problem = check.reason;
        } else if (Lower(fs::path(name).extension().string()) == kPackExtension) {
            // Reached for ".ig" in any letter case, so "Extra.IG" is installed too. Other files go
            // to the caller's open function.
            std::string error;
            if (!InstallPack(file, resourceDir_, error)) {
                problem = error;
            }
        } else if (!open(file.string())) {
            problem = "the desktop cannot open it";
        }
        if (!problem.empty()) {
            problems.push_back(name + ": " + problem);
            internet_.Environment().Log->WriteLog("RunUpdateTask", name + ": " + problem);
        }
    }
    return problems;
}

}  // namespace zorbrix
