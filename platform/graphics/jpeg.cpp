/*
 * Converts between JPEG bytes and Image through the C codec. Failures reported by the codec become
 * ImageFormatError with its message, and its buffers are released once their contents are copied.
 */
#include "platform/graphics/jpeg.h"

#include <memory>

#include "platform/graphics/codec_image.h"

namespace zorbrix::platform {

Image decodeJpeg(std::span<const std::uint8_t> bytes, JpegColours colours) {
    ZxDecoded decoded;
    // The size limits go into the codec so that they can apply before the picture is converted to
    // an Image.
    if (!zx_jpeg_decode(bytes.data(), bytes.size(), colours == JpegColours::Palette8 ? 1 : 0,
                        detail::codecLimits(), &decoded)) {
        throw ImageFormatError(decoded.message);
    }
    return detail::imageFromDecoded(decoded);
}

std::vector<std::uint8_t> encodeJpeg(const Image& image, int quality) {
    checkImageSize("JPEG", image.width, image.height);
    const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (image.rgb.size() != count) {
        throw ImageFormatError("JPEG: cannot encode " + std::to_string(image.rgb.size()) + " pixels as " +
                               std::to_string(image.width) + " x " + std::to_string(image.height));
    }
    // Unpacks each 0x00RRGGBB value into three bytes, red first: 0x112233 becomes 0x11, 0x22,
    // 0x33.
    std::vector<unsigned char> rgb(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        rgb[i * 3] = static_cast<unsigned char>(image.rgb[i] >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(image.rgb[i] >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(image.rgb[i]);
    }
    ZxBuffer buffer;
    const int q = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    if (!zx_jpeg_encode(rgb.data(), image.width, image.height, q, &buffer)) {
        throw ImageFormatError(buffer.message);
    }
    // Set up only after a successful encode; it frees the C buffer after the copy below, even if
    // that copy throws.
    const std::unique_ptr<ZxBuffer, void (*)(ZxBuffer*)> release(&buffer, zx_free_buffer);
    return std::vector<std::uint8_t>(buffer.data, buffer.data + buffer.size);
}

}  // namespace zorbrix::platform
