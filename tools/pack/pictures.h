#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zorbrix::pack {

// How a picture file becomes an image item:
//  - PNG: decoded, narrowed to RGB565 with ordered dithering (as the 16-bit screen will show it)
//    and stored as a BMP file image;
//  - BMP: checked that it decodes and stored unchanged (the author chose its exact form);
//  - JPEG: checked for the JFIF marker and that it decodes, stored as an int32 length and the
//    file (the archive's JPEG item form; always drawn opaque).
// With jpegQuality 1..100 a PNG or BMP is stored as a JPEG of that quality instead (for opaque
// pictures such as backgrounds). Throws PackError with the reason.
std::vector<std::uint8_t> pictureItem(const std::filesystem::path& file, int jpegQuality = 0);

// The file an image item goes back to: the BMP bytes, or the JPEG bytes without the length.
// `extension` receives ".bmp", ".jpg" or ".bin" (anything else, copied as it is).
std::vector<std::uint8_t> pictureFileOfItem(const std::vector<std::uint8_t>& item, std::string& extension);

// Width and height of an image item (0, 0 when it does not decode).
std::pair<int, int> pictureSize(const std::vector<std::uint8_t>& item);

}  // namespace zorbrix::pack
