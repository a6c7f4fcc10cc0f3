#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorbrix::platform {

// A decoded device-independent picture as the stored formats hold it. Pictures with a palette
// (1, 4 and 8 bits per pixel, and JPEG decoded to 8 bits) keep their indices and palette so
// that the palette entry used as the transparent colour can be told apart from a look-alike.
struct Image {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;                // as stored (JPEG: 8 after decoding to a palette)
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB, empty for 16, 24 and 32 bits per pixel
    std::vector<std::uint8_t> indices;   // width * height palette indices, top row first
    std::vector<std::uint32_t> rgb;      // width * height 0x00RRGGBB, top row first, always set
    std::vector<std::uint8_t> alpha;     // width * height opacities (PNG only), empty when opaque

    bool empty() const { return width <= 0 || height <= 0; }
    bool HasPalette() const { return !palette.empty() && !indices.empty(); }
    std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// Raised by every picture decoder for input it cannot decode; the message says what was wrong.
class ImageFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Limits every decoder enforces before it allocates: no side longer than kMaxImageSide and no
// more than kMaxImagePixels in all (the largest game picture is a few screens).
inline constexpr int kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{4096} * 4096;

// Throws ImageFormatError naming `format` when width x height breaks the limits above.
void checkImageSize(const char* format, std::int64_t width, std::int64_t height);

// An opaque true-colour image of the given size, every pixel `colour` (0x00RRGGBB).
Image makeImage(int width, int height, std::uint32_t colour = 0);

}  // namespace zorbrix::platform
