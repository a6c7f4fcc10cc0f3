/*
 * Writes text pixels onto an RGB565 surface: glyph coverage blended with a colour, and solid
 * rectangles and quadrilaterals. Each drawing function cuts its shape down to the clip and the
 * surface bounds before touching a row, which keeps the indexing in range, and then reports the
 * resulting area through NoteDrawn. Only glyphs are blended; the fills overwrite what is there.
 */
#include "platform/text/glyph_blit.h"

#include <algorithm>
#include <cmath>

namespace zorbrix::platform {

namespace {

// x / 255 without a division; exact for every x below 65535, and blending never exceeds
// 63 * 255 + 127.
constexpr unsigned div255(unsigned x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// Per channel in RGB565 units; the +127 rounds instead of darkening every edge a little.
Pixel16 blend(Pixel16 dst, Pixel16 src, unsigned alpha) {
    // The weights sum to 255, so a channel cannot exceed its range and spill into its neighbour
    // when repacked. Full red over black at alpha 128 gives 31 * 128 + 127 = 4095, and div255
    // makes that 16.
    const unsigned inv = 255 - alpha;
    const unsigned r = div255((src >> 11) * alpha + (dst >> 11) * inv + 127);
    const unsigned g = div255(((src >> 5) & 0x3F) * alpha + ((dst >> 5) & 0x3F) * inv + 127);
    const unsigned b = div255((src & 0x1F) * alpha + (dst & 0x1F) * inv + 127);
    return static_cast<Pixel16>((r << 11) | (g << 5) | b);
}

}  // namespace

void blendGlyph(Surface16& target, int x, int y, const GlyphBitmap& glyph, Pixel16 colour, const Rect& clip) {
    const Rect box{x, y, x + glyph.width, y + glyph.height};
    const Rect area = box.Intersect(clip).Intersect(target.Bounds());
    if (area.empty()) {
        return;
    }
    for (int py = area.top; py < area.bottom; ++py) {
        // Rows and columns are counted from the glyph's own corner, not from the clipped area, so
        // a glyph cut at the top or left shows its remaining part instead of shifting.
        const std::uint8_t* src = glyph.coverage.data() + static_cast<std::size_t>(py - y) * glyph.width;
        auto line = target.Row(py);
        for (int px = area.left; px < area.right; ++px) {
            const unsigned a = src[px - x];
            if (a == 0) {
                continue;
            }
            Pixel16& d = line[static_cast<std::size_t>(px)];
            // Full coverage would blend to exactly the colour, so it is stored directly.
            d = a == 255 ? colour : blend(d, colour, a);
        }
    }
    target.NoteDrawn(area);
}

void fillClipped(Surface16& target, const Rect& area, Pixel16 colour, const Rect& clip) {
    const Rect r = area.Intersect(clip).Intersect(target.Bounds());
    for (int y = r.top; y < r.bottom; ++y) {
        auto line = target.Row(y);
        std::fill(line.begin() + r.left, line.begin() + r.right, colour);
    }
    target.NoteDrawn(r);
}

void fillQuad(Surface16& target, const PointF (&corners)[4], Pixel16 colour, const Rect& clip) {
    double minX = corners[0].x;
    double maxX = minX;
    double minY = corners[0].y;
    double maxY = minY;
    for (const PointF& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The box only limits the search and the edge test decides. Right and bottom are exclusive: x
    // from 2.3 to 5.2 gives 2 to 7, so columns 2 to 6 are tested.
    const Rect box{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                   static_cast<int>(std::ceil(maxX)) + 1, static_cast<int>(std::ceil(maxY)) + 1};
    const Rect area = box.Intersect(clip).Intersect(target.Bounds());
    // Inside when the centre lies on the same side of all four edges, whichever way they wind.
    const auto side = [&](int e, double px, double py) {
        const PointF& a = corners[e];
        const PointF& b = corners[(e + 1) % 4];
        return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    };
    for (int y = area.top; y < area.bottom; ++y) {
        auto line = target.Row(y);
        for (int x = area.left; x < area.right; ++x) {
            const double cx = x + 0.5;
            const double cy = y + 0.5;
            bool anyNeg = false;
            bool anyPos = false;
            for (int e = 0; e < 4; ++e) {
                const double s = side(e, cx, cy);
                anyNeg = anyNeg || s < 0;
                anyPos = anyPos || s > 0;
            }
            // A centre exactly on an edge yields zero and sets neither flag, so it is filled; two
            // quads sharing that edge both paint it.
            if (!(anyNeg && anyPos)) {
                line[static_cast<std::size_t>(x)] = colour;
            }
        }
    }
    // The whole clipped box is reported, including corners the quad left unpainted.
    target.NoteDrawn(area);
}

}  // namespace zorbrix::platform
