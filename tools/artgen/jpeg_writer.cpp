/*
 * Turns an image into a baseline JPEG file held in memory. encodeJpeg writes the header segments
 * first, then cuts the picture into 8 x 8 blocks of luma and two chroma components and hands each
 * to encodeBlock, which transforms, quantises and Huffman-codes it through one BitWriter. The
 * quantisation and Huffman tables feed both the header and the encoder; if the two drift apart,
 * the file decodes wrongly. BitWriter appends to the same vector as the header code, so nothing
 * else may be appended between its first bit and finish().
 */
#include "tools/artgen/jpeg_writer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zorbrix::artgen {

namespace {

// Maps a scan position to a row-by-row index: position 2 is index 8, row 1 and column 0. Low
// frequencies come first, so zeros tend to gather at the end.
constexpr std::array<int, 64> kZigZag = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                         12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                         35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                         58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Held row by row, like the coefficients; encodeJpeg reorders the table when it writes it to the
// file.
constexpr std::array<int, 64> kLumaQuant = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                            14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                            18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                            49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

constexpr std::array<int, 64> kChromaQuant = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                              24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Entry i counts the codes of length i + 1, and the values list the symbols in code order. The
// counts must add up to the number of values, here 1 + 5 + 6 * 1 = 12.
constexpr std::uint8_t kDcLumaBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t kDcChromaBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr std::uint8_t kDcValues[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// AC symbols hold the number of zeros before a coefficient in the high four bits and its category
// in the low four. The last count, 0x7d, is 125 codes of 16 bits and brings the total to 162.
constexpr std::uint8_t kAcLumaBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr std::uint8_t kAcLumaValues[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
    0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
    0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
    0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
constexpr std::uint8_t kAcChromaBits[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
constexpr std::uint8_t kAcChromaValues[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
    0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
    0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
    0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
    0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
    0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// A length of 0 marks a symbol without a code, for which put would write nothing.
struct HuffCode {
    std::uint16_t code = 0;
    std::uint8_t length = 0;
};

// Canonical codes from the bit counts, indexed by symbol.
std::array<HuffCode, 256> buildCodes(const std::uint8_t* bits, const std::uint8_t* values) {
    std::array<HuffCode, 256> out{};
    std::uint16_t code = 0;
    int k = 0;
    for (int len = 1; len <= 16; ++len) {
        for (int i = 0; i < bits[len - 1]; ++i) {
            out[values[k++]] = {code, static_cast<std::uint8_t>(len)};
            ++code;
        }
        // Going one bit longer doubles the next free code. For kDcLumaBits, symbol 0 gets 00,
        // symbols 1 to 5 get 010 to 110, and symbol 6 gets 1110.
        code = static_cast<std::uint16_t>(code << 1);
    }
    return out;
}

// Packs bits into bytes, highest bit first. It keeps a reference to the vector, which must outlive
// it, and holds up to seven bits back until finish().
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void put(std::uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            acc_ = static_cast<std::uint8_t>((acc_ << 1) | ((bits >> i) & 1));
            if (++n_ == 8) {
                flushByte();
            }
        }
    }
    void finish() {
        // Fills the last byte with ones, as the format asks; on a byte boundary it adds nothing.
        while (n_ != 0) {
            put(1, 1);
        }
    }

private:
    void flushByte() {
        out_.push_back(acc_);
        // A 0xFF in the coded data would read as the start of a marker, so a zero byte follows it.
        if (acc_ == 0xFF) {
            out_.push_back(0);
        }
        acc_ = 0;
        n_ = 0;
    }
    std::vector<std::uint8_t>& out_;
    std::uint8_t acc_ = 0;
    int n_ = 0;
};

// Takes the payload length alone; the stored length also counts its own two bytes, hence the + 2.
// The caller appends exactly that many bytes afterwards.
void marker(std::vector<std::uint8_t>& out, std::uint8_t m, std::size_t length) {
    out.push_back(0xFF);
    out.push_back(m);
    out.push_back(static_cast<std::uint8_t>((length + 2) >> 8));
    out.push_back(static_cast<std::uint8_t>(length + 2));
}

// Number of bits in the magnitude: 0 gives 0, while 5 and -5 both give 3.
int category(int v) {
    v = std::abs(v);
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

// Codes one block of one component. prevDc carries the last DC value of that component from block
// to block and is updated here.
void encodeBlock(BitWriter& bw, const float (&block)[64], const std::array<int, 64>& quant, int& prevDc,
                 const std::array<HuffCode, 256>& dc, const std::array<HuffCode, 256>& ac) {
    static const auto cosTable = [] {
        std::array<float, 64> t{};
        for (int x = 0; x < 8; ++x) {
            for (int u = 0; u < 8; ++u) {
                t[x * 8 + u] = std::cos((2 * x + 1) * u * 3.14159265358979f / 16);
            }
        }
        return t;
    }();
    int coeff[64];
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
            float sum = 0;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    sum += block[y * 8 + x] * cosTable[x * 8 + u] * cosTable[y * 8 + v];
                }
            }
            // With these factors the first coefficient is 8 times the block's mean: a flat block
            // of 100 gives 800, and a quantiser of 16 makes that 50.
            float cu = u == 0 ? 0.70710678f : 1.0f;
            float cv = v == 0 ? 0.70710678f : 1.0f;
            float f = 0.25f * cu * cv * sum;
            coeff[v * 8 + u] = static_cast<int>(std::lround(f / quant[v * 8 + u]));
        }
    }
    // Only the change from the previous block is stored. Before quantising, DC stays between about
    // -1024 and 1020, so the difference fits category 11, the last one in kDcValues.
    int diff = coeff[0] - prevDc;
    prevDc = coeff[0];
    int cat = category(diff);
    bw.put(dc[cat].code, dc[cat].length);
    if (cat) {
        // Negative values are stored with an offset so that their top bit is 0: with three bits, 5
        // is 101 and -5 becomes -5 + 8 - 1 = 2, or 010.
        bw.put(static_cast<std::uint32_t>(diff < 0 ? diff + (1 << cat) - 1 : diff), cat);
    }
    int run = 0;
    for (int k = 1; k < 64; ++k) {
        int c = coeff[kZigZag[k]];
        if (c == 0) {
            ++run;
            continue;
        }
        // A symbol has room for a run of 15 at most, so 0xF0 stands for 16 zeros. A run of 18
        // becomes one 0xF0 and a run of 2.
        while (run > 15) {
            bw.put(ac[0xF0].code, ac[0xF0].length);
            run -= 16;
        }
        int s = category(c);
        int sym = (run << 4) | s;
        bw.put(ac[sym].code, ac[sym].length);
        bw.put(static_cast<std::uint32_t>(c < 0 ? c + (1 << s) - 1 : c), s);
        run = 0;
    }
    // Symbol 0 ends the block when zeros trail. If the last coefficient is not zero the block is
    // already full and no end code may follow.
    if (run > 0) {
        bw.put(ac[0].code, ac[0].length);
    }
}

