/*
 * Opens font files through FreeType and turns characters into glyph numbers, advances, size
 * metrics and 8-bit coverage bitmaps. Open gives an id that is an index into faces_, and the other
 * calls use it without a range check. Each FreeType face holds one current size and one glyph
 * slot, so the order is fixed: SetHeight, then LoadOutline, then reading the slot before anything
 * else is loaded. Glyph numbers, metrics and advances are remembered per face, failures included;
 * bitmaps are not kept here.
 */
#include "platform/text/face_store.h"

#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/text/font_library.h"

namespace zorbrix::platform {

namespace {

// Rounds to the nearest whole number, halves away from zero: 7/2 gives 4 and -7/2 gives -4. Plain
// integer division would cut towards zero.
int roundDiv(long long num, long long den) {
    if (den <= 0) {
        return 0;
    }
    return static_cast<int>(num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den));
}

// FreeType counts in 64ths of a pixel, so adding 32 rounds to the nearest pixel: 100 becomes 132
// >> 6 = 2.
int round26_6(FT_Pos v) {
    return static_cast<int>((v + 32) >> 6);
}

}  // namespace

FaceStore::FaceStore() {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        throw TextError("FreeType cannot be initialised");
    }
}

FaceStore::~FaceStore() {
    // Faces belong to the library and must go first; after FT_Done_FreeType their handles are no
    // longer valid.
    for (auto& face : faces_) {
        FT_Done_Face(face->ft);
    }
    FT_Done_FreeType(library_);
}

std::optional<std::uint32_t> FaceStore::Open(const std::string& path, int index) {
    // The path counts as written, so two spellings of one file open two faces. A failed open is
    // not remembered and is tried again next time.
    const auto key = std::make_pair(path, index);
    if (const auto it = byFile_.find(key); it != byFile_.end()) {
        return it->second;
    }
    FT_Face ft = nullptr;
    if (FT_New_Face(library_, path.c_str(), index, &ft) != 0) {
        return std::nullopt;
    }
    auto face = std::make_unique<Face>();
    face->ft = ft;
    if (FT_Select_Charmap(ft, FT_ENCODING_UNICODE) != 0) {
        face->symbolMap = FT_Select_Charmap(ft, FT_ENCODING_MS_SYMBOL) == 0;
    }
    // Faces are never removed, so an id stays valid for the life of the store.
    const auto id = static_cast<std::uint32_t>(faces_.size());
    faces_.push_back(std::move(face));
    byFile_.emplace(key, id);
    return id;
}

std::uint32_t FaceStore::GlyphIndex(std::uint32_t faceId, char32_t ch) {
    Face& face = *faces_[faceId];
    if (const auto it = face.glyphs.find(ch); it != face.glyphs.end()) {
        return it->second;
    }
    FT_UInt glyph = FT_Get_Char_Index(face.ft, ch);
    // Glyph 0 means the face has no such character. For a symbol font "A" (0x41) is then tried at
    // 0xF041.
    if (glyph == 0 && face.symbolMap && ch < 0x100) {
        glyph = FT_Get_Char_Index(face.ft, 0xF000 + ch);
    }
    face.glyphs.emplace(ch, glyph);
    return glyph;
}

bool FaceStore::SetHeight(Face& face, int pixelHeight) {
    if (face.currentHeight == pixelHeight) {
        return true;
    }
    FT_Face ft = face.ft;
    FT_Error error = 0;
    if (FT_IS_SCALABLE(ft)) {
        error = FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelHeight));
    } else if (ft->num_fixed_sizes > 0) {
        // A bitmap-only face takes the nearest size it has, and a tie keeps the earlier one: for
        // 18 among 12, 16 and 20 it picks 16.
        int best = 0;
        for (int i = 1; i < ft->num_fixed_sizes; ++i) {
            if (std::abs(ft->available_sizes[i].height - pixelHeight) <
                std::abs(ft->available_sizes[best].height - pixelHeight)) {
                best = i;
            }
        }
        error = FT_Select_Size(ft, best);
    } else {
        error = 1;
    }
    // Holds the height asked for, not the bitmap size picked, so repeating the request costs
    // nothing. After a failure -1 forces a new attempt.
    face.currentHeight = error == 0 ? pixelHeight : -1;
    return error == 0;
}

// The pointer stays good as more sizes are added, because unordered_map does not move its elements
// and entries are never erased. A height that failed is stored as an empty optional and gives
// nullptr again without another attempt.
const SizeMetrics* FaceStore::MetricsFor(std::uint32_t faceId, int pixelHeight) {
    Face& face = *faces_[faceId];
    if (const auto it = face.sizes.find(pixelHeight); it != face.sizes.end()) {
        return it->second ? &*it->second : nullptr;
    }
    std::optional<SizeMetrics> result;
    if (SetHeight(face, pixelHeight)) {
        FT_Face ft = face.ft;
        SizeMetrics m;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        const long long upem = ft->units_per_EM;
        // The Windows ascent and descent give the line spacing the metric-compatible faces were
        // made to reproduce.
        if (FT_IS_SCALABLE(ft) && os2 != nullptr && upem > 0 && os2->usWinAscent + os2->usWinDescent > 0) {
            // Font units scale by height over em size: 1900 units in a 2048-unit em at 16 pixels
            // are 30400 / 2048, which rounds to 15.
            m.ascent = roundDiv(static_cast<long long>(os2->usWinAscent) * pixelHeight, upem);
            m.descent = roundDiv(static_cast<long long>(os2->usWinDescent) * pixelHeight, upem);
        } else {
            m.ascent = round26_6(ft->size->metrics.ascender);
            // FreeType's descender is negative below the baseline; the sign is turned so that
            // ascent plus descent is the line height.
            m.descent = -round26_6(ft->size->metrics.descender);
        }
        if (os2 != nullptr && upem > 0 && os2->xAvgCharWidth > 0) {
            m.averageCharWidth = roundDiv(static_cast<long long>(os2->xAvgCharWidth) * pixelHeight, upem);
        } else {
            m.averageCharWidth = (pixelHeight + 1) / 2;
        }
        if (FT_IS_SCALABLE(ft) && upem > 0) {
            // The font's position is negative below the baseline, while this field counts
            // downwards: -100 units of 2048 at 16 pixels become 1.
            m.underlinePosition =
                -roundDiv(static_cast<long long>(ft->underline_position) * pixelHeight, upem);
            m.underlineThickness =
                roundDiv(static_cast<long long>(ft->underline_thickness) * pixelHeight, upem);
        } else {
            m.underlinePosition = std::max(1, m.descent / 2);
        }
        m.underlineThickness = std::max(1, m.underlineThickness);
        m.averageCharWidth = std::max(1, m.averageCharWidth);
        result = m;
    }
    const auto [it, inserted] = face.sizes.emplace(pixelHeight, result);
    return it->second ? &*it->second : nullptr;
}

