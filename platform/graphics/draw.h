#pragma once

#include <cstdint>

#include "platform/graphics/picture.h"
#include "platform/graphics/surface16.h"

namespace zorbrix::platform {

// Drawing onto an RGB565 surface. Every operation writes only inside the target's clip
// rectangle and draws nothing for an empty area or a pattern index outside the picture.
//
// Pixel rules:
// - Colour key: a picture that is transparent leaves the target alone wherever its pixel
//   equals the picture's key; every other pixel is drawn.
// - Blending: the opacity 0..255 (0 invisible, 255 opaque) becomes a weight w = (alpha + 4) / 8
//   in 0..32, and each 5- or 6-bit channel becomes (over * w + under * (32 - w)) / 32,
//   truncated. So 0 leaves the target untouched, 255 draws exactly like an opaque copy and
//   128 gives the half-way value rounded down.
// - Stretching is nearest-pixel: target column i of an area W wide shows source column
//   i * patternWidth / W (likewise for rows), so every source pixel keeps its share.

// Blend weight 0..32 for an opacity 0..255 (values outside are clamped).
constexpr int blendWeight(int alpha) {
    alpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
    return (alpha + 4) >> 3;
}

// `over` laid on `under` with a weight 0..32 (see blendWeight).
constexpr Pixel16 blendWeighted(Pixel16 under, Pixel16 over, int weight) {
    const std::uint32_t u = (under | (std::uint32_t{under} << 16)) & 0x07E0F81Fu;
    const std::uint32_t o = (over | (std::uint32_t{over} << 16)) & 0x07E0F81Fu;
    const auto w = static_cast<std::uint32_t>(weight);
    const std::uint32_t r = ((o * w + u * (32 - w)) >> 5) & 0x07E0F81Fu;
    return static_cast<Pixel16>(r | (r >> 16));
}

// `over` laid on `under` with an opacity 0..255.
constexpr Pixel16 blend565(Pixel16 under, Pixel16 over, int alpha) {
    return blendWeighted(under, over, blendWeight(alpha));
}

// Pattern `index` with its top-left corner at (x, y), at its own size.
void drawPattern(Surface16& target, const Picture& picture, int index, int x, int y);

// Pattern `index` scaled to fill `area`.
void drawPatternStretched(Surface16& target, const Picture& picture, int index, const Rect& area);

// Pattern `index` scaled to fill `area` and blended with an opacity 0..255 (fades, translucent
// effects). The colour key is honoured as in drawPattern.
void drawPatternBlended(Surface16& target, const Picture& picture, int index, const Rect& area, int alpha);

// Plain copy of the part `from` of `source` (clipped to the source) to (x, y).
void blit(Surface16& target, const Surface16& source, const Rect& from, int x, int y);

// Translucent fill with an opacity 0..255 (dimmed backgrounds, panels); solid fills are
// Surface16::fill.
void fillBlended(Surface16& target, const Rect& area, Pixel16 colour, int alpha);

// One-pixel lines from (x, y) to the right or downwards; a length <= 0 draws nothing.
void drawHorizontalLine(Surface16& target, int x, int y, int length, Pixel16 colour);
void drawVerticalLine(Surface16& target, int x, int y, int length, Pixel16 colour);

// One-pixel outline along the inside edge of `area` (half-open, like every Rect).
void drawFrame(Surface16& target, const Rect& area, Pixel16 colour);

}  // namespace zorbrix::platform
