/*
 * Paints the demo's sprites and backdrop pixel by pixel, with colours held as floating point until
 * the last step. Each sprite function starts from an image filled with 0, paints its patterns side
 * by side and hands the strip to keyed(), which makes 0 the transparent colour. Painted pixels go
 * through pack(), which cannot return 0, so only untouched pixels are see-through. The backdrop
 * takes another way out: it becomes a 16-bit surface with no colour key. Nothing is shared between
 * calls, so the functions can run in any order.
 */
#include "game/demo/demo_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/graphics/image.h"

namespace zorbrix::demo {

namespace {

// Channels use the 0 to 255 scale but may overshoot while shading: 255 scaled by 1.15 is 293. Only
// pack() brings them back into range.
struct Rgb {
    double r, g, b;
};

// Gives a at t = 0 and b at t = 1. t is not clamped here, so callers keep it within 0 to 1.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb scale(Rgb a, double f) {
    return {a.r * f, a.g * f, a.b * f};
}

// 0x00RRGGBB, with every channel at least 8 so that no sprite pixel becomes the colour key.
std::uint32_t pack(Rgb c) {
    // 8 is the smallest value that is still non-zero when cut to five bits: 8 >> 3 is 1, but 7 >>
    // 3 is 0. The bounds are long because lround returns long and clamp needs one common type.
    auto channel = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 8L, 255L)); };
    return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

// Distance outside a rounded rectangle (negative inside), for anti-aliased-looking edges.
double roundedBoxDistance(double x, double y, double left, double top, double right, double bottom,
                          double radius) {
    // (cx, cy) is the nearest point of the box shrunk by the radius on each side. For the gem that
    // core spans x 6.5 to 39.5 and y 6.5 to 15.5, so the corner pixel at (0.5, 0.5) gets hypot(6,
    // 6) - 6, about 2.5, and lies outside. Within the core the result is a flat -radius. The box
    // must be at least twice the radius in both directions, or clamp gets its bounds reversed.
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    return std::hypot(x - cx, y - cy) - radius;
}

// The position in this table is the pattern number in the brick strip, so reordering it changes
// which gem a given hue draws.
const Rgb kHues[kBrickHues] = {
    {40, 200, 255},  // cyan
    {255, 70, 110},  // ruby
    {90, 230, 110},  // emerald
    {255, 190, 40},  // amber
    {170, 90, 255},  // amethyst
    {255, 120, 40},  // orange
};

const Rgb kBallColours[kBallKinds] = {
    {215, 250, 255},  // main ball: white-cyan
    {255, 150, 40},   // blast: orange
    {190, 110, 255},  // pass-through: violet
    {255, 60, 60},    // fast: red
    {255, 215, 70},   // exit: gold
};

// The pattern size cuts the strip into cells. The key of 0 has to match the fill value that the
// callers pass to makeImage.
platform::Picture keyed(const platform::Image& image, int patternWidth, int patternHeight) {
    platform::PictureOptions options;
    options.patternWidth = patternWidth;
    options.patternHeight = patternHeight;
    options.transparent = true;
    options.transparentColour = 0;
    options.dither = true;
    return platform::Picture::FromImage(image, options);
}

}  // namespace

platform::Picture makeGemBricks() {
    platform::Image image = platform::makeImage(kBrickWidth * kBrickHues, kBrickHeight, 0);
    const double w = kBrickWidth;
    const double h = kBrickHeight;
    for (int hue = 0; hue < kBrickHues; ++hue) {
        const Rgb base = kHues[hue];
        for (int y = 0; y < kBrickHeight; ++y) {
            for (int x = 0; x < kBrickWidth; ++x) {
                const double px = x + 0.5;
                const double py = y + 0.5;
                // The gem leaves two pixels at the right and bottom for its shadow.
                const double d = roundedBoxDistance(px, py, 0.5, 0.5, w - 2.5, h - 2.5, 6.0);
                std::uint32_t out = 0;
                if (d <= 0.0) {
                    // Brightness falls from about 1.14 times the base colour in the first row to
                    // about 0.61 in the gem's last row.
                    const double t = py / (h - 2.0);
                    Rgb c = scale(base, 1.15 - 0.55 * t);
                    if (py < 7.0) {  // the highlight along the top edge
                        c = mix(c, {255, 255, 255}, 0.55 * (1.0 - py / 7.0));
                    }
                    if (py > h - 6.5) {  // darker bevel at the bottom
                        c = scale(c, 0.7);
                    }
                    // The rim comes last, so it tints the already shaded colour. The split is the
                    // diagonal px + py = 36: the top edge is lit only up to about x 35, and the
                    // top right corner is already dark.
                    if (d > -1.5) {  // rim: lit on the top left, dark on the bottom right
                        c = (px + py < (w + h) / 2.0) ? mix(c, {255, 255, 255}, 0.35) : scale(c, 0.6);
                    }
                    out = pack(c);
                } else if (roundedBoxDistance(px - 2.0, py - 2.0, 0.5, 0.5, w - 2.5, h - 2.5, 6.0) <= 0.0) {
                    // The shadow is the same outline moved by two pixels, reaching 47.5 by 23.5
                    // and so just fitting the cell. It is tested only outside the gem and never
                    // covers it.
                    out = pack({14, 14, 24});
                }
                // image.width is the whole strip of 288 pixels, not one brick: hue 2, x 5, y 1
                // lands at 288 + 96 + 5 = 389.
                image.rgb[static_cast<std::size_t>(y) * image.width + hue * kBrickWidth + x] = out;
            }
        }
    }
    return keyed(image, kBrickWidth, kBrickHeight);
}

