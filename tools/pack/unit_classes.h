#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/sprite/animation_styles.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/one_slide.h"
#include "engine/stream/level_records.h"
#include "tools/pack/diagnostics.h"

namespace zorbrix::pack {

// An object class as a level pack declares it: its seven state slides and its class
// definition, under the unit name of name table 1.
struct UnitClass {
    std::int32_t id = 0;
    std::string name;
    std::array<TOneSlide, kUnitStateCount> slides{};
    TGPGeneralObject definition;
    SourceLocation at;
};

// The values a placement of the class starts from: everything the class definition says (a
// placement copies its values into the class definition, so by default it changes nothing),
// the behaviour the class's start state runs, and Keep set.
TGPGObj_1 placementDefaults(const UnitClass& unit);

// The placement fields a level may override, by their stored names.
struct PlacementField {
    const char* name;
    enum Kind { Byte, Integer, Real, Text, Boolean } kind;
    std::uint8_t TGPGObj_1::*byteField = nullptr;
    std::int32_t TGPGObj_1::*intField = nullptr;
    double TGPGObj_1::*realField = nullptr;
    std::string TGPGObj_1::*textField = nullptr;
    bool TGPGObj_1::*boolField = nullptr;
};
const std::vector<PlacementField>& placementFields();

// Nation keys by the names levels use for their groups.
std::optional<std::int32_t> groupKeyOf(const std::string& name);
std::string groupNameOf(std::int32_t key);

}  // namespace zorbrix::pack
