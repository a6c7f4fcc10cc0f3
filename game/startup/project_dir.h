#pragma once

#include <string>
#include <string_view>

#include "game/startup/program_log.h"
#include "platform/system/registry.h"

namespace zorbrix {

// "\SOFTWARE\<CompanyName>\": the registry file of the product options; the section is the
// product name.
std::string ProductRegistryKey(std::string_view companyName);

// Records the program folder in the product's section (under the value named by
// FileDescription; an empty one names the section's default value) and returns the installed
// content version "CurrentVersion" (empty when none). Throws ERegistryException when the
// registry cannot be written.
std::string SetProjectDir(platform::Registry& registry, std::string_view companyName,
                          std::string_view productName, std::string_view fileDescription,
                          std::string_view programDir);

// The start-up step: as above, but a failure is only logged under "SetProjectDir" and leaves
// `currentVersion` unchanged. False on failure.
bool SetProjectDir(platform::Registry& registry, std::string_view companyName, std::string_view productName,
                   std::string_view fileDescription, std::string_view programDir, ProgramLog& log,
                   std::string& currentVersion);

}  // namespace zorbrix
