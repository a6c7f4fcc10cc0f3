/*
 * Converts between 32-bit rgb images and RGB565 surfaces, and cuts a surface into equal patterns
 * for drawing. An Image passes through toSurface16, which narrows each pixel plainly or with a
 * dither threshold taken from its position. FromImage then goes back to the original colours to
 * decide which pixels become the key, so the image and the surface must match index for index.
 * Pattern rectangles are computed on demand from the stored pattern size.
 */
#include "platform/graphics/picture.h"

#include <array>
#include <utility>

namespace zorbrix::platform {
namespace {

// Row by row, each threshold 0..15 once, spread so that neighbours differ strongly.
constexpr std::array<int, 16> kBayer4 = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

// levels[threshold][value]: the channel value scaled to `top` + 1 levels with the threshold
// (0..15 of a 4 x 4 Bayer cell) deciding how far it is rounded up. 0 and 255 stay at the ends
// for every threshold, so black keys and white stay exact.
template <int top>
constexpr std::array<std::array<std::uint8_t, 256>, 16> makeDitherTable() {
    std::array<std::array<std::uint8_t, 256>, 16> table{};
    for (int t = 0; t < 16; ++t) {
        for (int v = 0; v < 256; ++v) {
            // Integer form of v * top / 255 + (2t + 1) / 32, rounded down. For v = 4 and top = 31
            // the exact level is 0.486: thresholds 0..7 give 0 and 8..15 give 1, so half of a cell
            // is lit. The added part stays below 1, which is why 255 cannot exceed top.
            table[t][v] = static_cast<std::uint8_t>((v * top * 32 + (2 * t + 1) * 255) / (255 * 32));
        }
    }
    return table;
}

constexpr auto kDither5 = makeDitherTable<31>();
constexpr auto kDither6 = makeDitherTable<63>();

Pixel16 narrow(std::uint32_t c) {
    return rgb565(static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                  static_cast<std::uint8_t>(c));
}

Pixel16 narrowDithered(std::uint32_t c, int x, int y) {
    // The cell repeats every 4 pixels both ways: x = 5, y = 2 gives index 9 and threshold 11.
    const int t = kBayer4[static_cast<std::size_t>(((y & 3) << 2) | (x & 3))];
    const auto& five = kDither5[static_cast<std::size_t>(t)];
    const auto& six = kDither6[static_cast<std::size_t>(t)];
    return static_cast<Pixel16>((five[(c >> 16) & 0xFF] << 11) | (six[(c >> 8) & 0xFF] << 5) |
                                five[c & 0xFF]);
}

}  // namespace

Surface16 toSurface16(const Image& image, bool dither) {
    // A pixel count that disagrees with the size yields an empty surface instead of a read past
    // the end of rgb.
    if (image.empty() ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        return Surface16{};
    }
    Surface16 surface(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t* src = image.rgb.data() + static_cast<std::size_t>(y) * image.width;
        Pixel16* dst = surface.Row(y).data();
        if (dither) {
            for (int x = 0; x < image.width; ++x) {
                dst[x] = narrowDithered(src[x], x, y);
            }
        } else {
            for (int x = 0; x < image.width; ++x) {
                dst[x] = narrow(src[x]);
            }
        }
    }
    return surface;
}

Image toImage(const Surface16& surface) {
    if (surface.empty()) {
        return Image{};
    }
    Image image = makeImage(surface.Width(), surface.Height());
    const auto pixels = surface.Pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Pixel16 p = pixels[i];
        image.rgb[i] = (std::uint32_t{red8(p)} << 16) | (std::uint32_t{green8(p)} << 8) | blue8(p);
    }
    return image;
}

Picture::Picture(Surface16 pixels, int patternWidth, int patternHeight) : pixels_(std::move(pixels)) {
    SetPatternSize(patternWidth, patternHeight);
}

Picture Picture::FromImage(const Image& image, const PictureOptions& options) {
    Picture picture(toSurface16(image, options.dither), options.patternWidth, options.patternHeight);
    // The empty test also covers images toSurface16 refused, so the indexing below stays within
    // rgb.
    if (options.transparent && !picture.empty()) {
        const std::uint32_t keyColour = options.transparentColour & 0xFFFFFF;
        // Narrowed without dithering, because one fixed key value has to serve at every position.
        const Pixel16 key = narrow(keyColour);
        const bool withAlpha = image.alpha.size() == image.rgb.size();
        auto pixels = picture.pixels_.Pixels();
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            if (image.rgb[i] == keyColour || (withAlpha && image.alpha[i] < 128)) {
                pixels[i] = key;
            } else if (pixels[i] == key) {
                // Flips the lowest blue bit. With a black key, an opaque 0x000001 narrows to
                // 0x0000 and is stored as 0x0001.
                pixels[i] = static_cast<Pixel16>(key ^ 0x0001);
            }
        }
        picture.SetColourKey(key);
    }
    return picture;
}

void Picture::SetPatternSize(int patternWidth, int patternHeight) {
    // Also taken for an empty picture, where both sizes become 0 and PatternCount returns 0.
    if (patternWidth <= 0 || patternHeight <= 0 || patternWidth > Width() || patternHeight > Height()) {
        patternWidth_ = Width();
        patternHeight_ = Height();
    } else {
        patternWidth_ = patternWidth;
        patternHeight_ = patternHeight;
    }
}

Rect Picture::PatternRect(int index) const {
    const int count = PatternCount();
    if (index < 0 || index >= count) {
        return Rect{};
    }
    // Only whole patterns count. A picture 100 wide with 32 x 32 patterns has 3 columns and 4
    // unused pixels at the right; index 4 is column 1, row 1, so left and top are both 32.
    const int left = (index % Columns()) * patternWidth_;
    const int top = (index / Columns()) * patternHeight_;
    return Rect{left, top, left + patternWidth_, top + patternHeight_};
}

}  // namespace zorbrix::platform
