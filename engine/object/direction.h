#pragma once

#include <cstdint>

namespace zorbrix {

// Directions are 1/256 of a turn: 0 right, 64 down, 128 left, 192 up (y grows downwards).

// cos(2 pi d / 256) and sin(2 pi d / 256) from one 256-entry table filled once; the sine is the
// cosine entry (d + 192) mod 256. Any d is taken mod 256.
double Cos256(int direction);
double Sin256(int direction);

// The direction of the vector (x, y): its angle from +x toward +y in degrees times 256 / 360,
// rounded to the nearest integer (halves to even) and taken mod 256, so (5, 0) gives 0, not 256.
// The zero vector gives 0.
int DirectionOf(double y, double x);

}  // namespace zorbrix
