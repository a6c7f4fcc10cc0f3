#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "netquill/update_list.h"
#include "platform/http/http_client.h"

namespace zorbrix::netquill {

enum UpdateCategory : int { kCategoryFree = 1, kCategoryShareware = 2, kCategoryPaid = 4 };

// `TUpdateSession`: asks the server which files are offered, filters them against the
// installed components and downloads the chosen ones, keeping progress counters.
class TUpdateSession {
public:
    TUpdateSession();
    ~TUpdateSession();

    TUpdateList UpdateList;
    TExsistList ExistList;
    std::unique_ptr<platform::HttpClient> Http;
    std::vector<std::string> Scratch;
    std::string Host;
    int Port = 80;
    std::string ProxyHost;
    int ProxyPort = 0;
    std::string ScriptPath = "cgi-bin/get_updt.pl";
    bool Stop = false;
    std::string CurrentFile;
    int FileIndex = 0, FileCount = 0;
    std::int64_t FileSize = 0, FileReceived = 0, TotalSize = 0, CompletedBytes = 0;
    int DoneCount = 0;
    // While a file is being received; its bytes count towards the run's total only then, so
    // the total never counts a finished file twice.
    bool FileInProgress = false;
    std::int64_t TotalReceived() const { return CompletedBytes + (FileInProgress ? FileReceived : 0); }
    std::vector<std::string> DoneList, FailedList;
    std::string Product;
    bool UseProxy = false;
    int TimeOut = 5000;
    std::string Version = "1.00";
    std::string DownloadDir;  // a private folder of this user's until the setup names one
    std::string Language = "eng";
    std::string FreeLabel = "Free";
    // Run while a request waits, so the caller can read the counters or call Abort.
    std::function<void()> OnIdle;

    std::string BuildQueryURL() const;
    void PrepareRequest();
    // Number of entries of the new list; -1 on failure (the old list is kept then).
    int CheckUpdates();
    // Appends the offered display lines to `list`; the number of lines in it afterwards, or -1
    // when there is no update list.
    int GetOfferedList(std::vector<std::string>& list, bool skipInstalled, int categories, bool addPrice);
    void MarkInstalled();
    std::string GetDownloadURL(const std::string& fileName);
    // True only for a complete 2xx reply; the file appears in DownloadDir only then.
    bool DownloadFile(const std::string& fileName);
    bool DownloadFiles(const std::vector<std::string>& displayNames);
    int DownloadOffered(bool skipInstalled);
    void Abort(bool stopRun);
    void PacketReceived(std::int64_t bytes) { FileReceived = bytes; }

    // A private, per-user download folder (created with mode 0700 when missing).
    static std::string DefaultDownloadDir();

    // Downloaded files come with their detached signature "<file>.sig" when the server has one.
    static constexpr const char* kSignatureSuffix = ".sig";

private:
    void InstallProgress(bool countPackets);
    void FetchSignature(const std::string& fileUrl, const std::string& dir, const std::string& fileName);
};

// True for a name that may become a file in the download folder: not empty, not "." or "..",
// no "/", "\" or ":", no control characters.
bool IsBareFileName(const std::string& name);

}  // namespace zorbrix::netquill
