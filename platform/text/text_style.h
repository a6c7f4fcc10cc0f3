#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/surface16.h"

namespace zorbrix::platform {

// Layout flags of drawText. The values are those the widgets and the interface data use (a grid
// cell passes 16, an idle edit 2069), so callers may pass their numbers straight through.
inline constexpr std::uint32_t kTextLeft = 0x0000;
inline constexpr std::uint32_t kTextCenter = 0x0001;
inline constexpr std::uint32_t kTextRight = 0x0002;
inline constexpr std::uint32_t kTextTop = 0x0000;
// Vertical centring and bottom alignment act only together with kTextSingleLine; multi-line text
// always starts at the top of its rectangle.
inline constexpr std::uint32_t kTextVCenter = 0x0004;
inline constexpr std::uint32_t kTextBottom = 0x0008;
// Wraps lines between words that would pass the right edge; a single word wider than the
// rectangle stays whole and is clipped.
inline constexpr std::uint32_t kTextWordBreak = 0x0010;
// Line breaks (CR, LF, CR LF, LF CR) are dropped instead of starting new lines.
inline constexpr std::uint32_t kTextSingleLine = 0x0020;
// Tabs advance to the next multiple of eight average character widths; otherwise a tab is a space.
inline constexpr std::uint32_t kTextExpandTabs = 0x0040;
// Without it, ink is kept inside the layout rectangle.
inline constexpr std::uint32_t kTextNoClip = 0x0100;
// Without it "&x" draws x underlined and "&&" draws one "&", as menu texts mark their keys.
inline constexpr std::uint32_t kTextNoPrefix = 0x0800;

struct FontStyle {
    bool bold = false;
    bool italic = false;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// A typeface request. A pixel height of 0 or less takes the default of 16; heights above 1024 are
// drawn at 1024.
struct FontSpec {
    std::string family = "Arial";
    int pixelHeight = 16;  // character (em) height in pixels, not the line spacing
    FontStyle style;
    // Rotation in tenths of a degree, counter-clockwise. Rotated text is laid out as if
    // unrotated and then turned about the centre of the layout rectangle.
    int escapement = 0;
};

struct TextPaint {
    TextPaint() = default;
    explicit TextPaint(Pixel16 textColour, std::uint32_t layoutFlags = kTextLeft | kTextTop)
        : colour(textColour), flags(layoutFlags) {}

    Pixel16 colour = 0xFFFF;
    // Nothing: the background shows through. A colour: each line's box is filled with it first.
    std::optional<Pixel16> background;
    std::uint32_t flags = kTextLeft | kTextTop;
    // Drawing stays inside this rectangle (and inside the surface's own clip). Unrotated text is
    // also kept inside its layout rectangle unless kTextNoClip is given; rotated text, which
    // usually leaves that rectangle, only by this one.
    std::optional<Rect> clip;
};

// Text as the game holds it: 8-bit bytes in the code page of a charset byte, or UTF-8.
struct EncodedText {
    std::string_view bytes;
    std::optional<std::uint8_t> charset;  // nothing: UTF-8

    static EncodedText Utf8(std::string_view text) { return {text, std::nullopt}; }
    static EncodedText Ansi(std::string_view text, std::uint8_t charset) { return {text, charset}; }
};

struct TextExtent {
    int width = 0;
    int height = 0;
    friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

struct FontMetrics {
    int ascent = 0;   // pixels above the baseline
    int descent = 0;  // pixels below it
    int lineHeight = 0;
    int averageCharWidth = 0;
};

// Point size to pixel height at the 96 pixels per inch the game's screen is laid out for,
// rounding halves away from zero.
int pixelHeightForPoints(int points);

}  // namespace zorbrix::platform
