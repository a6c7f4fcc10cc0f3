#pragma once

#include <cstdint>
#include <string_view>

namespace zorbrix {

enum class TStyleWTicks : std::uint8_t { sw_No };
enum class TStyleHTicks : std::uint8_t { sh_Satdart, sh_RandomAnimation };
enum class TStyleAniSprite : std::uint8_t { swNo, swDirection, swSize, swAll, swOnce };
enum class TStyleImposition : std::uint8_t { siNo, siScaling, siStandart, siOffset };

// Identifiers of the values as the stored form names them, in ordinal order.
inline constexpr std::string_view kStyleWTicksNames[] = {"sw_No"};
inline constexpr std::string_view kStyleHTicksNames[] = {"sh_Satdart", "sh_RandomAnimation"};
inline constexpr std::string_view kStyleAniSpriteNames[] = {"swNo", "swDirection", "swSize", "swAll",
                                                            "swOnce"};
inline constexpr std::string_view kStyleImpositionNames[] = {"siNo", "siScaling", "siStandart", "siOffset"};

// States of a unit class, 1-based: state N has the name kStateNames[N - 1].
inline constexpr int kUnitStateCount = 7;
inline constexpr std::string_view kStateNames[kUnitStateCount] = {"Birth",  "Quietness", "Work", "Move",
                                                                  "Attack", "Death",     "Sail"};

}  // namespace zorbrix
