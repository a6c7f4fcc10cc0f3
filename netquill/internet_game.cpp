/*
 * Translates COM calls into work on the shared LibraryState and its parts: the world top list, the
 * update session and the local top list. Most methods run their body inside Guarded, which turns
 * exceptions into E_FAIL and keeps the message for GetDescription. Incoming strings are converted
 * to UTF-8, and outgoing ones are new strings that the caller must free. Several methods report
 * being offline, or a failed request, through a value such as -1 while still returning S_OK, so
 * callers must check both.
 */
#include "netquill/internet_game.h"

#include <memory>
#include <stdexcept>

#include "netquill/library_state.h"
#include "netquill/text_rules.h"
#include "platform/system/shell_open.h"

namespace zorbrix::netquill {
namespace {

using platform::BstrFromUtf8;
using platform::Utf8FromBstr;

// True has all bits set, as COM's own boolean type expects. Incoming flags are compared with 0
// instead, so any nonzero value counts as true.
constexpr WordBool kTrue = -1;
constexpr WordBool kFalse = 0;
WordBool word(bool b) {
    return b ? kTrue : kFalse;
}

// Turns a failed allocation into an exception, so that code building several strings has one
// failure path. The caller owns the result.
BSTR fresh(const std::string& text) {
    BSTR s = BstrFromUtf8(text);
    if (!s) {
        throw std::bad_alloc();
    }
    return s;
}

// Line breaks go between lines only: "a" and "b" give "a\r\nb", and an empty list gives an empty
// text.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text += "\r\n";
        }
        text += lines[i];
    }
    return text;
}

// The values are matched to the fields of LocalPlayer by position, so this order must follow its
// declaration.
LocalPlayer fromRecord(const TPlayer& p) {
    return {Utf8FromBstr(p.Date), Utf8FromBstr(p.Name),   Utf8FromBstr(p.Difficulty), Utf8FromBstr(p.Score),
            Utf8FromBstr(p.Rank), Utf8FromBstr(p.Medals), Utf8FromBstr(p.Subject)};
}

// Builds the strings in a zeroed local record and copies it out only when all exist. On failure
// the ones already made are freed and `out` is unchanged. The old content of `out` is overwritten
// without being freed, so it must not own strings.
void toRecord(const LocalPlayer& p, TPlayer& out) {
    TPlayer r{};
    try {
        r.Date = fresh(p.Date);
        r.Name = fresh(p.Name);
        r.Difficulty = fresh(p.Difficulty);
        r.Score = fresh(p.Score);
        r.Rank = fresh(p.Rank);
        r.Medals = fresh(p.Medals);
        r.Subject = fresh(p.Subject);
    } catch (...) {
        FreeRecord(r);
        throw;
    }
    out = r;
}

// The exception ends in Guarded, so a null pointer gives E_FAIL with a message here, while the
// methods outside Guarded return E_POINTER.
template <typename T>
void require(T* p) {
    if (!p) {
        throw std::invalid_argument("a result pointer is missing");
    }
}

}  // namespace

// Counted from construction to destruction, so DllCanUnloadNow refuses while an object lives.
TInternetGame::TInternetGame() {
    ++LibraryState::Get().ObjectCount;
}
TInternetGame::~TInternetGame() {
    --LibraryState::Get().ObjectCount;
}

HRESULT TInternetGame::QueryInterface(platform::REFIID iid, void** object) {
    if (!object) {
        return platform::E_POINTER;
    }
    // IUnknown and the main interface give the same pointer, because COM clients compare IUnknown
    // pointers to tell whether two interfaces belong to one object.
    if (iid == platform::IID_IUnknown || iid == IID_IInternetGame) {
        *object = static_cast<IInternetGame*>(this);
    } else if (iid == IID_IErrorInfo) {
        *object = static_cast<IErrorInfo*>(this);
    } else {
        *object = nullptr;
        return platform::E_NOINTERFACE;
    }
    AddRef();
    return platform::S_OK;
}

