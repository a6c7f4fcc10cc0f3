#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/graphics/surface16.h"

namespace zorbrix::platform {

// Decodes a PNG file. Palette pictures keep their indices and palette (bitsPerPixel is the
// stored bit depth); all others come out as 8-bit rgb (bitsPerPixel 24, or 32 with an alpha
// channel). Transparency of any kind (alpha channel, tRNS) fills Image::alpha. Errors throw
// ImageFormatError.
Image decodePng(std::span<const std::uint8_t> bytes);

// Encodes an RGB565 surface as an 8-bit RGB PNG; each channel is widened as red8/green8/blue8 do.
std::vector<std::uint8_t> encodePng(const Surface16& surface);

// Encodes an image: with a palette as a palette PNG, with alpha as RGBA, otherwise as RGB.
std::vector<std::uint8_t> encodePng(const Image& image);

}  // namespace zorbrix::platform
