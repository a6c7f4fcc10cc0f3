#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/sprite/definition_record.h"
#include "engine/stream/framework_errors.h"
#include "engine/stream/stream_errors.h"

namespace zorbrix {

// The definition of an object class (1..166): speeds, hit points, score, weapons, script and
// the free parameters the game rules read. One per class and nation, shared by its objects,
// which also write to it while the game runs.
struct TGPGeneralObject : DefinitionComponent {
    static constexpr std::string_view ClassName = "TGPGeneralObject";
    static constexpr std::size_t kWeaponSlots = 256;

    TGPGeneralObject() = default;
    explicit TGPGeneralObject(std::int32_t idClass) : IDClass(idClass) {}

    std::uint8_t Media = 0;
    std::uint8_t CPBMoving = 0;
    bool ProcessingEvents = false;
    std::uint8_t TicksPerRotate = 0;
    std::string MDName;
    std::string IDWeapon;
    std::int32_t SizeWeapon = 0;
    std::uint8_t DefaultSlide = 0;
    std::int32_t Toughness = 0;
    std::uint8_t Rotate = 0;
    std::int32_t PriceForDeath = 0;
    std::int32_t MinSpeed = 0;
    std::int32_t MaxSpeed = 0;
    double MaxSpeedUp = 0;
    bool ConnectWeapon = false;
    std::int32_t CurrentWeapon = 0;
    std::int32_t MinDamage = 0;
    std::int32_t MaxDamage = 0;
    std::int32_t AddParamInt1 = 0;
    std::int32_t AddParamInt2 = 0;
    std::int32_t AddParamInt3 = 0;
    std::int32_t AddParamInt4 = -1;

    // Run time only: the class, and the weapon classes parsed from IDWeapon.
    std::int32_t IDClass = 0;
    std::array<std::int32_t, kWeaponSlots> WeaponList{};

    // Entry `index` of the weapon list; an index outside it reads as an unused entry (0).
    std::int32_t WeaponAt(std::int32_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < kWeaponSlots
                   ? WeaponList[static_cast<std::size_t>(index)]
                   : 0;
    }

    bool operator==(const TGPGeneralObject&) const = default;

    template <class V, class Self>
    static void Describe(V& v, Self& r) {
        v.Byte("Media", r.Media);
        v.Byte("CPBMoving", r.CPBMoving);
        v.Boolean("ProcessingEvents", r.ProcessingEvents);
        v.Byte("TicksPerRotate", r.TicksPerRotate);
        v.String("MDName", r.MDName);
        v.String("IDWeapon", r.IDWeapon);
        v.Integer("SizeWeapon", r.SizeWeapon);
        v.Byte("DefaultSlide", r.DefaultSlide);
        v.Integer("Toughness", r.Toughness);
        v.Byte("Rotate", r.Rotate);
        v.Integer("PriceForDeath", r.PriceForDeath);
        v.Integer("MinSpeed", r.MinSpeed);
        v.Integer("MaxSpeed", r.MaxSpeed);
        v.Real("MaxSpeedUp", r.MaxSpeedUp);
        v.Boolean("ConnectWeapon", r.ConnectWeapon);
        v.Integer("CurrentWeapon", r.CurrentWeapon);
        v.Integer("MinDamage", r.MinDamage);
        v.Integer("MaxDamage", r.MaxDamage);
        v.Integer("AddParamInt1", r.AddParamInt1);
        v.Integer("AddParamInt2", r.AddParamInt2);
        v.Integer("AddParamInt3", r.AddParamInt3);
        v.Integer("AddParamInt4", r.AddParamInt4);
    }
};

// Fills the weapon list from IDWeapon, one decimal number per line (CR LF, LF or CR end a
// line). Only the first 256 lines are taken, so SizeWeapon is at most 256; the rest of the list
// is 0. A line that is not a decimal integer throws EConvertError, after the lines before it
// were stored.
void ParseWeaponList(TGPGeneralObject& definition);

}  // namespace zorbrix
