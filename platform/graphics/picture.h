#pragma once

#include <cstdint>

#include "platform/graphics/image.h"
#include "platform/graphics/surface16.h"

namespace zorbrix::platform {

struct PictureOptions {
    // Size of one pattern (animation frame). A width or height <= 0, or one larger than the
    // picture, makes the whole picture a single pattern.
    int patternWidth = 0;
    int patternHeight = 0;
    // When set, the pixels whose decoded colour is exactly transparentColour (0x00RRGGBB; the
    // game's key is black) are not drawn, nor are pixels with an alpha below 128.
    bool transparent = false;
    std::uint32_t transparentColour = 0;
    // 4 x 4 ordered dithering when narrowing to RGB565, so gradients do not band.
    bool dither = false;
};

// A picture ready for drawing: RGB565 pixels cut into a grid of equal patterns, numbered left
// to right, then top to bottom, optionally with a colour key.
//
// Transparency is decided on the decoded colours, before narrowing: a transparent pixel is
// stored as the key (the 565 form of the transparent colour), and an opaque pixel that narrows
// to the key is moved one step of blue away, so a dark tone next to black never vanishes.
class Picture {
public:
    Picture() = default;
    // Opaque picture over the given pixels.
    Picture(Surface16 pixels, int patternWidth, int patternHeight);

    static Picture FromImage(const Image& image, const PictureOptions& options);

    bool empty() const { return pixels_.empty(); }
    int Width() const { return pixels_.Width(); }
    int Height() const { return pixels_.Height(); }
    const Surface16& Surface() const { return pixels_; }
    Surface16& Surface() { return pixels_; }

    // The pattern size in force (the whole picture when the requested one does not fit).
    int PatternWidth() const { return patternWidth_; }
    int PatternHeight() const { return patternHeight_; }
    int Columns() const { return patternWidth_ > 0 ? Width() / patternWidth_ : 0; }
    int Rows() const { return patternHeight_ > 0 ? Height() / patternHeight_ : 0; }
    int PatternCount() const { return Columns() * Rows(); }
    void SetPatternSize(int patternWidth, int patternHeight);

    // Where pattern `index` lies in the picture; empty for an index outside 0 .. count - 1.
    Rect PatternRect(int index) const;

    bool Transparent() const { return transparent_; }
    Pixel16 ColourKey() const { return key_; }
    // Pixels equal to `key` are skipped from now on (no pixels are changed).
    void SetColourKey(Pixel16 key) {
        transparent_ = true;
        key_ = key;
    }
    void ClearColourKey() { transparent_ = false; }

private:
    Surface16 pixels_;
    int patternWidth_ = 0;
    int patternHeight_ = 0;
    bool transparent_ = false;
    Pixel16 key_ = 0;
};

// The image's rgb values narrowed to RGB565, with or without ordered dithering.
Surface16 toSurface16(const Image& image, bool dither);

// RGB565 back to an opaque true-colour image (snapshots and thumbnails of the screen).
Image toImage(const Surface16& surface);

}  // namespace zorbrix::platform
