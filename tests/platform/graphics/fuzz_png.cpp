/*
 * Round-trips arbitrary bytes through the PNG decoder and encoder; rejected input ends quietly,
 * while changed colours, alpha or width, or an exception from the second decode, stop the fuzzer.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/png.h"

using namespace zorbrix::platform;

// Decodes, re-encodes and decodes again: colours, indices and alpha must survive.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Image image;
    try {
        image = decodePng(std::span(data, size));
    } catch (const ImageFormatError&) {
        return 0;
    }
    const Image again = decodePng(encodePng(image));
    if (again.rgb != image.rgb || again.alpha != image.alpha || again.width != image.width) {
        __builtin_trap();
    }
    return 0;
}
