/*
 * Gathers processor, memory and language facts into one record and provides helpers for temporary
 * and ordinary folders. CollectSystemInfo reads the system through uname, /proc/cpuinfo, sysconf
 * and the environment, then hands the raw values to small functions that depend only on their
 * arguments. Those functions have fallbacks for unknown input, so a source that cannot be read
 * still leaves a defined value in the record.
 */
#include "platform/system/system_info.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zorbrix::platform {

// Matching is exact and case-sensitive; every other machine name, "i686" and "aarch64" included,
// gets 586.
std::uint16_t ProcessorTypeForMachine(std::string_view machine) {
    if (machine == "x86_64" || machine == "amd64")
        return 8664;
    if (machine == "i386")
        return 386;
    if (machine == "i486")
        return 486;
    return 586;
}

// The key is the outer loop, so the whole text is searched for one key before the next is tried,
// and a preferred key wins even if it appears later. The first non-empty value is returned: "model
// name\t: Foo 3" gives "Foo 3".
std::string ProcessorNameFromCpuInfo(std::string_view cpuinfo) {
    // x86 says "model name", ARM kernels "Model" or "Hardware", others "cpu".
    for (std::string_view key : {"model name", "Model", "Hardware", "cpu"}) {
        std::size_t pos = 0;
        while (pos < cpuinfo.size()) {
            std::size_t end = cpuinfo.find('\n', pos);
            if (end == std::string_view::npos)
                end = cpuinfo.size();
            std::string_view line = cpuinfo.substr(pos, end - pos);
            pos = end + 1;
            std::size_t colon = line.find(':');
            if (colon == std::string_view::npos)
                continue;
            std::string_view name = line.substr(0, colon);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
                name.remove_suffix(1);
            // The whole trimmed name must match, so the key "cpu" does not pick up a line such as
            // "cpu MHz".
            if (name != key)
                continue;
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\r'))
                value.remove_suffix(1);
            if (!value.empty())
                return std::string(value);
        }
    }
    return {};
}

// Clamps instead of wrapping: exactly 4 GiB would otherwise be cut to 0, but gives 0xFFFFFFFF.
std::uint32_t SaturatedMemory(std::uint64_t bytes) {
    return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(bytes);
}

// Only the part before the first separator counts: "de_DE.UTF-8" becomes "de" and gives "407".
// Without a separator the whole text is taken, so "C" becomes "c" and falls to "409".
std::string LanguageCodeForLocale(std::string_view locale) {
    std::size_t end = locale.find_first_of("_.@-");
    std::string language(locale.substr(0, end));
    for (char& c : language) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (language == "de")
        return "407";
    if (language == "ru")
        return "419";
    if (language == "fr")
        return "40C";
    return "409";
}

// The first non-empty variable decides even when its language is unknown: LC_ALL=C with LANG=de_DE
// gives "409".
std::string LanguageCodeFromEnvironment(const std::function<const char*(const char*)>& getEnv) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getEnv(name);
        if (value && *value)
            return LanguageCodeForLocale(value);
    }
    return "409";
}

std::string DescribeSystemInfo(const TSystemInfoRecord& info) {
    constexpr int kMiBShift = 20;
    std::string text = "processor " + std::to_string(info.ProcessorType);
    if (!info.ProcessorName.empty()) {
        text += " (" + info.ProcessorName + ")";
    }
    // The 32-bit field serves only when the 64-bit one is 0, since it may be clamped. Shifting by
    // 20 divides by 1048576, so 8589934592 bytes print as 8192 MiB.
    const std::uint64_t bytes =
        info.TotalPhysicalMemory64 != 0 ? info.TotalPhysicalMemory64 : info.TotalPhysicalMemory;
    text += ", memory " + std::to_string(bytes >> kMiBShift) + " MiB, language " +
            (info.LanguageCode.empty() ? std::string("none") : info.LanguageCode);
    return text;
}

void CollectSystemInfo(TSystemInfoRecord& info) {
    utsname uts{};
    info.ProcessorType = ::uname(&uts) == 0 ? ProcessorTypeForMachine(uts.machine) : 586;

    std::ifstream cpuinfo("/proc/cpuinfo");
    std::stringstream text;
    text << cpuinfo.rdbuf();
    info.ProcessorName = ProcessorNameFromCpuInfo(text.str());

    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    info.TotalPhysicalMemory64 =
        pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
                                  : 0;
    info.TotalPhysicalMemory = SaturatedMemory(info.TotalPhysicalMemory64);

    info.LanguageCode = LanguageCodeFromEnvironment([](const char* name) { return std::getenv(name); });
}

std::filesystem::path SystemTempFolder() {
    if (const char* dir = std::getenv("TMPDIR"); dir && *dir == '/') {
        std::error_code ec;
        if (std::filesystem::is_directory(dir, ec))
            return dir;
    }
    return "/tmp";
}

bool CreateFolders(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories also returns false when the folder already existed, so success is judged
    // by whether a folder is there afterwards.
    return std::filesystem::is_directory(folder, ec);
}

std::optional<std::filesystem::path> CreatePrivateTempFolder(std::string_view prefix) {
    // A slash would move the new folder out of the temporary folder.
    if (prefix.find('/') != std::string_view::npos)
        return std::nullopt;
    std::string pattern = (SystemTempFolder() / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's in `pattern`, which therefore must be a writable
    // buffer and afterwards holds the real path. The folder is created with mode 0700.
    if (!::mkdtemp(pattern.data()))
        return std::nullopt;
    return std::filesystem::path(pattern);
}

}  // namespace zorbrix::platform
