/*
 * Creates the internet component, writes this game's settings into it and runs the calls made on
 * it. CreateInternetComponent goes through fixed steps and names each in failedStep_ before
 * starting it, so TakeFailureSteps can log where it stopped. After a successful setup, requests
 * such as PostResult go through Call, which needs both game_ and the LibraryAvailable flag in the
 * shared options. FramesStopped brackets Initialize and the calls made through Call, and Finalize
 * drops the component and clears the flag.
 */
#include "game/app/internet_features.h"

#include <charconv>
#include <exception>

#include "game/startup/project_dir.h"
#include "platform/system/class_registration.h"
#include "platform/system/component_server.h"

namespace zorbrix {

namespace fs = std::filesystem;
using netquill::IInternetGame;
using platform::BstrFromUtf8;
using platform::HRESULT;
using platform::S_OK;

namespace {

constexpr const char* kLibraryFileName = "libNetquill.so";
constexpr const char* kProjectName = "zorbrix";
constexpr const char* kDownloadFolder = "UpDate";
constexpr const char* kTopListFolder = "TopList";
// The page's name when the store names none yet (a first start).
constexpr const char* kTopListPage = "toplist.html";
constexpr std::size_t kShortLanguageCode = 4;
constexpr std::int32_t kMaxPort = 65535;

// The old string is freed first because the record owns its strings, so a field must hold null or
// a string of its own. The new string belongs to the record until FreeRecord.
void Replace(platform::BSTR& field, const std::string& text) {
    platform::SysFreeString(field);
    field = BstrFromUtf8(text);
}

// The library's message for its last failure, when it has one.
std::string ErrorText(IInternetGame& game) {
    // The message comes from a second interface on the same object. An object without it gives an
    // empty text, and Call then logs the status number in its place.
    platform::ComPtr<netquill::IErrorInfo> info;
    if (game.QueryInterface(netquill::IID_IErrorInfo, info.Out()) != S_OK || !info) {
        return {};
    }
    platform::UniqueBstr text;
    info->GetDescription(text.Out());
    return text.Utf8();
}

// The frame timer stays stopped for the scope's lifetime and is restored afterwards.
class FramesStopped {
public:
    explicit FramesStopped(const InternetEnvironment& e) : e_(e) {
        // The state is remembered, so a timer that was already off stays off afterwards. Without a
        // FrameTimerEnabled callback was_ is false and neither end of the scope does anything.
        was_ = e_.FrameTimerEnabled && e_.FrameTimerEnabled();
        if (was_ && e_.SetFrameTimerEnabled) {
            e_.SetFrameTimerEnabled(false);
        }
    }
    ~FramesStopped() {
        if (was_ && e_.SetFrameTimerEnabled) {
            e_.SetFrameTimerEnabled(true);
        }
    }
    FramesStopped(const FramesStopped&) = delete;
    FramesStopped& operator=(const FramesStopped&) = delete;

private:
    const InternetEnvironment& e_;
    bool was_ = false;
};

}  // namespace

std::string LibraryLanguage(const std::string& langCode) {
    // One zero is added, not a padding to four places: "7" becomes "07" and an empty code becomes
    // "0". "1033" has four characters and stays as it is.
    return langCode.size() < kShortLanguageCode ? "0" + langCode : langCode;
}

bool SplitServerAddress(const std::string& address, std::string& host, std::int32_t& port) {
    // The last colon divides the text, so "a:b:80" gives the host "a:b", which the character check
    // below refuses. Without a colon the count is npos and substr takes the whole address.
    const std::size_t colon = address.rfind(':');
    host = address.substr(0, colon);
    // Port 80 stands when the address has no colon. Host and port are written before the checks,
    // so they mean something only when the result is true.
    port = 80;
    if (colon != std::string::npos) {
        const std::string digits = address.substr(colon + 1);
        std::int32_t value = 0;
        // The whole remainder must be one number: "host:" has no digits, "host:80x" stops before
        // the end, and a value too large for 32 bits sets ec. "host:70000" parses but is above
        // kMaxPort.
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value < 1 ||
            value > kMaxPort) {
            return false;
        }
        port = value;
    }
    if (host.empty()) {
        return false;
    }
    for (const char c : host) {
        // A bare host name or address: the library builds its addresses from it.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-';
        if (!plain) {
            return false;
        }
    }
    return true;
}

InternetFeatures::InternetFeatures(ProjectOptions& options, InternetEnvironment environment)
    : options_(options), environment_(std::move(environment)) {}

