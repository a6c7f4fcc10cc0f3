/*
 * Recognises a picture by its leading bytes and decodes BMP and JPEG data into Image. Loading a
 * file reads it whole and hands the bytes to the same path as an archive item, which first clears
 * Image, then sets Kind, then picks the decoder. A GIF or unknown picture ends with an empty
 * Image.
 */
#include "engine/stream/gp_bitmap.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/stream/byte_reader.h"
#include "platform/graphics/bmp.h"
#include "platform/graphics/jpeg.h"

namespace zorbrix {

namespace {

bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* text) {
    std::size_t n = std::strlen(text);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, text, n) == 0;
}

}  // namespace

ImageKind TGPBitmap::Classify(std::span<const std::uint8_t> bytes, bool lengthPrefixed) {
    if (startsWith(bytes, 0, "BM")) {
        return ImageKind::Bmp;
    }
    if (startsWith(bytes, 0, "GIF")) {
        return ImageKind::Gif;
    }
    // The marker sits at byte 6 of plain JPEG data and at byte 10 behind a four-byte length.
    return startsWith(bytes, lengthPrefixed ? 4 + 6 : 6, "JFIF") ? ImageKind::Jpeg : ImageKind::Unknown;
}

ImageKind TGPBitmap::LoadFromBytes(std::span<const std::uint8_t> bytes, bool lengthPrefixed) {
    Image = platform::Image{};
    Kind = Classify(bytes, lengthPrefixed);
    if (Kind == ImageKind::Bmp) {
        Image = platform::decodeBmp(bytes);
    } else if (Kind == ImageKind::Jpeg) {
        std::span<const std::uint8_t> jpeg = bytes;
        if (lengthPrefixed) {
            ByteReader in(bytes);
            std::int32_t length = in.I32("JPEG length");
            // A negative length counts as 0 and one past the end is cut to what is left, so 500
            // with 300 bytes remaining gives 300.
            std::size_t n =
                length < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(length), in.Remaining());
            jpeg = in.Bytes(n, "JPEG data");
        }
        Image = platform::decodeJpeg(jpeg, platform::JpegColours::Palette8);
    }
    return Kind;
}

ImageKind TGPBitmap::LoadFromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Image = platform::Image{};
        Kind = ImageKind::Unknown;
        return Kind;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return LoadFromBytes(bytes, false);
}

}  // namespace zorbrix
