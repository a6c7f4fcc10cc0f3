#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/image.h"

namespace zorbrix::platform {

enum class JpegColours {
    TrueColour,  // 24 bits per pixel, rgb only
    Palette8,    // 8 bits per pixel: at most 256 colours chosen for the picture, error-diffused
};

// Decodes a JPEG file (baseline or progressive, colour or grey; CMYK is rejected). Data that
// ends before the picture is complete is an error, as is anything else libjpeg rejects; each
// throws ImageFormatError with libjpeg's own message.
Image decodeJpeg(std::span<const std::uint8_t> bytes, JpegColours colours = JpegColours::TrueColour);

// Encodes the image's rgb values as a JFIF file ("JFIF" at offset 6), quality 1..100.
std::vector<std::uint8_t> encodeJpeg(const Image& image, int quality = 90);

}  // namespace zorbrix::platform
