#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/script/code_unit.h"

namespace zorbrix {

class TGPResource;

inline constexpr std::string_view kCodeUnitSection = "Code_Unit";

// The unit of a class's script name from the archive's "Code_Unit" section, entry
// codeUnitEntryName(MDName). nullopt when the section or the entry is missing: the object then
// has no behaviour. Throws ECodeUnitFormat for a unit that does not load.
std::optional<CodeUnit> LoadCodeUnit(TGPResource& archive, std::string_view mdName,
                                     std::int32_t predeclaredVariables = kPredeclaredVariables);

// Without an archive: the file of that name in ResourceDir. Only the file-name part of MDName is
// used, so a name from data cannot reach outside the folder. Throws EFOpenError when the file
// cannot be opened, ECodeUnitFormat for a unit that does not load.
CodeUnit LoadCodeUnitFile(const std::string& resourceDir, std::string_view mdName,
                          std::int32_t predeclaredVariables = kPredeclaredVariables);

}  // namespace zorbrix
