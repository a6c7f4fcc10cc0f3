#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorbrix {

class TGPStructure;

// The published ordinal property Name of a structure (an object, a phantom, the kernel or the
// map), found without regard to letter case; nullopt when its class has none of that name.
// Floating-point properties (DGCSpeed and the like) have no ordinal value and are not found.
// Booleans read 1 and 0. Reading Ord_Default sets the object's refresh flag, as its getter does.
std::optional<std::int32_t> ReadOrdinalProperty(TGPStructure& structure, std::string_view name);

}  // namespace zorbrix
