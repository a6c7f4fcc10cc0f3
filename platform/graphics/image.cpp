/*
 * Checks picture sizes against the shared limits and creates images filled with one colour,
 * running the check before the pixels are allocated.
 */
#include "platform/graphics/image.h"

namespace zorbrix::platform {

void checkImageSize(const char* format, std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) {
        throw ImageFormatError(std::string(format) + ": picture size " + std::to_string(width) + " x " +
                               std::to_string(height) + " is empty");
    }
    // The sides are tested first, so the product stays small. 16384 x 1024 is exactly
    // kMaxImagePixels and passes; one more row fails.
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels) {
        throw ImageFormatError(std::string(format) + ": picture size " + std::to_string(width) + " x " +
                               std::to_string(height) + " is larger than supported");
    }
}

Image makeImage(int width, int height, std::uint32_t colour) {
    checkImageSize("image", width, height);
    Image image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = 24;
    // The top byte is dropped to keep pixels in the 0x00RRGGBB form.
    image.rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour & 0xFFFFFF);
    return image;
}

}  // namespace zorbrix::platform
