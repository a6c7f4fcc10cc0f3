/*
 * Writes the program folder into the product's registry section, then reads the installed version
 * from that same section. The seven-argument overload calls the five-argument one and turns its
 * exceptions into a log line and a false result, so start-up can go on.
 */
#include "game/startup/project_dir.h"

#include "platform/system/registry_ini_file.h"

namespace zorbrix {

std::string ProductRegistryKey(std::string_view companyName) {
    return "\\SOFTWARE\\" + std::string(companyName) + "\\";
}

std::string SetProjectDir(platform::Registry& registry, std::string_view companyName,
                          std::string_view productName, std::string_view fileDescription,
                          std::string_view programDir) {
    platform::RegistryIniFile ini(registry, ProductRegistryKey(companyName));
    ini.WriteString(productName, fileDescription, programDir);
    return ini.ReadString(productName, "CurrentVersion", "");
}

bool SetProjectDir(platform::Registry& registry, std::string_view companyName, std::string_view productName,
                   std::string_view fileDescription, std::string_view programDir, ProgramLog& log,
                   std::string& currentVersion) {
    try {
        // The inner call finishes before the assignment starts, so an exception from it leaves the
        // caller's string as it was.
        currentVersion = SetProjectDir(registry, companyName, productName, fileDescription, programDir);
        return true;
    } catch (const std::exception& e) {
        log.WriteLog("SetProjectDir", FormatStepFailure(e));
        return false;
    }
}

}  // namespace zorbrix
