#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/jpeg.h"

using namespace zorbrix::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the decoding, so both paths see every kind of damage.
    if (size < 1) {
        return 0;
    }
    const auto colours = (data[0] & 1) != 0 ? JpegColours::Palette8 : JpegColours::TrueColour;
    try {
        const Image image = decodeJpeg(std::span(data + 1, size - 1), colours);
        if (image.rgb.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
            __builtin_trap();
        }
        if (colours == JpegColours::Palette8 && (image.palette.empty() || image.palette.size() > 256)) {
            __builtin_trap();
        }
    } catch (const ImageFormatError&) {
    }
    return 0;
}
