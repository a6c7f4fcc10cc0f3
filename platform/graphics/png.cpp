/*
 * Wraps the C codec's PNG functions for C++ callers, turning a return value of 0 into an
 * ImageFormatError that carries the codec's message. Decoding passes the bytes and the shared
 * limits down and builds an Image from the result. Both encoders first pack their pixels into
 * tight byte rows, then go through one helper that owns the C buffer until it has been copied into
 * a vector.
 */
#include "platform/graphics/png.h"

#include <memory>

#include "platform/graphics/codec_image.h"

namespace zorbrix::platform {
namespace {

std::vector<std::uint8_t> encoded(const unsigned char* pixels, int width, int height, int channels,
                                  const unsigned char* palette, int paletteSize) {
    ZxBuffer buffer;
    // The codec frees its own partial output on failure, so throwing here leaves nothing behind.
    if (!zx_png_encode(pixels, width, height, channels, palette, paletteSize, &buffer)) {
        throw ImageFormatError(buffer.message);
    }
    // Held by a guard because building the vector can throw, and the C buffer would then leak.
    const std::unique_ptr<ZxBuffer, void (*)(ZxBuffer*)> release(&buffer, zx_free_buffer);
    return std::vector<std::uint8_t>(buffer.data, buffer.data + buffer.size);
}

}  // namespace

Image decodePng(std::span<const std::uint8_t> bytes) {
    ZxDecoded decoded;
    // A failed decode has already released its pixels. An empty span is turned down by the length
    // test before its data pointer is read.
    if (!zx_png_decode(bytes.data(), bytes.size(), detail::codecLimits(), &decoded)) {
        throw ImageFormatError(decoded.message);
    }
    return detail::imageFromDecoded(decoded);
}

std::vector<std::uint8_t> encodePng(const Surface16& surface) {
    checkImageSize("PNG", surface.Width(), surface.Height());
    const auto pixels = surface.Pixels();
    // Three bytes per pixel with no padding between rows, as the encoder derives each row's
    // address from width and channels alone.
    std::vector<unsigned char> rgb(pixels.size() * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rgb[i * 3] = red8(pixels[i]);
        rgb[i * 3 + 1] = green8(pixels[i]);
        rgb[i * 3 + 2] = blue8(pixels[i]);
    }
    return encoded(rgb.data(), surface.Width(), surface.Height(), 3, nullptr, 0);
}

std::vector<std::uint8_t> encodePng(const Image& image) {
    checkImageSize("PNG", image.width, image.height);
    const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    // The palette form has no place for alpha here, so a palette image with alpha is written as
    // RGBA from its rgb values.
    if (image.HasPalette() && image.palette.size() <= 256 && image.indices.size() == count &&
        image.alpha.empty()) {
        std::vector<unsigned char> palette(image.palette.size() * 3);
        for (std::size_t i = 0; i < image.palette.size(); ++i) {
            palette[i * 3] = static_cast<unsigned char>(image.palette[i] >> 16);
            palette[i * 3 + 1] = static_cast<unsigned char>(image.palette[i] >> 8);
            palette[i * 3 + 2] = static_cast<unsigned char>(image.palette[i]);
        }
        // Indices past a short palette would make an invalid file; they read as black anyway.
        std::vector<unsigned char> indices(image.indices.begin(), image.indices.end());
        bool outside = false;
        for (auto i : indices) {
            outside = outside || i >= image.palette.size();
        }
        // If one index lies outside the palette, control falls through and the picture is written
        // from rgb instead.
        if (!outside) {
            return encoded(indices.data(), image.width, image.height, 1, palette.data(),
                           static_cast<int>(image.palette.size()));
        }
    }
    // Checked only now because the palette form does not read rgb. Both arrays must hold exactly
    // one value per pixel before the loop indexes them.
    if (image.rgb.size() != count || (!image.alpha.empty() && image.alpha.size() != count)) {
        throw ImageFormatError("PNG: cannot encode " + std::to_string(image.rgb.size()) + " pixels as " +
                               std::to_string(image.width) + " x " + std::to_string(image.height));
    }
    const int channels = image.alpha.empty() ? 3 : 4;
    std::vector<unsigned char> pixels(count * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char* q = pixels.data() + i * static_cast<std::size_t>(channels);
        // Colours are 0x00RRGGBB, so 0x102030 becomes the bytes 0x10, 0x20, 0x30.
        q[0] = static_cast<unsigned char>(image.rgb[i] >> 16);
        q[1] = static_cast<unsigned char>(image.rgb[i] >> 8);
        q[2] = static_cast<unsigned char>(image.rgb[i]);
        if (channels == 4) {
            q[3] = image.alpha[i];
        }
    }
    return encoded(pixels.data(), image.width, image.height, channels, nullptr, 0);
}

}  // namespace zorbrix::platform
