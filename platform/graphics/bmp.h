#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/image.h"

namespace zorbrix::platform {

// Decodes a BMP file image ("BM" file header, then a core, info or later header): 1, 4 and 8 bits
// per pixel with a palette (a palette shorter than the bit depth allows is accepted; indices past
// it read as black), 16 and 32 bits plain or with bit masks, 24 bits; bottom-up or top-down.
// Run-length compressed files are rejected. Every size, offset and count is checked against the
// bytes given; any problem throws ImageFormatError saying what was wrong.
Image decodeBmp(std::span<const std::uint8_t> bytes);

// Encodes a BMP file image, bottom-up with a 40-byte info header. An image with a palette and
// indices is written with 8 bits per pixel and always a full 256-entry palette (unused entries
// black), so two palettized BMPs of the same size have the same byte size; any other image is
// written with 24 bits per pixel from its rgb values.
std::vector<std::uint8_t> encodeBmp(const Image& image);

// Byte size encodeBmp gives for a picture of this size, palettized or not.
std::size_t bmpFileSize(int width, int height, bool palettized);

}  // namespace zorbrix::platform