std::array<int, 64> scaled(const std::array<int, 64>& base, int quality) {
    quality = std::clamp(quality, 1, 100);
    // Quality 50 gives 100 percent, leaving the table as it is; 75 gives 50 percent, so 16 becomes
    // 8; 100 gives 0, and the clamp raises each entry to 1.
    int s = quality < 50 ? 5000 / quality : 200 - quality * 2;
    std::array<int, 64> out{};
    for (int i = 0; i < 64; ++i) {
        // The lower bound prevents a division by zero in encodeBlock, the upper one lets an entry
        // fit in its byte.
        out[i] = std::clamp((base[i] * s + 50) / 100, 1, 255);
    }
    return out;
}

void dht(std::vector<std::uint8_t>& out, std::uint8_t classId, const std::uint8_t* bits, const std::uint8_t* values) {
    int n = 0;
    for (int i = 0; i < 16; ++i) {
        n += bits[i];
    }
    // 17 is the class byte plus the 16 counts.
    marker(out, 0xC4, 17 + static_cast<std::size_t>(n));
    out.push_back(classId);
    out.insert(out.end(), bits, bits + 16);
    out.insert(out.end(), values, values + n);
}

}  // namespace

std::vector<std::uint8_t> encodeJpeg(const platform::Image& image, int quality) {
    std::vector<std::uint8_t> out{0xFF, 0xD8};
    marker(out, 0xE0, 14);
    out.insert(out.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    auto lq = scaled(kLumaQuant, quality);
    auto cq = scaled(kChromaQuant, quality);
    for (int t = 0; t < 2; ++t) {
        marker(out, 0xDB, 65);
        out.push_back(static_cast<std::uint8_t>(t));
        const auto& q = t == 0 ? lq : cq;
        for (int k = 0; k < 64; ++k) {
            out.push_back(static_cast<std::uint8_t>(q[kZigZag[k]]));
        }
    }
    marker(out, 0xC0, 15);
    // Height and width have 16 bits each, so neither may exceed 65535. The 0x11 entries give all
    // three components full resolution; the first uses quantiser table 0, the others table 1.
    out.insert(out.end(), {8, static_cast<std::uint8_t>(image.height >> 8), static_cast<std::uint8_t>(image.height),
                           static_cast<std::uint8_t>(image.width >> 8), static_cast<std::uint8_t>(image.width), 3,
                           1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1});
    dht(out, 0x00, kDcLumaBits, kDcValues);
    dht(out, 0x10, kAcLumaBits, kAcLumaValues);
    dht(out, 0x01, kDcChromaBits, kDcValues);
    dht(out, 0x11, kAcChromaBits, kAcChromaValues);
    marker(out, 0xDA, 10);
    out.insert(out.end(), {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});

    auto dcL = buildCodes(kDcLumaBits, kDcValues);
    auto acL = buildCodes(kAcLumaBits, kAcLumaValues);
    auto dcC = buildCodes(kDcChromaBits, kDcValues);
    auto acC = buildCodes(kAcChromaBits, kAcChromaValues);
    BitWriter bw(out);
    // Each component predicts its DC value from its own previous block.
    int prev[3] = {0, 0, 0};
    for (int by = 0; by < image.height; by += 8) {
        for (int bx = 0; bx < image.width; bx += 8) {
            float comp[3][64];
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Blocks that stick out repeat the last column and row: at a width of 10, the
                    // second block reads column 9 for x = 1 to 7.
                    int sx = std::min(bx + x, image.width - 1);
                    int sy = std::min(by + y, image.height - 1);
                    std::uint32_t p = image.at(sx, sy);
                    float r = static_cast<float>((p >> 16) & 0xFF);
                    float g = static_cast<float>((p >> 8) & 0xFF);
                    float b = static_cast<float>(p & 0xFF);
                    // Samples are centred on 0 before the transform. Chroma needs no shift, as its
                    // usual offset of 128 would be taken off again here.
                    comp[0][y * 8 + x] = 0.299f * r + 0.587f * g + 0.114f * b - 128;
                    comp[1][y * 8 + x] = -0.168736f * r - 0.331264f * g + 0.5f * b;
                    comp[2][y * 8 + x] = 0.5f * r - 0.418688f * g - 0.081312f * b;
                }
            }
            encodeBlock(bw, comp[0], lq, prev[0], dcL, acL);
            encodeBlock(bw, comp[1], cq, prev[1], dcC, acC);
            encodeBlock(bw, comp[2], cq, prev[2], dcC, acC);
        }
    }
    // Writes out the bits still held back; the end marker has to start on a whole byte after them.
    bw.finish();
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

}  // namespace zorbrix::artgen
