#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zorbrix {

// The program's version record. Its texts name the registry key of the product options
// ("\SOFTWARE\<CompanyName>\", section <ProductName>), the window caption "<ProductName> ver
// <ProductVersion>", the about text and the help file name.
struct TVSFillFileInfo {
    std::array<std::uint16_t, 4> FileVersion{};  // most significant first
    bool Debug = false;
    bool PreRelease = false;
    bool PrivateBuild = false;
    std::string CompanyName;
    std::string FileDescription;
    std::string FileVersionText;
    std::string ProductName;
    std::string ProductVersion;
};

// The record built into this program (its version numbers come from the build).
const TVSFillFileInfo& ProgramVersionInfo();

// "<ProductName> ver <ProductVersion>".
std::string VersionCaption(const TVSFillFileInfo& info);

}  // namespace zorbrix
