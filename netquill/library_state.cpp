/*
 * Holds the one shared state of the loaded library and keeps its two network clients and the local
 * top list in step with the current setup. Initialize builds the clients, gives them the detected
 * proxy and applies the default setup; ApplySetup can then be called again with other values.
 * Finalize drops the clients but leaves the setup and the local list in place, which is why code
 * here tests the client pointers before using them.
 */
#include "netquill/library_state.h"

#include <filesystem>

#include "netquill/text_rules.h"

namespace zorbrix::netquill {

LibraryState& LibraryState::Get() {
    static LibraryState state;
    return state;
}

LibraryState::LibraryState()
    : registry_(std::make_unique<platform::Registry>(platform::Registry::CurrentUser())) {
    // The local top list works before Initialize once a setup has named its key.
    std::string key = CurrentSetup.RegistryKey;
    // Built in the body because registry_ is declared after LocalList and so is not yet
    // constructed when LocalList's own initialiser would run.
    LocalList = std::make_unique<LocalTopList>(*registry_, key);
}

platform::Registry& LibraryState::Registry() {
    return *registry_;
}

LocalTopList& LibraryState::Local() {
    return *LocalList;
}

void LibraryState::RunIdle() const {
    if (Idle) {
        Idle(IdleContext);
    }
}

// Starts again from the default setup, discarding one applied earlier. True needs both clients
// created and the proxy settings readable.
bool LibraryState::Initialize() {
    CurrentSetup = InternetSetup{};
    LanguageCode = "eng";
    bool ok = true;
    ProxyFinder = std::make_unique<TInternetOption>();
    try {
        TopList = std::make_unique<TTopList>();
        UpdateSession = std::make_unique<TUpdateSession>();
    } catch (const std::exception&) {
        ok = false;
    }
    bool detected = ProxyFinder->Detect(InternetSettings::ForCurrentUser(*registry_));
    if (detected) {
        TInternetOption::Proxy proxy;
        if (TopList) {
            TopList->UseProxy = ProxyFinder->UseProxy;
            if (TopList->UseProxy) {
                ProxyFinder->GetProxy("http", proxy);
                TopList->ProxyHost = proxy.host;
                TopList->ProxyPort = proxy.port;
            }
        }
        if (UpdateSession) {
            UpdateSession->UseProxy = ProxyFinder->UseProxy;
            if (UpdateSession->UseProxy) {
                ProxyFinder->GetProxy("http", proxy);
                UpdateSession->ProxyHost = proxy.host;
                UpdateSession->ProxyPort = proxy.port;
            }
        }
    }
    // Reflects only that the proxy settings could be read; no connection is tried here.
    Online = detected;
    ApplySetup(CurrentSetup);
    return ok && Online;
}

void LibraryState::Finalize() {
    UpdateSession.reset();
    TopList.reset();
    ProxyFinder.reset();
}

void LibraryState::ApplySetup(const InternetSetup& setup) {
    CurrentSetup = setup;
    std::string key = CurrentSetup.RegistryKey;
    // One trailing backslash is dropped, so "SOFTWARE\Orvane\" and "SOFTWARE\Orvane" name the same
    // key.
    if (!key.empty() && key.back() == '\\') {
        key.pop_back();
    }
    CurrentSetup.RegistryKey = key;
    const std::string& lang = CurrentSetup.Language;
    LanguageCode = lang == "0419" ? "rus" : lang == "0407" ? "grm" : lang == "040C" ? "fr" : "eng";
    if (TopList) {
        TopList->Host = toLower(CurrentSetup.Host);
        TopList->GetLastPath = toLower(CurrentSetup.GetLastScript);
        TopList->SetNewPath = toLower(CurrentSetup.SetNewScript);
        TopList->Port = CurrentSetup.Port;
        TopList->TimeOut = CurrentSetup.TimeOut;
        // The callback reads Idle when it runs, so a handler set later takes effect without
        // applying the setup again.
        TopList->OnIdle = [this] { RunIdle(); };
    }
    if (UpdateSession) {
        auto& u = *UpdateSession;
        u.Host = toLower(CurrentSetup.Host);
        u.Version = CurrentSetup.Version;
        u.Language = LanguageCode;
        u.ScriptPath = toLower(CurrentSetup.UpdateScript);
        u.Port = CurrentSetup.Port;
        u.TimeOut = CurrentSetup.TimeOut;
        u.Product = toLower(CurrentSetup.Project);
        // A blank folder means the default one, replaced before the folder is created.
        std::string dir = cleanBlanks(CurrentSetup.DownloadDir);
        if (dir.empty()) {
            dir = TUpdateSession::DefaultDownloadDir();
        }
        std::filesystem::create_directories(dir);  // throws to the caller when it cannot
        u.DownloadDir = dir;
        u.FreeLabel = LanguageCode == "rus" ? "Бесплатно" : LanguageCode == "grm" ? "Kostenlos" : "Free";
        u.OnIdle = [this] { RunIdle(); };
    }
    LocalList->SetLocalListKey(key);
}

}  // namespace zorbrix::netquill
