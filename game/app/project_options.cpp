/*
 * Carries the project options between the registry and a ProjectOptions value, and converts
 * calendar dates to day counts and back for the stored date of the last check. Both directions use
 * one section named after the product, under a key derived from the company name. Loading either
 * completes and sets Loaded or falls back to a fixed set of values. Saving leaves "ServerTimeOut"
 * and "UpdatePublicKey" untouched, so values set there by other means stay as they are.
 */
#include "game/app/project_options.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "game/startup/project_dir.h"
#include "platform/system/registry_ini_file.h"

namespace zorbrix {

ProjectOptions LoadOptionsProject(platform::Registry& registry, const TVSFillFileInfo& version,
                                  ProgramLog& log) {
    ProjectOptions o;
    try {
        platform::RegistryIniFile ini(registry, ProductRegistryKey(version.CompanyName));
        const std::string& section = version.ProductName;
        o.Bif = ini.ReadString(section, "Bif", "");
        o.InternetEnabled = ini.ReadInteger(section, "CheckInternet", 0) != 0;
        o.InsertTopList = ini.ReadInteger(section, "InsertTopList", 0) != 0;
        o.AutoUpdate = ini.ReadInteger(section, "AutoUpDate", 0) != 0;
        o.PlayAVI = ini.ReadInteger(section, "PlayAVI", 1) != 0;
        o.Language = ini.ReadString(section, "Language", "");
        o.GameServer = ini.ReadString(section, "GameServer", kDefaultGameServer);
        // Out-of-range values are pulled to the nearest limit: -5 becomes 0 and 150000 becomes
        // 120000.
        o.ServerTimeOut = std::clamp(ini.ReadInteger(section, "ServerTimeOut", 0), 0, kMaxServerTimeOut);
        o.UpdatePublicKey = ini.ReadString(section, "UpdatePublicKey", kDefaultUpdatePublicKey);
        // With either switch off the date stays 0, the same value an unreadable date gives.
        if (o.InternetEnabled && o.AutoUpdate) {
            // An unreadable date makes the check run at the next start.
            o.DateLastUpData = DateFromText(ini.ReadString(section, "DateLastUpData", ""));
        }
        // Set last, so an exception in one of the reads above leaves it false.
        o.Loaded = true;
    } catch (const std::exception& e) {
        // Starts over from a fresh value so that options read before the failure are not mixed
        // with the fallback ones.
        o = ProjectOptions{};
        o.Bif = "Zorbrix2.bif";
        o.PlayAVI = false;
        o.Language = "419";
        log.WriteLog("LoadOptionsProject", FormatStepFailure(e));
    }
    return o;
}

void SaveOptionsProject(platform::Registry& registry, const TVSFillFileInfo& version, const ProjectOptions& o,
                        const std::string& langCode, ProgramLog& log) {
    try {
        platform::RegistryIniFile ini(registry, ProductRegistryKey(version.CompanyName));
        const std::string& section = version.ProductName;
        ini.WriteString(section, "Bif", o.Bif);
        ini.WriteInteger(section, "CheckInternet", o.InternetEnabled ? 1 : 0);
        ini.WriteInteger(section, "InsertTopList", o.InsertTopList ? 1 : 0);
        ini.WriteInteger(section, "AutoUpDate", o.AutoUpdate ? 1 : 0);
        ini.WriteInteger(section, "PlayAVI", o.PlayAVI ? 1 : 0);
        ini.WriteString(section, "Language", langCode);
        ini.WriteString(section, "GameServer", o.GameServer);
        if (o.InternetEnabled && o.AutoUpdate) {
            // The date written is the day of saving; o.DateLastUpData is not consulted.
            ini.WriteString(section, "DateLastUpData", DateText(TodayDate()));
        }
    } catch (const std::exception& e) {
        log.WriteLog("SaveOptionsProject", FormatStepFailure(e));
    }
}

namespace {

constexpr std::int32_t kSecondsPerDay = 86400;

}  // namespace

std::int32_t TodayDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The calendar date of the local day, counted as if it were UTC.
    local.tm_hour = 12;
    local.tm_min = local.tm_sec = 0;
    // Noon lies half a day from both day borders, and the division drops that half: 2024-03-01
    // 12:00 is 1709294400 s, which gives day 19783.
    return static_cast<std::int32_t>(timegm(&local) / kSecondsPerDay);
}

std::string DateText(std::int32_t days) {
    const std::time_t t = static_cast<std::time_t>(days) * kSecondsPerDay;
    std::tm date{};
    gmtime_r(&t, &date);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &date);
    return text;
}

std::int32_t DateFromText(const std::string& text) {
    std::tm date{};
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The trailing %c catches anything after the day: "2024-03-01x" converts four items instead of
    // three and is refused. An empty text converts none and is refused too.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || y < 1970 || m < 1 || m > 12 ||
        d < 1 || d > 31) {
        return 0;
    }
    date.tm_year = y - 1900;
    date.tm_mon = m - 1;
    date.tm_mday = d;
    date.tm_hour = 12;
    // timegm normalizes the fields, so 2024-02-31 comes out as 2024-03-02; the day read back is
    // then 2, not 31, which the check below detects.
    const std::time_t t = timegm(&date);
    // A day past the month's end (2024-02-31) is no date.
    std::tm back{};
    gmtime_r(&t, &back);
    if (back.tm_mday != d) {
        return 0;
    }
    return static_cast<std::int32_t>(t / kSecondsPerDay);
}

}  // namespace zorbrix
