/*
 * Draws pictures, surfaces, fills and lines onto a 16-bit surface. The pattern functions and blit
 * describe their input as a Source and pass it to drawAt, which clips once and copies row by row,
 * or to drawScaled, which picks a source pixel for each target pixel and hands over to drawAt when
 * no scaling is needed. Loops that write pixels here run after clipping, since they check no
 * bounds, and their clipped rectangle then goes to NoteDrawn. Solid fills, lines and frames go
 * through Surface16::Fill.
 */
#include "platform/graphics/draw.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zorbrix::platform {
namespace {

// The part of the rectangle at (x, y) of size w x h that lies inside `clip`, computed wide so
// that positions near the ends of int cannot overflow.
Rect clipped(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, const Rect& clip) {
    const std::int64_t left = std::max<std::int64_t>(x, clip.left);
    const std::int64_t top = std::max<std::int64_t>(y, clip.top);
    const std::int64_t right = std::min<std::int64_t>(x + w, clip.right);
    const std::int64_t bottom = std::min<std::int64_t>(y + h, clip.bottom);
    // No overlap gives the default rectangle. Otherwise all four edges lie within the clip, so
    // narrowing them to int loses nothing.
    if (right <= left || bottom <= top) {
        return Rect{};
    }
    return Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                static_cast<int>(bottom)};
}

// Holds the surface by reference, so it must not outlive that surface; here it lives only for one
// drawing call. The key matters only when keyed is set.
struct Source {
    const Surface16& pixels;
    Rect area;
    bool keyed;
    Pixel16 key;
};

// Both rows must already be clipped to count pixels. A weight of 32 copies, with or without the
// key; smaller weights blend pixel by pixel.
void copyRow(Pixel16* dst, const Pixel16* src, int count, const Source& s, int weight) {
    if (weight >= 32) {
        if (!s.keyed) {
            std::memcpy(dst, src, static_cast<std::size_t>(count) * sizeof(Pixel16));
            return;
        }
        // Four pixels at a time in one 64-bit word: a lane's top bit ends up set exactly when
        // the lane differs from the key, and that bit is spread into a 16-bit select mask.
        const Pixel16 key = s.key;
        // The multiplication repeats the key in all four lanes, so the XOR below leaves a lane at
        // zero exactly where the pixel equals the key.
        const std::uint64_t keys = std::uint64_t{key} * 0x0001000100010001ull;
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            std::uint64_t over;
            std::uint64_t under;
            // Pixels are only sure to be aligned to 16 bits, so the 64-bit words are read and
            // written with memcpy.
            std::memcpy(&over, src + i, sizeof over);
            const std::uint64_t x = over ^ keys;
            // Adding 0x7FFF to the low 15 bits carries into the top bit if any of them is set, and
            // never into the next lane. A lane of 0x0001 gives 0x8000 and counts as drawn; 0x0000
            // gives 0x7FFF and does not. The OR with x catches a lane that differs in its top bit
            // alone.
            const std::uint64_t drawn =
                ((((x & 0x7FFF7FFF7FFF7FFFull) + 0x7FFF7FFF7FFF7FFFull) | x) & 0x8000800080008000ull) >> 15;
            if (drawn == 0) {
                continue;
            }
            // Each lane holds 0 or 1, so this makes it 0x0000 or 0xFFFF without a carry between
            // lanes. The target is read only when some of its pixels must survive.
            const std::uint64_t mask = drawn * 0xFFFF;
            if (mask != ~std::uint64_t{0}) {
                std::memcpy(&under, dst + i, sizeof under);
                over = (over & mask) | (under & ~mask);
            }
            std::memcpy(dst + i, &over, sizeof over);
        }
        // The last one to three pixels, too few for a whole word.
        for (; i < count; ++i) {
            if (src[i] != key) {
                dst[i] = src[i];
            }
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        const Pixel16 p = src[i];
        if (!s.keyed || p != s.key) {
            dst[i] = blendWeighted(dst[i], p, weight);
        }
    }
}

// Draws s.area at (x, y) at its own size.
void drawAt(Surface16& target, const Source& s, std::int64_t x, std::int64_t y, int weight) {
    if (weight <= 0 || s.area.empty()) {
        return;
    }
    const Rect dst = clipped(x, y, s.area.Width(), s.area.Height(), target.Clip());
    if (dst.empty()) {
        return;
    }
    // Whatever the clip cuts from the left or top is skipped in the source too: x = -5 with a clip
    // starting at 0 begins 5 source columns in.
    const int sx = s.area.left + static_cast<int>(dst.left - x);
    const int sy = s.area.top + static_cast<int>(dst.top - y);
    for (int row = 0; row < dst.Height(); ++row) {
        copyRow(target.Row(dst.top + row).data() + dst.left, s.pixels.Row(sy + row).data() + sx, dst.Width(),
                s, weight);
    }
    // The whole clipped rectangle is noted, including pixels the key left alone.
    target.NoteDrawn(dst);
}

