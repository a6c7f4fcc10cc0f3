#pragma once

#include <cstdint>
#include <string>

#include "game/startup/program_log.h"
#include "game/startup/version_info.h"
#include "platform/system/registry.h"

namespace zorbrix {

// The project options kept in the product's registry section.
struct ProjectOptions {
    std::string Bif;
    bool InternetEnabled = false;  // "CheckInternet"
    bool InsertTopList = false;
    bool AutoUpdate = false;  // "AutoUpDate"
    bool PlayAVI = true;
    std::string Language;
    std::int32_t DateLastUpData = 0;
    // Set once they were read in this run: only then are they written back.
    bool Loaded = false;
};

// Reads the options; a failure logs "LoadOptionsProject" and leaves the defaults of a failed read
// ("Zorbrix2.bif", all switches off, "419").
ProjectOptions LoadOptionsProject(platform::Registry& registry, const TVSFillFileInfo& version,
                                  ProgramLog& log);

// Writes the options, "Language" as the language code in use; a failure logs "SaveOptionsProject".
void SaveOptionsProject(platform::Registry& registry, const TVSFillFileInfo& version,
                        const ProjectOptions& options, const std::string& langCode, ProgramLog& log);

}  // namespace zorbrix
