/*
 * Converts between BMP bytes and an Image whose rows run top first and whose colours are 0xRRGGBB.
 * Decoding works through headers, channel masks, palette and pixels in that order, and checks each
 * stage before the next relies on its values, so the row loops can index the bytes directly.
 * Fields does the header reads and Channel the mask extraction, both reporting trouble through
 * fail. Encoding writes one fixed layout into a buffer sized by bmpFileSize, so the two must agree
 * on headers, palette and row padding.
 */
#include "platform/graphics/bmp.h"

#include <algorithm>
#include <bit>
#include <string>

namespace zorbrix::platform {
namespace {

// Being noreturn, it can end a switch case in decodeBmp without a break.
[[noreturn]] void fail(const std::string& what) {
    throw ImageFormatError("BMP: " + what);
}

// Reads little-endian fields at fixed offsets, naming the field when the file ends first.
class Fields {
public:
    explicit Fields(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint32_t U32(std::size_t offset, const char* field) const {
        Need(offset, 4, field);
        return static_cast<std::uint32_t>(bytes_[offset]) |
               (static_cast<std::uint32_t>(bytes_[offset + 1]) << 8) |
               (static_cast<std::uint32_t>(bytes_[offset + 2]) << 16) |
               (static_cast<std::uint32_t>(bytes_[offset + 3]) << 24);
    }
    // Keeps the bit pattern, so 0xFFFFFFFF reads as -1; the top-down test in decodeBmp needs the
    // sign.
    std::int32_t I32(std::size_t offset, const char* field) const {
        return static_cast<std::int32_t>(U32(offset, field));
    }
    std::uint16_t U16(std::size_t offset, const char* field) const {
        Need(offset, 2, field);
        return static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
    }

private:
    void Need(std::size_t offset, std::size_t count, const char* field) const {
        // The offset is tested first so that the unsigned subtraction cannot wrap. With 20 bytes,
        // a 4-byte field at offset 18 fails because 2 < 4.
        if (offset > bytes_.size() || bytes_.size() - offset < count) {
            fail(std::string("file ends inside the ") + field + " (offset " + std::to_string(offset) +
                 ", size " + std::to_string(bytes_.size()) + ")");
        }
    }
    std::span<const std::uint8_t> bytes_;
};

// One colour channel of a 16- or 32-bit pixel described by a bit mask.
struct Channel {
    std::uint32_t mask = 0;
    // Position of the lowest mask bit.
    int shift = 0;
    // Width of the mask; 0 marks an absent channel and keeps Value from dividing by zero.
    int bits = 0;

    static Channel From(std::uint32_t mask, const char* name) {
        Channel c;
        c.mask = mask;
        if (mask == 0) {
            return c;  // the channel reads as 0
        }
        c.shift = std::countr_zero(mask);
        c.bits = std::popcount(mask);
        // Moved down to bit 0, a single run equals that many ones: 0x03E0 has shift 5 and 5 bits,
        // and both sides are 0x1F. A mask of 0x0500 gives 5 against 3 and is refused. The zero
        // mask has returned already, so the right-hand shift stays below 32.
        if ((mask >> c.shift) != (std::uint32_t{0xFFFFFFFF} >> (32 - c.bits))) {
            fail(std::string(name) + " bit mask is not one run of bits");
        }
        return c;
    }

