#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/image.h"

namespace zorbrix::artgen {

// A baseline JFIF file (APP0 right after SOI, so "JFIF" stands at offset 6 as the archive's
// picture test expects), YCbCr without subsampling, the standard tables scaled to `quality`
// (1..100).
std::vector<std::uint8_t> encodeJpeg(const platform::Image& image, int quality);

}  // namespace zorbrix::artgen