std::uint32_t TInternetGame::AddRef() {
    return ++refs_;
}

std::uint32_t TInternetGame::Release() {
    // The new count is kept in a local variable because the member is gone once the object is
    // deleted below.
    std::uint32_t left = --refs_;
    if (left == 0) {
        std::unique_ptr<TInternetGame> last(this);  // the count was the owner
    }
    return left;
}

// Success clears the last message, so GetDescription speaks only of the latest guarded call. The
// body runs before this returns, which is why the callers' lambdas may capture their parameters by
// reference.
template <typename Body>
HRESULT TInternetGame::Guarded(Body body) {
    try {
        body();
        lastError_.clear();
        return platform::S_OK;
    } catch (const std::exception& e) {
        lastError_ = e.what();
    } catch (...) {
        lastError_ = "unknown failure";
    }
    return platform::E_FAIL;
}

// S_OK says only that nothing was thrown; whether the library is online is in the result value.
HRESULT TInternetGame::Initialize(WordBool* online) {
    return Guarded([&] {
        require(online);
        *online = word(LibraryState::Get().Initialize());
    });
}

HRESULT TInternetGame::Finalize() {
    return Guarded([] { LibraryState::Get().Finalize(); });
}

HRESULT TInternetGame::GetInternetSetup(TInternetSetup* setup) {
    return Guarded([&] {
        require(setup);
        const InternetSetup& s = LibraryState::Get().CurrentSetup;
        // Starts zeroed so that fields not reached yet are null if FreeRecord has to run. The
        // caller's record is written last and stays unchanged on failure.
        TInternetSetup r{};
        try {
            r.Host = fresh(s.Host);
            r.Port = s.Port;
            r.TimeOut = s.TimeOut;
            r.Version = fresh(s.Version);
            r.Language = fresh(s.Language);
            r.Project = fresh(s.Project);
            r.RegistryKey = fresh(s.RegistryKey);
            r.GetLastScript = fresh(s.GetLastScript);
            r.SetNewScript = fresh(s.SetNewScript);
            r.UpdateScript = fresh(s.UpdateScript);
            r.DownloadDir = fresh(s.DownloadDir);
        } catch (...) {
            FreeRecord(r);
            throw;
        }
        *setup = r;
    });
}

// Replaces the whole setup, so a caller that wants to change one field should read the current
// setup first. All strings are converted before ApplySetup, so a failed conversion changes
// nothing.
HRESULT TInternetGame::SetInternetSetup(const TInternetSetup* setup) {
    return Guarded([&] {
        require(setup);
        InternetSetup s;
        s.Host = Utf8FromBstr(setup->Host);
        s.Port = setup->Port;
        s.TimeOut = setup->TimeOut;
        s.Version = Utf8FromBstr(setup->Version);
        s.Language = Utf8FromBstr(setup->Language);
        s.Project = Utf8FromBstr(setup->Project);
        s.RegistryKey = Utf8FromBstr(setup->RegistryKey);
        s.GetLastScript = Utf8FromBstr(setup->GetLastScript);
        s.SetNewScript = Utf8FromBstr(setup->SetNewScript);
        s.UpdateScript = Utf8FromBstr(setup->UpdateScript);
        s.DownloadDir = Utf8FromBstr(setup->DownloadDir);
        LibraryState::Get().ApplySetup(s);
    });
}

HRESULT TInternetGame::GetVersion(BSTR* version) {
    return Guarded([&] {
        require(version);
        *version = fresh("1.1");
    });
}

HRESULT TInternetGame::CheckInternet(WordBool* answers) {
    return Guarded([&] {
        require(answers);
        // The tests run left to right: the server is asked only when the library is online and a
        // top list exists.
        auto& st = LibraryState::Get();
        *answers = word(st.Online && st.TopList && st.TopList->CheckServer());
    });
}

