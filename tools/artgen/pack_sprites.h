#pragma once

#include <string>

#include "platform/graphics/image.h"

namespace zorbrix::artgen {

// Sprites of the demo level packs beyond the starter set. Frame grids run columns (variants)
// across and rows (animation frames) down; pure black stays the transparent key.

// A 32 x 16 prize capsule with a short stroke-font sign (one to three characters) as its icon;
// rows sweep a shine across it.
platform::Image iconCapsule(float hue, float saturation, const std::string& sign, int rows);
// An eye that looks around (rows), for the hunter.
platform::Image eyeMonster(float hue, int rows, int size);
// A four-armed star turning through `rows` frames, for the spinner.
platform::Image spinnerMonster(float hue, int rows, int size);
// A glowing spiral turning through `rows` frames, for the vortex.
platform::Image vortexMonster(float hue, int rows, int size);
// A boxy drone with blinking lights, for the brick builder and the timed drone.
platform::Image droneMonster(float hue, int rows, int size);
// A gem brick carrying a bomb sign (one column).
platform::Image bombBrick();
// A brick that fades in: rows run from faint to whole (its birth), then the whole gem.
platform::Image ghostBrick(float hue, int rows);
// A pulsing crystal spike (48 x 24) that shots break and balls pass: the breaker.
platform::Image breakerCrystal(float hue, int rows);
// A shot: a glowing bolt w x h, rows flicker.
platform::Image laserBolt(float hue, int width, int height, int rows);
// A splinter: a small shard turning through `rows` frames.
platform::Image shardStrip(float hue, int rows, int size);
// An additive-looking burst growing and fading over `frames` patterns side by side.
platform::Image burstStrip(float hue, int frames, int size);
// A thin ring flash over `frames` patterns side by side.
platform::Image ringStrip(float hue, int frames, int size);
// A piece of the barrier line: `frames` patterns side by side, w x h.
platform::Image barrierStrip(int frames, int width, int height);
// A glow around the paddle (flying, catching, slow): `frames` patterns side by side, w x h.
platform::Image auraStrip(float hue, int frames, int width, int height);
// A level background (opaque) in one of four looks: 0 nebula with a planet, 1 crystal lattice,
// 2 foundry hexagons, 3 (kPlainNebula) nebula alone, behind menus; the seed and hue shift vary
// it within the look.
inline constexpr int kPlainNebula = 3;
platform::Image spaceField(int width, int height, unsigned seed, float hueShift, int look);

}  // namespace zorbrix::artgen
