#pragma once

#include <vector>

#include "platform/graphics/image.h"
#include "platform/graphics/surface16.h"

namespace zorbrix::platform {

// The part of a picture a shaped window keeps: every pixel whose colour differs from the key
// colour, the colour of the pixel at (1, 1). The result is one rectangle one pixel high for each
// maximal run of such pixels, rows top to bottom and runs left to right; a picture of one colour,
// or one smaller than 2 x 2, keeps nothing.
std::vector<Rect> ShapeRuns(const Image& picture);

}  // namespace zorbrix::platform