    // Brings the channel to 0..255. Wider channels lose their low bits: 1023 in 10 bits becomes
    // 1023 >> 2 = 255. Narrower ones are scaled with rounding so that their maximum reaches 255:
    // in 5 bits, 31 gives (7905 + 15) / 31 = 255 and 16 gives (4080 + 15) / 31 = 132.
    std::uint32_t Value(std::uint32_t pixel) const {
        if (bits == 0) {
            return 0;
        }
        const std::uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8) {
            return v >> (bits - 8);
        }
        const std::uint32_t max = (std::uint32_t{1} << bits) - 1;
        return (v * 255 + max / 2) / max;
    }
};

// Values of the compression field; decodeBmp accepts kBiRgb and the two bit-field kinds and
// refuses the others with a message of their own.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiJpeg = 4;
constexpr std::uint32_t kBiPng = 5;
constexpr std::uint32_t kBiAlphaBitfields = 6;

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

}  // namespace

// Fills rgb at every accepted bit depth, and palette and indices as well at 8 bits or fewer. The
// fourth byte of a 32-bit pixel is not kept as alpha.
Image decodeBmp(std::span<const std::uint8_t> bytes) {
    const Fields f(bytes);
    if (f.U16(0, "signature") != 0x4D42) {
        fail("signature is not \"BM\"");
    }
    const std::uint32_t pixelOffset = f.U32(10, "pixel data offset");
    const std::uint32_t headerSize = f.U32(14, "info header size");
    // The core header has unsigned 16-bit sizes and 3-byte palette entries; the others have signed
    // 32-bit sizes and 4-byte entries.
    const bool core = headerSize == 12;
    if (!core && headerSize != 16 && (headerSize < 40 || headerSize > 124)) {
        fail("unsupported info header size " + std::to_string(headerSize));
    }
    // Reading the header size has shown that at least 18 bytes exist, so this subtraction cannot
    // wrap.
    if (bytes.size() - kFileHeaderSize < headerSize) {
        fail("file ends inside the info header (" + std::to_string(headerSize) + " bytes declared)");
    }

    // Sizes are held in 64 bits so that negating a height of -2147483648 does not overflow.
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t paletteUsed = 0;
    if (core) {
        width = f.U16(18, "width");
        height = f.U16(20, "height");
        bitCount = f.U16(24, "bit count");
    } else {
        width = f.I32(18, "width");
        height = f.I32(22, "height");
        bitCount = f.U16(28, "bit count");
        // A 16-byte header ends at offset 30, right after the bit count, so the defaults stand:
        // plain pixels and a palette count of 0.
        if (headerSize >= 40) {
            compression = f.U32(30, "compression");
            paletteUsed = f.U32(46, "palette count");
        }
    }
    const bool topDown = height < 0;
    if (topDown) {
        height = -height;
    }
    if (width <= 0 || height <= 0) {
        fail("picture size " + std::to_string(width) + " x " + std::to_string(height) + " is empty");
    }
    checkImageSize("BMP", width, height);
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32) {
        fail("unsupported bit count " + std::to_string(bitCount));
    }

    // First byte after the headers, where a palette starts. Masks stored behind a 40-byte header
    // move it further on.
    std::size_t headersEnd = kFileHeaderSize + headerSize;
    Channel red;
    Channel green;
    Channel blue;
    switch (compression) {
        case kBiRgb:
            // Plain 16-bit pixels are 5-5-5 with the top bit unused. The masks in the other branch
            // matter for 32 bits only, since the 24-bit and palette loops do not use Channel.
            if (bitCount == 16) {
                red = Channel::From(0x7C00, "red");
                green = Channel::From(0x03E0, "green");
                blue = Channel::From(0x001F, "blue");
            } else {
                red = Channel::From(0xFF0000, "red");
                green = Channel::From(0x00FF00, "green");
                blue = Channel::From(0x0000FF, "blue");
            }
            break;
        case kBiBitfields:
        case kBiAlphaBitfields: {
            if (bitCount != 16 && bitCount != 32) {
                fail("bit masks need 16 or 32 bits per pixel, not " + std::to_string(bitCount));
            }
            // A 64-byte header belongs to OS/2 files, where compression 3 does not mean bit masks;
            // going on would read unrelated fields as masks.
            if (headerSize == 64) {
                fail("OS/2 compression " + std::to_string(compression) + " is not supported");
            }
            // A 40-byte header is followed by the masks; later headers hold them.
            const std::size_t masks = headerSize >= 52 ? kFileHeaderSize + kInfoHeaderSize : headersEnd;
            red = Channel::From(f.U32(masks, "red bit mask"), "red");
            green = Channel::From(f.U32(masks + 4, "green bit mask"), "green");
            blue = Channel::From(f.U32(masks + 8, "blue bit mask"), "blue");
            // Masks behind the header take 12 bytes, or 16 with an alpha mask, which is skipped
            // unread. The end then moves from 54 to 66 or 70.
            if (headerSize == 40) {
                headersEnd += compression == kBiAlphaBitfields ? 16 : 12;
            }
            break;
        }
        case kBiRle8:
        case kBiRle4:
            fail("run-length compressed pictures (compression " + std::to_string(compression) +
                 ") are not supported");
        case kBiJpeg:
        case kBiPng:
            fail("embedded JPEG or PNG data (compression " + std::to_string(compression) +
                 ") is not supported");
        default:
            fail("unknown compression " + std::to_string(compression));
    }

    // The palette room below is an unsigned difference of these two values and would wrap without
    // this test.
    if (pixelOffset < headersEnd) {
        fail("pixel data offset " + std::to_string(pixelOffset) + " lies inside the headers (they end at " +
             std::to_string(headersEnd) + ")");
    }
    // Keeps the count of available pixel bytes from wrapping in the same way.
    if (pixelOffset > bytes.size()) {
        fail("pixel data offset " + std::to_string(pixelOffset) + " is past the end of the file (size " +
             std::to_string(bytes.size()) + ")");
    }

    Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.bitsPerPixel = bitCount;

