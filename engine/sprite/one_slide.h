#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sprite/animation_styles.h"
#include "engine/sprite/definition_record.h"

namespace zorbrix {

// The looks of one state of a unit class, or of a map element: picture, frame grid, collision
// box, frame timing and the behaviour the state starts.
struct TOneSlide : DefinitionComponent {
    static constexpr std::string_view ClassName = "TOneSlide";

    std::int32_t IDName = 1;
    std::int32_t IDCondition = 1;
    std::string IDSlide = "No";
    std::int32_t IDWav = -1;
    std::int32_t PatternHeight = 0;
    std::int32_t PatternWidth = 0;
    std::int32_t LinesHeight = 0;
    std::int32_t LinesWidth = 0;
    std::int32_t BaseLeft = 0;
    std::int32_t BaseTop = 0;
    std::int32_t BaseRight = 0;
    std::int32_t BaseBottom = 0;
    std::uint8_t HTicksPerChange = 0;
    std::uint8_t WTicksPerChange = 0;
    TStyleWTicks StyleWTicks = TStyleWTicks::sw_No;
    TStyleHTicks StyleHTicks = TStyleHTicks::sh_Satdart;
    std::int32_t Cursor = 0;
    std::int32_t Velocity = 0;
    std::int32_t Ord_Default = 0;
    std::int32_t Type_Ord_Default = 0;
    TStyleAniSprite StyleAniSprite = TStyleAniSprite::swNo;
    std::uint8_t IncSize = 0;
    std::uint8_t IncSizeH = 0;
    std::uint8_t DefaultAniSprite = 0;
    std::uint8_t AnimationSprite = 0;
    std::int32_t fiInteger = 0;

    // Run time only, shared by every object of the class. The picture's index in the owning
    // image list, -1 until looked up.
    std::int32_t PictureIndex = -1;
    // The state's order parameter: written by a level's placement, read and written by behaviours.
    std::int32_t OrderParam = 0;

    // No picture: "No" or an empty name.
    bool HasNoPicture() const { return IDSlide.empty() || IDSlide == "No"; }

    bool operator==(const TOneSlide&) const = default;

    template <class V, class Self>
    static void Describe(V& v, Self& r) {
        v.integer("IDName", r.IDName);
        v.integer("IDCondition", r.IDCondition);
        v.string("IDSlide", r.IDSlide);
        v.integer("IDWav", r.IDWav);
        v.integer("PatternHeight", r.PatternHeight);
        v.integer("PatternWidth", r.PatternWidth);
        v.integer("LinesHeight", r.LinesHeight);
        v.integer("LinesWidth", r.LinesWidth);
        v.integer("BaseLeft", r.BaseLeft);
        v.integer("BaseTop", r.BaseTop);
        v.integer("BaseRight", r.BaseRight);
        v.integer("BaseBottom", r.BaseBottom);
        v.byte("HTicksPerChange", r.HTicksPerChange);
        v.byte("WTicksPerChange", r.WTicksPerChange);
        v.enumeration("StyleWTicks", r.StyleWTicks, kStyleWTicksNames);
        v.enumeration("StyleHTicks", r.StyleHTicks, kStyleHTicksNames);
        v.integer("Cursor", r.Cursor);
        v.integer("Velocity", r.Velocity);
        v.integer("Ord_Default", r.Ord_Default);
        v.integer("Type_Ord_Default", r.Type_Ord_Default);
        v.enumeration("StyleAniSprite", r.StyleAniSprite, kStyleAniSpriteNames);
        v.byte("IncSize", r.IncSize);
        v.byte("IncSizeH", r.IncSizeH);
        v.byte("DefaultAniSprite", r.DefaultAniSprite);
        v.byte("AnimationSprite", r.AnimationSprite);
        v.integer("fiInteger", r.fiInteger);
    }
};

// A unit class entry: the seven state slides one after another (a map element entry is one
// slide, read with ReadRecord). The reader throws EReadError for a malformed entry; the writer
// takes exactly seven slides.
std::vector<std::unique_ptr<TOneSlide>> ReadUnitSlides(ByteReader& reader);
void WriteUnitSlides(ByteWriter& writer, std::span<const TOneSlide> slides);

}  // namespace zorbrix
