#include "game/app/project_options.h"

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
        o.Loaded = true;
    } catch (const std::exception& e) {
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
    } catch (const std::exception& e) {
        log.WriteLog("SaveOptionsProject", FormatStepFailure(e));
    }
}

}  // namespace zorbrix
