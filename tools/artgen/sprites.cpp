/*
 * Paints sprite sheets and backgrounds by layering shapes on a Canvas. A Fill takes one function
 * for the signed distance to an outline, negative inside, and one for the colour; later calls
 * cover earlier ones, so their order is the stacking order. Sheets loop over their cells, clip to
 * each one and still draw in whole-sheet coordinates, with the cell's offset added. Random detail
 * comes from Noise with a seed fixed here or passed in. Finished sprites leave through ToSprite,
 * the space background through ToOpaque.
 */
#include "tools/artgen/sprites.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/canvas.h"

namespace zorbrix::artgen {

namespace {

constexpr float kPi = 3.14159265f;

// The cracks of damage step `level` (0 = none): fixed zig-zag lines from impact points, so a
// further step keeps the earlier cracks and adds one.
void drawCracks(Canvas& c, float ox, float oy, float w, float h, int level, unsigned seed) {
    // Each crack takes 21 numbers, three for its impact point and angle and two for each of its
    // nine segments. The same seed therefore gives the same crack k at every level above k; a draw
    // that depended on level would break the match between damage steps.
    Noise rnd(seed);
    for (int k = 0; k < level; ++k) {
        float x = ox + w * (0.25f + 0.5f * rnd.Uniform());
        float y = oy + h * (0.3f + 0.4f * rnd.Uniform());
        float angle = rnd.Uniform() * 2 * kPi;
        for (int branch = 0; branch < 3; ++branch) {
            float bx = x, by = y, a = angle + branch * 2.1f;
            for (int s = 0; s < 3; ++s) {
                float len = 3.0f + 3.0f * rnd.Uniform();
                // Vertical travel is cut to 0.6, so a 5 pixel step straight down moves only 3 and
                // the cracks spread more sideways than down.
                float nx = bx + std::cos(a) * len, ny = by + std::sin(a) * len * 0.6f;
                float ax = bx, ay = by;
                c.Fill([=](float px, float py) { return segment(px, py, ax, ay, nx, ny, 0.45f); },
                       [](float, float) {
                           return Colour{0.06f, 0.06f, 0.08f};
                       },
                       0.85f);
                // A light edge beside the dark line reads as a chip in the glass.
                c.Fill(
                    [=](float px, float py) {
                        return segment(px, py, ax + 0.8f, ay + 0.8f, nx + 0.8f, ny + 0.8f, 0.3f);
                    },
                    [](float, float) {
                        return Colour{1, 1, 1};
                    },
                    0.35f);
                bx = nx;
                by = ny;
                // Turns by at most 0.7 radians either way. The two turns that a branch uses keep
                // it within 1.4 radians, less than a quarter turn, of its first direction.
                a += (rnd.Uniform() - 0.5f) * 1.4f;
            }
        }
    }
}

}  // namespace

void drawCapsuleShell(Canvas& c, Colour body, int oy, float shadow) {
    const int h = kCapsuleHeight;
    float cy = oy + h / 2.0f;
    c.Fill([=](float x, float y) { return roundedBox(x, y, 16.0f, cy, 15.0f, 7.0f, 7.0f); },
           [=](float, float y) {
               // Depth is measured from the frame's own top, so all rows shade alike: t = 0 mixes
               // 45% white into the body, t = 1 gives the body times shadow.
               float t = (y - oy) / h;
               return mix(mix(body, Colour{1, 1, 1}, 0.45f), scale(body, shadow), t);
           },
           0.92f);
    // rim
    c.Fill(
        [=](float x, float y) {
            float d = roundedBox(x, y, 16.0f, cy, 15.0f, 7.0f, 7.0f);
            // Turns the solid shape into a ring, since the maximum is negative only for d between
            // -1.2 and 0. A point 0.6 inside the edge gives -0.6 and is drawn; one 3 inside gives
            // 1.8 and is left alone. The rims in gemBrick and pointer work the same way.
            return std::max(d, -(d + 1.2f));
        },
        [=](float, float) {
            return mix(body, Colour{1, 1, 1}, 0.6f);
        });
}

void drawCapsuleShine(Canvas& c, int row, int rows, int oy, float alpha) {
    // Four rows give steps of 24 / 3 = 8, so the streak's top sits at x = 4, 12, 20 and 28. The
    // max keeps a single row from dividing by zero.
    float sx = 4 + row * (24.0f / std::max(1, rows - 1));
    c.Fill([=](float x, float y) { return segment(x, y, sx, oy + 3.0f, sx - 3, oy + 13.0f, 1.3f); },
           [](float, float) {
               return Colour{1, 1, 1};
           },
           alpha);
}

platform::Image gemBrick(float hue, int damageColumns) {
    const int w = 48, h = 24;
    Canvas c(w * damageColumns, h);
    Colour base = hsv(hue, 0.85f, 0.9f);
    Colour dark = hsv(hue, 0.95f, 0.35f);
    Colour light = hsv(hue, 0.35f, 1.0f);
    for (int col = 0; col < damageColumns; ++col) {
        float ox = static_cast<float>(col * w);
        // Keeps this column's cracks and edges out of its neighbours. Clipping does not move the
        // origin, which is why ox goes into the shapes below.
        c.Clip(col * w, 0, w, h);
        float cx = ox + w / 2.0f, cy = h / 2.0f;
        // soft shadow down-right
        c.Fill(
            [=](float x, float y) { return roundedBox(x, y, cx + 1.5f, cy + 1.5f, 22.5f, 10.5f, 5) + 0.5f; },
            [](float, float) {
                return Colour{0.05f, 0.05f, 0.07f};
            },
            0.6f);
        // body: vertical gradient, darker bevel at the bottom
        c.Fill([=](float x, float y) { return roundedBox(x, y, cx - 0.5f, cy - 0.5f, 22.5f, 10.5f, 5); },
               [=](float x, float y) {
                   float t = (y - 1) / (h - 3);
                   // The body runs from y = 1 to 22, which maps to t = 0 to 1. Both gradients
                   // equal base where they meet at t = 0.55, about y = 12.6, so no seam shows.
                   Colour col2 = t < 0.55f ? mix(light, base, smoothStep(0, 0.55f, t))
                                           : mix(base, dark, smoothStep(0.55f, 1, t));
                   // facets: a faint diagonal split catches light differently
                   float diag = ((x - ox) - y * 1.6f) > 10 ? 1.0f : 0.93f;
                   return scale(col2, diag);
               });
        // inner rim
        c.Fill(
            [=](float x, float y) {
                float outer = roundedBox(x, y, cx - 0.5f, cy - 0.5f, 20.5f, 8.5f, 4);
                return std::max(outer, -(outer + 1.0f));
            },
            [=](float, float y) { return y < cy ? light : dark; }, 0.35f);
        // highlight band along the top edge
        c.Fill([=](float x, float y) { return roundedBox(x, y, cx - 2, 5.0f, 17.0f, 2.2f, 2.2f); },
               [](float, float) {
                   return Colour{1, 1, 1};
               },
               0.55f);
        c.Fill([=](float x, float y) { return circle(x, y, ox + 9, 5.5f, 1.6f); },
               [](float, float) {
                   return Colour{1, 1, 1};
               },
               0.9f);
        // The level falls as the column rises: three columns get 2, 1 and 0 cracks. The seed
        // depends on the hue but not on the column, so every damage step of a brick cracks in the
        // same places. The hue must not be negative, because converting such a float to unsigned
        // is undefined in C++.
        drawCracks(c, ox + 4, 3, w - 8, h - 6, damageColumns - 1 - col, 77u + static_cast<unsigned>(hue));
    }
    return c.ToSprite();
}

platform::Image steelBrick() {
    const int w = 48, h = 24;
    Canvas c(w, h);
    Noise n(4242);
    c.Fill([=](float x, float y) { return roundedBox(x, y, 25.0f, 13.0f, 22.5f, 10.5f, 3) + 0.5f; },
           [](float, float) {
               return Colour{0.05f, 0.05f, 0.06f};
           },
           0.6f);
    c.Fill([=](float x, float y) { return roundedBox(x, y, 23.5f, 11.5f, 22.5f, 10.5f, 3); },
           [&n](float x, float y) {
               float t = y / 24.0f;
               // Sampling slowly along x and fast along y stretches the noise into horizontal
               // streaks; a Value between 0 and 1 shifts the brightness by at most 0.03.
               float brushed = 0.06f * (n.Value(x * 0.08f, y * 1.7f) - 0.5f);
               float v = 0.78f - 0.38f * t + brushed + (t < 0.15f ? 0.15f : 0.0f);
               return Colour{v * 0.92f, v * 0.96f, v};
           });
    for (float rx : {6.0f, 41.0f}) {
        for (float ry : {6.0f, 17.0f}) {
            c.Fill([=](float x, float y) { return circle(x, y, rx, ry, 2.2f); },
                   [=](float x, float y) {
                       // The shade is 0.5 at the rivet's centre, 0 towards the upper left and 1
                       // towards the lower right, so the rivet looks domed.
                       float t = std::clamp(((x - rx) + (y - ry)) / 4.4f + 0.5f, 0.0f, 1.0f);
                       return mix(Colour{0.95f, 0.95f, 1.0f}, Colour{0.25f, 0.26f, 0.3f}, t);
                   });
        }
    }
    return c.ToSprite();
}

platform::Image chromePaddle(int columns, int rows, int minWidth, int step, int height) {
    // Every cell is as wide as the widest step, so the grid stays regular. With 5 columns,
    // minWidth 64 and step 16, cells of 128 pixels hold centred paddles for widths 64, 80, 96, 112
    // and 128.
    const int cellW = minWidth + step * (columns - 1);
    Canvas c(cellW * columns, height * rows);
    for (int row = 0; row < rows; ++row) {
        // One full sine turn over the rows lets the last frame lead back to the first: four rows
        // give 0.65, 1.0, 0.65 and 0.3.
        float pulse = 0.65f + 0.35f * std::sin(row * 2 * kPi / rows);
        for (int col = 0; col < columns; ++col) {
            int ox = col * cellW, oy = row * height;
            c.Clip(ox, oy, cellW, height);
            float half = (minWidth + step * col) / 2.0f - 1;
            float cx = ox + cellW / 2.0f, cy = oy + height / 2.0f;
            float hh = height / 2.0f - 1;
            c.Fill([=](float x, float y) { return roundedBox(x, y, cx, cy, half, hh, hh); },
                   [=](float, float y) {
                       // chrome: bright sky reflection above, dark horizon, bright floor bounce
                       float t = (y - oy) / height;
                       // Brightness falls from 0.95 to about 0.64, drops at once to 0.35 for a
                       // hard horizon line, then climbs to 0.45 and on to about 0.86. Blue needs
                       // the min below because 0.95 * 1.08 is above 1.
                       float v = t < 0.35f   ? 0.95f - t * 0.9f
                                 : t < 0.55f ? 0.35f + (t - 0.35f) * 0.5f
                                             : 0.45f + (t - 0.55f) * 0.9f;
                       return Colour{v * 0.9f, v * 0.95f, std::min(1.0f, v * 1.08f)};
                   });
            // end caps in amber, where guns and magnets attach
            for (float side : {-1.0f, 1.0f}) {
                // Measured inwards from the paddle's tip, a cap covers 0.25 to 1.35 hh and the
                // core starts at 1.8 hh, which leaves a gap. So half has to be more than 1.8 hh,
                // or coreHalf below is not positive.
                float ex = cx + side * (half - hh * 0.8f);
                c.Fill([=](float x, float y) { return circle(x, y, ex, cy, hh * 0.55f); },
                       [=](float x, float y) {
                           float t = std::clamp((y - cy) / hh * 0.5f + 0.5f + (x - ex) * 0.02f, 0.0f, 1.0f);
                           return mix(Colour{1.0f, 0.85f, 0.4f}, Colour{0.6f, 0.3f, 0.05f}, t);
                       });
            }
            // the energy core
            float coreHalf = half - hh * 1.8f;
            c.Fill(
                [=](float x, float y) { return roundedBox(x, y, cx, cy, coreHalf, hh * 0.32f, hh * 0.32f); },
                [=](float, float) {
                    return Colour{0.55f * pulse, 1.0f, 1.0f};
                });
            // Drawn after the shell so the light falls on the chrome. The strength is 0 inside the
            // core and fades outside it, to about a sixth at 3 pixels.
            c.Glow(
                [=](float x, float y) {
                    float d = roundedBox(x, y, cx, cy, coreHalf, hh * 0.32f, hh * 0.32f);
                    return d <= 0 ? 0.0f : pulse * 0.5f * std::exp(-d * 0.6f);
                },
                Colour{0.1f, 0.6f, 0.8f});
            c.Fill(
                [=](float x, float y) {
                    return roundedBox(x, y, cx - 2, oy + height * 0.22f, half - hh, 1.2f, 1.2f);
                },
                [](float, float) {
                    return Colour{1, 1, 1};
                },
                0.7f);
        }
    }
    return c.ToSprite();
}

platform::Image glowingBall(float hue, float saturation, int columns, int size) {
    Canvas c(size * columns, size);
    Colour tint = hsv(hue, saturation, 1.0f);
    for (int col = 0; col < columns; ++col) {
        int ox = col * size;
        c.Clip(ox, 0, size, size);
        // The radius leaves room for the halo: with size 16, r is 5.12 and 2.88 pixels remain on
        // each side.
        float cx = ox + size / 2.0f, cy = size / 2.0f, r = size * 0.32f;
        float glowStrength = 0.45f + 0.25f * col;
        c.Glow(
            [=](float x, float y) {
                float d = circle(x, y, cx, cy, r);
                return d <= 0 ? 0.0f : glowStrength * std::exp(-d * 0.55f);
            },
            scale(tint, 0.8f));
        c.Fill([=](float x, float y) { return circle(x, y, cx, cy, r); },
               [=](float x, float y) {
                   // light from the top left
                   float lx = (x - cx) / r, ly = (y - cy) / r;
                   float lambert = std::clamp(0.6f - 0.45f * lx - 0.45f * ly, 0.15f, 1.0f);
                   return mix(scale(tint, 0.35f), Colour{1, 1, 1}, lambert * 0.85f);
               });
        c.Fill([=](float x, float y) { return circle(x, y, cx - r * 0.38f, cy - r * 0.38f, r * 0.25f); },
               [](float, float) {
                   return Colour{1, 1, 1};
               });
    }
    return c.ToSprite();
}

platform::Image prizeCapsule(float hue, int icon, int rows) {
    Canvas c(kCapsuleWidth, kCapsuleHeight * rows);
    Colour body = hsv(hue, 0.75f, 0.85f);
    for (int row = 0; row < rows; ++row) {
        int oy = row * kCapsuleHeight;
        c.Clip(0, oy, kCapsuleWidth, kCapsuleHeight);
        float cy = oy + kCapsuleHeight / 2.0f;
        drawCapsuleShell(c, body, oy, 0.45f);
        Colour ink{1, 1, 0.95f};
        // Only 0 selects the arrow; any other value draws the three balls.
        if (icon == 0) {
            c.Fill([=](float x, float y) { return segment(x, y, 9, cy, 23, cy, 1.1f); },
                   [=](float, float) { return ink; });
            for (float s : {-1.0f, 1.0f}) {
                float tip = 16 + s * 8;
                c.Fill(
                    [=](float x, float y) { return segment(x, y, tip, cy, tip - s * 3.5f, cy - 3.5f, 1.0f); },
                    [=](float, float) { return ink; });
                c.Fill(
                    [=](float x, float y) { return segment(x, y, tip, cy, tip - s * 3.5f, cy + 3.5f, 1.0f); },
                    [=](float, float) { return ink; });
            }
        } else {
            for (float bx : {10.0f, 16.0f, 22.0f}) {
                c.Fill([=](float x, float y) { return circle(x, y, bx, cy, 2.3f); },
                       [=](float, float) { return ink; });
            }
        }
        // Comes after the icon so that the streak passes over it.
        drawCapsuleShine(c, row, rows, oy, 0.5f);
        c.Fill([=](float x, float y) { return roundedBox(x, y, 16.0f, oy + 4.0f, 10.0f, 1.2f, 1.2f); },
               [](float, float) {
                   return Colour{1, 1, 1};
               },
               0.45f);
    }
    return c.ToSprite();
}

platform::Image friendlyBlob(float hue, int rows, int size) {
    Canvas c(size, size * rows);
    Colour body = hsv(hue, 0.6f, 0.95f);
    for (int row = 0; row < rows; ++row) {
        int oy = row * size;
        c.Clip(0, oy, size, size);
        float phase = row * 2 * kPi / rows;
        // The width is multiplied and the height divided by this factor, so rx * ry stays the same
        // while the blob wobbles. Four rows give 1, 1.08, 1 and 0.92.
        float squash = 1.0f + 0.08f * std::sin(phase);
        float cx = size / 2.0f, cy = oy + size * 0.55f;
        float rx = size * 0.40f * squash, ry = size * 0.36f / squash;
        auto blob = [=](float x, float y) {
            float dx = (x - cx) / rx, dy = (y - cy) / ry;
            // a flatter bottom so it sits on the ground
            if (dy > 0) {
                dy *= 1.25f;
            }
            // Zero lies on the outline; the smaller radius turns the ratio back into rough pixels.
            return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
        };
        c.Fill(blob, [=](float x, float y) {
            float lx = (x - cx) / rx, ly = (y - cy) / ry;
            float shade = std::clamp(0.75f - 0.35f * lx - 0.45f * ly, 0.3f, 1.0f);
            return mix(scale(body, 0.4f), mix(body, Colour{1, 1, 1}, 0.25f), shade);
        });
        // cheeks
        for (float s : {-1.0f, 1.0f}) {
            c.Fill([=](float x,
                       float y) { return circle(x, y, cx + s * rx * 0.55f, cy + ry * 0.25f, size * 0.06f); },
                   [](float, float) {
                       return Colour{1.0f, 0.55f, 0.65f};
                   },
                   0.6f);
        }
        // The eyes shut in the last frame only, so a sheet with a single row shows them closed.
        bool blink = row == rows - 1;
        for (float s : {-1.0f, 1.0f}) {
            float ex = cx + s * rx * 0.35f, ey = cy - ry * 0.25f;
            if (blink) {
                c.Fill([=](float x, float y) { return segment(x, y, ex - 2.5f, ey, ex + 2.5f, ey, 0.8f); },
                       [](float, float) {
                           return Colour{0.1f, 0.08f, 0.15f};
                       });
                continue;
            }
            c.Fill([=](float x, float y) { return circle(x, y, ex, ey, size * 0.11f); },
                   [](float, float) {
                       return Colour{1, 1, 1};
                   });
            c.Fill([=](float x, float y) { return circle(x, y, ex + 0.8f, ey + 0.6f, size * 0.055f); },
                   [](float, float) {
                       return Colour{0.1f, 0.08f, 0.2f};
                   });
            c.Fill([=](float x, float y) { return circle(x, y, ex - 0.6f, ey - 1.0f, size * 0.025f); },
                   [](float, float) {
                       return Colour{1, 1, 1};
                   });
        }
        // a smile
        c.Fill(
            [=](float x, float y) {
                float d = circle(x, y, cx, cy + ry * 0.05f, ry * 0.38f);
                float ring = std::fabs(d) - 0.7f;
                // A positive distance counts as outside, so returning 1 above the cut removes the
                // upper arc and leaves the lower part of a ring 1.4 pixels thick.
                return y < cy + ry * 0.2f ? 1.0f : ring;
            },
            [](float, float) {
                return Colour{0.15f, 0.05f, 0.15f};
            });
        c.Fill([=](float x, float y) { return circle(x, y, cx - rx * 0.45f, cy - ry * 0.6f, size * 0.07f); },
               [](float, float) {
                   return Colour{1, 1, 1};
               },
               0.6f);
    }
    return c.ToSprite();
}

platform::Image pointer() {
    Canvas c(32, 32);
    auto arrow = [](float x, float y) {
        // a triangle (1,1) (1,22) (15,15) with a stem
        float d1 = -x + 1.5f;
        float d2 = (y - 1.5f) * 0.7f - (x - 1.5f) * 0.71f;
        d2 = -d2;
        float d3 = (x - 1.5f) * 0.45f + (y - 1.5f) * 0.9f - 20.0f * 0.9f;
        // Each of d1 to d3 is negative on the inner side of one edge, so the maximum is negative
        // only inside all three. The point (5, 12) gives about -3.5, -4.9 and -7.0, hence -3.5,
        // and is inside. The minimum below then joins the stem to the head.
        float tri = std::max({d1, d2, d3});
        float stem = segment(x, y, 8, 14, 14, 25, 2.2f);
        return std::min(tri, stem);
    };
    c.Glow(
        [&](float x, float y) {
            float d = arrow(x, y);
            return d <= 0 ? 0.0f : 0.5f * std::exp(-d * 0.7f);
        },
        Colour{0.1f, 0.7f, 0.9f});
    c.Fill([&](float x, float y) { return arrow(x, y); },
           [](float x, float y) {
               float t = std::clamp((x + y) / 36.0f, 0.0f, 1.0f);
               return mix(Colour{1, 1, 1}, Colour{0.55f, 0.85f, 1.0f}, t);
           });
    c.Fill(
        [&](float x, float y) {
            float d = arrow(x, y);
            return std::max(d, -(d + 1.0f));
        },
        [](float, float) {
            return Colour{0.0f, 0.55f, 0.75f};
        });
    return c.ToSprite();
}

void scatterStars(Canvas& c, Noise& n) {
    const int width = c.Width();
    const int height = c.Height();
    // A canvas of 576 by 512 gets 294912 / 260 = 1134 stars. Each takes five numbers from n, so
    // the pattern depends on the state in which n arrives.
    for (int i = 0; i < width * height / 260; ++i) {
        int x = static_cast<int>(n.Uniform() * width);
        int y = static_cast<int>(n.Uniform() * height);
        // A product of two random numbers is more often small than large, which makes bright stars
        // rare: a cross needs a product above about 0.69.
        float b = 0.35f + 0.65f * n.Uniform() * n.Uniform();
        Colour star = mix(Colour{0.8f, 0.85f, 1.0f}, Colour{1.0f, 0.95f, 0.8f}, n.Uniform());
        c.BlendPixel(x, y, scale(star, b), 0.9f);
        if (b > 0.8f) {
            for (int d : {-1, 1}) {
                c.BlendPixel(x + d, y, scale(star, b), 0.45f);
                c.BlendPixel(x, y + d, scale(star, b), 0.45f);
            }
        }
    }
}

Colour planetShade(float x, float y, float px, float py, float pr, float hueShift, float value) {
    // Light is worked out in radii and so looks the same at any size, while the stripes count in
    // pixels and repeat about every 18.
    float lx = (x - px) / pr, ly = (y - py) / pr;
    float shade = std::clamp(0.55f - 0.6f * lx - 0.5f * ly, 0.05f, 1.0f);
    float stripes = 0.08f * std::sin((y - py) * 0.35f + 0.8f * std::sin(x * 0.05f));
    return scale(hsv(25 + hueShift, 0.55f, value), shade + stripes);
}

platform::Image deepSpace(int width, int height, unsigned seed, float hueShift) {
    Canvas c(width, height);
    Noise n(seed);
    Colour navy{0.02f, 0.03f, 0.10f};
    Colour indigo{0.10f, 0.05f, 0.22f};
    Colour nebulaA = hsv(285 + hueShift, 0.7f, 0.55f);
    Colour nebulaB = hsv(195 + hueShift, 0.8f, 0.45f);
    // A constant negative distance puts every pixel inside the shape, so the sky covers the whole
    // canvas.
    c.Fill([](float, float) { return -1.0f; },
           [&](float x, float y) {
               float t = (x * 0.3f + y) / (width * 0.3f + height);
               Colour sky = mix(navy, indigo, t);
               float cloud = n.Fbm(x / 140.0f, y / 140.0f, 5);
               // Cloud values up to 0.45 leave the sky as it is; from 0.8 upwards the nebula
               // reaches its cap of 55%, so the sky still shows through.
               float band = smoothStep(0.45f, 0.8f, cloud) * 0.55f;
               // The offsets 31 and 17 read another region of the same noise, so the second cloud
               // does not simply follow the first.
               float cloud2 = n.Fbm(x / 90.0f + 31, y / 90.0f + 17, 4);
               float band2 = smoothStep(0.55f, 0.85f, cloud2) * 0.4f;
               Colour out = mix(sky, nebulaA, band);
               out = mix(out, nebulaB, band2);
               return out;
           });
    // Stars go on before the planet, which then hides those behind it.
    scatterStars(c, n);
    // a distant planet low on the right
    float px = width * 0.78f, py = height * 0.8f, pr = width * 0.09f;
    c.Fill([=](float x, float y) { return circle(x, y, px, py, pr); },
           [=](float x, float y) { return planetShade(x, y, px, py, pr, hueShift, 0.75f); });
    return c.ToOpaque();
}

}  // namespace zorbrix::artgen
