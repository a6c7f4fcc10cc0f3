/*
 * Exercises the BMP, PNG and JPEG codecs by feeding them byte vectors and comparing the decoded
 * Image with values computed per pixel. Input comes from three sources: the codecs' own encoders
 * for round trips, BmpBuilder and PngBuilder for layouts those encoders are not asked for, and
 * valid files that are then cut short or patched at fixed offsets. Most tests are tables of named
 * cases run by one loop, with SCOPED_TRACE naming the case that failed. Damaged input has to end
 * in ImageFormatError, and where the text matters a fragment of the message is matched as well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/bmp.h"
#include "platform/graphics/bmp_builder.h"
#include "platform/graphics/jpeg.h"
#include "platform/graphics/png.h"
#include "platform/graphics/png_builder.h"

namespace zorbrix::platform {
namespace {

using testing::BmpBuilder;
using ::testing::HasSubstr;
using testing::PngBuilder;

// Each channel depends on the position in its own way, so swapped channels, flipped rows or
// shifted columns change the result. The multiplication binds before the mask, so values wrap at
// 256: x 7 gives 259, kept as 3. For (2, 1) the parts are 74, 53 and 33, which makes 0x4A3521.
std::uint32_t gradient(int x, int y) {
    return (static_cast<std::uint32_t>(x * 37 & 0xFF) << 16) |
           (static_cast<std::uint32_t>(y * 53 & 0xFF) << 8) | static_cast<std::uint32_t>((x + y) * 11 & 0xFF);
}

Image gradientImage(int width, int height) {
    Image image = makeImage(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.rgb[static_cast<std::size_t>(y) * width + x] = gradient(x, y);
        }
    }
    return image;
}

// Builds an image whose rgb and indices describe the same picture, so a round trip can compare
// both. The colour count must be 1 to 256: zero would divide by zero below, and a larger one would
// not fit the 8-bit indices.
Image palettizedImage(int width, int height, int colours) {
    Image image = makeImage(width, height);
    image.bitsPerPixel = 8;
    for (int i = 0; i < colours; ++i) {
        image.palette.push_back(gradient(i, i * 3));
    }
    image.indices.resize(image.rgb.size());
    for (std::size_t i = 0; i < image.indices.size(); ++i) {
        // Stepping by 7 visits the whole palette when the count is not a multiple of 7. With 5
        // colours the indices run 0, 2, 4, 1, 3 and then repeat.
        image.indices[i] = static_cast<std::uint8_t>((i * 7) % colours);
        image.rgb[i] = image.palette[image.indices[i]];
    }
    return image;
}

// Catches ImageFormatError alone. Another exception type passes through and fails the calling
// test, so the table of damaged files checks the type of the error as well as its text.
std::string decodeError(const std::vector<std::uint8_t>& bytes) {
    try {
        decodeBmp(bytes);
    } catch (const ImageFormatError& e) {
        return e.what();
    }
    return "";
}

TEST(BmpDecode, ReadsEveryBitDepthAndRowOrder) {
    struct Case {
        const char* name;
        BmpBuilder b;
        // Gives the colour the decoder should return at (x, y) counted from the top left, whatever
        // row order the file uses.
        std::function<std::uint32_t(int, int)> expected;
    };
    std::vector<std::uint32_t> pal16;
    for (std::uint32_t i = 0; i < 16; ++i) {
        pal16.push_back(i * 0x101010);
    }
    std::vector<std::uint32_t> pal256;
    for (std::uint32_t i = 0; i < 256; ++i) {
        pal256.push_back(gradient(static_cast<int>(i), static_cast<int>(i / 3)));
    }
    // Returns a lambda that owns a copy of the palette. It has to, because the cases run after the
    // block that held the builder has ended. Its index formula must stay the same as the one in
    // the index helper below, or the expected colours no longer match the stored indices.
    auto byIndex = [](std::vector<std::uint32_t> pal, std::uint32_t modulo) {
        return [pal, modulo](int x, int y) { return pal[static_cast<std::uint32_t>(x * 3 + y) % modulo]; };
    };
    // Supplies the stored palette index for a pixel. With modulo 16 the pixel (4, 1) holds 13, and
    // byIndex looks up entry 13 for it.
    auto index = [](std::uint32_t modulo) {
        return [modulo](int x, int y) { return static_cast<std::uint32_t>(x * 3 + y) % modulo; };
    };
    std::vector<Case> cases;
    {
        BmpBuilder b;
        // 13 one-bit pixels fill one byte and 5 bits of the next, so the decoder has to stop
        // inside a byte and then skip the padding up to 4 bytes.
        b.width = 13;
        b.bitCount = 1;
        b.palette = {0x102030, 0xF0E0D0};
        b.pixel = index(2);
        cases.push_back({"1 bit", b, byIndex(b.palette, 2)});
    }
    {
        BmpBuilder b;
        // An odd width at 4 bits leaves the last byte of a row half used: 7 pixels take 28 bits.
        b.width = 7;
        b.bitCount = 4;
        b.palette = pal16;
        b.pixel = index(16);
        cases.push_back({"4 bits", b, byIndex(pal16, 16)});
    }
    {
        BmpBuilder b;
        b.width = 5;
        // A negative height marks a file whose first stored row is the top one. The check loop
        // takes the absolute value before comparing it with the decoded height.
        b.height = -3;
        b.bitCount = 8;
        b.palette = pal256;
        b.pixel = index(256);
        cases.push_back({"8 bits top-down", b, byIndex(pal256, 256)});
    }
    {
        BmpBuilder b;
        b.width = 5;
        b.bitCount = 8;
        b.palette = {0x111111, 0x222222, 0x333333};
        b.pixel = index(3);
        cases.push_back({"8 bits short palette", b, byIndex(b.palette, 3)});
    }
    {
        BmpBuilder b;
        b.width = 6;
        b.bitCount = 8;
        b.palette = {0x111111, 0x222222, 0x333333, 0x444444};
        b.paletteCountField = 0;  // count left at 0: the offset tells the palette is short
        b.pixel = index(4);
        cases.push_back({"8 bits short palette, count 0", b, byIndex(b.palette, 4)});
    }
    {
        BmpBuilder b;
        b.width = 5;
        b.bitCount = 4;
        // The 12-byte core header has 16-bit dimensions and no compression or palette count field,
        // and its palette entries take 3 bytes instead of 4, so it needs its own parsing path.
        b.headerSize = 12;
        b.palette = pal16;
        b.pixel = index(16);
        cases.push_back({"core header", b, byIndex(pal16, 16)});
    }
    {
        BmpBuilder b;
        b.width = 5;
        b.bitCount = 16;
        b.pixel = [](int x, int y) { return static_cast<std::uint32_t>((x << 10) | (y << 5) | 31); };
        cases.push_back({"16 bits 555", b, [](int x, int y) {
                             // Widens 5 bits to 8 with rounding to nearest, and 15 is half the
                             // divisor rounded down. For 4 this is 1035 / 31 = 33, where plain
                             // division would give 32; 31 maps to exactly 255.
                             auto e = [](std::uint32_t v) { return (v * 255 + 15) / 31; };
                             return (e(x) << 16) | (e(y) << 8) | 255;
                         }});
    }
    {
        BmpBuilder b;
        b.width = 3;
        b.bitCount = 16;
        b.compression = 3;
        // Green has 6 bits here, so its expected value is scaled by 63 rather than 31. At x 2 the
        // stored green is 40, and (40 * 255 + 31) / 63 gives 162.
        b.masks = {0xF800, 0x07E0, 0x001F};
        b.pixel = [](int x, int y) { return static_cast<std::uint32_t>((31 << 11) | ((x * 20) << 5) | y); };
        cases.push_back({"16 bits 565 bit fields", b, [](int x, int y) {
                             return (255u << 16) | (((x * 20) * 255u + 31) / 63 << 8) |
                                    ((y * 255u + 15) / 31);
                         }});
    }
    {
        BmpBuilder b;
        b.width = 4;
        b.bitCount = 24;
        b.pixel = gradient;
        cases.push_back({"24 bits", b, gradient});
    }
    {
        BmpBuilder b;
        b.width = 3;
        b.height = -2;
        b.bitCount = 32;
        // The top byte is set to 0xFF but the expected colour is the bare gradient, so the decoder
        // must drop that byte instead of letting it into rgb.
        b.pixel = [](int x, int y) { return 0xFF000000u | gradient(x, y); };
        cases.push_back({"32 bits", b, gradient});
    }
    {
        BmpBuilder b;
        b.width = 3;
        b.bitCount = 32;
        b.compression = 3;
        b.headerSize = 124;
        b.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};  // stored as R, G, B from the low byte up
        // Moves red to the low byte and blue to the third to suit the masks above. The colour
        // 0x4A3521 is stored as 0x21354A, and only a decoder that follows the masks turns it back.
        b.pixel = [](int x, int y) {
            const std::uint32_t c = gradient(x, y);
            return ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16);
        };
        cases.push_back({"32 bits bit fields, v5 header", b, gradient});
    }
    {
        BmpBuilder b;
        b.width = 5;
        b.bitCount = 24;
        // A row of 5 pixels is 15 bytes padded to 16. The file ends one byte early, after the last
        // pixel, and must still decode.
        b.padLastRow = false;
        b.pixel = gradient;
        cases.push_back({"last row without padding", b, gradient});
    }

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image image = decodeBmp(c.b.Build());
        const int height = c.b.height < 0 ? -c.b.height : c.b.height;
        // The sizes are asserted, not just expected, because the pixel loops below index the image
        // with the builder's dimensions.
        ASSERT_EQ(image.width, c.b.width);
        ASSERT_EQ(image.height, height);
        EXPECT_EQ(image.bitsPerPixel, c.b.bitCount);
        EXPECT_EQ(image.HasPalette(), c.b.bitCount <= 8);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < c.b.width; ++x) {
                ASSERT_EQ(image.At(x, y), c.expected(x, y)) << "at " << x << ", " << y;
                // Colour alone could hide a wrong index when two palette entries are equal, so the
                // raw indices are compared too at the depths that have a palette.
                if (c.b.bitCount <= 8) {
                    ASSERT_EQ(image.indices[static_cast<std::size_t>(y) * image.width + x], c.b.pixel(x, y));
                }
            }
        }
    }
}

// An index beyond the palette is not an error: the colour becomes 0, while the index itself is
// kept as 200. Code that looks up the palette through these indices therefore has to check the
// range itself.
TEST(BmpDecode, IndexPastAShortPaletteReadsBlack) {
    BmpBuilder b;
    b.bitCount = 8;
    b.palette = {0xABCDEF};
    b.pixel = [](int x, int) { return static_cast<std::uint32_t>(x == 0 ? 0 : 200); };
    const Image image = decodeBmp(b.Build());
    EXPECT_EQ(image.At(0, 0), 0xABCDEFu);
    EXPECT_EQ(image.At(1, 0), 0u);
    EXPECT_EQ(image.indices[1], 200);
}

TEST(BmpDecode, DamagedFilesAreErrors) {
    // The starting point for the damaged variants: an 8-bit picture with 4 palette entries and
    // indices 0 to 3, so that what a case changes is what gets reported.
    const BmpBuilder good8 = [] {
        BmpBuilder b;
        b.bitCount = 8;
        b.palette = {1, 2, 3, 4};
        b.pixel = [](int x, int) { return static_cast<std::uint32_t>(x % 4); };
        return b;
    }();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    // Takes the builder by value, so a change made for one case does not leak into the next. Use
    // it where the builder should lay out the file anew, and patched where one field must disagree
    // with the rest.
    auto with = [](BmpBuilder b, auto change) {
        change(b);
        return b.Build();
    };
    // Overwrites 4 bytes in little-endian order, the order BMP uses. The offset must leave 4 bytes
    // in the vector, since nothing checks it. A write at offset 0 covers the 2-byte signature and
    // also the first half of the file size field.
    auto patched = [](std::vector<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
        return bytes;
    };
    const auto good = good8.Build();
    // Offset 10 holds the pixel data offset, 14 the header size, 18 the width and 22 the height.
    // The sizes are picked to reach different checks: width 100000 breaks the size limit, while
    // 4000 passes it and then fails because the data is too short. Height 0x80000000 is the one
    // negative value whose sign cannot be flipped in 32 bits, so it must be refused before it is
    // negated.
    const std::vector<Case> cases = {
        {"empty", {}, "signature"},
        {"one byte", {'B'}, "signature"},
        {"wrong signature", patched(good, 0, 0x0000514D), "signature is not"},
        {"ends in the pixel offset", std::vector<std::uint8_t>(good.begin(), good.begin() + 12),
         "pixel data offset"},
        {"ends in the header size", std::vector<std::uint8_t>(good.begin(), good.begin() + 16),
         "info header size"},
        {"ends in the info header", std::vector<std::uint8_t>(good.begin(), good.begin() + 30),
         "info header"},
        {"header size 0", patched(good, 14, 0), "header size 0"},
        {"header size huge", patched(good, 14, 0x7FFFFFFF), "header size"},
        {"width 0", with(good8, [](BmpBuilder& b) { b.width = 0; }), "empty"},
        {"width negative", patched(good, 18, 0xFFFFFFFE), "empty"},
        {"height 0", patched(good, 22, 0), "empty"},
        {"height most negative", patched(good, 22, 0x80000000), "larger than supported"},
        {"huge width", patched(good, 18, 100000), "larger than supported"},
        {"huge area", patched(patched(good, 18, 8000), 22, 8000), "larger than supported"},
        {"size past the data", patched(good, 18, 4000), "pixel data needs"},
        {"rows past the data", patched(good, 22, 0xFFFFF000), "pixel data needs"},
        {"bit count 0", with(good8, [](BmpBuilder& b) { b.bitCount = 0; }), "bit count 0"},
        {"bit count 7", with(good8, [](BmpBuilder& b) { b.bitCount = 7; }), "bit count 7"},
        {"bit count 64", with(good8, [](BmpBuilder& b) { b.bitCount = 64; }), "bit count 64"},
        {"palette count past the bit depth", with(good8, [](BmpBuilder& b) { b.paletteCountField = 257; }),
         "palette count 257"},
        {"palette count huge", with(good8, [](BmpBuilder& b) { b.paletteCountField = 0xFFFFFFFF; }),
         "palette count"},
        {"no palette", with(good8, [](BmpBuilder& b) { b.palette.clear(); }), "palette is missing"},
        {"pixel offset inside the headers", patched(good, 10, 20), "inside the headers"},
        {"pixel offset past the end", patched(good, 10, 100000), "past the end"},
        {"pixel offset wraps", patched(good, 10, 0xFFFFFFF0), "past the end"},
        {"run-length 8", with(good8, [](BmpBuilder& b) { b.compression = 1; }), "run-length"},
        {"run-length 4",
         with(good8,
              [](BmpBuilder& b) {
                  // Run-length 4 belongs to 4-bit pictures, so the depth changes with the
                  // compression. Otherwise a depth mismatch could be reported in its place.
                  b.bitCount = 4;
                  b.compression = 2;
              }),
         "run-length"},
        {"embedded JPEG", with(good8, [](BmpBuilder& b) { b.compression = 4; }), "embedded"},
        {"unknown compression", with(good8, [](BmpBuilder& b) { b.compression = 99; }),
         "unknown compression"},
        {"bit fields at 8 bits",
         with(good8,
              [](BmpBuilder& b) {
                  b.compression = 3;
                  b.masks = {1, 2, 4};
              }),
         "bit masks need"},
        {"bit fields cut off",
         [&] {
             BmpBuilder b;
             b.bitCount = 16;
             b.compression = 3;
             auto bytes = b.Build();
             // Keeps the 14-byte file header, the 40-byte info header and 6 bytes after them. Each
             // mask takes 4 bytes, so the file ends halfway through the second one.
             bytes.resize(14 + 40 + 6);
             return bytes;
         }(),
         "bit mask"},
        {"bit mask with a gap",
         with(good8,
              [](BmpBuilder& b) {
                  b.bitCount = 32;
                  b.palette.clear();
                  b.compression = 3;
                  // The first mask has two separate runs, bits 0 to 7 and 16 to 23, which no
                  // single shift and width can describe.
                  b.masks = {0x00FF00FF, 0x0000FF00, 0x000000FF};
              }),
         "one run of bits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(decodeError(c.bytes), HasSubstr(c.message));
    }
}

TEST(BmpDecode, EveryTruncationIsAnError) {
    for (int bitCount : {1, 4, 8, 16, 24, 32}) {
        BmpBuilder b;
        b.width = 32;  // whole 32-bit rows at every depth, so no row has padding to spare
        b.bitCount = bitCount;
        if (bitCount <= 8) {
            // A full palette, for example 16 entries at 4 bits, together with index 0 for each
            // pixel keeps the uncut file valid at the depths that need one.
            b.palette.assign(std::size_t{1} << bitCount, 0x123456);
            b.pixel = [](int, int) { return 0u; };
        }
        const auto bytes = b.Build();
        // The whole file has to decode first. Without this a builder mistake would make each
        // shorter prefix throw too, and the loop would prove nothing.
        ASSERT_NO_THROW(decodeBmp(bytes));
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            SCOPED_TRACE(std::to_string(bitCount) + " bits, " + std::to_string(size) + " bytes");
            // The span ends exactly at the cut, although the bytes behind it still exist in the
            // vector. The decoder has to respect the length it is given.
            EXPECT_THROW(decodeBmp(std::span(bytes.data(), size)), ImageFormatError);
        }
    }
}

TEST(BmpEncode, TrueColourRoundTrip) {
    const Image image = gradientImage(7, 5);  // 21-byte rows: padded
    const auto bytes = encodeBmp(image);
    EXPECT_EQ(bytes.size(), bmpFileSize(7, 5, false));
    const Image back = decodeBmp(bytes);
    EXPECT_EQ(back.bitsPerPixel, 24);
    EXPECT_EQ(back.rgb, image.rgb);
}

TEST(BmpEncode, PalettizedRoundTripKeepsIndicesAndAFullPalette) {
    const Image image = palettizedImage(160, 120, 5);
    const auto bytes = encodeBmp(image);
    EXPECT_EQ(bytes.size(), bmpFileSize(160, 120, true));
    // Spells the size out: 256 palette entries of 4 bytes make 1024, and rows of 160 bytes need no
    // padding, which gives 20278 bytes in total.
    EXPECT_EQ(bytes.size(), 14u + 40u + 1024u + 160u * 120u);
    const Image back = decodeBmp(bytes);
    EXPECT_EQ(back.bitsPerPixel, 8);
    EXPECT_EQ(back.indices, image.indices);
    EXPECT_EQ(back.rgb, image.rgb);
    // The 5 colours come back as a palette of 256. Asserting the size first also keeps the next
    // comparison in range, because std::equal walks the source palette and reads the decoded one
    // alongside it.
    ASSERT_EQ(back.palette.size(), 256u);
    EXPECT_TRUE(std::equal(image.palette.begin(), image.palette.end(), back.palette.begin()));
    // Same size whatever the number of colours: thumbnails are overwritten in place.
    EXPECT_EQ(encodeBmp(palettizedImage(160, 120, 200)).size(), bytes.size());
}

// Three ways to be inconsistent: 15 pixels for a 4 x 4 picture, no picture at all, and 300 palette
// entries where 8-bit indices reach only 256.
TEST(BmpEncode, RejectsImagesItCannotWrite) {
    Image bad = makeImage(4, 4);
    bad.rgb.pop_back();
    EXPECT_THROW(encodeBmp(bad), ImageFormatError);
    EXPECT_THROW(encodeBmp(Image{}), ImageFormatError);
    Image tooMany = palettizedImage(2, 2, 2);
    tooMany.palette.resize(300);
    EXPECT_THROW(encodeBmp(tooMany), ImageFormatError);
}

TEST(Png, RoundTripsTrueColourPaletteAndAlpha) {
    const Image rgb = gradientImage(9, 4);
    Image back = decodePng(encodePng(rgb));
    EXPECT_EQ(back.bitsPerPixel, 24);
    EXPECT_EQ(back.rgb, rgb.rgb);
    EXPECT_TRUE(back.alpha.empty());

    // Unlike the BMP encoder, the PNG encoder keeps the palette at its own length, so 17 entries
    // come back as 17.
    const Image pal = palettizedImage(6, 6, 17);
    back = decodePng(encodePng(pal));
    EXPECT_EQ(back.bitsPerPixel, 8);
    EXPECT_EQ(back.palette, pal.palette);
    EXPECT_EQ(back.indices, pal.indices);
    EXPECT_EQ(back.rgb, pal.rgb);

    Image alpha = gradientImage(3, 3);
    // One value per pixel, with both ends of the range included. The first pixel is fully
    // transparent and its colour is still compared, so rgb must not be multiplied by alpha or
    // cleared on the way.
    alpha.alpha = {0, 10, 20, 30, 128, 200, 254, 255, 1};
    back = decodePng(encodePng(alpha));
    EXPECT_EQ(back.bitsPerPixel, 32);
    EXPECT_EQ(back.rgb, alpha.rgb);
    EXPECT_EQ(back.alpha, alpha.alpha);
}

// Encodes a 16-bit surface directly. (0, 1) is left at the fill colour while other pixels are set
// one by one, and the pixel in the last corner would show up a mix-up of rows and columns.
TEST(Png, SurfaceSnapshotWidensEachChannel) {
    Surface16 surface(3, 2, rgb565(255, 255, 255));
    surface.SetPixel(0, 0, rgb565(0, 0, 0));
    surface.SetPixel(1, 0, rgb565(255, 0, 0));
    surface.SetPixel(2, 1, 0x0841);  // the lowest step of each channel
    const Image back = decodePng(encodePng(surface));
    ASSERT_EQ(back.width, 3);
    ASSERT_EQ(back.height, 2);
    EXPECT_EQ(back.At(0, 0), 0x000000u);
    EXPECT_EQ(back.At(1, 0), 0xFF0000u);
    EXPECT_EQ(back.At(0, 1), 0xFFFFFFu);
    // The expected colour goes through red8, green8 and blue8, so the snapshot has to widen
    // channels just as these helpers do.
    EXPECT_EQ(back.At(2, 1),
              (std::uint32_t{red8(0x0841)} << 16) | (std::uint32_t{green8(0x0841)} << 8) | blue8(0x0841));
}

TEST(Png, DamagedFilesAreErrors) {
    const auto good = encodePng(gradientImage(5, 5));
    // Runs from no bytes up to all but the last one. The longest prefix holds the complete pixel
    // data and lacks only the final byte of the closing chunk's CRC, so the decoder must read the
    // file to its end.
    for (std::size_t size = 0; size < good.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_THROW(decodePng(std::span(good.data(), size)), ImageFormatError);
    }
    auto patched = good;
    // The 8-byte signature and the chunk's length and type come before the width, which is
    // big-endian. Index 16 is thus its highest byte.
    patched[16] = 0x7F;  // width 0x7F000005 in IHDR (the CRC no longer matches either)
    EXPECT_THROW(decodePng(patched), ImageFormatError);
    patched = good;
    patched[30] ^= 0xFF;  // IHDR CRC
    EXPECT_THROW(decodePng(patched), ImageFormatError);
    try {
        decodePng(std::vector<std::uint8_t>{1, 2, 3});
        // Reached only if nothing was thrown; without it a decoder that accepted these three bytes
        // would pass.
        FAIL();
    } catch (const ImageFormatError& e) {
        EXPECT_THAT(e.what(), HasSubstr("signature"));
    }
}

TEST(Png, ReadsEveryColourTypeDepthAndInterlacing) {
    struct Case {
        const char* name;
        PngBuilder b;
        std::function<std::uint32_t(int, int)> rgb;
        std::function<int(int, int)> alpha;  // -1: no alpha expected
        int bitsPerPixel;
    };
    // Multiplying a byte by 0x010101 copies it into all three channels: pixel (1, 0) has grey 40,
    // or 0x282828. The case using this without a sample function of its own relies on the
    // builder's default samples following the same formula.
    auto grey = [](int x, int y) { return static_cast<std::uint32_t>((x * 40 + y * 90) & 0xFF) * 0x010101u; };
    auto opaque = [](int, int) { return -1; };
    std::vector<Case> cases;
    {
        PngBuilder b;
        b.colourType = 0;
        cases.push_back({"grey 8", b, grey, opaque, 24});
    }
    {
        PngBuilder b;
        b.width = 11;
        b.colourType = 0;
        b.bitDepth = 1;
        // A 1-bit grey sample of 1 has to be stretched to full white, not kept as 1. The 11 pixels
        // of a row also end inside the second byte.
        b.sample = [](int x, int y, int) { return static_cast<std::uint32_t>((x + y) & 1); };
        cases.push_back({"grey 1", b, [](int x, int y) { return (x + y) & 1 ? 0xFFFFFFu : 0u; }, opaque, 24});
    }
    {
        PngBuilder b;
        b.colourType = 0;
        b.bitDepth = 16;
        // Only the high byte of a 16-bit sample survives. At (1, 0) the sample is 20128, or
        // 0x4EA0, and the expected grey is 0x4E.
        b.sample = [](int x, int y, int) { return static_cast<std::uint32_t>(x * 20000 + y * 7 + 0x80); };
        cases.push_back({"grey 16", b,
                         [](int x, int y) {
                             return static_cast<std::uint32_t>(((x * 20000 + y * 7 + 0x80) >> 8) & 0xFF) *
                                    0x010101u;
                         },
                         opaque, 24});
    }
    {
        PngBuilder b;
        b.colourType = 0;
        // One matching grey value is enough to give the whole picture an alpha channel, so 32 bits
        // are expected and the other pixels get 255.
        b.transparency = {0, 40};  // grey 40 is transparent: pixel (1, 0)
        cases.push_back({"grey with a transparent value", b, grey,
                         [](int x, int y) { return x == 1 && y == 0 ? 0 : 255; }, 32});
    }
    {
        PngBuilder b;
        b.colourType = 4;
        b.sample = [](int x, int y, int c) {
            return static_cast<std::uint32_t>(c == 0 ? (x * 40 + y * 90) : x * 100 + y);
        };
        // The expected alpha is not masked to a byte, so it can match only while x * 100 + y stays
        // at or below 255. Keep that in mind when widening this case.
        cases.push_back({"grey + alpha", b, grey, [](int x, int y) { return x * 100 + y; }, 32});
    }
    {
        PngBuilder b;
        cases.push_back({"RGB 8", b,
                         [](int x, int y) {
                             auto s = [&](int c) {
                                 return static_cast<std::uint32_t>((x * 40 + y * 90 + c * 20) & 0xFF);
                             };
                             return (s(0) << 16) | (s(1) << 8) | s(2);
                         },
                         opaque, 24});
    }
    {
        PngBuilder b;
        b.bitDepth = 16;
        b.sample = [](int x, int y, int c) {
            // The low byte is a constant 0x7F that must vanish without changing the high byte.
            // Channel 2 at (1, 1) is 122, stored as 0x7A7F and read back as 0x7A.
            return static_cast<std::uint32_t>((x * 90 + y * 30 + c) << 8 | 0x7F);
        };
        cases.push_back({"RGB 16", b,
                         [](int x, int y) {
                             auto s = [&](int c) {
                                 return static_cast<std::uint32_t>((x * 90 + y * 30 + c) & 0xFF);
                             };
                             return (s(0) << 16) | (s(1) << 8) | s(2);
                         },
                         opaque, 24});
    }
    {
        PngBuilder b;
        b.colourType = 6;
        b.sample = [](int x, int y, int c) {
            // Channel 3 is alpha. The others differ by 17, so their order shows: x 2 gives 2, 19
            // and 36, or 0x021324.
            return static_cast<std::uint32_t>(c == 3 ? 255 - x - y : 17 * c + x);
        };
        cases.push_back(
            {"RGBA 8", b,
             [](int x, int) { return static_cast<std::uint32_t>((x << 16) | ((17 + x) << 8) | (34 + x)); },
             [](int x, int y) { return 255 - x - y; }, 32});
    }
    for (int depth : {1, 2, 4, 8}) {
        PngBuilder b;
        // 13 pixels do not fill their last byte at 1, 2 or 4 bits, which tests the unpacking at
        // the end of a row.
        b.width = 13;
        b.colourType = 3;
        b.bitDepth = depth;
        const int entries = 1 << depth;
        for (int i = 0; i < entries; ++i) {
            b.palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7});
        }
        // The entry count is captured by value because the lambda outlives this pass of the loop.
        // The expected bitsPerPixel is the file's own depth, not 8 or 24.
        b.sample = [entries](int x, int y, int) { return static_cast<std::uint32_t>((x * 3 + y) % entries); };
        cases.push_back({"palette", b,
                         [entries](int x, int y) {
                             const auto i = static_cast<std::uint32_t>((x * 3 + y) % entries);
                             return (i << 16) | ((255 - i) << 8) | 7;
                         },
                         opaque, depth});
    }
    {
        PngBuilder b;
        b.colourType = 3;
        b.palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
        // A palette picture with transparency keeps its palette and its 8 bits per pixel, and
        // fills alpha from the entries. The grey picture above turns into a 32-bit one instead.
        b.transparency = {0, 128};  // entry 2 keeps full opacity
        b.sample = [](int x, int, int) { return static_cast<std::uint32_t>(x % 3); };
        cases.push_back({"palette with tRNS", b,
                         [](int x, int) {
                             const std::uint32_t e[3] = {0x010203, 0x040506, 0x070809};
                             return e[x % 3];
                         },
                         [](int x, int) { return x % 3 == 0 ? 0 : (x % 3 == 1 ? 128 : 255); }, 8});
    }
    {
        PngBuilder b;
        // Interlacing works in blocks of 8 x 8, so 9 x 10 adds partial blocks on the right and at
        // the bottom. The seven passes then have different sizes, the first being 2 x 2 pixels.
        b.width = 9;
        b.height = 10;
        b.interlace = 1;
        cases.push_back({"RGB 8 interlaced", b,
                         [](int x, int y) {
                             auto s = [&](int c) {
                                 return static_cast<std::uint32_t>((x * 40 + y * 90 + c * 20) & 0xFF);
                             };
                             return (s(0) << 16) | (s(1) << 8) | s(2);
                         },
                         opaque, 24});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.b.bitDepth));
        const Image image = decodePng(c.b.Build());
        ASSERT_EQ(image.width, c.b.width);
        ASSERT_EQ(image.height, c.b.height);
        EXPECT_EQ(image.bitsPerPixel, c.bitsPerPixel);
        EXPECT_EQ(image.HasPalette(), c.b.colourType == 3);
        // Whether alpha is expected is read from the lambda at (0, 0) alone, so it must not be
        // negative there in a case that has alpha.
        EXPECT_EQ(image.alpha.empty(), c.alpha(0, 0) < 0);
        for (int y = 0; y < c.b.height; ++y) {
            for (int x = 0; x < c.b.width; ++x) {
                ASSERT_EQ(image.At(x, y), c.rgb(x, y)) << x << ", " << y;
                if (!image.alpha.empty()) {
                    ASSERT_EQ(image.alpha[static_cast<std::size_t>(y) * image.width + x], c.alpha(x, y))
                        << x << ", " << y;
                }
            }
        }
    }
}

TEST(Png, DamagedChunksAreErrors) {
    auto with = [](auto change) {
        PngBuilder b;
        change(b);
        return b.Build();
    };
    // Flipping a single bit is sure to change the byte, whatever it held, and a CRC detects such a
    // change.
    auto flipped = [](std::vector<std::uint8_t> bytes, std::size_t at) {
        bytes[at] ^= 0x01;
        return bytes;
    };
    const auto good = PngBuilder{}.Build();
    // The same file with other IHDR dimensions and a CRC that matches them.
    auto sized = [](std::vector<std::uint8_t> bytes, std::uint32_t width, std::uint32_t height) {
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
            bytes[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
        }
        // The CRC covers the chunk type and its 13 data bytes, 17 in all from offset 12, but not
        // the length before them. Recomputing it lets the file get past the CRC check, so the new
        // dimensions are what is judged.
        const auto crc = PngBuilder::Crc(bytes.data() + 12, 17);
        for (int i = 0; i < 4; ++i) {
            bytes[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        }
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    // Most cases match only the "PNG: " prefix, which leaves the rest of the wording free. In the
    // flipped files, 29 is the start of the header CRC, the closing chunk takes the last 12 bytes
    // so size - 13 is the end of the CRC before it, and 33 + 8 + 3 lies in the data of the second
    // chunk.
    const std::vector<Case> cases = {
        {"bit depth 3", with([](PngBuilder& b) { b.bitDepth = 3; }), "PNG: "},
        {"RGB at 4 bits", with([](PngBuilder& b) { b.bitDepth = 4; }), "PNG: "},
        {"colour type 5", with([](PngBuilder& b) { b.colourType = 5; }), "PNG: "},
        {"interlace method 2", with([](PngBuilder& b) { b.interlace = 2; }), "PNG: "},
        {"width 0", with([](PngBuilder& b) { b.width = 0; }), "PNG: "},
        {"width past 2^31", with([](PngBuilder& b) { b.width = -5; }), "PNG: "},
        {"width past the limit", with([](PngBuilder& b) {
             // A single row keeps the area small, so the width alone has to trigger the limit.
             b.width = 20000;
             b.height = 1;
         }),
         "PNG: "},
        {"area past the limit", sized(good, 10000, 10000), "larger than supported"},
        {"rows missing", sized(good, 3, 40), "PNG: "},
        {"palette picture without a palette", with([](PngBuilder& b) { b.colourType = 3; }), "PNG: "},
        {"no image end", with([](PngBuilder& b) { b.writeImageEnd = false; }), "PNG: "},
        {"bad header CRC", flipped(good, 29), "PNG: "},
        {"bad data CRC", flipped(good, good.size() - 12 - 1), "PNG: "},
        {"bad data byte", flipped(good, 33 + 8 + 3), "PNG: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            decodePng(c.bytes);
            // ADD_FAILURE records the failure and goes on, where FAIL would return from the test
            // and leave the remaining cases unrun.
            ADD_FAILURE() << "decoded";
        } catch (const ImageFormatError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

TEST(Jpeg, TrueColourAndPaletteDecodes) {
    // A smooth ramp that does not wrap, reaching 248 in red and 230 in green. JPEG loses detail at
    // sharp jumps, so the wrapping gradient used elsewhere would need a far wider tolerance.
    const Image source = [] {
        Image image = makeImage(32, 24);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 32; ++x) {
                image.rgb[static_cast<std::size_t>(y) * 32 + x] = (static_cast<std::uint32_t>(x * 8) << 16) |
                                                                  (static_cast<std::uint32_t>(y * 10) << 8) |
                                                                  0x80;
            }
        }
        return image;
    }();
    const auto bytes = encodeJpeg(source, 95);
    ASSERT_GT(bytes.size(), 10u);
    // The start marker, the segment marker and the segment length take 2 bytes each, which puts
    // the identifier at offset 6. The size check above keeps these iterators in range.
    EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 10), "JFIF");

    const Image rgb = decodeJpeg(bytes);
    ASSERT_EQ(rgb.width, 32);
    ASSERT_EQ(rgb.height, 24);
    EXPECT_EQ(rgb.bitsPerPixel, 24);
    EXPECT_FALSE(rgb.HasPalette());
    // Compares channel by channel, so an error in one cannot be offset by another or carry into
    // it, as it could with packed values.
    auto near = [](std::uint32_t a, std::uint32_t b, int tolerance) {
        for (int shift : {0, 8, 16}) {
            const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d > tolerance || d < -tolerance) {
                return false;
            }
        }
        return true;
    };
    for (std::size_t i = 0; i < source.rgb.size(); ++i) {
        ASSERT_TRUE(near(rgb.rgb[i], source.rgb[i], 12)) << i;
    }

    // Decodes the same bytes again to 256 colours at most. The tolerance rises from 12 to 40
    // because the reduction adds its own error to that of the compression.
    const Image pal = decodeJpeg(bytes, JpegColours::Palette8);
    EXPECT_EQ(pal.bitsPerPixel, 8);
    ASSERT_TRUE(pal.HasPalette());
    EXPECT_LE(pal.palette.size(), 256u);
    for (std::size_t i = 0; i < pal.rgb.size(); ++i) {
        // Guards the palette lookup on the next line. The match there is exact: rgb must hold the
        // reduced colours, not the ones from before the reduction.
        ASSERT_LT(pal.indices[i], pal.palette.size());
        ASSERT_EQ(pal.rgb[i], pal.palette[pal.indices[i]]);
        ASSERT_TRUE(near(pal.rgb[i], source.rgb[i], 40)) << i;
    }
}

TEST(Jpeg, DamagedFilesAreErrors) {
    const auto good = encodeJpeg(gradientImage(16, 16), 80);
    for (std::size_t size = 0; size < good.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_THROW(decodeJpeg(std::span(good.data(), size)), ImageFormatError);
        EXPECT_THROW(decodeJpeg(std::span(good.data(), size), JpegColours::Palette8), ImageFormatError);
    }
    try {
        // Cuts far enough from the end to lose picture data and not just the end marker, which has
        // its own message.
        decodeJpeg(std::span(good.data(), good.size() - 40));
        FAIL();
    } catch (const ImageFormatError& e) {
        EXPECT_THAT(e.what(), HasSubstr("ends before the picture is complete"));
    }
    // Start-of-frame with a width of 60000 pixels: refused before any pixel is allocated.
    auto huge = good;
    // Starts after the 2-byte start marker and looks for the baseline frame header. After its
    // marker come 2 bytes of length, 1 of precision, 2 of height and then the width at i + 7,
    // where 0xEA60 is 60000. If no header were found the file would stay valid, and the FAIL below
    // would report it.
    for (std::size_t i = 2; i + 8 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 7] = 0xEA;
            huge[i + 8] = 0x60;
            break;
        }
    }
    try {
        decodeJpeg(huge);
        FAIL();
    } catch (const ImageFormatError& e) {
        EXPECT_THAT(e.what(), HasSubstr("larger than supported"));
    }
    EXPECT_THROW(decodeJpeg(std::vector<std::uint8_t>{'B', 'M', 0, 0}), ImageFormatError);
}

}  // namespace
}  // namespace zorbrix::platform
