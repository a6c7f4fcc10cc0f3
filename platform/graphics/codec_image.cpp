/*
 * Turns the C codecs' decoded picture into an Image. Either path fills rgb as 0xRRGGBB; palette
 * pictures also keep palette and indices, and alpha stays empty unless the source carries some.
 * The function takes over the pixel buffer, so the caller must neither release it nor use it
 * afterwards.
 */
#include "platform/graphics/codec_image.h"

#include <memory>

namespace zorbrix::platform::detail {

Image imageFromDecoded(ZxDecoded& decoded) {
    // Releases the pixels on every exit, including a resize that throws; the struct itself stays
    // with the caller.
    const std::unique_ptr<ZxDecoded, void (*)(ZxDecoded*)> release(&decoded, zx_free_decoded);
    Image image;
    image.width = decoded.width;
    image.height = decoded.height;
    const std::size_t count =
        static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height);
    const unsigned char* p = decoded.pixels;
    image.rgb.resize(count);
    if (decoded.channels == 1) {
        image.bitsPerPixel = decoded.bitDepth;
        image.palette.resize(static_cast<std::size_t>(decoded.paletteSize));
        for (std::size_t i = 0; i < image.palette.size(); ++i) {
            image.palette[i] = (std::uint32_t{decoded.palette[i * 3]} << 16) |
                               (std::uint32_t{decoded.palette[i * 3 + 1]} << 8) | decoded.palette[i * 3 + 2];
        }
        image.indices.assign(p, p + count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t index = image.indices[i];
            // An index past the palette becomes black here and opaque in the alpha loop below.
            image.rgb[i] = index < image.palette.size() ? image.palette[index] : 0;
        }
        if (decoded.hasPaletteAlpha) {
            image.alpha.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint8_t index = image.indices[i];
                image.alpha[i] = index < image.palette.size() ? decoded.paletteAlpha[index] : 255;
            }
        }
        return image;
    }
    const std::size_t channels = static_cast<std::size_t>(decoded.channels);
    image.bitsPerPixel = decoded.channels * 8;
    for (std::size_t i = 0; i < count; ++i) {
        // This path needs at least three channels, since q[2] is read for each pixel.
        const unsigned char* q = p + i * channels;
        image.rgb[i] = (std::uint32_t{q[0]} << 16) | (std::uint32_t{q[1]} << 8) | q[2];
    }
    if (channels == 4) {
        image.alpha.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            // Alpha is the fourth byte: pixel 2 takes p[11].
            image.alpha[i] = p[i * 4 + 3];
        }
    }
    return image;
}

}  // namespace zorbrix::platform::detail
