/*
 * Builds a small TrueType font in memory, as a string holding the bytes of the file. Build() fills
 * one byte buffer per table, then writes the table directory, then the tables in the same order,
 * each padded to four bytes. Glyph numbers are not stored anywhere: they come from the sorted
 * order of the character map, which Build() walks once for the outlines and widths and once for
 * the character lookup. Both walks must keep the same order, or characters would show the wrong
 * boxes.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zorbrix::platform::testing {

// Writes a minimal TrueType font: every listed character is a solid box as wide as its advance
// and as tall as the cap height, so a test knows which pixels a face must cover. Units: 1000
// per em, ascender 800, descender 200.
class TrueTypeBuilder {
public:
    explicit TrueTypeBuilder(std::string family) : family_(std::move(family)) {}

    // The advance is in font units, so 600 is 12 pixels at a size of 20. Listing a character again
    // replaces its advance.
    TrueTypeBuilder& Glyph(char32_t ch, int advance = 600) {
        chars_[ch] = advance;
        return *this;
    }
    TrueTypeBuilder& Bold(bool on = true) {
        bold_ = on;
        return *this;
    }

    std::string Build() const {
        std::vector<std::pair<std::string, Bytes>> tables;
        // One more than the characters, for glyph 0, which stands for missing characters.
        const auto glyphCount = static_cast<std::uint16_t>(chars_.size() + 1);

        Bytes glyf;
        Bytes loca;
        Bytes hmtx;
        U32(loca, 0);
        U16(hmtx, 500);  // the empty .notdef glyph
        I16(hmtx, 0);
        // The second zero ends glyph 0 where it began, which makes it empty. From there on loca
        // holds the end of each glyph, one entry more than there are glyphs.
        U32(loca, 0);
        for (const auto& [ch, advance] : chars_) {
            // Leaves 50 units free on both sides: an advance of 600 gives a box from 50 to 550, so
            // neighbouring boxes do not touch.
            const int right = std::max(1, advance - 50);
            I16(glyf, 1);  // one contour
            I16(glyf, 50);
            I16(glyf, 0);
            I16(glyf, static_cast<std::int16_t>(right));
            I16(glyf, 700);
            U16(glyf, 3);  // last point of the contour
            U16(glyf, 0);  // no instructions
            for (int i = 0; i < 4; ++i) {
                glyf.push_back(0x01);  // on curve, both coordinates as 16-bit deltas
            }
            // Clockwise box (50,0) (50,700) (right,700) (right,0): x deltas, then y deltas.
            for (int dx : {50, 0, right - 50, 0}) {
                I16(glyf, static_cast<std::int16_t>(dx));
            }
            for (int dy : {0, 700, 0, -700}) {
                I16(glyf, static_cast<std::int16_t>(dy));
            }
            while (glyf.size() % 4 != 0) {
                glyf.push_back(0);
            }
            // Taken after the padding, so it is also the start of the next glyph. A box takes 34
            // bytes, padded to 36, so with one character loca is 0, 0, 36.
            U32(loca, static_cast<std::uint32_t>(glyf.size()));
            U16(hmtx, static_cast<std::uint16_t>(advance));
            // The left side bearing equals the left edge of the outline, so the box is not shifted
            // when drawn.
            I16(hmtx, 50);
        }

        Bytes head;
        U32(head, 0x00010000);
        U32(head, 0x00010000);
        U32(head, 0);  // checksum adjustment
        U32(head, 0x5F0F3CF5);
        U16(head, 0x000B);
        U16(head, 1000);
        for (int i = 0; i < 16; ++i) {
            head.push_back(0);  // created, modified
        }
        I16(head, 0);
        I16(head, -200);
        I16(head, 1000);
        I16(head, 800);
        U16(head, bold_ ? 1 : 0);
        U16(head, 8);
        I16(head, 2);
        // Has to agree with loca being written in 32-bit entries; the short format holds halved
        // offsets in 16 bits.
        I16(head, 1);  // long offsets in loca
        I16(head, 0);

        Bytes hhea;
        U32(hhea, 0x00010000);
        // Ascent and descent add up to the em, with no line gap: at 20 pixels, 16 lie above the
        // baseline and 4 below.
        I16(hhea, 800);
        I16(hhea, -200);
        I16(hhea, 0);
        U16(hhea, 1000);
        I16(hhea, 0);
        I16(hhea, 0);
        I16(hhea, 1000);
        I16(hhea, 1);
        I16(hhea, 0);
        I16(hhea, 0);
        for (int i = 0; i < 5; ++i) {
            I16(hhea, 0);  // reserved, metric data format
        }
        // Says that hmtx has a full pair of advance and bearing for every glyph, as written above.
        U16(hhea, glyphCount);

        Bytes maxp;
        U32(maxp, 0x00010000);
        U16(maxp, glyphCount);
        U16(maxp, 4);
        U16(maxp, 1);
        U16(maxp, 0);  // composite points
        U16(maxp, 0);  // composite contours
        U16(maxp, 2);  // zones
        for (int i = 0; i < 8; ++i) {
            U16(maxp, 0);
        }

        Bytes cmap;  // one format 12 subtable for Unicode
        U16(cmap, 0);
        U16(cmap, 1);
        U16(cmap, 3);
        U16(cmap, 10);
        U32(cmap, 12);
        U16(cmap, 12);
        U16(cmap, 0);
        // A 16-byte header and 12 bytes per group: two characters give 40.
        U32(cmap, static_cast<std::uint32_t>(16 + 12 * chars_.size()));
        U32(cmap, 0);
        U32(cmap, static_cast<std::uint32_t>(chars_.size()));
        std::uint32_t glyphId = 1;
        // One group per character, with the same first and last code. The format wants groups in
        // ascending order, which the map provides.
        for (const auto& entry : chars_) {
            U32(cmap, entry.first);
            U32(cmap, entry.first);
            U32(cmap, glyphId++);
        }

        Bytes name;
        const std::string style = bold_ ? "Bold" : "Regular";
        const Bytes familyText = Utf16(family_);
        const Bytes styleText = Utf16(style);
        U16(name, 0);
        U16(name, 2);
        // Where the strings start: 6 bytes of header and two records of 12, so 30.
        U16(name, 6 + 2 * 12);
        // Offsets count from the start of the strings. A four-letter family takes 8 bytes in
        // UTF-16, so the style then begins at 8.
        for (const auto& [id, text, offset] :
             {std::tuple<int, const Bytes*, std::size_t>{1, &familyText, 0},
              std::tuple<int, const Bytes*, std::size_t>{2, &styleText, familyText.size()}}) {
            U16(name, 3);
            U16(name, 1);
            U16(name, 0x409);
            U16(name, static_cast<std::uint16_t>(id));
            U16(name, static_cast<std::uint16_t>(text->size()));
            U16(name, static_cast<std::uint16_t>(offset));
        }
        name.insert(name.end(), familyText.begin(), familyText.end());
        name.insert(name.end(), styleText.begin(), styleText.end());

        // Directory entries have to be in ascending order of tag, so a new table must go in at its
        // sorted place.
        tables = {{"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea},
                  {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}, {"name", name}};
        Bytes out;
        U32(out, 0x00010000);
        U16(out, static_cast<std::uint16_t>(tables.size()));
        // The search fields follow from the table count: the largest power of two up to 8, times
        // 16, is 128, and 3 is its logarithm. Both stay right for up to 15 tables.
        U16(out, 128);
        U16(out, 3);
        U16(out, static_cast<std::uint16_t>(tables.size() * 16 - 128));
        // The first table follows the 12-byte header and eight 16-byte entries, so it starts at
        // 140.
        std::uint32_t offset = static_cast<std::uint32_t>(12 + 16 * tables.size());
        for (auto& [tag, data] : tables) {
            out.insert(out.end(), tag.begin(), tag.end());
            U32(out, Checksum(data));
            U32(out, offset);
            U32(out, static_cast<std::uint32_t>(data.size()));
            // The directory gives the true length, but the offset moves on by the padded one, 30
            // becoming 32. The loop below must pad in the same way.
            offset += static_cast<std::uint32_t>((data.size() + 3) / 4 * 4);
        }
        for (auto& entry : tables) {
            Bytes& data = entry.second;
            out.insert(out.end(), data.begin(), data.end());
            while (out.size() % 4 != 0) {
                out.push_back(0);
            }
        }
        return std::string(out.begin(), out.end());
    }

private:
    using Bytes = std::vector<std::uint8_t>;

    // Font files are big-endian, so the high byte goes first: 0x1234 becomes 12 34.
    static void U16(Bytes& b, std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v >> 8));
        b.push_back(static_cast<std::uint8_t>(v));
    }
    // Negative values are stored in two's complement: -200 becomes FF 38.
    static void I16(Bytes& b, std::int16_t v) { U16(b, static_cast<std::uint16_t>(v)); }
    static void U32(Bytes& b, std::uint32_t v) {
        U16(b, static_cast<std::uint16_t>(v >> 16));
        U16(b, static_cast<std::uint16_t>(v));
    }
    static Bytes Utf16(const std::string& ascii) {
        Bytes b;
        for (char c : ascii) {
            // Each ASCII character becomes one two-byte unit, so "A" is 00 41. Text beyond ASCII
            // would come out wrong.
            U16(b, static_cast<std::uint8_t>(c));
        }
        return b;
    }
    // Adds up the table as big-endian 32-bit words, wrapping on overflow. Bytes missing at the end
    // count as zero, like the padding: 01 02 03 04 05 gives 0x01020304 + 0x05000000 = 0x06020304.
    static std::uint32_t Checksum(const Bytes& data) {
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < data.size(); i += 4) {
            std::uint32_t word = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                word = (word << 8) | (i + k < data.size() ? data[i + k] : 0);
            }
            sum += word;
        }
        return sum;
    }

    std::string family_;
    // Must be an ordered map: glyph numbers and the character groups both rely on ascending order.
    std::map<char32_t, int> chars_;
    bool bold_ = false;
};

}  // namespace zorbrix::platform::testing
