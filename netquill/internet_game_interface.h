#pragma once

// The interface between the game and the internet library, declared identically on both
// sides. Records cross by value; every string is a BSTR owned by the record, and an
// out-record belongs to the caller afterwards (free it with the matching Free function).
// Every operation returns a status; a failure carries its message, which the caller reads
// through IErrorInfo (QueryInterface on the same object) before its next call.

#include <cstdint>

#include "platform/system/com_abi.h"

namespace zorbrix::netquill {

using platform::BSTR;
using platform::GUID;
using platform::HRESULT;

constexpr GUID CLSID_InternetGame = platform::MakeGuid("{7FB3E3A1-829B-11D3-8032-00A0C941A56C}");
constexpr GUID IID_IInternetGame = platform::MakeGuid("{4D7ED800-82BC-11D3-8032-00A0C941A56C}");
constexpr GUID LIBID_R_Internet = platform::MakeGuid("{7FB3E3A2-829C-11D3-8032-00A0C941A56C}");
constexpr GUID IID_IErrorInfo = platform::MakeGuid("{1CF2B120-547D-101B-8E65-08002B2BD119}");
constexpr const char* kInternetGameProgId = "R_Internet.InternetGame";
constexpr const char* kInternetGameDescription = "Orvane Internet DLL";

using WordBool = std::int16_t;  // 0 false, -1 true

struct TInternetSetup {
    BSTR Host;
    std::int32_t Port;
    std::int32_t TimeOut;
    BSTR Version;
    BSTR Language;
    BSTR Project;
    BSTR RegistryKey;
    BSTR GetLastScript;
    BSTR SetNewScript;
    BSTR UpdateScript;
    BSTR DownloadDir;
};

struct TPlayer {
    BSTR Date;
    BSTR Name;
    BSTR Difficulty;
    BSTR Score;
    BSTR Rank;
    BSTR Medals;
    BSTR Subject;
};

struct TLocalTopListSetup {
    BSTR HTMLDir, MedalsDir, RanksDir, TemplateDir, LevelDir, MaxCount, FileName, ImgHeight, LevelWidth,
        RanksWidth, MedalWidth, RanksExp, MedalExp, LevelExp;
};

struct TCurrentDownloadStatus {
    BSTR FileName;
    std::int32_t FileIndex;
    std::int32_t FileCount;
    std::int32_t FileSize;
    std::int32_t FileReceived;
    std::int32_t TotalSize;
    std::int32_t TotalReceived;
    std::int32_t DoneCount;
    BSTR DoneFiles;
    BSTR FailedFiles;
};

struct TUpdateFilter {
    WordBool SkipInstalled;
    WordBool AddPrice;
    WordBool Free;
    WordBool Shareware;
    WordBool Paid;
};

// Called by the library while a request blocks, so that the caller's pending work (its timers
// reading the download status, an abort) can run, as the desktop's message loop did.
using IdleHandler = void (*)(void* context);

// The operations in the order of the interface table.
struct IInternetGame : platform::IUnknown {
    virtual HRESULT Initialize(WordBool* online) = 0;
    virtual HRESULT Finalize() = 0;
    virtual HRESULT GetInternetSetup(TInternetSetup* setup) = 0;
    virtual HRESULT SetInternetSetup(const TInternetSetup* setup) = 0;
    virtual HRESULT GetVersion(BSTR* version) = 0;
    virtual HRESULT CheckInternet(WordBool* answers) = 0;
    virtual HRESULT GetLastWorldScore(std::int32_t* score) = 0;
    virtual HRESULT PostScore(const TPlayer* player, std::int32_t* place) = 0;
    virtual HRESULT ShowWorldTopList() = 0;
    virtual HRESULT CheckForUpdates(std::int32_t* count) = 0;
    virtual HRESULT GetUpdateList(TUpdateFilter filter, BSTR* list, std::int32_t* count) = 0;
    virtual HRESULT DownloadOfferedUpdates(WordBool skipInstalled, std::int32_t* done) = 0;
    virtual HRESULT DownloadUpdates(BSTR displayLines, std::int32_t* done) = 0;
    virtual HRESULT GetCurrentDownloadStatus(TCurrentDownloadStatus* status) = 0;
    virtual HRESULT AbortDownload(WordBool stopRun) = 0;
    virtual HRESULT LoadExistList(BSTR fileName) = 0;
    virtual HRESULT AddExistComponent(BSTR name, BSTR version) = 0;
    virtual HRESULT GetExistList(BSTR* names, BSTR* versions) = 0;
    virtual HRESULT GetLocalTopListSetup(TLocalTopListSetup* setup) = 0;
    virtual HRESULT SetLocalTopListSetup(const TLocalTopListSetup* setup) = 0;
    virtual HRESULT GetLastScore(std::int32_t* score) = 0;
    virtual HRESULT AddLocalPlayer(const TPlayer* player) = 0;
    virtual HRESULT WriteLocalTopListPage() = 0;
    virtual HRESULT ShowLocalTopList() = 0;
    virtual HRESULT GetLocalBestPlayer(TPlayer* player, WordBool* found) = 0;
    virtual HRESULT IsLocalTopListScore(std::int32_t score, WordBool* enters) = 0;
    virtual HRESULT GetLocalTopListCount(std::int32_t* count) = 0;
    virtual HRESULT GetLocalPlayer(std::int32_t index, TPlayer* player, WordBool* found) = 0;
    // Added after the table on this platform: the stand-in for letting window messages run.
    virtual HRESULT SetIdleHandler(IdleHandler handler, void* context) = 0;

protected:
    ~IInternetGame() = default;
};

// The failure message of the object's last failed operation.
struct IErrorInfo : platform::IUnknown {
    virtual HRESULT GetGUID(GUID* iid) = 0;
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* file) = 0;
    virtual HRESULT GetHelpContext(std::uint32_t* context) = 0;

protected:
    ~IErrorInfo() = default;
};

