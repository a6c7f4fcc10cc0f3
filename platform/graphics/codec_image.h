#pragma once

#include "platform/graphics/codec_c.h"
#include "platform/graphics/image.h"

namespace zorbrix::platform::detail {

inline ZxLimits codecLimits() {
    return ZxLimits{kMaxImageSide, kMaxImagePixels};
}

// Moves a picture decoded by the C codecs into an Image; releases the C buffer in any case.
Image imageFromDecoded(ZxDecoded& decoded);

}  // namespace zorbrix::platform::detail
