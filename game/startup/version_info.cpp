#include "game/startup/version_info.h"

#ifndef ZORBRIX_VERSION_MAJOR
// Only the major number is tested, so a build that defines it must define the other two as well.
#define ZORBRIX_VERSION_MAJOR 0
#define ZORBRIX_VERSION_MINOR 0
#define ZORBRIX_VERSION_PATCH 0
#endif

namespace zorbrix {

const TVSFillFileInfo& ProgramVersionInfo() {
    static const TVSFillFileInfo info = [] {
        TVSFillFileInfo v;
        v.FileVersion = {ZORBRIX_VERSION_MAJOR, ZORBRIX_VERSION_MINOR, ZORBRIX_VERSION_PATCH, 0};
        const std::string numbers = std::to_string(ZORBRIX_VERSION_MAJOR) + "." +
                                    std::to_string(ZORBRIX_VERSION_MINOR) + "." +
                                    std::to_string(ZORBRIX_VERSION_PATCH);
        v.CompanyName = "Orvane";
        v.FileDescription = "Zorbrix2";
        v.FileVersionText = numbers + ".0";
        v.ProductName = "Zorbrix2";
        v.ProductVersion = numbers;
        return v;
    }();
    return info;
}

std::string VersionCaption(const TVSFillFileInfo& info) {
    return info.ProductName + " ver " + info.ProductVersion;
}

}  // namespace zorbrix
