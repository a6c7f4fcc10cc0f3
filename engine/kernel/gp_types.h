#pragma once

#include <cstdint>
#include <vector>

namespace zorbrix {

class TGPStructure;

// A rectangle of field or surface pixels, Right and Bottom exclusive as the game's boxes are.
struct TGPRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    constexpr std::int32_t Width() const { return Right - Left; }
    constexpr std::int32_t Height() const { return Bottom - Top; }
    constexpr bool Contains(std::int32_t x, std::int32_t y) const {
        return x >= Left && x < Right && y >= Top && y < Bottom;
    }
    // The smallest rectangle holding both.
    constexpr TGPRect Union(const TGPRect& o) const {
        return TGPRect{Left < o.Left ? Left : o.Left, Top < o.Top ? Top : o.Top,
                       Right > o.Right ? Right : o.Right, Bottom > o.Bottom ? Bottom : o.Bottom};
    }
    friend constexpr bool operator==(const TGPRect&, const TGPRect&) = default;
};

// Sums and differences of field coordinates taken from level data wrap as 32-bit values.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The Data argument of a movement tick: the hit list of a collision reply (the first obstacle
// first). Behaviours may change it while they run.
using TMoveData = std::vector<TGPStructure*>;

// One slot of the command line. Slots are pointer-wide so that a record can name a form, a
// caller or a sound source.
using TCommandWord = std::intptr_t;

// Kinds of the sprite pools.
enum TSpriteKind : std::int32_t {
    sk_Phantom = 1,
    sk_Object = 2,
    sk_Weapon = 3,
};

}  // namespace zorbrix
