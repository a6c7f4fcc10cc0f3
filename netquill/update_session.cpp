/*
 * Runs an update session: it queries the server for offered files, filters them against installed
 * components and downloads the chosen ones with their signatures. CheckUpdates fills UpdateList,
 * which the listing and download methods then search, so it has to succeed first. Lookups move the
 * list's current entry, and later steps read that entry. One HTTP client serves every request; its
 * progress handler updates the public counters and runs OnIdle, through which the caller can watch
 * or abort a run.
 */
#include "netquill/update_session.h"

#include <cstdlib>
#include <random>
#include <system_error>

#include "netquill/text_rules.h"
#include "platform/system/file_replace.h"

namespace zorbrix::netquill {

bool IsBareFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char ch : name) {
        // The unsigned value keeps bytes above 0x7F from looking like control characters, so names
        // in UTF-8 pass.
        auto c = static_cast<unsigned char>(ch);
        if (ch == '/' || ch == '\\' || ch == ':' || c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

std::string TUpdateSession::DefaultDownloadDir() {
    namespace fs = std::filesystem;
    const char* runtime = std::getenv("XDG_CACHE_HOME");
    fs::path base;
    // Only an absolute path is accepted; a relative one would make the folder depend on the
    // current directory.
    if (runtime && *runtime == '/') {
        base = runtime;
    } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
        base = fs::path(home) / ".cache";
    } else {
        // No home folder: a fresh folder of our own in the shared temporary folder, never one
        // that someone else may have made first.
        std::random_device rd;
        std::error_code ec;
        for (int attempt = 0; attempt < 100; ++attempt) {
            fs::path dir = fs::temp_directory_path(ec) / ("zorbrix-downloads-" + std::to_string(rd()));
            // create_directory returns true only when it made the folder itself, so a name already
            // taken leads to another random number. After 100 failed attempts the result is empty.
            if (fs::create_directory(dir, ec)) {
                fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
                return dir.string() + "/";
            }
        }
        return {};
    }
    fs::path dir = base / "zorbrix" / "downloads";
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    return dir.string() + "/";
}

TUpdateSession::TUpdateSession()
    : Http(std::make_unique<platform::HttpClient>()), DownloadDir(DefaultDownloadDir()) {}

TUpdateSession::~TUpdateSession() {
    if (Http) {
        Http->Abort();
    }
}

std::string TUpdateSession::BuildQueryURL() const {
    std::string product = Product;
    // Done before encoding, so "My Game" is sent as "My_Game" and not as "My%20Game".
    for (char& c : product) {
        if (c == ' ') {
            c = '_';
        }
    }
    return "http://" + Host + "/" + ScriptPath + "?lng=" + encodeQueryValue(Language) +
           "&pr=" + encodeQueryValue(product) + "&vr=" + encodeQueryValue(Version);
}

void TUpdateSession::PrepareRequest() {
    Http->SetHost(Host);
    Http->SetPort(Port);
    Http->SetTimeOutMs(TimeOut);
    // Replies go to memory by default. A download must therefore switch file mode on after this
    // call, not before it.
    Http->SetFileMode(false);
    if (UseProxy) {
        Http->SetProxy(ProxyHost, ProxyPort);
    } else {
        Http->SetProxy({}, 0);
    }
}

int TUpdateSession::CheckUpdates() {
    if (!Http) {
        return -1;
    }
    PrepareRequest();
    // Replaces the handler a download run may have left, so the bytes of this reply do not change
    // FileReceived.
    InstallProgress(false);
    auto reply = Http->get(BuildQueryURL());
    if (!reply.completed || reply.status < 200 || reply.status > 299) {
        return -1;
    }
    UpdateList.Clear();
    Scratch = splitLines(Http->Body());
    for (const auto& line : Scratch) {
        // Add stores a line even when parsing fails, so a probe first filters out lines without
        // all eight fields.
        TUpdateFile probe;
        if (probe.Parse(line)) {
            UpdateList.Add(line);
        }
    }
    return UpdateList.Count();
}

// Marks the current entry when an installed component has exactly the same name and version;
// another version does not count. The flag lives only in Current and is lost as soon as the list
// moves, so this must be called again after each move.
void TUpdateSession::MarkInstalled() {
    const TUpdateFile& entry = UpdateList.Current;
    for (const auto& line : ExistList.Lines) {
        TExsistComponent c;
        c.Parse(line);
        if (c.Name == entry.Component && c.Version == entry.ComponentVersion) {
            UpdateList.Current.Installed = true;
            return;
        }
    }
}

int TUpdateSession::GetOfferedList(std::vector<std::string>& list, bool skipInstalled, int categories,
                                   bool addPrice) {
    if (UpdateList.Count() == 0) {
        return -1;
    }
    for (int i = 0; i < UpdateList.Count(); ++i) {
        UpdateList.GoTo(i);
        std::string suffix;
        if (addPrice) {
            // The price is compared as text: "0.00" shows FreeLabel, while "4.99" gives " (4.99
            // $)". Lines with a suffix no longer equal the display name that DownloadFiles looks
            // up.
            suffix = UpdateList.Current.Price != "0.00" ? " (" + UpdateList.Current.Price + " $)"
                                                        : " (" + FreeLabel + ")";
        }
        MarkInstalled();
        const TUpdateFile& e = UpdateList.Current;
        if (skipInstalled && e.Installed) {
            continue;
        }
        // The categories are bits, so 3 selects free and shareware. An entry with another category
        // text is not listed.
        bool matches = (e.Category == "free" && (categories & kCategoryFree)) ||
                       (e.Category == "shareware" && (categories & kCategoryShareware)) ||
                       (e.Category == "paid" && (categories & kCategoryPaid));
        if (matches) {
            list.push_back(e.DisplayName + suffix);
        }
    }
    return static_cast<int>(list.size());
}

std::string TUpdateSession::GetDownloadURL(const std::string& fileName) {
    if (!UpdateList.FindByFileName(fileName)) {
        FileSize = 0;
        return {};
    }
    auto size = toInteger(UpdateList.Current.Size);
    FileSize = size ? *size : 0;
    // Nothing is put between the two parts, so Location has to carry the host, the path and its
    // closing slash.
    return "http://" + UpdateList.Current.Location + UpdateList.Current.FileName;
}

bool TUpdateSession::DownloadFile(const std::string& fileName) {
    namespace fs = std::filesystem;
    // The name becomes part of a local path, so it is checked before any path is built or request
    // sent.
    if (!Http || !IsBareFileName(fileName)) {
        return false;
    }
    std::string url = GetDownloadURL(fileName);
    if (url.empty()) {
        return false;
    }
    std::string dir = DownloadDir;
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    // The reply goes to a fresh private file beside the target, which it replaces only when the
    // whole reply arrived with a success status.
    std::random_device rd;
    fs::path partial = dir + "." + fileName + "." + std::to_string(rd()) + ".part";
    fs::path target = dir + fileName;
    PrepareRequest();
    // Must follow PrepareRequest, which turns file mode off. It is turned off again after the
    // request so that later replies are readable through Body.
    Http->SetFileMode(true, partial);
    auto reply = Http->get(url);
    Http->SetFileMode(false);
    std::error_code ec;
    if (!reply.completed || reply.status < 200 || reply.status > 299) {
        fs::remove(partial, ec);
        return false;
    }
    if (!zorbrix::platform::ReplaceFile(partial, target)) {
        return false;
    }
    // Fetched only once the file is in place, and its outcome does not change the result of the
    // download.
    FetchSignature(url, dir, fileName);
    return true;
}

void TUpdateSession::FetchSignature(const std::string& fileUrl, const std::string& dir,
                                    const std::string& fileName) {
    namespace fs = std::filesystem;
    // The detached signature lies beside the file on the server. The game decides what an
    // unsigned file is worth; here a missing one only leaves no stale signature behind.
    const std::int64_t received = FileReceived;
    std::random_device rd;
    fs::path partial = dir + "." + fileName + ".sig." + std::to_string(rd()) + ".part";
    fs::path target = dir + fileName + kSignatureSuffix;
    std::error_code ec;
    fs::remove(target, ec);
    PrepareRequest();
    Http->SetFileMode(true, partial);
    auto reply = Http->get(fileUrl + kSignatureSuffix);
    Http->SetFileMode(false);
    FileReceived = received;
    if (!reply.completed || reply.status < 200 || reply.status > 299) {
        fs::remove(partial, ec);
        return;
    }
    (void)zorbrix::platform::ReplaceFile(partial, target);
}

void TUpdateSession::InstallProgress(bool countPackets) {
    Http->SetProgressHandler([this, countPackets](std::int64_t bytes) {
        // Counted before OnIdle runs, so the caller sees the current figure.
        if (countPackets) {
            PacketReceived(bytes);
        }
        if (OnIdle) {
            OnIdle();
        }
    });
}

bool TUpdateSession::DownloadFiles(const std::vector<std::string>& displayNames) {
    if (!Http) {
        return false;
    }
    InstallProgress(true);
    CurrentFile.clear();
    FileIndex = FileCount = 0;
    FileSize = FileReceived = TotalSize = CompletedBytes = 0;
    DoneCount = 0;
    DoneList.clear();
    FailedList.clear();
    std::vector<std::string> files;
    for (const auto& name : displayNames) {
        // Names not in the list are skipped: they enter neither FileCount nor FailedList. All
        // names are resolved before the first request, so TotalSize is known from the start,
        // though sizes that cannot be read add nothing.
        if (UpdateList.FindByDisplayName(name)) {
            files.push_back(UpdateList.Current.FileName);
            if (auto size = toInteger(UpdateList.Current.Size)) {
                TotalSize += *size;
            }
        }
    }
    FileCount = static_cast<int>(files.size());
    Stop = false;
    for (int j = 1; j <= FileCount; ++j) {
        CurrentFile = files[static_cast<std::size_t>(j - 1)];
        FileIndex = j;
        // Checked before each file. Abort(true) called from OnIdle ends the current transfer and
        // then the run, and the remaining files appear in neither list; Abort(false) gives up only
        // the current file.
        if (Stop) {
            break;
        }
        FileReceived = 0;
        FileInProgress = true;
        bool ok = DownloadFile(CurrentFile);
        // Cleared before CompletedBytes grows, so TotalReceived never adds the same file twice.
        // With 3000 bytes finished and 500 of the next file received, it gives 3500.
        FileInProgress = false;
        if (ok) {
            ++DoneCount;
            DoneList.push_back(CurrentFile);
            CompletedBytes += FileReceived;
        } else {
            FailedList.push_back(CurrentFile);
        }
    }
    return DoneCount == FileCount;
}

int TUpdateSession::DownloadOffered(bool skipInstalled) {
    Scratch.clear();
    // Paid files are left out, and prices are off because the lines serve as display names for the
    // lookup. The test covers both -1 for no update list and 0 for nothing offered.
    if (GetOfferedList(Scratch, skipInstalled, kCategoryFree | kCategoryShareware, false) <= 0) {
        return 0;
    }
    std::vector<std::string> names = Scratch;
    DownloadFiles(names);
    return DoneCount;
}

void TUpdateSession::Abort(bool stopRun) {
    if (!Http) {
        return;
    }
    Http->Abort();
    Stop = stopRun;
}

}  // namespace zorbrix::netquill