InternetFeatures::~InternetFeatures() {
    Finalize();
}

fs::path InternetFeatures::DownloadDir() const {
    return fs::path(environment_.ProgramDir) / kDownloadFolder;
}

void InternetFeatures::Finalize() {
    if (game_) {
        if (!inCall_) {
            // The handler's context is this object, so it is taken out before the library ends and
            // the reference is dropped. A second Finalize, such as the destructor's, finds game_
            // empty and just clears the flag.
            game_->SetIdleHandler(nullptr, nullptr);
            game_->Finalize();
        }
        game_.reset();
    }
    options_.LibraryAvailable = false;
}

// Logs the failed step, drops the component and enters the library in the registry, whichever step
// failed. The detail has to be complete beforehand, since ErrorText needs the component that is
// released here.
void InternetFeatures::TakeFailureSteps(const std::string& detail) {
    ProgramLog& log = *environment_.Log;
    log.WriteLog("FormCreate", "CoCreateInstance");
    if (!detail.empty()) {
        log.WriteLog("CoCreateInstance", failedStep_ + ": " + detail);
    }
    options_.LibraryAvailable = false;
    game_.reset();
    // There is no system registration tool here: the library's class is entered into the game's
    // own registry store with the library's absolute path in the program's folder, never found
    // through a search path or the current folder; it takes effect at the next start.
    for (const fs::path& candidate :
         {environment_.ExecutableDir / kLibraryFileName,
          environment_.ExecutableDir / ".." / "lib" / "zorbrix" / kLibraryFileName}) {
        std::error_code ec;
        // With an empty ExecutableDir the candidates would be taken relative to the current
        // folder, so both are passed over.
        if (environment_.ExecutableDir.empty() || !fs::is_regular_file(candidate, ec)) {
            continue;
        }
        // The ".." of the second candidate is resolved before the path is stored:
        // /opt/game/bin/../lib/zorbrix/libNetquill.so becomes /opt/game/lib/zorbrix/libNetquill.so
        // when no links are involved.
        const fs::path library = fs::weakly_canonical(fs::absolute(candidate, ec), ec);
        platform::ClassRegistration entry{netquill::CLSID_InternetGame, netquill::kInternetGameProgId,
                                          netquill::kInternetGameDescription, library};
        std::string error;
        if (platform::RegisterComponentClass(*environment_.Registry, entry, &error)) {
            log.WriteLog("RegisterServer", library.string());
        } else {
            log.WriteLog("RegisterServer", error);
        }
        // The first file found ends the search, even if its registration failed; the second
        // candidate matters only when the first is no regular file.
        return;
    }
    log.WriteLog("RegisterServer", "the internet library is not installed beside the program");
}

