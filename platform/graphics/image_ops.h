#pragma once

#include "platform/graphics/image.h"

namespace zorbrix::platform {

// The image at width x height. Each target pixel averages the block of source pixels it
// covers, so a shrunk screen stays smooth; growing repeats pixels. The result is true colour
// (24 bits); alpha is dropped.
Image scaleImage(const Image& image, int width, int height);

// The image with a palette of at most `colours` entries (1..256) and 8 bits per pixel, as the
// save thumbnails are stored. Pictures that already fit (a palette of that size, or no more
// distinct colours) keep their exact colours; others get a median-cut palette and each pixel
// the nearest entry. rgb holds the palette colours of the result.
Image toPalettized(const Image& image, int colours = 256);

}  // namespace zorbrix::platform
