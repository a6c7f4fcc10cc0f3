/*
 * Defines an effect record and a font variant of it as plain data whose stored fields are listed
 * in a static Describe template. The visitor passed to Describe decides what is done with each
 * field, so one list of names and one order serve whatever visitor is used. The font variant runs
 * the base list first and then appends its own fields.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/sprite/animation_styles.h"
#include "engine/sprite/definition_record.h"

namespace zorbrix {

// An effect or phantom: picture strip, timing, life limit and how it lies over its host.
struct TOneEffects : DefinitionComponent {
    static constexpr std::string_view ClassName = "TOneEffects";

    std::int32_t IDName = 1;
    std::string IDClasse = "No";
    std::int32_t IDWav = -1;
    std::int32_t PatternHeight = 0;
    std::int32_t PatternWidth = 0;
    std::int32_t LinesHeight = 0;
    std::int32_t LinesWidth = 0;
    std::uint8_t HTicksPerChange = 0;
    std::uint8_t WTicksPerChange = 0;
    std::uint8_t TimeLifes = 0;
    std::int32_t RetIDName = 0;
    std::uint8_t VisibleForCursor = 0;
    double fiReal = 0;
    std::int32_t fiInteger = 0;
    std::uint8_t SystemCoordinate = 0;
    TStyleImposition StyleImposition = TStyleImposition::siNo;

    // Run time only: the picture's index in the owning registry, -1 until looked up.
    std::int32_t PictureIndex = -1;

    // Keeps the type polymorphic, which PanelPicture needs to tell a TLineFont by dynamic_cast.
    // With the destructor and copies declared there is no implicit move, so moving a TOneEffects
    // copies it.
    virtual ~TOneEffects() = default;
    TOneEffects() = default;
    TOneEffects(const TOneEffects&) = default;
    TOneEffects& operator=(const TOneEffects&) = default;

    // PictureIndex takes part too: two records with the same stored fields compare unequal once
    // only one has had its picture looked up.
    bool operator==(const TOneEffects&) const = default;

    // Self is deduced, so the same list binds to const and non-const records. PictureIndex is left
    // out because it has no meaning outside the running registry.
    template <class V, class Self>
    static void Describe(V& v, Self& r) {
        v.Integer("IDName", r.IDName);
        v.String("IDClasse", r.IDClasse);
        v.Integer("IDWav", r.IDWav);
        v.Integer("PatternHeight", r.PatternHeight);
        v.Integer("PatternWidth", r.PatternWidth);
        v.Integer("LinesHeight", r.LinesHeight);
        v.Integer("LinesWidth", r.LinesWidth);
        v.Byte("HTicksPerChange", r.HTicksPerChange);
        v.Byte("WTicksPerChange", r.WTicksPerChange);
        v.Byte("TimeLifes", r.TimeLifes);
        v.Integer("RetIDName", r.RetIDName);
        v.Byte("VisibleForCursor", r.VisibleForCursor);
        v.Real("fiReal", r.fiReal);
        v.Integer("fiInteger", r.fiInteger);
        v.Byte("SystemCoordinate", r.SystemCoordinate);
        v.Enumeration("StyleImposition", r.StyleImposition, kStyleImpositionNames);
    }
};

// An effect record of a font; the picture registry tells it from other effects by its class.
struct TLineFont : TOneEffects {
    static constexpr std::string_view ClassName = "TLineFont";

    std::int32_t IDCondition = 1;
    std::uint8_t FlagAnimation = 0;

    bool operator==(const TLineFont&) const = default;

    template <class V, class Self>
    static void Describe(V& v, Self& r) {
        TOneEffects::Describe(v, r);
        v.Integer("IDCondition", r.IDCondition);
        v.Byte("FlagAnimation", r.FlagAnimation);
    }
};

}  // namespace zorbrix