    if (bitCount <= 8) {
        const std::uint32_t maxEntries = std::uint32_t{1} << bitCount;
        if (paletteUsed > maxEntries) {
            fail("palette count " + std::to_string(paletteUsed) + " is more than " +
                 std::to_string(bitCount) + " bits per pixel can address");
        }
        const std::size_t entrySize = core ? 3 : 4;
        const std::size_t declared = paletteUsed != 0 ? paletteUsed : maxEntries;
        // Writers that store fewer entries than the bit depth allows leave the count at 0 and put
        // the pixels right after the short palette; the pixel offset tells how many there are.
        const std::size_t room = (pixelOffset - headersEnd) / entrySize;
        // With 8 bits, a count of 0, a 40-byte header and pixels at offset 118, room is (118 - 54)
        // / 4 = 16, so 16 entries are read, not 256. Taking the smaller number also keeps the
        // palette reads below pixelOffset and so inside the file.
        const std::size_t count = declared < room ? declared : room;
        if (count == 0) {
            fail("the palette is missing (pixel data starts at offset " + std::to_string(pixelOffset) + ")");
        }
        image.palette.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            // Entries are stored blue, green, red; the fourth byte of the longer kind is ignored.
            const std::size_t at = headersEnd + i * entrySize;
            image.palette[i] =
                (std::uint32_t{bytes[at + 2]} << 16) | (std::uint32_t{bytes[at + 1]} << 8) | bytes[at];
        }
    }

    // Rows are padded to 4 bytes. Five pixels at 24 bits are 120 bits, giving a stride of 16 and
    // 15 row bytes; two such rows need 16 + 15 = 31 bytes.
    const std::int64_t stride = ((width * bitCount + 31) / 32) * 4;
    const std::int64_t rowBytes = (width * bitCount + 7) / 8;
    // The last row's padding is often left out; a row's own bytes must be there.
    const std::int64_t needed = stride * (height - 1) + rowBytes;
    const std::int64_t available = static_cast<std::int64_t>(bytes.size() - pixelOffset);
    // This one test covers the reads of the row loop: the last row starts at stride * (height - 1)
    // and uses at most rowBytes.
    if (needed > available) {
        fail("pixel data needs " + std::to_string(needed) + " bytes but only " + std::to_string(available) +
             " follow offset " + std::to_string(pixelOffset));
    }

    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t pixelCount = w * static_cast<std::size_t>(height);
    image.rgb.resize(pixelCount);
    if (bitCount <= 8) {
        image.indices.resize(pixelCount);
    }
    const std::size_t paletteSize = image.palette.size();

    for (std::int64_t row = 0; row < height; ++row) {
        const std::uint8_t* src = bytes.data() + pixelOffset + row * stride;
        // File rows run bottom first unless the stored height was negative: with height 3, file
        // row 0 lands in y 2.
        const std::size_t y = static_cast<std::size_t>(topDown ? row : height - 1 - row);
        std::uint32_t* out = image.rgb.data() + y * w;
        if (bitCount <= 8) {
            std::uint8_t* idx = image.indices.data() + y * w;
            const int perByte = 8 / bitCount;
            const unsigned valueMask = (1u << bitCount) - 1;
            for (std::size_t x = 0; x < w; ++x) {
                const int slot = static_cast<int>(x % perByte);
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 is byte 1, slot 1,
                // shift 0, the low half; at 1 bit, x = 0 has shift 7.
                const unsigned shift = static_cast<unsigned>(8 - bitCount * (slot + 1));
                const std::uint8_t index = static_cast<std::uint8_t>((src[x / perByte] >> shift) & valueMask);
                idx[x] = index;
                // The index is kept as stored even when it lies past the palette, so code that
                // looks up indices itself needs the same test.
                out[x] = index < paletteSize ? image.palette[index] : 0;
            }
        } else if (bitCount == 24) {
            for (std::size_t x = 0; x < w; ++x) {
                const std::uint8_t* p = src + x * 3;
                out[x] = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
            }
        } else {
            const std::size_t bytesPerPixel = static_cast<std::size_t>(bitCount / 8);
            for (std::size_t x = 0; x < w; ++x) {
                const std::uint8_t* p = src + x * bytesPerPixel;
                std::uint32_t v = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8);
                // The upper bytes are read only when the pixel has them; at 16 bits, p[2] of the
                // last pixel could lie past the end of the file.
                if (bytesPerPixel == 4) {
                    v |= (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
                }
                // Value stays within 255, so the three shifted channels cannot overlap.
                out[x] = (red.Value(v) << 16) | (green.Value(v) << 8) | blue.Value(v);
            }
        }
    }
    return image;
}