HRESULT TInternetGame::GetLastWorldScore(std::int32_t* score) {
    return Guarded([&] {
        require(score);
        // Being offline or having no top list gives -1 with S_OK, not an error.
        auto& st = LibraryState::Get();
        *score = st.Online && st.TopList ? st.TopList->GetLast() : -1;
    });
}

HRESULT TInternetGame::PostScore(const TPlayer* player, std::int32_t* place) {
    return Guarded([&] {
        require(player);
        require(place);
        auto& st = LibraryState::Get();
        // Nothing is posted when offline; the place is then -1 and the call still succeeds.
        if (!st.Online || !st.TopList) {
            *place = -1;
            return;
        }
        TNewPlayer p;
        // The address comes from the registry key named in the current setup, not from the
        // caller's record; a missing entry becomes an empty text. The record's Date and Name are
        // not copied.
        p.Email = st.Registry().ReadString(st.CurrentSetup.RegistryKey, "PlayerEmail").value_or("");
        p.Difficulty = Utf8FromBstr(player->Difficulty);
        p.Score = Utf8FromBstr(player->Score);
        p.Rank = Utf8FromBstr(player->Rank);
        p.Subject = Utf8FromBstr(player->Subject);
        p.Medals = cleanBlanks(Utf8FromBstr(player->Medals));
        *place = st.TopList->PostNewPlayer(p);
    });
}

HRESULT TInternetGame::ShowWorldTopList() {
    return Guarded([] {
        const auto& st = LibraryState::Get();
        auto opened =
            platform::ShellOpen("http://" + st.CurrentSetup.Host + "/cgi-bin/get_top.pl?tpl=zorb1&hall=rus");
        // The page is opened without asking whether the library is online, so only a failure to
        // start the viewer is reported.
        if (!opened.started) {
            throw std::runtime_error("cannot open the world top list: " + opened.error);
        }
    });
}

HRESULT TInternetGame::CheckForUpdates(std::int32_t* count) {
    return Guarded([&] {
        require(count);
        auto& st = LibraryState::Get();
        *count = -1;
        if (st.Online && st.UpdateSession) {
            // A failed check is caught here and becomes a count of -1 with S_OK, so GetDescription
            // has no message for it.
            try {
                *count = st.UpdateSession->CheckUpdates();
            } catch (const std::exception&) {
                *count = -1;
            }
        }
    });
}

HRESULT TInternetGame::GetUpdateList(TUpdateFilter filter, BSTR* list, std::int32_t* count) {
    return Guarded([&] {
        require(list);
        require(count);
        auto& st = LibraryState::Get();
        std::vector<std::string> lines;
        // Stays -1 without a session or after a failure, which sets those cases apart from 0 for
        // no offers. The session is used even when the library is offline.
        int n = -1;
        if (st.UpdateSession) {
            try {
                // Each flag adds its category bit, so Free and Paid together ask for both kinds;
                // with no flag set the mask is 0.
                int categories = (filter.Free ? kCategoryFree : 0) |
                                 (filter.Shareware ? kCategoryShareware : 0) |
                                 (filter.Paid ? kCategoryPaid : 0);
                n = st.UpdateSession->GetOfferedList(lines, filter.SkipInstalled != 0, categories,
                                                     filter.AddPrice != 0);
            } catch (const std::exception&) {
                n = -1;
            }
        }
        *list = fresh(n > 0 ? joinLines(lines) : std::string());
        *count = n;
    });
}

// Unlike DownloadUpdates, this gives 0 when offline and lets an exception from the session become
// E_FAIL.
HRESULT TInternetGame::DownloadOfferedUpdates(WordBool skipInstalled, std::int32_t* done) {
    return Guarded([&] {
        require(done);
        auto& st = LibraryState::Get();
        *done = st.Online && st.UpdateSession ? st.UpdateSession->DownloadOffered(skipInstalled != 0) : 0;
    });
}

