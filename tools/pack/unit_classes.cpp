/*
 * Builds the starting values of a unit placement from its class, lists which placement fields can
 * be overridden by name, and translates group names to and from numeric keys. A placement is
 * filled first from the class definition and then from the slide of the class's start state. The
 * field table holds member pointers, so code can reach a placement's field from its stored name.
 * The functions only read shared constant tables and their arguments.
 */
#include "tools/pack/unit_classes.h"

namespace zorbrix::pack {

TGPGObj_1 placementDefaults(const UnitClass& unit) {
    const TGPGeneralObject& d = unit.definition;
    TGPGObj_1 p;
    p.IDClass = unit.id;
    p.Media = d.Media;
    p.CPBMoving = d.CPBMoving;
    p.TicksPerRotate = d.TicksPerRotate;
    // Stored as a byte holding exactly 1 or 0, which is why the table below lists it as Byte and
    // not Boolean.
    p.ProcessingEvents = d.ProcessingEvents ? 1 : 0;
    p.MDName = d.MDName;
    p.MaxSpeed = d.MaxSpeed;
    p.MaxSpeedUp = d.MaxSpeedUp;
    p.ConnectWeapon = d.ConnectWeapon ? 1 : 0;
    p.CurrentWeapon = d.CurrentWeapon;
    p.SizeWeapon = d.SizeWeapon;
    p.IDWeapon = d.IDWeapon;
    p.DefaultSlide = d.DefaultSlide;
    p.Toughness = d.Toughness;
    p.Rotate = d.Rotate;
    p.PriceForDeath = d.PriceForDeath;
    p.MinDamage = d.MinDamage;
    p.MaxDamage = d.MaxDamage;
    p.AddParamInt1 = d.AddParamInt1;
    p.AddParamInt2 = d.AddParamInt2;
    p.AddParamInt3 = d.AddParamInt3;
    p.MinSpeed = d.MinSpeed;
    p.Keep = true;
    // DefaultSlide counts from 1 while the array counts from 0, so 1 reads slides[0] and 7 reads
    // slides[6]. Outside that range, OrderType and Column keep the values TGPGObj_1 starts with.
    if (d.DefaultSlide >= 1 && d.DefaultSlide <= kUnitStateCount) {
        const TOneSlide& s = unit.slides[d.DefaultSlide - 1];
        // The slide's order type counts only when Ord_Default is nonzero; otherwise the placement
        // gets 0.
        p.OrderType = s.Ord_Default != 0 ? s.Type_Ord_Default : 0;
        p.Column = s.DefaultAniSprite;
    }
    return p;
}

const std::vector<PlacementField>& placementFields() {
    using P = PlacementField;
    // Built once, on the first call, so the returned reference stays valid. Initializers are
    // positional: the nullptrs skip earlier pointer slots so that the one set matches the kind, as
    // MaxSpeedUp skips two to reach realField.
    static const std::vector<PlacementField> fields = {
        {"Media", P::Byte, &TGPGObj_1::Media},
        {"CPBMoving", P::Byte, &TGPGObj_1::CPBMoving},
        {"TicksPerRotate", P::Byte, &TGPGObj_1::TicksPerRotate},
        {"ProcessingEvents", P::Byte, &TGPGObj_1::ProcessingEvents},
        {"MDName", P::Text, nullptr, nullptr, nullptr, &TGPGObj_1::MDName},
        {"MaxSpeed", P::Integer, nullptr, &TGPGObj_1::MaxSpeed},
        {"MaxSpeedUp", P::Real, nullptr, nullptr, &TGPGObj_1::MaxSpeedUp},
        {"ConnectWeapon", P::Byte, &TGPGObj_1::ConnectWeapon},
        {"CurrentWeapon", P::Integer, nullptr, &TGPGObj_1::CurrentWeapon},
        {"SizeWeapon", P::Integer, nullptr, &TGPGObj_1::SizeWeapon},
        {"IDWeapon", P::Text, nullptr, nullptr, nullptr, &TGPGObj_1::IDWeapon},
        {"DefaultSlide", P::Byte, &TGPGObj_1::DefaultSlide},
        {"Toughness", P::Integer, nullptr, &TGPGObj_1::Toughness},
        {"Rotate", P::Byte, &TGPGObj_1::Rotate},
        {"PriceForDeath", P::Integer, nullptr, &TGPGObj_1::PriceForDeath},
        {"MinDamage", P::Integer, nullptr, &TGPGObj_1::MinDamage},
        {"MaxDamage", P::Integer, nullptr, &TGPGObj_1::MaxDamage},
        {"AddParamInt1", P::Integer, nullptr, &TGPGObj_1::AddParamInt1},
        {"AddParamInt2", P::Integer, nullptr, &TGPGObj_1::AddParamInt2},
        {"AddParamInt3", P::Integer, nullptr, &TGPGObj_1::AddParamInt3},
        {"Column", P::Integer, nullptr, &TGPGObj_1::Column},
        {"OrderType", P::Integer, nullptr, &TGPGObj_1::OrderType},
        {"OrderParam", P::Integer, nullptr, &TGPGObj_1::OrderParam},
        {"Weight", P::Integer, nullptr, &TGPGObj_1::Weight},
        {"Keep", P::Boolean, nullptr, nullptr, nullptr, nullptr, &TGPGObj_1::Keep},
        {"MinSpeed", P::Integer, nullptr, &TGPGObj_1::MinSpeed},
    };
    return fields;
}

namespace {
// A name's position is its key, so reordering entries changes the keys: "paddle" is 3. The literal
// 7 in both functions below must match the number of entries.
const char* const kGroupNames[] = {"bricks", "prizes", "monsters", "paddle", "balls", "shots", "fragments"};
}

// The match is exact and case-sensitive; an unknown name gives nullopt.
std::optional<std::int32_t> groupKeyOf(const std::string& name) {
    for (std::int32_t i = 0; i < 7; ++i) {
        if (name == kGroupNames[i]) {
            return i;
        }
    }
    return std::nullopt;
}

// A key outside 0 to 6 comes back as decimal text, so 9 gives "9".
std::string groupNameOf(std::int32_t key) {
    return key >= 0 && key < 7 ? kGroupNames[key] : std::to_string(key);
}

}  // namespace zorbrix::pack
