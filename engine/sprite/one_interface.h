#pragma once

#include <cstdint>
#include <string_view>

#include "engine/sprite/one_effects.h"

namespace zorbrix {

// The looks and place of a HUD panel: an effect record with a position. The panel takes Left
// and Top as its place when Position is 0.
struct TOneInterface : TOneEffects {
    static constexpr std::string_view ClassName = "TOneInterface";

    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Position = 0;
    std::int32_t OffX = 0;
    std::int32_t OffY = 0;
    std::int32_t Direction = 0;

    bool operator==(const TOneInterface&) const = default;

    template <class V, class Self>
    static void Describe(V& v, Self& r) {
        TOneEffects::Describe(v, r);
        v.Integer("Left", r.Left);
        v.Integer("Top", r.Top);
        v.Integer("Position", r.Position);
        v.Integer("OffX", r.OffX);
        v.Integer("OffY", r.OffY);
        v.Integer("Direction", r.Direction);
    }
};

}  // namespace zorbrix
