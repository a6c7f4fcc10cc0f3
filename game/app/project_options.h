#pragma once

#include <cstdint>
#include <string>

#include "game/startup/program_log.h"
#include "game/startup/version_info.h"
#include "platform/system/registry.h"

namespace zorbrix {

inline constexpr const char* kDefaultGameServer = "127.0.0.1:8080";
// The public half of the maker's release key; its secret half never leaves the maker's server.
inline constexpr const char* kDefaultUpdatePublicKey =
    "79885a5f9428c636ea31906a120b6fe6f92b0c72a4e72f86113ca8ca32ba5bcb";
inline constexpr std::int32_t kMaxServerTimeOut = 120000;

// The project options kept in the product's registry section.
struct ProjectOptions {
    std::string Bif;
    bool InternetEnabled = false;  // "CheckInternet"
    // The internet library's component was created and set up in this run (not stored).
    bool LibraryAvailable = false;
    bool InsertTopList = false;
    bool AutoUpdate = false;  // "AutoUpDate"
    bool PlayAVI = true;
    std::string Language;
    std::int32_t DateLastUpData = 0;  // days since 1970-01-01 of the last automatic check; 0: none
    // The game server ("GameServer", host[:port]) and the library's request time-out
    // ("ServerTimeOut", milliseconds; 0 keeps the library's own).
    std::string GameServer = kDefaultGameServer;
    std::int32_t ServerTimeOut = 0;
    // The maker's public key that every downloaded file must be signed with ("UpdatePublicKey",
    // hexadecimal); a setting so that a maker's own server and key can be used.
    std::string UpdatePublicKey = kDefaultUpdatePublicKey;
    // Set once they were read in this run: only then are they written back.
    bool Loaded = false;
};

// Reads the options; a failure logs "LoadOptionsProject" and leaves the defaults of a failed read
// ("Zorbrix2.bif", all switches off, "419").
ProjectOptions LoadOptionsProject(platform::Registry& registry, const TVSFillFileInfo& version,
                                  ProgramLog& log);

// Writes the options, "Language" as the language code in use; a failure logs "SaveOptionsProject".
void SaveOptionsProject(platform::Registry& registry, const TVSFillFileInfo& version,
                        const ProjectOptions& options, const std::string& langCode, ProgramLog& log);

// Days since 1970-01-01 of the local calendar date today, and the date text stored for it.
std::int32_t TodayDate();
std::string DateText(std::int32_t days);
// 0 for a text that is no date "YYYY-MM-DD".
std::int32_t DateFromText(const std::string& text);

}  // namespace zorbrix
