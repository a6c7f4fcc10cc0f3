#pragma once

#include <vector>

#include "platform/graphics/image.h"
#include "tools/artgen/canvas.h"

namespace zorbrix::artgen {

// The starter content's pictures. Sprites keep pure black as the transparent key and never use
// it inside; frame grids run columns (variants) across and rows (animation frames) down.

// A glossy gem brick of the given hue, one column per damage step. A hit lowers a brick's
// column, so the last column is the whole gem and column 0 the most cracked.
platform::Image gemBrick(float hue, int damageColumns);
// Brushed steel with rivets: the indestructible brick.
platform::Image steelBrick();
// Chrome capsule with an energy core: columns are the width steps, rows pulse the core.
platform::Image chromePaddle(int columns, int rows, int minWidth, int step, int height);
// A bright sphere with a glow; columns brighten the glow (power steps).
platform::Image glowingBall(float hue, float saturation, int columns, int size);
// The size of a prize capsule's frame.
inline constexpr int kCapsuleWidth = 32;
inline constexpr int kCapsuleHeight = 16;
// A capsule's body and rim in the frame row at oy: the body darkens downwards to `shadow`
// times its colour.
void drawCapsuleShell(Canvas& c, Colour body, int oy, float shadow);
// The shine of frame `row` of `rows`, sweeping across the capsule from left to right.
void drawCapsuleShine(Canvas& c, int row, int rows, int oy, float alpha);
// Translucent capsule with an icon; rows sweep a shine across it. icon 0: widen, 1: three balls.
platform::Image prizeCapsule(float hue, int icon, int rows);
// A friendly blob with eyes; rows squash, stretch and blink.
platform::Image friendlyBlob(float hue, int rows, int size);
// The mouse pointer: a cyan-rimmed arrow, hot spot at the top left.
platform::Image pointer();
// Stars over a space background, one for every 260 pixels: many faint, a few bright with a
// small cross.
void scatterStars(Canvas& c, Noise& n);
// The colour at (x, y) of a banded planet lit from the upper left, centred at (px, py) with
// radius pr; Value is its brightness.
Colour planetShade(float x, float y, float px, float py, float pr, float hueShift, float value);
// Deep-space background with nebulae and stars (opaque).
platform::Image deepSpace(int width, int height, unsigned seed, float hueShift);

}  // namespace zorbrix::artgen
