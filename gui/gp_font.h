#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/kernel/gp_types.h"

namespace zorbrix {

namespace platform {
class FontLibrary;
class Surface16;
}  // namespace platform

enum TCopiesDirection : std::uint8_t { cdDown = 0, cdUp = 1 };

// Colours are 0x00BBGGRR: red in the low byte.
inline constexpr std::uint32_t kFontDefaultFront = 65280;          // green
inline constexpr std::uint32_t kFontDefaultBackground = 16711680;  // blue
inline constexpr std::uint8_t kFontDefaultSize = 35;

// A widget's font: typeface, pixel height, colours and the per-pass offsets of the text pass.
class TGPFont {
public:
    // Always 1: the text pass draws once, whatever the data wrote.
    std::uint8_t Copies() const { return 1; }
    void SetCopies(std::uint8_t value) { copies_ = value; }
    // The value written, which only the label's FontCopies shows.
    std::uint8_t StoredCopies() const { return copies_; }

    std::string Name;  // empty: no text is drawn
    std::uint8_t Size = kFontDefaultSize;
    TCopiesDirection CopiesDirection = cdDown;
    float DX = 0;
    float DY = 0;
    float Rotated = 0;
    float DSize = 0;
    std::uint32_t ColorFront = kFontDefaultFront;
    std::uint32_t ColorBackground = kFontDefaultBackground;
    float Direction = 0;

private:
    std::uint8_t copies_ = 1;
};

// What the text pass draws with: the typefaces of the back surface's canvas and the character
// set the game's texts are written in (1 Western, 204 Cyrillic, 238 Central European).
struct TTextTarget {
    platform::Surface16* Surface = nullptr;
    platform::FontLibrary* Fonts = nullptr;
    std::uint8_t Charset = 1;
};

// The text pass shared by labels, texts, edits and grids: the font's passes (one, as Copies reads
// 1) with the size, colour, offset and rotation rules, drawing Text into Rect with the widget's
// layout flags. Front is the colour of the first pass (the font's ColorFront unless the widget
// picks another). Aligned widgets (not gaNo) shift each pass by DX, DY. Throws ERangeError for a
// rounded size, offset or angle outside 32 bits; nothing is drawn without a surface, fonts or a
// typeface name.
void DrawTextPass(const TTextTarget& target, const TGPFont& font, std::uint32_t front, bool aligned,
                  const TGPRect& rect, std::string_view text, std::uint32_t flags);

// Rounds to the nearest integer, halves to even; ERangeError outside 32 bits.
std::int32_t RoundToInt32(double value);

}  // namespace zorbrix
