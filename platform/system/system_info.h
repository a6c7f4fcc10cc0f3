#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zorbrix::platform {

// What the start-up checks need to know about the machine.
struct TSystemInfoRecord {
    // 386, 486, 586 for 32-bit x86 generations, 8664 for x86-64; other architectures report
    // 586, since the check only exists to turn away processors older than a Pentium.
    std::uint16_t ProcessorType = 0;
    std::string ProcessorName;  // e.g. "Intel(R) Xeon(R) ..."; empty when unknown
    // Bytes, held at 0xFFFFFFFF when the machine has more (as the platform's memory status does),
    // never wrapped round.
    std::uint32_t TotalPhysicalMemory = 0;
    std::uint64_t TotalPhysicalMemory64 = 0;
    // "407", "409", "419" or "40C".
    std::string LanguageCode;
};

// Fills the record from the running system (uname, /proc/cpuinfo, the physical page count and
// the locale variables).
void CollectSystemInfo(TSystemInfoRecord& info);

// One line for the program log: "processor 8664 (NAME), memory N MiB, language 409"; the name
// part is left out when unknown, and the memory is the machine's whole, not the saturated field.
std::string DescribeSystemInfo(const TSystemInfoRecord& info);

std::uint16_t ProcessorTypeForMachine(std::string_view machine);  // uname's machine field
std::string ProcessorNameFromCpuInfo(std::string_view cpuinfo);   // text of /proc/cpuinfo
std::uint32_t SaturatedMemory(std::uint64_t bytes);

// The language of a locale name such as "de_DE.UTF-8": "407" German, "409" English, "419"
// Russian, "40C" French; "409" for every other or empty name.
std::string LanguageCodeForLocale(std::string_view locale);
// The first non-empty of LC_ALL, LC_MESSAGES and LANG, as the C library ranks them.
std::string LanguageCodeFromEnvironment(const std::function<const char*(const char*)>& getEnv);

// $TMPDIR when it names a folder, else "/tmp".
std::filesystem::path SystemTempFolder();
// Creates the folder and every missing parent; true when it exists afterwards.
bool CreateFolders(const std::filesystem::path& folder);
// A new folder only this user can enter (mode 0700) below SystemTempFolder(), named
// prefix + random letters; nullopt on failure.
std::optional<std::filesystem::path> CreatePrivateTempFolder(std::string_view prefix);

}  // namespace zorbrix::platform
