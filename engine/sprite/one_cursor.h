#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/sprite/definition_record.h"

namespace zorbrix {

// A mouse cursor: picture, frame strip along LinesWidth, hot spot, and the cursor it turns into
// after TimeLifes frame changes.
struct TOneCursor : DefinitionComponent {
    static constexpr std::string_view ClassName = "TOneCursor";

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
    std::int32_t OffsetX = 0;
    std::int32_t OffsetY = 0;
    std::int32_t fiInteger = 0;

    // Run time only: the picture's index in the cursor registry, -1 until looked up.
    std::int32_t PictureIndex = -1;

    bool operator==(const TOneCursor&) const = default;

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
        v.Integer("OffsetX", r.OffsetX);
        v.Integer("OffsetY", r.OffsetY);
        v.Integer("fiInteger", r.fiInteger);
    }
};

}  // namespace zorbrix
