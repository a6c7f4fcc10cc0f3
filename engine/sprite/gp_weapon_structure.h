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
        v.Byte("MinDamage", r.MinDamage);
        v.Byte("MaxDamage", r.MaxDamage);
        v.Integer("SoundID", r.SoundID);
        v.Byte("IDFlyType", r.IDFlyType);
        v.Integer("IDFlyClass", r.IDFlyClass);
        v.Byte("FlyTimeLifes", r.FlyTimeLifes);
        v.Byte("IDActionType", r.IDActionType);
        v.Integer("IDActionClass", r.IDActionClass);
        v.Byte("ActionTimeLifes", r.ActionTimeLifes);
        v.Byte("Direction", r.Direction);
        v.Integer("OffX", r.OffX);
        v.Integer("OffY", r.OffY);
        v.Word("TimeOfDelays", r.TimeOfDelays);
        v.Integer("VelX", r.VelX);
        v.Integer("VelY", r.VelY);
        v.Boolean("RamdomDamage", r.RamdomDamage);
        v.Integer("IDEffectsClass", r.IDEffectsClass);
        v.Boolean("FlagEffectClass", r.FlagEffectClass);
        v.Boolean("Recoil", r.Recoil);
        v.Integer("ShareOfRecoil", r.ShareOfRecoil);
        v.Byte("NumberOfStems", r.NumberOfStems);
        v.Byte("AreaForStem", r.AreaForStem);
        v.Byte("IDSkinType", r.IDSkinType);
        v.Integer("IDSkinClass", r.IDSkinClass);
        v.Integer("SkinOffX", r.SkinOffX);
        v.Integer("SkinOffY", r.SkinOffY);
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
