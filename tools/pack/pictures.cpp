/*
 * Converts picture files to archive items and back, telling the formats apart by their first bytes
 * and not by file name. pictureItem decodes each picture it accepts, even one it stores unchanged,
 * so a broken file is refused when packing. pictureFileOfItem reverses the storage form, and
 * pictureSize builds on it to measure an item.
 */
#include "tools/pack/pictures.h"

#include <algorithm>
#include <cstring>

#include "engine/stream/byte_writer.h"
#include "platform/graphics/bmp.h"
#include "platform/graphics/jpeg.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/png.h"
#include "tools/pack/content_tree.h"
#include "tools/pack/diagnostics.h"

namespace zorbrix::pack {

namespace {

bool startsWith(const std::vector<std::uint8_t>& b, std::string_view s) {
    return b.size() >= s.size() && std::memcmp(b.data(), s.data(), s.size()) == 0;
}

// The marker is at byte 6 of a JPEG file, but at byte 10 of an item, where the 4-byte length comes
// first.
bool isJfif(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b.size() >= at + 4 && std::memcmp(b.data() + at, "JFIF", 4) == 0;
}

}  // namespace

namespace {

std::vector<std::uint8_t> jpegItem(const std::vector<std::uint8_t>& jpeg) {
    ByteWriter w;
    w.I32(static_cast<std::int32_t>(jpeg.size()));
    w.Bytes(jpeg);
    return w.Take();
}

}  // namespace

std::vector<std::uint8_t> pictureItem(const std::filesystem::path& file, int jpegQuality) {
    std::vector<std::uint8_t> bytes = readBinaryFile(file);
    try {
        // Re-encoding applies to PNG and BMP only; a file that is already a JPEG falls through to
        // its own branch and keeps its bytes whatever the quality.
        if (jpegQuality > 0 && (startsWith(bytes, "\x89PNG") || startsWith(bytes, "BM"))) {
            platform::Image image =
                startsWith(bytes, "BM") ? platform::decodeBmp(bytes) : platform::decodePng(bytes);
            return jpegItem(platform::encodeJpeg(image, jpegQuality));
        }
        if (startsWith(bytes, "\x89PNG")) {
            platform::Image image = platform::decodePng(bytes);
            platform::Image narrowed = platform::toImage(platform::toSurface16(image, true));
            // Pixels the picture leaves transparent stay the black key.
            if (!image.rgb.empty() && narrowed.rgb.size() == image.rgb.size()) {
                // Dithering may lift a black pixel to a dark colour, which would no longer match
                // the key, so black source pixels are set back to 0.
                for (std::size_t i = 0; i < image.rgb.size(); ++i) {
                    if ((image.rgb[i] & 0xFFFFFF) == 0) {
                        narrowed.rgb[i] = 0;
                    }
                }
            }
            return platform::encodeBmp(narrowed);
        }
        if (startsWith(bytes, "BM")) {
            // Decoded only for the exception it throws on a bad file; the result is dropped.
            platform::decodeBmp(bytes);
            return bytes;
        }
        if (startsWith(bytes, "\xFF\xD8")) {
            if (!isJfif(bytes, 6)) {
                throw PackError("a JPEG picture must be a JFIF file (\"JFIF\" at byte 6)");
            }
            platform::decodeJpeg(bytes);
            return jpegItem(bytes);
        }
    } catch (const platform::ImageFormatError& e) {
        throw PackError(std::string("picture does not decode: ") + e.what());
    }
    throw PackError("not a PNG, BMP or JPEG picture");
}

std::vector<std::uint8_t> pictureFileOfItem(const std::vector<std::uint8_t>& item, std::string& extension) {
    if (startsWith(item, "BM")) {
        extension = ".bmp";
        if (item.size() >= 6) {
            // The BMP header holds the file size in bytes 2 to 5, lowest byte first: 36 10 00 00
            // in hex is 0x1036, or 4150. Bytes after that size are cut off; a size below 14 or
            // beyond the item is ignored and the whole item returned.
            std::uint32_t size =
                item[2] | (item[3] << 8) | (item[4] << 16) | (static_cast<std::uint32_t>(item[5]) << 24);
            if (size >= 14 && size <= item.size()) {
                return std::vector<std::uint8_t>(item.begin(), item.begin() + size);
            }
        }
        return item;
    }
    if (item.size() >= 14 && isJfif(item, 10)) {
        std::uint32_t n =
            item[0] | (item[1] << 8) | (item[2] << 16) | (static_cast<std::uint32_t>(item[3]) << 24);
        // The subtraction cannot wrap, as the item has at least 14 bytes here. An item of 1004
        // bytes can hold a file of up to 1000; a larger length makes it a ".bin".
        if (n <= item.size() - 4) {
            extension = ".jpg";
            return std::vector<std::uint8_t>(item.begin() + 4, item.begin() + 4 + n);
        }
    }
    extension = ".bin";
    return item;
}

std::pair<int, int> pictureSize(const std::vector<std::uint8_t>& item) {
    try {
        std::string ext;
        auto file = pictureFileOfItem(item, ext);
        platform::Image img;
        if (ext == ".bmp") {
            img = platform::decodeBmp(file);
        } else if (ext == ".jpg") {
            img = platform::decodeJpeg(file);
        } else {
            return {0, 0};
        }
        return {img.width, img.height};
    } catch (const std::exception&) {
        return {0, 0};
    }
}

}  // namespace zorbrix::pack
