/*
 * Draws anti-aliased shapes into a float colour and alpha buffer and turns the result into a
 * 24-bit picture. Fill and Glow visit the pixels of the current clip box, which Clip sets and
 * FillIn narrows for one call; Fill turns a signed distance into coverage and hands it to
 * BlendPixel. ToSprite or ToOpaque then converts the buffers without changing them. The distance
 * functions and Noise stand apart from the canvas and serve as input for the shape and paint
 * callbacks.
 */
#include "tools/artgen/canvas.h"

#include <algorithm>
#include <cmath>

namespace zorbrix::artgen {

namespace {
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
}

// One element holds a whole pixel as 0xRRGGBB, so the size is w * h and not three times that.
platform::Image blankImage(int w, int h) {
    platform::Image img;
    img.width = w;
    img.height = h;
    img.bitsPerPixel = 24;
    img.rgb.assign(static_cast<std::size_t>(w) * h, 0);
    return img;
}
}  // namespace

Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour scale(Colour c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}

float smoothStep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The hue may be any finite angle, as it is first wrapped into 0..360. For -30, 1, 1 it becomes
// 330, c is 1, x is 0.5 and m is 0, which gives (1, 0, 0.5).
Colour hsv(float h, float s, float v) {
    h = std::fmod(h, 360.0f);
    if (h < 0) {
        h += 360.0f;
    }
    float c = v * s;
    float x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1));
    float m = v - c;
    Colour out;
    if (h < 60) {
        out = {c, x, 0};
    } else if (h < 120) {
        out = {x, c, 0};
    } else if (h < 180) {
        out = {0, c, x};
    } else if (h < 240) {
        out = {0, x, c};
    } else if (h < 300) {
        out = {x, 0, c};
    } else {
        out = {c, 0, x};
    }
    return {out.r + m, out.g + m, out.b + m};
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      rgb_(static_cast<std::size_t>(width) * height),
      alpha_(rgb_.size(), 0.0f) {
    // The clip box starts out empty, so without this call Fill and Glow would draw nothing.
    Unclip();
}

// Clamps both corners rather than the size: x = -10 with w = 30 leaves columns 0 to 19. A box
// wholly outside the canvas ends up empty.
void Canvas::Clip(int x, int y, int w, int h) {
    cx0_ = std::clamp(x, 0, width_);
    cy0_ = std::clamp(y, 0, height_);
    cx1_ = std::clamp(x + w, 0, width_);
    cy1_ = std::clamp(y + h, 0, height_);
}

// Checks the canvas edges but not the clip box, so a direct call can draw outside the clip. Alpha
// builds up towards 1: 0.5 over 0.5 gives 0.75.
void Canvas::BlendPixel(int x, int y, Colour c, float a) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || a <= 0) {
        return;
    }
    a = clamp01(a);
    std::size_t i = static_cast<std::size_t>(y) * width_ + x;
    rgb_[i] = mix(rgb_[i], c, a);
    alpha_[i] = alpha_[i] + (1 - alpha_[i]) * a;
}

void Canvas::Fill(const std::function<float(float, float)>& dist,
                  const std::function<Colour(float, float)>& paint, float alpha) {
    for (int y = cy0_; y < cy1_; ++y) {
        for (int x = cx0_; x < cx1_; ++x) {
            float px = x + 0.5f;
            float py = y + 0.5f;
            // Coverage falls from 1 to 0 over one pixel across the edge: distance -0.5 gives 1, 0
            // gives 0.5 and 0.5 gives 0. Shapes therefore reach half a pixel beyond their outline,
            // and a box given to FillIn needs room for that.
            float cover = clamp01(0.5f - dist(px, py));
            if (cover > 0) {
                BlendPixel(x, y, paint(px, py), cover * alpha);
            }
        }
    }
}

void Canvas::FillIn(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& dist,
                    const std::function<Colour(float, float)>& paint, float alpha) {
    int sx0 = cx0_, sy0 = cy0_, sx1 = cx1_, sy1 = cy1_;
    // The box is rounded outwards and cut to the caller's clip, so it can only shrink the area;
    // the saved clip is put back after the fill.
    cx0_ = std::max(sx0, static_cast<int>(std::floor(x0)));
    cy0_ = std::max(sy0, static_cast<int>(std::floor(y0)));
    cx1_ = std::min(sx1, static_cast<int>(std::ceil(x1)));
    cy1_ = std::min(sy1, static_cast<int>(std::ceil(y1)));
    Fill(dist, paint, alpha);
    cx0_ = sx0;
    cy0_ = sy0;
    cx1_ = sx1;
    cy1_ = sy1;
}