HRESULT TInternetGame::DownloadUpdates(BSTR displayLines, std::int32_t* done) {
    return Guarded([&] {
        require(done);
        auto& st = LibraryState::Get();
        *done = -1;
        if (st.Online && st.UpdateSession) {
            try {
                // The caller's text holds one display line per file. DoneCount is read only after
                // the download call has returned.
                st.UpdateSession->DownloadFiles(splitLines(Utf8FromBstr(displayLines)));
                *done = st.UpdateSession->DoneCount;
            } catch (const std::exception&) {
                *done = -1;
            }
        }
    });
}

HRESULT TInternetGame::GetCurrentDownloadStatus(TCurrentDownloadStatus* status) {
    return Guarded([&] {
        require(status);
        // Without a session the numbers stay 0 and the texts are empty, so a caller may ask at any
        // time.
        TCurrentDownloadStatus r{};
        const auto& st = LibraryState::Get();
        if (st.UpdateSession) {
            const auto& u = *st.UpdateSession;
            // The session counts in 64 bits but the record holds 32. A size of 5000000000 is
            // reported as 2147483647 instead of wrapping to a wrong number.
            auto clamp = [](std::int64_t v) {
                return static_cast<std::int32_t>(v > 0x7FFFFFFF    ? 0x7FFFFFFF
                                                 : v < -0x7FFFFFFF ? -0x7FFFFFFF
                                                                   : v);
            };
            r.FileIndex = u.FileIndex;
            r.FileCount = u.FileCount;
            r.FileSize = clamp(u.FileSize);
            r.FileReceived = clamp(u.FileReceived);
            r.TotalSize = clamp(u.TotalSize);
            r.TotalReceived = clamp(u.TotalReceived());
            r.DoneCount = u.DoneCount;
        }
        // The strings come after the numbers because only they need freeing when an allocation
        // fails.
        try {
            r.FileName = fresh(st.UpdateSession ? st.UpdateSession->CurrentFile : "");
            r.DoneFiles = fresh(st.UpdateSession ? joinLines(st.UpdateSession->DoneList) : "");
            r.FailedFiles = fresh(st.UpdateSession ? joinLines(st.UpdateSession->FailedList) : "");
        } catch (...) {
            FreeRecord(r);
            throw;
        }
        *status = r;
    });
}

HRESULT TInternetGame::AbortDownload(WordBool stopRun) {
    return Guarded([&] {
        auto& st = LibraryState::Get();
        // With no session there is nothing to stop, and the call succeeds.
        if (st.UpdateSession) {
            st.UpdateSession->Abort(stopRun != 0);
        }
    });
}

HRESULT TInternetGame::LoadExistList(BSTR fileName) {
    return Guarded([&] {
        auto& st = LibraryState::Get();
        // Without a session the file is not read and the call still returns S_OK;
        // AddExistComponent drops its entry in the same way.
        if (st.UpdateSession) {
            st.UpdateSession->ExistList.LoadFromFile(Utf8FromBstr(fileName));
        }
    });
}

HRESULT TInternetGame::AddExistComponent(BSTR name, BSTR version) {
    return Guarded([&] {
        auto& st = LibraryState::Get();
        if (st.UpdateSession) {
            // Builds the list's text form: name "map" with version "2" is added as "map||2||".
            st.UpdateSession->ExistList.Add(Utf8FromBstr(name) + "||" + Utf8FromBstr(version) + "||");
        }
    });
}

