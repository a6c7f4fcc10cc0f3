/*
 * Turns header fields, tables and a pixel function into the bytes of a BMP file. A test changes
 * the fields it cares about and calls Build, which writes file header, info header, masks, palette
 * and rows, and fills in the file size at the end. Fields are not checked against each other, so a
 * header can disagree with the data behind it. Build leaves the builder unchanged and can be
 * called again.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zorbrix::platform::testing {

// Writes BMP files field by field so that tests can make good files and damage any field.
struct BmpBuilder {
    int width = 4;
    int height = 3;  // negative: top-down
    int bitCount = 24;
    // Takes 12 or at least 40, since the room for masks is what exceeds 40.
    std::uint32_t headerSize = 40;  // 12 writes the core header
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    std::vector<std::uint32_t> masks;    // written after a 40-byte header, or inside a longer one
    // Replaces just the count in the header; the palette is still written in full. The core header
    // has no such field.
    std::optional<std::uint32_t> paletteCountField;
    // Moves the rows as well, because Build pads or cuts the file to this offset before writing
    // them.
    std::optional<std::uint32_t> pixelOffsetField;
    // False drops the padding of the row written last: 5 pixels of 24 bits then take 15 bytes
    // instead of 16.
    bool padLastRow = true;
    // Value of pixel (x, y), y from the top: a palette index, a 16- or 32-bit word, or 0x00RRGGBB.
    std::function<std::uint32_t(int, int)> pixel = [](int x, int y) {
        return static_cast<std::uint32_t>(x + y);
    };

    std::vector<std::uint8_t> Build() const {
        std::vector<std::uint8_t> out;
        auto put8 = [&out](std::uint32_t v) { out.push_back(static_cast<std::uint8_t>(v)); };
        auto put16 = [&](std::uint32_t v) {
            put8(v);
            put8(v >> 8);
        };
        auto put32 = [&](std::uint32_t v) {
            put16(v);
            put16(v >> 16);
        };
        const bool core = headerSize == 12;
        const std::size_t entrySize = core ? 3 : 4;
        // Masks add to the offset just for a 40-byte header, which they follow; in a longer one
        // headerSize already covers them. The default fields give 14 + 40 = 54.
        const std::size_t maskBytes = headerSize == 40 ? masks.size() * 4 : 0;
        const std::uint32_t offset = pixelOffsetField.value_or(
            static_cast<std::uint32_t>(14 + headerSize + maskBytes + palette.size() * entrySize));
        const int rows = height < 0 ? -height : height;
        // Rows are rounded up to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 *
        // 4 = 16.
        const std::size_t stride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;

        put8('B');
        put8('M');
        put32(0);  // file size, patched below
        put32(0);
        put32(offset);
        put32(headerSize);
        if (core) {
            put16(static_cast<std::uint32_t>(width));
            put16(static_cast<std::uint32_t>(height));
            put16(1);
            put16(static_cast<std::uint32_t>(bitCount));
        } else {
            put32(static_cast<std::uint32_t>(width));
            put32(static_cast<std::uint32_t>(height));
            put16(1);
            put16(static_cast<std::uint32_t>(bitCount));
            put32(compression);
            put32(static_cast<std::uint32_t>(stride * rows));
            put32(2835);
            put32(2835);
            put32(paletteCountField.value_or(static_cast<std::uint32_t>(palette.size())));
            put32(0);
            // A 108-byte header leaves 68 bytes: three masks take 12 and zeros fill the other 56.
            // Masks that no longer fit are left out.
            std::size_t extra = headerSize - 40;
            for (std::size_t i = 0; i < masks.size() && headerSize > 40 && extra >= 4; ++i, extra -= 4) {
                put32(masks[i]);
            }
            out.insert(out.end(), extra, 0);
            if (headerSize == 40) {
                for (auto m : masks) {
                    put32(m);
                }
            }
        }
        for (auto c : palette) {
            put8(c);
            put8(c >> 8);
            put8(c >> 16);
            if (!core) {
                put8(0);
            }
        }
        // With the computed offset this changes nothing; with one set by the test it makes the
        // rows start where the header says.
        out.resize(offset, 0);
        for (int r = 0; r < rows; ++r) {
            // With a positive height the bottom row is stored first: of 3 rows, r = 0 writes y =
            // 2.
            const int y = height < 0 ? r : rows - 1 - r;
            std::vector<std::uint8_t> line(stride, 0);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t v = pixel(x, y);
                switch (bitCount) {
                    case 1:
                    case 4:
                    case 8: {
                        const int perByte = 8 / bitCount;
                        // The leftmost pixel takes the highest bits: at 4 bits, x = 0 is shifted
                        // by 4 and x = 1 by 0. Masking the value below keeps it out of its
                        // neighbours' bits.
                        const int shift = 8 - bitCount * (x % perByte + 1);
                        line[x / perByte] = static_cast<std::uint8_t>(
                            line[x / perByte] | ((v & ((1u << bitCount) - 1)) << shift));
                        break;
                    }
                    case 16:
                        line[x * 2] = static_cast<std::uint8_t>(v);
                        line[x * 2 + 1] = static_cast<std::uint8_t>(v >> 8);
                        break;
                    case 24:
                        // Low byte first, so 0x00RRGGBB is stored as blue, green, red.
                        line[x * 3] = static_cast<std::uint8_t>(v);
                        line[x * 3 + 1] = static_cast<std::uint8_t>(v >> 8);
                        line[x * 3 + 2] = static_cast<std::uint8_t>(v >> 16);
                        break;
                    case 32:
                        for (int i = 0; i < 4; ++i) {
                            line[x * 4 + i] = static_cast<std::uint8_t>(v >> (8 * i));
                        }
                        break;
                    default:
                        break;  // a bit count no reader knows: the rows stay zero
                }
            }
            if (r == rows - 1 && !padLastRow) {
                line.resize((static_cast<std::size_t>(width) * bitCount + 7) / 8);
            }
            out.insert(out.end(), line.begin(), line.end());
        }
        // The total is known once the rows are in; it goes into bytes 2 to 5, right after the
        // signature.
        const auto size = static_cast<std::uint32_t>(out.size());
        for (int i = 0; i < 4; ++i) {
            out[2 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        }
        return out;
    }
};

}  // namespace zorbrix::platform::testing
