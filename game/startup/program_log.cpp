/*
 * Appends lines to the log file and formats the exception names and times that go into them.
 * WriteLog opens the file anew for each line, and the LogException overloads end there. An open,
 * position or write failure clears enabled_, after which calls return at once until SetEnabled
 * turns logging on again.
 */
#include "game/startup/program_log.h"

#include <cxxabi.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <typeinfo>

#include "platform/system/program_folders.h"

namespace zorbrix {

ProgramLog::ProgramLog(std::filesystem::path folder) : folder_(std::move(folder)) {}

ProgramLog ProgramLog::InProgramFolder() {
    return ProgramLog(platform::ProgramFoldersOfExecutable().ProgramDir);
}

void ProgramLog::WriteLog(std::string_view text, std::string_view message) {
    if (!enabled_)
        return;
    const std::filesystem::path file = Path();
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    // Opening for in and out keeps the content but fails on a missing file; adding trunc creates
    // it.
    std::ios::openmode mode = std::ios::in | std::ios::out | std::ios::binary;
    if (!exists || logSize_ >= kSizeLimit)
        mode |= std::ios::trunc;
    std::fstream log(file, mode);
    if (!log) {
        enabled_ = false;
        return;
    }
    log.seekp(0, std::ios::end);
    const std::streamoff size = log.tellp();
    if (size < 0) {
        enabled_ = false;
        return;
    }
    // Measured before this line is written. A line that crosses the limit is therefore noticed by
    // the next write, which still appends, and the write after that empties the file.
    logSize_ = static_cast<std::uint64_t>(size);
    std::string line = "Class ";
    line += text;
    line += " with message '";
    line += message;
    line += "'.\r\n";
    log << line;
    log.flush();
    if (!log)
        enabled_ = false;
}

// For class "EFoo" and message "bad" the file gets: Class EFoo with message 'Losing Message bad.'.
void ProgramLog::LogException(std::string_view className, std::string_view message) {
    WriteLog(className, "Losing Message " + std::string(message) + ".");
}

void ProgramLog::LogException(const std::exception& e) {
    LogException(ExceptionClassName(e), e.what());
}

std::string FormatStepFailure(std::string_view className, std::string_view message) {
    return std::string(className) + ":" + std::string(message);
}

std::string FormatStepFailure(const std::exception& e) {
    return FormatStepFailure(ExceptionClassName(e), e.what());
}

std::string ExceptionClassName(const std::exception& e) {
    // The exception is polymorphic, so typeid gives the class actually thrown, even through a base
    // reference.
    const char* mangled = typeid(e).name();
    int status = 0;
    // The demangled name is allocated with malloc, so it must be released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
    // Short class names, as the log has always shown them ("EFLReadHeder", "runtime_error").
    if (name.find('<') == std::string::npos) {
        // Names with template arguments skip this: cutting "a::Box<b::Item>" after the last "::"
        // would leave "Item>".
        std::size_t cut = name.rfind("::");
        if (cut != std::string::npos)
            name.erase(0, cut + 2);
    }
    return name;
}

std::string SessionDateTime(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    ::localtime_r(&t, &local);
    // The format gives 19 characters and a terminator for a four-digit year.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

}  // namespace zorbrix
