#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace zorbrix {

// The program log "Exception.Log": one line per noteworthy start-up step and per swallowed
// error. The log never stops the program: the first failure to write switches logging off for
// the rest of the run.
class ProgramLog {
public:
    static constexpr std::uint64_t kSizeLimit = 0x100000;  // 1 MiB
    static constexpr const char* kFileName = "Exception.Log";

    // The log in `folder` (normally ProgramDir).
    explicit ProgramLog(std::filesystem::path folder);
    // The log in the executable's program folder.
    static ProgramLog InProgramFolder();

    // Appends "Class <text> with message '<message>'.\r\n". The file is emptied first when it
    // was already at least 1 MiB at the previous write of this run (so the first write of a
    // run always appends).
    void WriteLog(std::string_view text, std::string_view message);
    // The application's last-resort handler: logs and swallows.
    void LogException(std::string_view className, std::string_view message);
    void LogException(const std::exception& e);

    std::filesystem::path Path() const { return folder_ / kFileName; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    // Size of the file before the last write.
    std::uint64_t LogSize() const { return logSize_; }
    void SetLogSize(std::uint64_t size) { logSize_ = size; }

private:
    std::filesystem::path folder_;
    std::uint64_t logSize_ = 0;
    bool enabled_ = true;
};

// The message of a failed step: "<class name>:<message>".
std::string FormatStepFailure(std::string_view className, std::string_view message);
std::string FormatStepFailure(const std::exception& e);
// The class name of an exception object as the log shows it, without namespaces
// ("runtime_error", "EFLReadHeder").
std::string ExceptionClassName(const std::exception& e);
// Local date and time for the session lines: "2026-12-18 09:44:11".
std::string SessionDateTime(std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

}  // namespace zorbrix