// Draws s.area scaled into `area`, nearest pixel.
void drawScaled(Surface16& target, const Source& s, const Rect& area, int weight) {
    if (weight <= 0 || s.area.empty() || area.empty()) {
        return;
    }
    // Widths of outside rectangles are taken wide: a rectangle may span most of the int range.
    const std::int64_t areaW = std::int64_t{area.right} - area.left;
    const std::int64_t areaH = std::int64_t{area.bottom} - area.top;
    // At equal size the column formula gives i back, so the faster row copy draws the same pixels.
    if (areaW == s.area.Width() && areaH == s.area.Height()) {
        drawAt(target, s, area.left, area.top, weight);
        return;
    }
    const Rect dst = area.Intersect(target.Clip());
    if (dst.empty()) {
        return;
    }
    // The column map is the same for each row, so it is worked out once. It counts from area.left,
    // not dst.left, so clipping does not shift the picture: 4 source columns over 8 target columns
    // put source column 5 * 4 / 8 = 2 at i = 5.
    std::vector<int> columns(static_cast<std::size_t>(dst.Width()));
    for (int i = 0; i < dst.Width(); ++i) {
        columns[static_cast<std::size_t>(i)] =
            s.area.left +
            static_cast<int>(((std::int64_t{dst.left} - area.left + i) * s.area.Width()) / areaW);
    }
    for (int y = dst.top; y < dst.bottom; ++y) {
        const int sy =
            s.area.top + static_cast<int>(((std::int64_t{y} - area.top) * s.area.Height()) / areaH);
        const Pixel16* src = s.pixels.Row(sy).data();
        Pixel16* out = target.Row(y).data() + dst.left;
        for (int i = 0; i < dst.Width(); ++i) {
            const Pixel16 p = src[columns[static_cast<std::size_t>(i)]];
            if (!s.keyed || p != s.key) {
                out[i] = weight >= 32 ? p : blendWeighted(out[i], p, weight);
            }
        }
    }
    target.NoteDrawn(dst);
}

// The helpers test only the area, so an index outside the picture draws nothing as long as
// PatternRect returns an empty rectangle for it.
Source patternOf(const Picture& picture, int index) {
    return Source{picture.Surface(), picture.PatternRect(index), picture.Transparent(), picture.ColourKey()};
}

}  // namespace

void drawPattern(Surface16& target, const Picture& picture, int index, int x, int y) {
    drawAt(target, patternOf(picture, index), x, y, 32);
}

void drawPatternStretched(Surface16& target, const Picture& picture, int index, const Rect& area) {
    drawScaled(target, patternOf(picture, index), area, 32);
}

// The weight has steps of 8: an alpha up to 3 becomes 0 and draws nothing, and from 252 on it
// becomes 32, a plain copy.
void drawPatternBlended(Surface16& target, const Picture& picture, int index, const Rect& area, int alpha) {
    drawScaled(target, patternOf(picture, index), area, blendWeight(alpha));
}

void blit(Surface16& target, const Surface16& source, const Rect& from, int x, int y) {
    const Rect inside = from.Intersect(source.Bounds());
    if (inside.empty()) {
        return;
    }
    // Parts of `from` cut off by the source's edges shift the destination with them.
    const std::int64_t dx = std::int64_t{x} + (std::int64_t{inside.left} - from.left);
    // With from.top = -3 and y = 10, source row 0 lands on row 13.
    const std::int64_t dy = std::int64_t{y} + (std::int64_t{inside.top} - from.top);
    drawAt(target, Source{source, inside, false, 0}, dx, dy, 32);
}

void fillBlended(Surface16& target, const Rect& area, Pixel16 colour, int alpha) {
    const int weight = blendWeight(alpha);
    if (weight <= 0) {
        return;
    }
    if (weight >= 32) {
        target.Fill(area, colour);
        return;
    }
    const Rect dst = area.Intersect(target.Clip());
    if (dst.empty()) {
        return;
    }
    const auto w = static_cast<std::uint32_t>(weight);
    // The mask puts green in the upper half and leaves red and blue in the lower, with at least 5
    // free bits above each channel. Multiplying by up to 32 therefore cannot spill into a
    // neighbour, and one operation blends all three. The fill's share is the same for each pixel
    // and is computed once.
    const std::uint32_t over = ((colour | (std::uint32_t{colour} << 16)) & 0x07E0F81Fu) * w;
    for (int y = dst.top; y < dst.bottom; ++y) {
        Pixel16* out = target.Row(y).data();
        for (int x = dst.left; x < dst.right; ++x) {
            const std::uint32_t u = (out[x] | (std::uint32_t{out[x]} << 16)) & 0x07E0F81Fu;
            const std::uint32_t r = ((over + u * (32 - w)) >> 5) & 0x07E0F81Fu;
            // Folds green from the upper half back between red and blue.
            out[x] = static_cast<Pixel16>(r | (r >> 16));
        }
    }
    target.NoteDrawn(dst);
}

void drawHorizontalLine(Surface16& target, int x, int y, int length, Pixel16 colour) {
    if (length > 0) {
        target.Fill(clipped(x, y, length, 1, target.Clip()), colour);
    }
}

void drawVerticalLine(Surface16& target, int x, int y, int length, Pixel16 colour) {
    if (length > 0) {
        target.Fill(clipped(x, y, 1, length, target.Clip()), colour);
    }
}

void drawFrame(Surface16& target, const Rect& area, Pixel16 colour) {
    if (area.empty()) {
        return;
    }
    const Rect& clip = target.Clip();
    const std::int64_t w = std::int64_t{area.right} - area.left;
    const std::int64_t h = std::int64_t{area.bottom} - area.top;
    target.Fill(clipped(area.left, area.top, w, 1, clip), colour);
    // The top and bottom rows include the corners and the sides cover only the h - 2 rows between
    // them, so no pixel is filled twice: a 5 x 4 frame takes 5 + 5 + 2 + 2 = 14 pixels. An area
    // one pixel high or wide gets a single line.
    if (h > 1) {
        target.Fill(clipped(area.left, area.bottom - 1, w, 1, clip), colour);
    }
    if (h > 2) {
        target.Fill(clipped(area.left, std::int64_t{area.top} + 1, 1, h - 2, clip), colour);
        if (w > 1) {
            target.Fill(clipped(area.right - 1, std::int64_t{area.top} + 1, 1, h - 2, clip), colour);
        }
    }
}

}  // namespace zorbrix::platform
