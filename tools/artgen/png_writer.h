#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/image.h"

namespace zorbrix::artgen {

// A true-colour PNG of the image's rgb pixels, with stored (uncompressed) deflate blocks: the
// generator's pictures are small and this keeps the writer short and its output deterministic.
std::vector<std::uint8_t> encodePngRgb(const platform::Image& image);

}  // namespace zorbrix::artgen