void Canvas::Glow(const std::function<float(float, float)>& weight, Colour colour) {
    for (int y = cy0_; y < cy1_; ++y) {
        for (int x = cx0_; x < cx1_; ++x) {
            float w = clamp01(weight(x + 0.5f, y + 0.5f));
            if (w <= 0) {
                continue;
            }
            std::size_t i = static_cast<std::size_t>(y) * width_ + x;
            // The sum may pass 1 and is cut only when toByte converts it, so overlapping glows
            // keep adding up until then.
            rgb_[i] = {rgb_[i].r + colour.r * w, rgb_[i].g + colour.g * w, rgb_[i].b + colour.b * w};
            alpha_[i] = std::max(alpha_[i], w);
        }
    }
}

platform::Image Canvas::ToSprite() const {
    platform::Image img = blankImage(width_, height_);
    for (std::size_t i = 0; i < rgb_.size(); ++i) {
        if (alpha_[i] < 0.25f) {
            img.rgb[i] = 0;
            continue;
        }
        // Edge pixels fade towards the dark key the way they would over a dark field.
        Colour c = scale(rgb_[i], std::min(1.0f, alpha_[i] * 1.15f));
        // The floor of 12 per channel keeps a dark covered pixel apart from the black key: a black
        // outline comes out as 0x0C0C0C.
        std::uint32_t r = std::max<std::uint32_t>(toByte(c.r), 12);
        std::uint32_t g = std::max<std::uint32_t>(toByte(c.g), 12);
        std::uint32_t b = std::max<std::uint32_t>(toByte(c.b), 12);
        img.rgb[i] = (r << 16) | (g << 8) | b;
    }
    return img;
}

platform::Image Canvas::ToOpaque() const {
    platform::Image img = blankImage(width_, height_);
    for (std::size_t i = 0; i < rgb_.size(); ++i) {
        img.rgb[i] = (static_cast<std::uint32_t>(toByte(rgb_[i].r)) << 16) |
                     (static_cast<std::uint32_t>(toByte(rgb_[i].g)) << 8) | toByte(rgb_[i].b);
    }
    return img;
}

// halfW and halfH include the rounding. With half sizes 10 and 5 and radius 2, a point 13 to the
// right of the centre has qx = 5 and qy = -3, so the distance is 5 - 2 = 3; the centre itself
// gives -3 - 2 = -5.
float roundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
    float qx = std::fabs(x - cx) - (halfW - radius);
    float qy = std::fabs(y - cy) - (halfH - radius);
    float ox = std::max(qx, 0.0f);
    float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

float segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    // Clamping t to the ends gives the line round caps. A segment of zero length keeps t at 0 and
    // becomes a circle around its start.
    float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

// Value and Fbm read only seed_, while Next advances only state_, so drawing random numbers never
// changes the texture.
Noise::Noise(std::uint32_t seed) : seed_(seed * 2654435761u + 1), state_(seed ^ 0x9E3779B9u) {}

std::uint32_t Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float Noise::Uniform() {
    // Keeps the upper 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24);
}

float Noise::Lattice(int x, int y) const {
    // Unsigned arithmetic wraps by definition, so negative and large coordinates hash the same way
    // everywhere.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed_;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float Noise::Value(float x, float y) const {
    // floor is needed for negative input: -0.5 belongs to cell -1 with fraction 0.5, while a plain
    // cast would pick cell 0.
    int ix = static_cast<int>(std::floor(x));
    int iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = Lattice(ix, iy), b = Lattice(ix + 1, iy), c = Lattice(ix, iy + 1), d = Lattice(ix + 1, iy + 1);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// Dividing by the summed weights keeps the result in 0..1: three octaves add up to 0.5 + 0.25 +
// 0.125 = 0.875. At least one octave is required, as zero would divide 0 by 0.
float Noise::Fbm(float x, float y, int octaves) const {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Value(x, y);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

}  // namespace zorbrix::artgen