bool FaceStore::LoadOutline(Face& face, std::uint32_t glyph, std::uint8_t synthetic, bool forceOutline) {
    // Slanting, emboldening and turning work on outlines, so callers that need them can have
    // embedded bitmaps passed over.
    const FT_Int32 flags = FT_LOAD_DEFAULT | (forceOutline ? FT_LOAD_NO_BITMAP : 0);
    if (FT_Load_Glyph(face.ft, glyph, flags) != 0) {
        return false;
    }
    FT_GlyphSlot slot = face.ft->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if ((synthetic & kSyntheticItalic) != 0) {
            FT_GlyphSlot_Oblique(slot);
        }
        if ((synthetic & kSyntheticBold) != 0) {
            FT_GlyphSlot_Embolden(slot);
        }
    }
    return true;
}

int FaceStore::Advance(std::uint32_t faceId, int pixelHeight, std::uint32_t glyph, std::uint8_t synthetic) {
    Face& face = *faces_[faceId];
    // Packs the glyph from bit 24 up, the style bits from 16 and the height below: glyph 36, bold,
    // 16 pixels is 0x24010010. Heights must stay below 65536 or they would share keys. Style
    // belongs in the key because emboldening widens the advance.
    const std::uint64_t key = (std::uint64_t{glyph} << 24) | (std::uint64_t{synthetic} << 16) |
                              static_cast<std::uint64_t>(pixelHeight & 0xFFFF);
    if (const auto it = face.advances.find(key); it != face.advances.end()) {
        return it->second;
    }
    int result = 0;
    if (SetHeight(face, pixelHeight) && LoadOutline(face, glyph, synthetic, false)) {
        result = std::max(0, round26_6(face.ft->glyph->advance.x));
    }
    face.advances.emplace(key, result);
    return result;
}

// On false the contents of out may be half filled and must be dropped, as an unsupported pixel
// mode is noticed only after the size is set. A glyph without pixels, such as a space, succeeds
// with an empty bitmap.
bool FaceStore::Rasterise(std::uint32_t faceId, int pixelHeight, int rotation, std::uint32_t glyph,
                          std::uint8_t synthetic, GlyphBitmap& out) {
    Face& face = *faces_[faceId];
    const bool transform = rotation != 0;
    if (!SetHeight(face, pixelHeight) || !LoadOutline(face, glyph, synthetic, transform || synthetic != 0)) {
        return false;
    }
    FT_GlyphSlot slot = face.ft->glyph;
    if (transform && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        const double angle = rotation / 10.0 * std::numbers::pi / 180.0;
        // FreeType matrices use 16.16 fixed point, so 0.5 becomes 32768.
        const auto fixed = [](double v) { return static_cast<FT_Fixed>(std::lround(v * 65536.0)); };
        // FreeType's y axis points up, so this turns the glyph counter-clockwise on screen.
        const FT_Matrix m{fixed(std::cos(angle)), fixed(-std::sin(angle)), fixed(std::sin(angle)),
                          fixed(std::cos(angle))};
        FT_Outline_Transform(&slot->outline, &m);
    }
    // An embedded bitmap is already pixels and needs no rendering.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return false;
    }
    const FT_Bitmap& bm = slot->bitmap;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    // Grey values are stretched to 0-255: with 17 greys, levels is 16 and a value of 8 becomes
    // 127.
    const int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
    for (int y = 0; y < out.height; ++y) {
        // Rows in FreeType's buffer may be padded, so they are stepped by pitch, while coverage is
        // packed tight. With a negative pitch, row 0 is read from the far end of the buffer.
        const unsigned char* src =
            bm.pitch >= 0 ? bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch
                          : bm.buffer + static_cast<std::ptrdiff_t>(out.height - 1 - y) * -bm.pitch;
        std::uint8_t* dst = out.coverage.data() + static_cast<std::size_t>(y) * out.width;
        for (int x = 0; x < out.width; ++x) {
            switch (bm.pixel_mode) {
                case FT_PIXEL_MODE_GRAY:
                    dst[x] = static_cast<std::uint8_t>(levels == 255 ? src[x] : src[x] * 255 / levels);
                    break;
                case FT_PIXEL_MODE_MONO:
                    // Eight pixels to a byte, leftmost in the high bit: x = 10 tests byte 1 with
                    // mask 0x20.
                    dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
                    break;
                default:
                    return false;
            }
        }
    }
    return true;
}

}  // namespace zorbrix::platform
