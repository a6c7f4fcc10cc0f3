#pragma once

#include "platform/graphics/picture.h"
#include "platform/graphics/surface16.h"

namespace zorbrix::demo {

// Pictures of the demo, drawn by code in the game's look: light from the top left, black as the
// colour key and never inside a sprite.

inline constexpr int kBrickWidth = 48;
inline constexpr int kBrickHeight = 24;
inline constexpr int kBrickHues = 6;
inline constexpr int kBallSize = 16;
inline constexpr int kBallKinds = 5;

// Glossy rounded gems, one pattern per hue, side by side.
platform::Picture makeGemBricks();
// Bright spheres with a specular dot and a faint glow: white-cyan, orange, violet, red, gold.
platform::Picture makeBalls();
// A small pointer with its hot spot at (0, 0).
platform::Picture makePointer();
// Deep navy to indigo with soft nebulae and a few stars, dithered to RGB565.
platform::Surface16 makeBackdrop(int width, int height);

}  // namespace zorbrix::demo
