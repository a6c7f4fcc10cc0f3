#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/graphics/image.h"

namespace zorbrix {

// What an image item holds, judged from its first bytes.
enum class ImageKind : std::int32_t {
    Bmp = 0,      // "BM": a BMP file image
    Jpeg = 1,     // "JFIF" at byte 6 of the JPEG data (archive items: int32 length, then the data)
    Gif = 2,      // "GIF": recognised, never decoded
    Unknown = 3,  // anything else, a missing item or a picture that failed to decode
};

// A picture read from an archive item or a plain file. JPEG pictures are decoded to 8 bits per
// pixel with a palette.
class TGPBitmap {
public:
    // Judges and decodes Bytes. LengthPrefixed: JPEG data follows an int32 length (archive items);
    // plain files hold the JPEG data directly. Returns the kind; Image is empty unless a BMP or
    // JPEG decoded. Throws platform::ImageFormatError when a BMP or JPEG fails to decode.
    ImageKind LoadFromBytes(std::span<const std::uint8_t> bytes, bool lengthPrefixed);
    // Reads a plain file; a file that cannot be read gives Unknown. Decoding errors throw as above.
    ImageKind LoadFromFile(const std::string& path);

    static ImageKind Classify(std::span<const std::uint8_t> bytes, bool lengthPrefixed);

    ImageKind Kind = ImageKind::Unknown;
    platform::Image Image;

    bool Empty() const { return Image.empty(); }
    int Width() const { return Image.width; }
    int Height() const { return Image.height; }
};

}  // namespace zorbrix
