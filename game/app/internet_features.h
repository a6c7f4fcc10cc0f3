#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "game/app/project_options.h"
#include "game/startup/program_log.h"
#include "netquill/internet_game_interface.h"
#include "platform/system/registry.h"

namespace zorbrix {

// What the internet features need of the main window.
struct InternetEnvironment {
    platform::Registry* Registry = nullptr;
    ProgramLog* Log = nullptr;
    std::string CompanyName;
    std::string ProductName;
    std::string LangCode;
    std::string ProgramDir;      // the per-user game folder, ending in '/'
    std::string CurrentVersion;  // empty: no update check
    // Where the program lies: the library is registered from there by its absolute path.
    std::filesystem::path ExecutableDir;
    // The frame timer, stopped while a library call blocks so that no frame runs meanwhile.
    std::function<bool()> FrameTimerEnabled;
    std::function<void(bool)> SetFrameTimerEnabled;
};

// The main window's side of the internet library: the component created by class identifier
// and set up for this game, and every call to it. Any failure of a call switches the library
// off for the rest of the run; the game goes on without it.
class InternetFeatures {
public:
    InternetFeatures(ProjectOptions& options, InternetEnvironment environment);
    ~InternetFeatures();
    InternetFeatures(const InternetFeatures&) = delete;
    InternetFeatures& operator=(const InternetFeatures&) = delete;

    // Creates and sets up the component; false (and the library off) at the first failing step.
    bool CreateInternetComponent();
    bool LibraryAvailable() const { return options_.LibraryAvailable; }
    netquill::IInternetGame* InternetGame() const { return game_.get(); }
    const InternetEnvironment& Environment() const { return environment_; }
    ProjectOptions& Options() { return options_; }
    // The step that failed last, for the log and tests ("CreateInstance", "SetInternetSetup" ...).
    const std::string& FailedStep() const { return failedStep_; }
    // The folder the library downloads into.
    std::filesystem::path DownloadDir() const;

    // Runs one library call with the frame timer stopped. A failing status or an exception
    // writes one log line under `what`, switches the library off and gives false.
    bool Call(std::string_view what, const std::function<platform::HRESULT(netquill::IInternetGame&)>& call);

    // Called while a request blocks (download progress, cancel).
    std::function<void()> OnIdle;

    // Posts a finished game to the world top list; the place it took, or -1.
    struct WorldResult {
        std::string Name, Difficulty, Score, Rank, Medals, Subject;
    };
    std::int32_t PostResult(const WorldResult& result);

    void Finalize();

private:
    void TakeFailureSteps(const std::string& detail);

    ProjectOptions& options_;
    InternetEnvironment environment_;
    platform::ComPtr<netquill::IInternetGame> game_;
    std::string failedStep_;
    bool inCall_ = false;
};

// "0" + the code for codes shorter than four characters ("419" -> "0419").
std::string LibraryLanguage(const std::string& langCode);
// Splits "host[:port]"; false for an empty host or a port outside 1..65535.
bool SplitServerAddress(const std::string& address, std::string& host, std::int32_t& port);

}  // namespace zorbrix