platform::Picture makeBalls() {
    platform::Image image = platform::makeImage(kBallSize * kBallKinds, kBallSize, 0);
    const double centre = kBallSize / 2.0;
    // The glow ends at rr = 1.55, which is 6.2 * sqrt(1.55), about 7.7 pixels from the centre, so
    // it stays inside the 16 pixel cell.
    const double radius = 6.2;
    for (int kind = 0; kind < kBallKinds; ++kind) {
        const Rgb base = kBallColours[kind];
        for (int y = 0; y < kBallSize; ++y) {
            for (int x = 0; x < kBallSize; ++x) {
                const double dx = (x + 0.5 - centre) / radius;
                const double dy = (y + 0.5 - centre) / radius;
                const double rr = dx * dx + dy * dy;
                std::uint32_t out = 0;
                if (rr <= 1.0) {
                    // (dx, dy, dz) is the surface normal of a unit sphere. The light vector below
                    // has a length of almost 1, so their dot product is the cosine of the angle
                    // between them, and max cuts off the side turned away.
                    const double dz = std::sqrt(1.0 - rr);
                    // Light from the top left, towards the viewer.
                    const double lambert = std::max(0.0, (-0.45 * dx - 0.55 * dy + 0.70 * dz));
                    Rgb c = scale(base, 0.35 + 0.75 * lambert);
                    const double sx = dx + 0.38;
                    const double sy = dy + 0.42;
                    // A highlight centred at (-0.38, -0.42): full white there, and about 0.2 at a
                    // distance of 0.3.
                    const double spec = std::exp(-(sx * sx + sy * sy) * 18.0);
                    c = mix(c, {255, 255, 255}, std::min(1.0, spec));
                    out = pack(c);
                } else if (rr <= 1.55) {
                    // The factor falls from 0.38 at the ball's edge to 0.06 at the outer limit.
                    out = pack(scale(base, 0.32 * (1.55 - rr) / 0.55 + 0.06));  // faint glow
                }
                image.rgb[static_cast<std::size_t>(y) * image.width + kind * kBallSize + x] = out;
            }
        }
    }
    return keyed(image, kBallSize, kBallSize);
}

platform::Picture makePointer() {
    constexpr int size = 16;
    platform::Image image = platform::makeImage(size, size, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // An arrow: inside the wedge x <= y / 1.6 + 1, cut off below row 13.
            const bool inside = y < 14 && x <= y * 10 / 16 + 1 && !(y > 10 && x > 14 - y + 6);
            // Integer division makes the right edge a staircase: row 0 covers x 0 to 1 and row 8
            // covers 0 to 6. Row 13 would reach 9, but the last condition trims it to 7.
            const bool edge = inside && (x == 0 || x == y * 10 / 16 + 1 || y == 13);
            if (inside) {
                image.rgb[static_cast<std::size_t>(y) * size + x] =
                    edge ? pack({20, 40, 60}) : pack({120, 240, 255});
            }
        }
    }
    return keyed(image, size, size);
}

platform::Surface16 makeBackdrop(int width, int height) {
    platform::Image image = platform::makeImage(width, height, 0);
    const Rgb top{10, 14, 44};
    const Rgb bottom{34, 14, 66};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // max keeps a backdrop of one row from dividing by zero.
            Rgb c = mix(top, bottom, static_cast<double>(y) / std::max(1, height - 1));
            const double nx = x / 140.0;
            const double ny = y / 110.0;
            const double cloud = 0.5 + 0.25 * std::sin(nx * 1.7 + std::sin(ny * 1.3) * 1.9) +
                                 0.25 * std::sin(ny * 2.3 + std::cos(nx * 0.9) * 2.1);
            // cloud lies between 0 and 1. Squaring it keeps the middle values faint: 0.5 gives a
            // share of 0.11, and the peak 0.45.
            c = mix(c, {70, 40, 120}, std::clamp(cloud * cloud * 0.45, 0.0, 1.0));
            // A few stars from a fixed hash of the position.
            std::uint32_t hash =
                static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
            hash ^= hash >> 13;
            hash *= 0x5bd1e995u;
            hash ^= hash >> 15;
            // About one pixel in 1400 becomes a star, some 340 on an 800 by 600 backdrop. The
            // hash's upper bits then choose its strength, from 0.5 to 0.99.
            if (hash % 1400u == 0) {
                c = mix(c, {230, 235, 255}, 0.5 + (hash >> 20) % 50 / 100.0);
            }
            image.rgb[static_cast<std::size_t>(y) * width + x] = pack(c);
        }
    }
    return platform::toSurface16(image, true);
}

}  // namespace zorbrix::demo
