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
        v.Integer("IDName", r.IDName);
        v.Integer("IDCondition", r.IDCondition);
        v.String("IDSlide", r.IDSlide);
        v.Integer("IDWav", r.IDWav);
        v.Integer("PatternHeight", r.PatternHeight);
        v.Integer("PatternWidth", r.PatternWidth);
        v.Integer("LinesHeight", r.LinesHeight);
        v.Integer("LinesWidth", r.LinesWidth);
        v.Integer("BaseLeft", r.BaseLeft);
        v.Integer("BaseTop", r.BaseTop);
        v.Integer("BaseRight", r.BaseRight);
        v.Integer("BaseBottom", r.BaseBottom);
        v.Byte("HTicksPerChange", r.HTicksPerChange);
        v.Byte("WTicksPerChange", r.WTicksPerChange);
        v.Enumeration("StyleWTicks", r.StyleWTicks, kStyleWTicksNames);
        v.Enumeration("StyleHTicks", r.StyleHTicks, kStyleHTicksNames);
        v.Integer("Cursor", r.Cursor);
        v.Integer("Velocity", r.Velocity);
        v.Integer("Ord_Default", r.Ord_Default);
        v.Integer("Type_Ord_Default", r.Type_Ord_Default);
        v.Enumeration("StyleAniSprite", r.StyleAniSprite, kStyleAniSpriteNames);
        v.Byte("IncSize", r.IncSize);
        v.Byte("IncSizeH", r.IncSizeH);
        v.Byte("DefaultAniSprite", r.DefaultAniSprite);
        v.Byte("AnimationSprite", r.AnimationSprite);
        v.Integer("fiInteger", r.fiInteger);
    }
};

// A unit class entry: the seven state slides one after another (a map element entry is one
// slide, read with ReadRecord). The reader throws EReadError for a malformed entry; the writer
// takes exactly seven slides.
std::vector<std::unique_ptr<TOneSlide>> ReadUnitSlides(ByteReader& reader);
void WriteUnitSlides(ByteWriter& writer, std::span<const TOneSlide> slides);

}  // namespace zorbrix