template <typename Record, std::size_t N>
inline void FreeStrings(Record& r, BSTR Record::*const (&fields)[N]) {
    for (auto f : fields) {
        platform::SysFreeString(r.*f);
        r.*f = nullptr;
    }
}

inline void FreeRecord(TPlayer& p) {
    static constexpr BSTR TPlayer::*fields[] = {&TPlayer::Date,   &TPlayer::Name, &TPlayer::Difficulty,
                                                &TPlayer::Score,  &TPlayer::Rank, &TPlayer::Medals,
                                                &TPlayer::Subject};
    FreeStrings(p, fields);
}

inline void FreeRecord(TInternetSetup& s) {
    using S = TInternetSetup;
    static constexpr BSTR S::*fields[] = {&S::Host,         &S::Version,      &S::Language,
                                          &S::Project,      &S::RegistryKey,  &S::GetLastScript,
                                          &S::SetNewScript, &S::UpdateScript, &S::DownloadDir};
    FreeStrings(s, fields);
}

inline void FreeRecord(TLocalTopListSetup& s) {
    using S = TLocalTopListSetup;
    static constexpr BSTR S::*fields[] = {&S::HTMLDir,    &S::MedalsDir,  &S::RanksDir,   &S::TemplateDir,
                                          &S::LevelDir,   &S::MaxCount,   &S::FileName,   &S::ImgHeight,
                                          &S::LevelWidth, &S::RanksWidth, &S::MedalWidth, &S::RanksExp,
                                          &S::MedalExp,   &S::LevelExp};
    FreeStrings(s, fields);
}

inline void FreeRecord(TCurrentDownloadStatus& s) {
    using S = TCurrentDownloadStatus;
    static constexpr BSTR S::*fields[] = {&S::FileName, &S::DoneFiles, &S::FailedFiles};
    FreeStrings(s, fields);
}

}  // namespace zorbrix::netquill
