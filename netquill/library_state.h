#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "netquill/internet_game_interface.h"
#include "netquill/internet_option.h"
#include "netquill/local_top_list.h"
#include "netquill/top_list.h"
#include "netquill/update_session.h"

namespace zorbrix::netquill {

// The connection and server setup, as the library keeps it (UTF-8 texts).
struct InternetSetup {
    std::string Host = "scores.zorbrix.net";
    std::int32_t Port = 80;
    std::int32_t TimeOut = 5000;
    std::string Version = "1.00";
    std::string Language = "0409";
    std::string Project = "zorbrixrus";
    std::string RegistryKey = "SOFTWARE\\Orvane\\zorbrixrus";
    std::string GetLastScript = "cgi-bin/get_last.pl";
    std::string SetNewScript = "cgi-bin/set_new.pl";
    std::string UpdateScript = "cgi-bin/get_updt.pl";
    std::string DownloadDir = TUpdateSession::DefaultDownloadDir();
};

// Everything the library remembers, once per loaded library: every component instance sees
// the same setup and clients.
class LibraryState {
public:
    static LibraryState& Get();

    InternetSetup CurrentSetup;
    std::unique_ptr<TInternetOption> ProxyFinder;
    std::unique_ptr<TTopList> TopList;
    std::unique_ptr<TUpdateSession> UpdateSession;
    bool Online = false;
    std::string LanguageCode = "eng";
    std::unique_ptr<LocalTopList> LocalList;

    IdleHandler Idle = nullptr;
    void* IdleContext = nullptr;

    bool Initialize();
    void Finalize();
    // Takes the setup over and hands it to the clients. Throws when the download folder
    // cannot be created.
    void ApplySetup(const InternetSetup& setup);
    LocalTopList& Local();
    platform::Registry& Registry();

    // Live objects and server locks, for the unload question.
    std::atomic<std::int32_t> ObjectCount = 0;
    std::atomic<std::int32_t> LockCount = 0;

private:
    LibraryState();
    void RunIdle() const;
    std::unique_ptr<platform::Registry> registry_;
};

}  // namespace zorbrix::netquill
