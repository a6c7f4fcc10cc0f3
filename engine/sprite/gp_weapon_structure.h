#pragma once

#include <cstdint>
#include <string_view>

#include "engine/sprite/definition_context.h"
#include "engine/sprite/definition_record.h"

namespace zorbrix {

// The stored definition of a weapon class (1..8): damage, shots, muzzle flash, delay, recoil,
// barrels and skin. Every value defaults to 0 or false.
struct TGPWeaponStructure : DefinitionComponent {
    static constexpr std::string_view ClassName = "TGPWeaponStructure";

    std::uint8_t MinDamage = 0;
    std::uint8_t MaxDamage = 0;
    std::int32_t SoundID = 0;
    std::uint8_t IDFlyType = 0;
    std::int32_t IDFlyClass = 0;
    std::uint8_t FlyTimeLifes = 0;
    std::uint8_t IDActionType = 0;
    std::int32_t IDActionClass = 0;
    std::uint8_t ActionTimeLifes = 0;
    std::uint8_t Direction = 0;
    std::int32_t OffX = 0;
    std::int32_t OffY = 0;
    std::uint16_t TimeOfDelays = 0;
    std::int32_t VelX = 0;
    std::int32_t VelY = 0;
    bool RamdomDamage = false;
    std::int32_t IDEffectsClass = 0;
    bool FlagEffectClass = false;
    bool Recoil = false;
    std::int32_t ShareOfRecoil = 0;
    std::uint8_t NumberOfStems = 0;
    std::uint8_t AreaForStem = 0;
    std::uint8_t IDSkinType = 0;
    std::int32_t IDSkinClass = 0;
    std::int32_t SkinOffX = 0;
    std::int32_t SkinOffY = 0;

    bool operator==(const TGPWeaponStructure&) const = default;

    template <class V, class Self>
    static void Describe(V& v, Self& r) {
        v.byte("MinDamage", r.MinDamage);
        v.byte("MaxDamage", r.MaxDamage);
        v.integer("SoundID", r.SoundID);
        v.byte("IDFlyType", r.IDFlyType);
        v.integer("IDFlyClass", r.IDFlyClass);
        v.byte("FlyTimeLifes", r.FlyTimeLifes);
        v.byte("IDActionType", r.IDActionType);
        v.integer("IDActionClass", r.IDActionClass);
        v.byte("ActionTimeLifes", r.ActionTimeLifes);
        v.byte("Direction", r.Direction);
        v.integer("OffX", r.OffX);
        v.integer("OffY", r.OffY);
        v.word("TimeOfDelays", r.TimeOfDelays);
        v.integer("VelX", r.VelX);
        v.integer("VelY", r.VelY);
        v.boolean("RamdomDamage", r.RamdomDamage);
        v.integer("IDEffectsClass", r.IDEffectsClass);
        v.boolean("FlagEffectClass", r.FlagEffectClass);
        v.boolean("Recoil", r.Recoil);
        v.integer("ShareOfRecoil", r.ShareOfRecoil);
        v.byte("NumberOfStems", r.NumberOfStems);
        v.byte("AreaForStem", r.AreaForStem);
        v.byte("IDSkinType", r.IDSkinType);
        v.integer("IDSkinClass", r.IDSkinClass);
        v.integer("SkinOffX", r.SkinOffX);
        v.integer("SkinOffY", r.SkinOffY);
    }
};

inline constexpr int kWeaponClassCount = 8;

// The entry name of weapon class 1..8; empty for any other class.
constexpr std::string_view WeaponClassName(int idClass) {
    constexpr std::string_view names[kWeaponClassCount] = {"Missile_noway", "Fire_Bal",   "Fire_Bal_1",
                                                           "Fire_Bal_2",    "Fire_Bal_3", "Fire_Bal_4",
                                                           "Fire_Bal_5",    "Fire_Alt"};
    return idClass >= 1 && idClass <= kWeaponClassCount ? names[idClass - 1] : std::string_view{};
}

inline constexpr std::string_view kWeaponSection = "Classes_Weapons";

// Fills `definition` from the level pack's "Classes_Weapons" entry of the class, or without a
// pack from the loose file resourceDir + name + ".wp". Returns &definition, or nullptr on any
// failure (a class outside 1..8, nothing stored, a file that cannot be opened, a malformed
// definition); the definition is then left as it was.
TGPWeaponStructure* LoadWeaponDefinition(const DefinitionContext& context, TGPWeaponStructure& definition,
                                         std::int32_t idClass);

}  // namespace zorbrix
