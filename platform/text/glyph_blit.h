#pragma once

#include <cstdint>

#include "platform/graphics/surface16.h"
#include "platform/text/glyph_cache.h"

namespace zorbrix::platform {

// Blends the colour into the surface with the glyph's coverage as opacity; (x, y) is where the
// glyph's top-left pixel goes. Only pixels inside clip (already within the surface) change.
void blendGlyph(Surface16& target, int x, int y, const GlyphBitmap& glyph, Pixel16 colour, const Rect& clip);

void fillClipped(Surface16& target, const Rect& area, Pixel16 colour, const Rect& clip);

struct PointF {
    double x = 0;
    double y = 0;
};

// Fills the convex quadrilateral (corners in order) by pixel centres.
void fillQuad(Surface16& target, const PointF (&corners)[4], Pixel16 colour, const Rect& clip);

}  // namespace zorbrix::platform
