/*
 * Draws a string in passes, deriving size, colour, offset and angle from the font for each pass
 * before handing it to the font library. The derived numbers go through one rounding function that
 * throws when a result does not fit, so a bad setting ends the draw before that pass reaches the
 * surface.
 */
#include "gui/gp_font.h"

#include <cmath>
#include <limits>

#include "engine/stream/framework_errors.h"
#include "platform/graphics/surface16.h"
#include "platform/text/font_library.h"

namespace zorbrix {

namespace {

std::uint8_t Component(std::uint32_t colour, int shift) {
    return static_cast<std::uint8_t>((colour >> shift) & 0xFF);
}

}  // namespace

std::int32_t RoundToInt32(double value) {
    const double r = std::nearbyint(value);
    // Written as a negated range test so that NaN, which fails both comparisons, also throws.
    if (!(r >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
          r <= static_cast<double>(std::numeric_limits<std::int32_t>::max()))) {
        throw ERangeError(kRangeErrorMessage);
    }
    return static_cast<std::int32_t>(r);
}

void DrawTextPass(const TTextTarget& target, const TGPFont& font, std::uint32_t front, bool aligned,
                  const TGPRect& rect, std::string_view text, std::uint32_t flags) {
    if (target.Surface == nullptr || target.Fonts == nullptr || font.Name.empty()) {
        return;
    }
    const int copies = font.Copies();
    for (int i = 1; i <= copies; ++i) {
        // With a single copy, b is 1 for cdUp and 0 for cdDown. DX, DY and Rotated are multiplied
        // by b, so they have no effect with cdDown.
        const int b = font.CopiesDirection == cdUp ? i : copies - i;
        platform::FontSpec spec;
        spec.family = font.Name;
        spec.pixelHeight = font.Size;
        if (font.DSize != 0) {
            // For Size 40 and DSize 0.25, cdUp gives 40 points, while cdDown, with b = 0, gives
            // 0.75 * 40 = 30.
            const std::int32_t points =
                RoundToInt32(((b - 1) * static_cast<double>(font.DSize) + 1) * font.Size);
            spec.pixelHeight = platform::pixelHeightForPoints(points);
        }
        // Each pass moves from the front colour towards the background colour; with one pass it is
        // the front colour itself.
        const int k = font.CopiesDirection == cdUp ? i - 1 : b;
        std::uint8_t rgb[3];
        for (int c = 0; c < 3; ++c) {
            const int from = Component(front, 8 * c);
            const int to = Component(font.ColorBackground, 8 * c);
            const std::int32_t step = RoundToInt32(static_cast<double>(to - from) / copies);
            rgb[c] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(from + k * step) & 0xFF);
        }
        TGPRect r = rect;
        if (aligned) {
            const std::int32_t dx = RoundToInt32(b * static_cast<double>(font.DX));
            const std::int32_t dy = RoundToInt32(b * static_cast<double>(font.DY));
            r = {WrapAdd(r.Left, dx), WrapAdd(r.Top, dy), WrapAdd(r.Right, dx), WrapAdd(r.Bottom, dy)};
        }
        if (font.Rotated != 0) {
            // Escapement counts tenths of a degree: cdUp with Rotated 15 and Direction 30 gives
            // 450. Direction is ignored while Rotated is 0.
            const double degrees = b * static_cast<double>(font.Rotated) + font.Direction;
            spec.escapement = RoundToInt32(degrees * 10);
        }
        platform::TextPaint paint(platform::rgb565(rgb[0], rgb[1], rgb[2]), flags);
        target.Fonts->DrawText(*target.Surface, platform::Rect{r.Left, r.Top, r.Right, r.Bottom},
                               platform::EncodedText::Ansi(text, target.Charset), spec, paint);
    }
}

}  // namespace zorbrix