HRESULT TInternetGame::GetExistList(BSTR* names, BSTR* versions) {
    return Guarded([&] {
        require(names);
        require(versions);
        std::vector<std::string> n, v;
        auto& st = LibraryState::Get();
        if (st.UpdateSession) {
            auto& list = st.UpdateSession->ExistList;
            // GoTo moves the list's own Current entry, so reading the list changes its position.
            // Both texts are filled in the same step, so line i of one belongs to line i of the
            // other.
            for (int i = 0; i < list.Count(); ++i) {
                list.GoTo(i);
                n.push_back(list.Current.Name);
                v.push_back(list.Current.Version);
            }
        }
        // Holds the names while the versions are allocated, so they are freed if that throws.
        // Neither result is written until both strings exist.
        platform::UniqueBstr first(fresh(joinLines(n)));
        *versions = fresh(joinLines(v));
        *names = first.Release();
    });
}

HRESULT TInternetGame::GetLocalTopListSetup(TLocalTopListSetup* setup) {
    return Guarded([&] {
        require(setup);
        LocalTopListSetup s = LibraryState::Get().Local().GetSetup();
        TLocalTopListSetup r{};
        // Pairs by position with LocalTopListSetup::Fields(): entry i here receives the field at i
        // there. A new field must be added to both at the same place, because the loop below runs
        // to the length of Fields() and would read past a shorter array.
        BSTR TLocalTopListSetup::*const fields[] = {
            &TLocalTopListSetup::HTMLDir,    &TLocalTopListSetup::MedalsDir,
            &TLocalTopListSetup::RanksDir,   &TLocalTopListSetup::TemplateDir,
            &TLocalTopListSetup::LevelDir,   &TLocalTopListSetup::MaxCount,
            &TLocalTopListSetup::FileName,   &TLocalTopListSetup::ImgHeight,
            &TLocalTopListSetup::LevelWidth, &TLocalTopListSetup::RanksWidth,
            &TLocalTopListSetup::MedalWidth, &TLocalTopListSetup::RanksExp,
            &TLocalTopListSetup::MedalExp,   &TLocalTopListSetup::LevelExp};
        const auto& names = LocalTopListSetup::Fields();
        try {
            for (std::size_t i = 0; i < names.size(); ++i) {
                r.*fields[i] = fresh(s.*(names[i].second));
            }
        } catch (...) {
            FreeRecord(r);
            throw;
        }
        *setup = r;
    });
}

// Replaces all the fields at once, so those the caller leaves empty do not keep their old values.
HRESULT TInternetGame::SetLocalTopListSetup(const TLocalTopListSetup* setup) {
    return Guarded([&] {
        require(setup);
        const TLocalTopListSetup& r = *setup;
        LocalTopListSetup s;
        s.HTMLDir = Utf8FromBstr(r.HTMLDir);
        s.MedalsDir = Utf8FromBstr(r.MedalsDir);
        s.RanksDir = Utf8FromBstr(r.RanksDir);
        s.TemplateDir = Utf8FromBstr(r.TemplateDir);
        s.LevelDir = Utf8FromBstr(r.LevelDir);
        s.MaxCount = Utf8FromBstr(r.MaxCount);
        s.FileName = Utf8FromBstr(r.FileName);
        s.ImgHeight = Utf8FromBstr(r.ImgHeight);
        s.LevelWidth = Utf8FromBstr(r.LevelWidth);
        s.RanksWidth = Utf8FromBstr(r.RanksWidth);
        s.MedalWidth = Utf8FromBstr(r.MedalWidth);
        s.RanksExp = Utf8FromBstr(r.RanksExp);
        s.MedalExp = Utf8FromBstr(r.MedalExp);
        s.LevelExp = Utf8FromBstr(r.LevelExp);
        LibraryState::Get().Local().SetSetup(s);
    });
}

HRESULT TInternetGame::GetLastScore(std::int32_t* score) {
    return Guarded([&] {
        require(score);
        // A list that cannot be read counts as a score of 0 and the call succeeds.
        try {
            *score = LibraryState::Get().Local().GetLastScore();
        } catch (const std::exception&) {
            *score = 0;
        }
    });
}

HRESULT TInternetGame::AddLocalPlayer(const TPlayer* player) {
    return Guarded([&] {
        require(player);
        LibraryState::Get().Local().AddLocalPlayer(fromRecord(*player));
    });
}

