#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics/image.h"

namespace zorbrix::artgen {

struct Colour {
    float r = 0, g = 0, b = 0;
};

Colour mix(Colour a, Colour b, float t);
Colour scale(Colour c, float k);
Colour hsv(float hueDegrees, float saturation, float value);
// 0 below e0, 1 above e1, and a smooth S-curve between.
float smoothStep(float e0, float e1, float x);

// A floating-point RGBA drawing surface. Shapes are given as signed distance functions so that
// every edge is anti-aliased the same way.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Draws where dist(x, y) < 0 (pixel centres), colouring each covered pixel with paint(x, y);
    // alpha scales the whole shape.
    void Fill(const std::function<float(float, float)>& dist,
              const std::function<Colour(float, float)>& paint, float alpha = 1.0f);
    // As fill, but only over the pixels of the box [x0, x1) x [y0, y1) (within the clip): small
    // shapes on a big picture need not visit every pixel.
    void FillIn(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& dist,
                const std::function<Colour(float, float)>& paint, float alpha = 1.0f);
    // Adds light (for glows): colour times weight(x, y), weight clamped to 0..1.
    void Glow(const std::function<float(float, float)>& weight, Colour colour);
    // Limits fill and glow to one cell of a frame grid (and speeds them up).
    void Clip(int x, int y, int w, int h);
    void Unclip() { Clip(0, 0, width_, height_); }
    void BlendPixel(int x, int y, Colour c, float a);

    // The picture for a sprite: pixels the shapes barely touch become pure black, the transparent
    // key, and no covered pixel is ever pure black.
    platform::Image ToSprite() const;
    // An opaque picture (backgrounds); the alpha channel is ignored.
    platform::Image ToOpaque() const;

private:
    int width_;
    int height_;
    std::vector<Colour> rgb_;
    std::vector<float> alpha_;
    int cx0_ = 0, cy0_ = 0, cx1_ = 0, cy1_ = 0;
};

// Signed distances of basic shapes (negative inside).
float roundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius);
float circle(float x, float y, float cx, float cy, float r);
float segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth);

// Deterministic noise for textures; same seed, same picture on every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed);
    float Value(float x, float y) const;  // smooth value noise in 0..1
    float Fbm(float x, float y, int octaves) const;
    std::uint32_t Next();
    float Uniform();  // 0..1

private:
    float Lattice(int x, int y) const;
    std::uint32_t seed_;
    std::uint32_t state_;
};

}  // namespace zorbrix::artgen
