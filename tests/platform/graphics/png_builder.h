/*
 * Builds PNG files in memory from a set of plain fields. Build writes the chunks in order; for the
 * image data it collects filtered rows from Scanlines, which asks the sample function for each
 * value, and wraps them in a zlib stream without compressing. Fields go into the file unchecked,
 * so inconsistent values give a malformed file with valid checksums.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zorbrix::platform::testing {

// Writes PNG files chunk by chunk, with the image data in stored (uncompressed) deflate blocks,
// so tests can make every colour type, bit depth and interlacing and damage any field.
struct PngBuilder {
    int width = 3;
    int height = 2;
    int bitDepth = 8;
    int colourType = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int interlace = 0;   // 1: Adam7
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::vector<std::uint8_t> transparency;  // tRNS chunk body, written when not empty
    // When false, the file stops after the image data.
    bool writeImageEnd = true;
    // Sample `channel` of pixel (x, y), at most bitDepth bits.
    std::function<std::uint32_t(int, int, int)> sample = [](int x, int y, int c) {
        // Pixel (2, 1), channel 2 gives 80 + 90 + 40 = 210. AppendRows cuts this to the bit depth,
        // so at 4 bits it becomes 210 & 15 = 2.
        return static_cast<std::uint32_t>(x * 40 + y * 90 + c * 20) & 0xFF;
    };

    int Channels() const {
        switch (colourType) {
            case 2:
                return 3;
            case 4:
                return 2;
            case 6:
                return 4;
            // Grey and palette images have one sample per pixel, and unknown colour types are
            // treated the same way.
            default:
                return 1;
        }
    }

    // The CRC-32 that PNG uses, computed bit by bit without a table.
    static std::uint32_t Crc(const std::uint8_t* data, std::size_t size) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (std::size_t i = 0; i < size; ++i) {
            c ^= data[i];
            for (int k = 0; k < 8; ++k) {
                // 0 - (c & 1) is all ones when the low bit is set and 0 otherwise, so the
                // polynomial is applied without a branch.
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            }
        }
        return c ^ 0xFFFFFFFFu;
    }

    std::vector<std::uint8_t> Build() const {
        std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::vector<std::uint8_t> header;
        Put32(header, static_cast<std::uint32_t>(width));
        Put32(header, static_cast<std::uint32_t>(height));
        header.push_back(static_cast<std::uint8_t>(bitDepth));
        header.push_back(static_cast<std::uint8_t>(colourType));
        // The compression and filter methods, for which PNG defines only 0.
        header.push_back(0);
        header.push_back(0);
        header.push_back(static_cast<std::uint8_t>(interlace));
        Chunk(out, "IHDR", header);
        // PNG wants the palette before tRNS, and both before the image data.
        if (!palette.empty()) {
            std::vector<std::uint8_t> body;
            for (const auto& e : palette) {
                body.insert(body.end(), e.begin(), e.end());
            }
            Chunk(out, "PLTE", body);
        }
        if (!transparency.empty()) {
            Chunk(out, "tRNS", transparency);
        }
        Chunk(out, "IDAT", ZlibStored(Scanlines()));
        if (writeImageEnd) {
            Chunk(out, "IEND", {});
        }
        return out;
    }

private:
    // Most significant byte first, as PNG lengths and checksums and the zlib checksum require.
    static void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int i = 3; i >= 0; --i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }

    static void Chunk(std::vector<std::uint8_t>& out, const char* type,
                      const std::vector<std::uint8_t>& body) {
        Put32(out, static_cast<std::uint32_t>(body.size()));
        // Taken after the length is written, because the CRC covers the type and body but not the
        // length.
        const std::size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), body.begin(), body.end());
        Put32(out, Crc(out.data() + start, out.size() - start));
    }

    // Rows of the given pixels, filter 0, samples packed big-endian at bitDepth bits.
    void AppendRows(std::vector<std::uint8_t>& out, const std::vector<int>& xs,
                    const std::vector<int>& ys) const {
        // An interlace pass without columns has no rows at all, not even filter bytes. A
        // 3-pixel-wide image has none in the second pass, which starts at column 4.
        if (xs.empty()) {
            return;
        }
        for (int y : ys) {
            out.push_back(0);
            // Reset for each row, since every row starts on a byte boundary.
            std::uint32_t acc = 0;
            int bits = 0;
            for (int x : xs) {
                for (int c = 0; c < Channels(); ++c) {
                    const std::uint32_t v = sample(x, y, c) & ((1u << bitDepth) - 1);
                    // Bits already written move out at the top. At most 7 are pending, so even a
                    // 16-bit sample needs only 23 of the 32 bits.
                    acc = (acc << bitDepth) | v;
                    bits += bitDepth;
                    while (bits >= 8) {
                        out.push_back(static_cast<std::uint8_t>(acc >> (bits - 8)));
                        bits -= 8;
                    }
                }
            }
            if (bits > 0) {
                // Pads the last byte with zeros on the right: the 1-bit samples 1, 0, 1 give 0xA0.
                out.push_back(static_cast<std::uint8_t>(acc << (8 - bits)));
            }
        }
    }

    std::vector<std::uint8_t> Scanlines() const {
        std::vector<std::uint8_t> out;
        auto range = [](int start, int step, int end) {
            std::vector<int> v;
            for (int i = start; i < end; i += step) {
                v.push_back(i);
            }
            return v;
        };
        if (interlace == 0) {
            AppendRows(out, range(0, 1, width), range(0, 1, height));
            return out;
        }
        // First column and row of each Adam7 pass, followed by the steps between them. Together
        // the seven passes visit each pixel once.
        const int xs[7] = {0, 4, 0, 2, 0, 1, 0};
        const int ys[7] = {0, 0, 4, 0, 2, 0, 1};
        const int dx[7] = {8, 8, 4, 4, 2, 2, 1};
        const int dy[7] = {8, 8, 8, 4, 4, 2, 2};
        for (int pass = 0; pass < 7; ++pass) {
            AppendRows(out, range(xs[pass], dx[pass], width), range(ys[pass], dy[pass], height));
        }
        return out;
    }

    static std::vector<std::uint8_t> ZlibStored(const std::vector<std::uint8_t>& data) {
        std::vector<std::uint8_t> out = {0x78, 0x01};
        std::size_t pos = 0;
        // Runs at least once, so empty data still gets a final block, with length 0.
        do {
            // A stored block has a 16-bit length: 70000 bytes become blocks of 65535 and 4465.
            const std::size_t n = std::min<std::size_t>(65535, data.size() - pos);
            const bool last = pos + n == data.size();
            // The lowest bit marks the last block, and the zero bits after it select stored data.
            out.push_back(last ? 1 : 0);
            // The length goes low byte first, unlike the PNG fields, and is followed by its
            // complement.
            out.push_back(static_cast<std::uint8_t>(n));
            out.push_back(static_cast<std::uint8_t>(n >> 8));
            out.push_back(static_cast<std::uint8_t>(~n));
            out.push_back(static_cast<std::uint8_t>(~n >> 8));
            out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(pos),
                       data.begin() + static_cast<std::ptrdiff_t>(pos + n));
            pos += n;
        } while (pos < data.size());
        // Adler-32 over the uncompressed data; a starts at 1, so empty data gives the checksum 1.
        std::uint32_t a = 1;
        std::uint32_t b = 0;
        for (std::uint8_t v : data) {
            a = (a + v) % 65521;
            b = (b + a) % 65521;
        }
        Put32(out, (b << 16) | a);
        return out;
    }
};

}  // namespace zorbrix::platform::testing