// A failure to write the page reaches Guarded, so the caller gets E_FAIL and can read the reason.
HRESULT TInternetGame::WriteLocalTopListPage() {
    return Guarded([] { LibraryState::Get().Local().WriteLocalTopListPage(); });
}

HRESULT TInternetGame::ShowLocalTopList() {
    return Guarded([] {
        // The page is prepared first, and its result is what the shell opens; an exception there
        // means nothing is opened.
        auto opened = platform::ShellOpen(LibraryState::Get().Local().PreparePageToShow());
        if (!opened.started) {
            throw std::runtime_error("cannot open the local top list: " + opened.error);
        }
    });
}

// The best player is the entry at index 0, so this relies on the list being kept best first.
HRESULT TInternetGame::GetLocalBestPlayer(TPlayer* player, WordBool* found) {
    return GetLocalPlayer(0, player, found);
}

HRESULT TInternetGame::IsLocalTopListScore(std::int32_t score, WordBool* enters) {
    return Guarded([&] {
        require(enters);
        *enters = word(LibraryState::Get().Local().IsLocalTopListScore(score));
    });
}

HRESULT TInternetGame::GetLocalTopListCount(std::int32_t* count) {
    return Guarded([&] {
        require(count);
        // A failure gives -1, which a caller can tell from an empty list's 0.
        try {
            *count = LibraryState::Get().Local().GetLocalTopListCount();
        } catch (const std::exception&) {
            *count = -1;
        }
    });
}

HRESULT TInternetGame::GetLocalPlayer(std::int32_t index, TPlayer* player, WordBool* found) {
    return Guarded([&] {
        require(player);
        require(found);
        LocalPlayer p;
        bool ok = LibraryState::Get().Local().GetLocalPlayer(index, p);
        // The record is filled even when no player was found, so the caller must free its strings
        // whatever `found` says.
        toRecord(p, *player);
        *found = word(ok);
    });
}

// The handler belongs to the library, not to this object: a later call through any object replaces
// it. The context must stay valid for as long as the handler is set.
HRESULT TInternetGame::SetIdleHandler(IdleHandler handler, void* context) {
    auto& st = LibraryState::Get();
    st.Idle = handler;
    st.IdleContext = context;
    return platform::S_OK;
}

// This and the methods below stay outside Guarded, since a success there would erase the message
// that GetDescription is meant to return.
HRESULT TInternetGame::GetGUID(GUID* iid) {
    if (!iid) {
        return platform::E_POINTER;
    }
    *iid = IID_IInternetGame;
    return platform::S_OK;
}

HRESULT TInternetGame::GetSource(BSTR* source) {
    if (!source) {
        return platform::E_POINTER;
    }
    *source = BstrFromUtf8(kInternetGameProgId);
    // The conversion is checked directly instead of through `fresh`, because no Guarded is here to
    // catch an exception.
    return *source ? platform::S_OK : platform::E_OUTOFMEMORY;
}

// Gives an empty text after a successful guarded call. Reading does not clear the message, so it
// can be asked for again.
HRESULT TInternetGame::GetDescription(BSTR* description) {
    if (!description) {
        return platform::E_POINTER;
    }
    *description = BstrFromUtf8(lastError_);
    return *description ? platform::S_OK : platform::E_OUTOFMEMORY;
}

// A null string with S_OK means there is no help file; the context of 0 below goes with it.
HRESULT TInternetGame::GetHelpFile(BSTR* file) {
    if (!file) {
        return platform::E_POINTER;
    }
    *file = nullptr;
    return platform::S_OK;
}

HRESULT TInternetGame::GetHelpContext(std::uint32_t* context) {
    if (!context) {
        return platform::E_POINTER;
    }
    *context = 0;
    return platform::S_OK;
}

}  // namespace zorbrix::netquill
