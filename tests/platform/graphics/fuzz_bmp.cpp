/*
 * Runs arbitrary bytes through the BMP decoder, encoder and drawing calls; input rejected with
 * ImageFormatError ends quietly, while a changed picture traps.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/bmp.h"
#include "platform/graphics/draw.h"
#include "platform/graphics/picture.h"

using namespace zorbrix::platform;

// Decodes, re-encodes and decodes again (the colours must survive), then draws the picture.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Image image;
    try {
        image = decodeBmp(std::span(data, size));
    } catch (const ImageFormatError&) {
        return 0;
    }
    // Outside the try block, so a rejection of the encoder's own output also ends as a crash.
    const Image again = decodeBmp(encodeBmp(image));
    if (again.rgb != image.rgb || again.width != image.width || again.height != image.height) {
        __builtin_trap();
    }
    const Picture picture = Picture::FromImage(
        image, {.patternWidth = 7, .patternHeight = 5, .transparent = true, .dither = true});
    Surface16 target(64, 48);
    drawPattern(target, picture, 1, -3, -2);
    // Stretched past the target's right edge at 64.
    drawPatternBlended(target, picture, 0, Rect{5, 5, 70, 20}, 100);
    return 0;
}