bool InternetFeatures::CreateInternetComponent() {
    // Everything from an earlier attempt is cleared first, so the method can be called again.
    options_.LibraryAvailable = false;
    game_.reset();
    failedStep_.clear();
    std::string detail;
    try {
        failedStep_ = "CreateInstance";
        const HRESULT created = platform::CreateInstance(*environment_.Registry, netquill::CLSID_InternetGame,
                                                         netquill::IID_IInternetGame, game_.Out(), &detail);
        if (created != S_OK || !game_) {
            if (detail.empty()) {
                detail = "no object (status " + std::to_string(created) + ")";
            }
            TakeFailureSteps(detail);
            return false;
        }

        failedStep_ = "Initialize";
        netquill::WordBool online = 0;
        {
            // The inner block ends right after Initialize, so the frame timer is back before the
            // setup steps follow.
            FramesStopped stopped(environment_);
            game_->Initialize(&online);  // offline is no failure: the calls answer their offline values
        }
        failedStep_ = "GetInternetSetup";
        netquill::TInternetSetup setup{};
        if (game_->GetInternetSetup(&setup) != S_OK) {
            detail = ErrorText(*game_.get());
            TakeFailureSteps(detail);
            return false;
        }
        // The flag is on from here, before the setup is finished. The later failing returns pass
        // through TakeFailureSteps, which turns it off again.
        options_.LibraryAvailable = true;

        failedStep_ = "SetInternetSetup";
        std::string host;
        std::int32_t port = 0;
        if (!SplitServerAddress(options_.GameServer, host, port)) {
            // The record already holds strings from GetInternetSetup, so this early return has to
            // free them too.
            netquill::FreeRecord(setup);
            TakeFailureSteps("the game server \"" + options_.GameServer +
                             "\" is not HOST or HOST:PORT (port 1 to 65535)");
            return false;
        }
        // The record is changed and handed back rather than built anew: fields not replaced below
        // keep the values the library gave.
        Replace(setup.Language, LibraryLanguage(environment_.LangCode));
        Replace(setup.Project, kProjectName);
        Replace(setup.RegistryKey,
                "\\SOFTWARE\\" + environment_.CompanyName + "\\" + environment_.ProductName + "\\");
        Replace(setup.DownloadDir, DownloadDir().string());
        Replace(setup.Version, environment_.CurrentVersion);
        Replace(setup.Host, host);
        setup.Port = port;
        // Zero or a negative setting leaves the library's own TimeOut in place.
        if (options_.ServerTimeOut > 0) {
            setup.TimeOut = options_.ServerTimeOut;
        }
        const HRESULT set = game_->SetInternetSetup(&setup);
        // Freed before the status is looked at, so success and failure both release the strings.
        netquill::FreeRecord(setup);
        if (set != S_OK) {
            TakeFailureSteps(ErrorText(*game_.get()));
            return false;
        }

        failedStep_ = "SetLocalTopListSetup";
        netquill::TLocalTopListSetup local{};
        if (game_->GetLocalTopListSetup(&local) != S_OK) {
            TakeFailureSteps(ErrorText(*game_.get()));
            return false;
        }
        // The library writes its page there, and the folder is new in a fresh game folder.
        const fs::path pageDir = fs::path(environment_.ProgramDir) / kTopListFolder;
        std::error_code made;
        fs::create_directories(pageDir, made);
        Replace(local.HTMLDir, pageDir.string());
        // A page name that the library already has is kept; the default fills in just for an empty
        // one.
        if (platform::Utf8FromBstr(local.FileName).empty()) {
            Replace(local.FileName, kTopListPage);
        }
        const HRESULT localSet = game_->SetLocalTopListSetup(&local);
        netquill::FreeRecord(local);
        if (localSet != S_OK) {
            TakeFailureSteps(ErrorText(*game_.get()));
            return false;
        }
        // Installed last, when each setup step has succeeded. A lambda without captures can serve
        // as a plain function pointer, so the object travels as the context. OnIdle is looked up
        // at each call and may be set or cleared later.
        game_->SetIdleHandler(
            [](void* context) {
                auto* self = static_cast<InternetFeatures*>(context);
                if (self->OnIdle) {
                    self->OnIdle();
                }
            },
            this);
    } catch (const std::exception& e) {
        TakeFailureSteps(e.what());
        return false;
    }
    failedStep_.clear();
    return true;
}

bool InternetFeatures::Call(std::string_view what, const std::function<HRESULT(IInternetGame&)>& call) {
    if (!options_.LibraryAvailable || !game_) {
        return false;
    }
    // The library's idle handler may run game code; that code never reaches the library again.
    if (inCall_) {
        // Refusing a nested call leaves the library switched on, unlike a failed call, so the
        // outer call can still finish normally.
        environment_.Log->WriteLog(what, "refused: another library call is running");
        return false;
    }
    inCall_ = true;
    // Starting from a failure means an exception in the call ends in the same branch below as a
    // failing status.
    HRESULT status = platform::E_FAIL;
    std::string failure;
    try {
        // The scope lies inside the try block, so the timer is restored before the failure is
        // logged, after an exception too.
        FramesStopped stopped(environment_);
        status = call(*game_.get());
        if (status != S_OK) {
            failure = ErrorText(*game_.get());
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    inCall_ = false;
    if (status != S_OK) {
        environment_.Log->WriteLog(what, failure.empty() ? "status " + std::to_string(status) : failure);
        options_.LibraryAvailable = false;
        return false;
    }
    return true;
}

std::int32_t InternetFeatures::PostResult(const WorldResult& result) {
    netquill::TPlayer player{};
    player.Date = BstrFromUtf8("");
    player.Name = BstrFromUtf8(result.Name);
    player.Difficulty = BstrFromUtf8(result.Difficulty);
    player.Score = BstrFromUtf8(result.Score);
    player.Rank = BstrFromUtf8(result.Rank);
    player.Medals = BstrFromUtf8(result.Medals);
    player.Subject = BstrFromUtf8(result.Subject);
    // The place stays -1 when Call refuses and the request never runs, so its result needs no
    // separate check. The player's strings are freed on either path.
    std::int32_t place = -1;
    Call("PostScore", [&](IInternetGame& game) { return game.PostScore(&player, &place); });
    netquill::FreeRecord(player);
    return place;
}

}  // namespace zorbrix