// Negative sizes count as 0 and leave just the headers and any palette. A 5 x 2 picture takes 54 +
// 16 * 2 = 86 bytes at 24 bits, and 54 + 1024 + 8 * 2 = 1094 with a palette.
std::size_t bmpFileSize(int width, int height, bool palettized) {
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    const std::size_t h = height > 0 ? static_cast<std::size_t>(height) : 0;
    if (palettized) {
        return kFileHeaderSize + kInfoHeaderSize + 256 * 4 + ((w + 3) & ~std::size_t{3}) * h;
    }
    return kFileHeaderSize + kInfoHeaderSize + ((w * 3 + 3) & ~std::size_t{3}) * h;
}

std::vector<std::uint8_t> encodeBmp(const Image& image) {
    checkImageSize("BMP", image.width, image.height);
    const std::size_t w = static_cast<std::size_t>(image.width);
    const std::size_t h = static_cast<std::size_t>(image.height);
    const bool palettized = image.HasPalette();
    // The copy loops rely on these counts to stay inside their source vectors and the 256 palette
    // slots. A palettized image is written from palette and indices alone; its rgb is neither read
    // nor checked.
    if (palettized && (image.palette.size() > 256 || image.indices.size() != w * h)) {
        throw ImageFormatError("BMP: cannot encode a palette of " + std::to_string(image.palette.size()) +
                               " entries with " + std::to_string(image.indices.size()) + " indices");
    }
    if (!palettized && image.rgb.size() != w * h) {
        throw ImageFormatError("BMP: cannot encode " + std::to_string(image.rgb.size()) + " pixels as " +
                               std::to_string(w) + " x " + std::to_string(h));
    }

    const std::size_t fileSize = bmpFileSize(image.width, image.height, palettized);
    const std::size_t paletteBytes = palettized ? 256 * 4 : 0;
    const std::size_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + paletteBytes;
    // Must match the row size in bmpFileSize, because the output holds exactly that many bytes.
    const std::size_t stride = palettized ? ((w + 3) & ~std::size_t{3}) : ((w * 3 + 3) & ~std::size_t{3});

    // The zero fill supplies row padding, unused palette entries and the header fields not set
    // below.
    std::vector<std::uint8_t> out(fileSize, 0);
    // Both helpers store the low byte first, whatever the byte order of the host.
    auto put16 = [&out](std::size_t at, std::uint32_t v) {
        out[at] = static_cast<std::uint8_t>(v);
        out[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    auto put32 = [&out](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<std::uint32_t>(fileSize));
    put32(10, static_cast<std::uint32_t>(pixelOffset));
    put32(14, kInfoHeaderSize);
    put32(18, static_cast<std::uint32_t>(w));
    // A positive height declares bottom-up rows, the order the pixel loop writes.
    put32(22, static_cast<std::uint32_t>(h));
    put16(26, 1);
    put16(28, palettized ? 8 : 24);
    put32(30, kBiRgb);
    put32(34, static_cast<std::uint32_t>(stride * h));
    // Declares all 256 entries even when the image has fewer, so decodeBmp returns a palette of
    // 256 for it.
    put32(46, palettized ? 256 : 0);

    if (palettized) {
        for (std::size_t i = 0; i < image.palette.size(); ++i) {
            const std::uint32_t c = image.palette[i];
            const std::size_t at = kFileHeaderSize + kInfoHeaderSize + i * 4;
            out[at] = static_cast<std::uint8_t>(c);
            out[at + 1] = static_cast<std::uint8_t>(c >> 8);
            out[at + 2] = static_cast<std::uint8_t>(c >> 16);
        }
    }
    for (std::size_t y = 0; y < h; ++y) {
        // Image row 0 goes to the end of the file: with h = 3 it is written at 2 * stride.
        std::uint8_t* dst = out.data() + pixelOffset + (h - 1 - y) * stride;
        if (palettized) {
            const std::uint8_t* src = image.indices.data() + y * w;
            // Indices are not compared with the palette size; one past it meets a zeroed entry and
            // shows as black.
            std::copy(src, src + w, dst);
        } else {
            const std::uint32_t* src = image.rgb.data() + y * w;
            for (std::size_t x = 0; x < w; ++x) {
                dst[x * 3] = static_cast<std::uint8_t>(src[x]);
                dst[x * 3 + 1] = static_cast<std::uint8_t>(src[x] >> 8);
                dst[x * 3 + 2] = static_cast<std::uint8_t>(src[x] >> 16);
            }
        }
    }
    return out;
}

}  // namespace zorbrix::platform
