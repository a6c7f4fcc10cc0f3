#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/jpeg.h"

using namespace zorbrix::platform;

namespace {

// Damaged data still decodes (to grey) at the size its frame header claims, so a few flipped
// bits can ask for megapixels and each input then spends its time converting pixels. Pictures
// above this size are skipped: the conversion is the same for every size.
constexpr std::uint32_t kMaxPixels = 256 * 256;

// The size claimed by any start-of-frame marker (FFC0 to FFCF, but not the table markers C4, C8
// and CC), as the decoder would read the first one it reaches.
bool claimsLargeFrame(std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
        const std::uint8_t marker = bytes[i + 1];
        if (bytes[i] != 0xFF || marker < 0xC0 || marker > 0xCF || marker == 0xC4 || marker == 0xC8 ||
            marker == 0xCC) {
            continue;
        }
        const std::uint32_t height = (std::uint32_t{bytes[i + 5]} << 8) | bytes[i + 6];
        const std::uint32_t width = (std::uint32_t{bytes[i + 7]} << 8) | bytes[i + 8];
        if (width * height > kMaxPixels) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the decoding, so both paths see every kind of damage.
    if (size < 1) {
        return 0;
    }
    if (claimsLargeFrame(std::span(data + 1, size - 1))) {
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
