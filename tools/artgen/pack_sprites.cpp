/*
 * Paints the sprites of the level packs from formulas. Except for the single brick and the
 * background, each function makes one Canvas for the whole sheet, clips to one frame's cell at a
 * time and lays shapes from back to front. Shapes are distance functions, negative inside, paired
 * with a colour function, and both get sheet coordinates, so a frame's offset oy or ox must be
 * part of its centre. The clip matters because the exponential glows never reach zero and would
 * reach into neighbouring frames. ToSprite or ToOpaque then turns the finished canvas into the
 * image.
 */
#include "tools/artgen/pack_sprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/artgen/canvas.h"
#include "tools/artgen/menu_art.h"
#include "tools/artgen/sprites.h"

namespace zorbrix::artgen {

namespace {

constexpr float kPi = 3.14159265f;
const Colour kWhite{1, 1, 1};

// Lit sphere shading, light from the top left.
Colour sphereShade(Colour tint, float lx, float ly) {
    // lx and ly are offsets from the centre in radii, with y growing downwards. The centre gets
    // 0.6, the top left rim (-0.7, -0.7) computes 1.23 and is cut to 1, and the bottom right rim
    // computes -0.03 and is raised to 0.15.
    float lambert = std::clamp(0.6f - 0.45f * lx - 0.45f * ly, 0.15f, 1.0f);
    return mix(scale(tint, 0.3f), mix(tint, kWhite, 0.35f), lambert);
}

// Draws only the halo: inside the circle the value is 0, so the body is not brightened. Outside it
// starts at strength and falls to about a third every 3 px.
void softGlow(Canvas& c, float cx, float cy, float r, float strength, Colour tint) {
    c.Glow(
        [=](float x, float y) {
            float d = circle(x, y, cx, cy, r);
            return d <= 0 ? 0.0f : strength * std::exp(-d * 0.35f);
        },
        tint);
}

// Draws a mirrored pair of eyes, spread pixels to either side of cx. A blink replaces white and
// pupil with a flat dark line as wide as the eye.
void eyesOn(Canvas& c, float cx, float cy, float spread, float size, float lookX, float lookY, bool blink) {
    for (float s : {-1.0f, 1.0f}) {
        float ex = cx + s * spread, ey = cy;
        if (blink) {
            c.Fill([=](float x, float y) { return segment(x, y, ex - size, ey, ex + size, ey, 0.8f); },
                   [](float, float) {
                       return Colour{0.1f, 0.08f, 0.15f};
                   });
            continue;
        }
        c.Fill([=](float x, float y) { return circle(x, y, ex, ey, size); },
               [](float, float) { return kWhite; });
        // The pupil's centre moves at most 0.4 of the eye size and its radius is 0.5, so it
        // reaches 0.9 and stays within the white as long as (lookX, lookY) is no longer than 1.
        // Larger values would push it over the edge.
        c.Fill(
            [=](float x, float y) {
                return circle(x, y, ex + lookX * size * 0.4f, ey + lookY * size * 0.4f, size * 0.5f);
            },
            [](float, float) {
                return Colour{0.1f, 0.08f, 0.2f};
            });
    }
}

}  // namespace

platform::Image iconCapsule(float hue, float saturation, const std::string& sign, int rows) {
    Canvas c(kCapsuleWidth, kCapsuleHeight * rows);
    Colour body = hsv(hue, saturation, 0.85f);
    for (int row = 0; row < rows; ++row) {
        int oy = row * kCapsuleHeight;
        c.Clip(0, oy, kCapsuleWidth, kCapsuleHeight);
        float cy = oy + kCapsuleHeight / 2.0f;
        drawCapsuleShell(c, body, oy, 0.4f);
        // Three characters need the smaller lettering to fit the 32 px capsule; one or two get the
        // larger.
        float size = sign.size() > 2 ? 7.0f : 9.0f;
        // The dark copy goes first, half a pixel right and down, so that it shows as a shadow
        // beside the light copy drawn over it.
        drawText(c, sign, 16.5f, cy + 0.5f, size, Colour{0.06f, 0.05f, 0.1f}, 1.2f);
        drawText(c, sign, 16.0f, cy, size, Colour{1, 1, 0.95f}, 0.9f);
        // Drawn last so that it passes over the sign as well. Only this call receives the row
        // number; shell and sign look the same in each frame.
        drawCapsuleShine(c, row, rows, oy, 0.4f);
    }
    return c.ToSprite();
}

platform::Image eyeMonster(float hue, int rows, int size) {
    Canvas c(size, size * rows);
    Colour rim = hsv(hue, 0.7f, 0.9f);
    for (int row = 0; row < rows; ++row) {
        int oy = row * size;
        c.Clip(0, oy, size, size);
        // cy carries the row offset because the shape functions see coordinates of the whole
        // sheet, while m serves every row since the frames share one column.
        float m = size / 2.0f, cy = oy + m, r = size * 0.38f;
        softGlow(c, m, cy, r, 0.4f, scale(rim, 0.5f));
        c.Fill([=](float x, float y) { return circle(x, y, m, cy, r); },
               [=](float x, float y) { return sphereShade(rim, (x - m) / r, (y - cy) / r); });
        c.Fill([=](float x, float y) { return circle(x, y, m, cy, r * 0.72f); },
               [=](float x, float y) {
                   // The gradient is measured over the outer radius r, so the white, which reaches
                   // only 0.72 r, uses the part from 0.14 at its top to 0.86 at its bottom.
                   return mix(kWhite, Colour{0.75f, 0.8f, 0.9f}, (y - cy + r) / (2 * r));
               });
        // The gaze goes once round in rows steps. With 8 rows the step is 45 degrees and the last
        // frame stands at 315, so the loop closes without showing the first frame twice.
        float a = row * 2 * kPi / rows;
        // The iris centre moves by at most 0.25 r and its radius is 0.36 r, together 0.61 r, which
        // keeps it inside the white of 0.72 r. Raising either factor needs this sum checked.
        float ix = m + std::cos(a) * r * 0.25f, iy = cy + std::sin(a) * r * 0.2f;
        c.Fill([=](float x, float y) { return circle(x, y, ix, iy, r * 0.36f); },
               [=](float, float) { return hsv(hue + 160, 0.8f, 0.8f); });
        c.Fill([=](float x, float y) { return circle(x, y, ix, iy, r * 0.17f); },
               [](float, float) {
                   return Colour{0.05f, 0.04f, 0.1f};
               });
        // The highlight is tied to the iris and so travels with the gaze. Its centre lies about
        // 0.18 r up and left, just past the pupil's 0.17 r, so it straddles the pupil's edge and
        // has to be drawn after it.
        c.Fill([=](float x, float y) { return circle(x, y, ix - r * 0.12f, iy - r * 0.14f, r * 0.08f); },
               [](float, float) { return kWhite; });
    }
    return c.ToSprite();
}

platform::Image spinnerMonster(float hue, int rows, int size) {
    Canvas c(size, size * rows);
    Colour body = hsv(hue, 0.75f, 0.95f);
    for (int row = 0; row < rows; ++row) {
        int oy = row * size;
        c.Clip(0, oy, size, size);
        float m = size / 2.0f, cy = oy + m;
        // A quarter turn is enough because four equal arms look the same after 90 degrees. With 4
        // rows the angles are 0, 22.5, 45 and 67.5 degrees, and the next step is the first frame
        // again. Another number of arms needs another range here.
        float turn = row * (kPi / 2) / rows;
        softGlow(c, m, cy, size * 0.2f, 0.5f, scale(body, 0.5f));
        for (int arm = 0; arm < 4; ++arm) {
            float a = turn + arm * kPi / 2;
            float tx = m + std::cos(a) * size * 0.42f, ty = cy + std::sin(a) * size * 0.42f;
            c.Fill([=](float x, float y) { return segment(x, y, m, cy, tx, ty, size * 0.09f); },
                   [=](float x, float y) {
                       // The shade depends on the position in the frame and not on the arm, so the
                       // light stays at the top left while the arms turn: a tip pointing up left
                       // gets about 0.8 white, one pointing down right about 0.2.
                       return mix(body, kWhite, 0.5f - 0.5f * ((x - m) + (y - cy)) / size);
                   });
        }
        // The hub comes after the arms to cover the place where they meet.
        c.Fill([=](float x, float y) { return circle(x, y, m, cy, size * 0.2f); },
               [=](float x, float y) {
                   return sphereShade(body, (x - m) / (size * 0.2f), (y - cy) / (size * 0.2f));
               });
        // The eyes close in the last row only, one blink per turn of the animation; with a single
        // row that row shows them closed.
        eyesOn(c, m, cy, size * 0.08f, size * 0.05f, 0, 0, row == rows - 1);
    }
    return c.ToSprite();
}

platform::Image vortexMonster(float hue, int rows, int size) {
    Canvas c(size, size * rows);
    for (int row = 0; row < rows; ++row) {
        int oy = row * size;
        c.Clip(0, oy, size, size);
        float m = size / 2.0f, cy = oy + m, r = size * 0.46f;
        float turn = row * 2 * kPi / rows;
        c.Fill([=](float x, float y) { return circle(x, y, m, cy, r); },
               [=](float x, float y) {
                   float dx = x - m, dy = y - cy;
                   float d = std::hypot(dx, dy) / r;
                   // Subtracting turn rotates the pattern from row to row, and adding 5 radians
                   // times the distance winds the straight arms into a spiral.
                   float a = std::atan2(dy, dx) - turn + d * 5.0f;
                   // Three arms. The factor has to be a whole number: atan2 jumps by a full circle
                   // at the left side, and only a whole multiple of that jump leaves the cosine
                   // without a seam.
                   float arms = 0.5f + 0.5f * std::cos(3 * a);
                   // Brightness fades outwards: at the centre it is at least 0.4, at the rim (d =
                   // 1) at most 0.1. The floor of 0.05 keeps a trace of the hue between the arms.
                   float light = std::clamp(arms * (1.1f - d) + 0.4f * (1 - d), 0.05f, 1.0f);
                   return mix(Colour{0.05f, 0.04f, 0.14f}, hsv(hue + 40 * d, 0.7f, 1.0f), light);
               },
               0.95f);
        c.Fill([=](float x, float y) { return circle(x, y, m, cy, r * 0.16f); },
               [](float, float) {
                   return Colour{1, 0.97f, 0.9f};
               });
    }
    return c.ToSprite();
}

platform::Image droneMonster(float hue, int rows, int size) {
    Canvas c(size, size * rows);
    Colour body = hsv(hue, 0.45f, 0.85f);
    for (int row = 0; row < rows; ++row) {
        int oy = row * size;
        c.Clip(0, oy, size, size);
        // The body sits below the middle of the frame to leave room for the mast and its lamp.
        float m = size / 2.0f, cy = oy + size * 0.56f;
        // One full sine over the rows, so the last frame leads back into the first. Every part
        // adds the same bob, otherwise the drone would come apart as it moves.
        float bob = std::sin(row * 2 * kPi / rows) * size * 0.04f;
        c.Fill(
            [=](float x, float y) {
                // The mast starts at 0.31 of the size, just under the body's top edge at 0.30, and
                // the body drawn later hides the joint.
                return segment(x, y, m, cy - size * 0.25f + bob, m, oy + size * 0.08f + bob, 1.0f);
            },
            [](float, float) {
                return Colour{0.7f, 0.75f, 0.8f};
            });
        // The lamp is on in even rows. An even row count keeps the blinking regular when the
        // animation wraps; with 3 rows two lit frames would follow each other.
        bool lit = row % 2 == 0;
        c.Fill([=](float x, float y) { return circle(x, y, m, oy + size * 0.08f + bob, size * 0.06f); },
               [=](float, float) {
                   return lit ? Colour{1, 0.4f, 0.3f} : Colour{0.4f, 0.15f, 0.12f};
               });
        c.Fill(
            [=](float x, float y) {
                return roundedBox(x, y, m, cy + bob, size * 0.38f, size * 0.26f, size * 0.12f);
            },
            [=](float x, float y) {
                // Runs from 0 at the body's top edge to 1 at its bottom: roundedBox takes half
                // sizes, so the full height is twice 0.26.
                float t = (y - (cy + bob - size * 0.26f)) / (size * 0.52f);
                return mix(mix(body, kWhite, 0.4f), scale(body, 0.35f), t);
            });
        c.Fill(
            [=](float x, float y) {
                return roundedBox(x, y, m, cy + bob, size * 0.28f, size * 0.12f, size * 0.1f);
            },
            [](float, float) {
                return Colour{0.06f, 0.1f, 0.18f};
            });
        // The glance steps by 1.7 radians per row, giving about 0, 0.99, -0.26 and -0.93 for the
        // first four rows. A sine stays within the range eyesOn needs to keep its pupils in the
        // whites.
        eyesOn(c, m, cy + bob, size * 0.12f, size * 0.06f, std::sin(row * 1.7f), 0, false);
    }
    return c.ToSprite();
}

platform::Image bombBrick() {
    const int w = 48, h = 24;
    Canvas c(w, h);
    Colour base = hsv(12, 0.85f, 0.85f);
    // Half sizes of 23 and 11 around (24, 12) leave a margin of one pixel on all sides of the 48 x
    // 24 brick.
    c.Fill([=](float x, float y) { return roundedBox(x, y, 24, 12, 23, 11, 5); },
           [=](float, float y) { return mix(mix(base, kWhite, 0.35f), scale(base, 0.45f), y / h); });
    c.Fill([=](float x, float y) { return roundedBox(x, y, 24, 4, 18, 1.2f, 1.2f); },
           [](float, float) { return kWhite; }, 0.45f);
    c.Fill([](float x, float y) { return circle(x, y, 22, 14, 6.5f); },
           [](float x, float y) {
               // Dividing by the bomb's radius turns pixels into the radii that sphereShade
               // expects.
               return sphereShade(Colour{0.2f, 0.2f, 0.25f}, (x - 22) / 6.5f, (y - 14) / 6.5f);
           });
    // The fuse begins 6.4 px from the bomb's centre, just within its radius of 6.5, so no gap
    // shows; the spark drawn next covers its other end.
    c.Fill([](float x, float y) { return segment(x, y, 26, 9, 30, 5, 1.0f); },
           [](float, float) {
               return Colour{0.8f, 0.7f, 0.5f};
           });
    c.Fill([](float x, float y) { return circle(x, y, 31, 4.5f, 1.8f); },
           [](float, float) {
               return Colour{1, 0.9f, 0.4f};
           });
    return c.ToSprite();
}

platform::Image ghostBrick(float hue, int rows) {
    const int w = 48, h = 24;
    Canvas c(w, h * rows);
    Colour base = hsv(hue, 0.5f, 0.95f);
    for (int row = 0; row < rows; ++row) {
        int oy = row * h;
        c.Clip(0, oy, w, h);
        // Opacity climbs evenly from 0.3 in the first row to 1 in the last; with 8 rows, row 3 has
        // 0.6. A single row is drawn whole, which also avoids dividing by zero.
        float a = rows > 1 ? 0.3f + 0.7f * row / (rows - 1) : 1.0f;
        float cy = oy + h / 2.0f;
        c.Fill([=](float x, float y) { return roundedBox(x, y, 24, cy, 23, 11, 5); },
               [=](float, float y) { return mix(mix(base, kWhite, 0.4f), scale(base, 0.4f), (y - oy) / h); },
               a);
        c.Fill(
            [=](float x, float y) {
                float d = roundedBox(x, y, 24, cy, 23, 11, 5);
                // Turns the filled box into an outline 1.2 px wide along its inner edge. At d =
                // -0.5 the result is -0.5, inside; at d = -3 it is 1.8, outside.
                return std::max(d, -(d + 1.2f));
            },
            [](float, float) { return kWhite; }, a);
    }
    return c.ToSprite();
}

platform::Image breakerCrystal(float hue, int rows) {
    const int w = 48, h = 24;
    Canvas c(w, h * rows);
    Colour tint = hsv(hue, 0.6f, 1.0f);
    for (int row = 0; row < rows; ++row) {
        int oy = row * h;
        c.Clip(0, oy, w, h);
        // Swings between 0.1 and 0.7 and never goes dark. The glow is all that changes from row to
        // row; the crystals stand still.
        float pulse = 0.4f + 0.3f * std::sin(row * 2 * kPi / rows);
        float cy = oy + h / 2.0f;
        c.Glow(
            [=](float x, float y) {
                // The light falls off five times faster vertically than horizontally, which gives
                // a flat band along the row of crystals.
                return pulse * std::exp(-std::fabs(y - cy) * 0.3f) * std::exp(-std::fabs(x - 24) * 0.06f);
            },
            scale(tint, 0.5f));
        for (int k = 0; k < 5; ++k) {
            // The five centres are 6, 15, 24, 33 and 42, symmetric about the middle of the 48 px
            // frame.
            float x0 = 6.0f + k * 9.0f;
            float tall = (k % 2 ? 8.0f : 10.5f);
            c.Fill(
                [=](float x, float y) {
                    float dx = std::fabs(x - x0) / 3.5f, dy = std::fabs(y - cy) / tall;
                    // A diamond: the two shares add up to 1 on its edge. The factor 3 brings the
                    // value near to pixels, as the centre reads -3 and really lies a little over 3
                    // px from the nearest edge, so the outline stays about as sharp as that of
                    // other shapes.
                    return (dx + dy - 1.0f) * 3.0f;
                },
                [=](float x, float) {
                    return mix(mix(tint, kWhite, 0.6f), scale(tint, 0.5f), (x - x0 + 3.5f) / 7.0f);
                });
        }
    }
    return c.ToSprite();
}

platform::Image laserBolt(float hue, int width, int height, int rows) {
    Canvas c(width, height * rows);
    Colour tint = hsv(hue, 0.7f, 1.0f);
    for (int row = 0; row < rows; ++row) {
        int oy = row * height;
        c.Clip(0, oy, width, height);
        float m = width / 2.0f, r = width * 0.22f;
        float flick = 0.5f + 0.2f * (row % 2);
        c.Glow(
            [=](float x, float y) {
                // The ends are drawn in by r + 1 because the rounded caps add r again, which
                // leaves one pixel free above and below. The height has to exceed 2 (r + 1) for
                // the upper end to stay above the lower.
                float d = segment(x, y, m, oy + r + 1, m, oy + height - r - 1, r);
                return d <= 0 ? 0.0f : flick * std::exp(-d * 0.5f);
            },
            tint);
        c.Fill([=](float x, float y) { return segment(x, y, m, oy + r + 1, m, oy + height - r - 1, r); },
               [=](float, float) { return mix(tint, kWhite, 0.7f); });
    }
    return c.ToSprite();
}

platform::Image shardStrip(float hue, int rows, int size) {
    Canvas c(size, size * rows);
    Colour tint = hsv(hue, 0.6f, 1.0f);
    for (int row = 0; row < rows; ++row) {
        int oy = row * size;
        c.Clip(0, oy, size, size);
        float m = size / 2.0f, cy = oy + m;
        float a = row * 2 * kPi / rows;
        float px[3], py[3];
        for (int k = 0; k < 3; ++k) {
            // The corners lie at 0, 126 and 252 degrees from the turning angle, and the first
            // reaches further out than the others, so the splinter has a point whose rotation can
            // be seen.
            float ang = a + k * 2.2f;
            float len = size * (k == 0 ? 0.45f : 0.3f);
            px[k] = m + std::cos(ang) * len;
            py[k] = cy + std::sin(ang) * len;
        }
        c.Fill(
            [=](float x, float y) {
                // Each side value is the distance to the line through one edge, signed by the side
                // the point is on. Within the triangle all three signs agree, so either this
                // maximum or the mirrored one below is negative; outside the signs differ and both
                // are positive, so the smaller of the two serves as the shape.
                float d = -1e9f;
                for (int k = 0; k < 3; ++k) {
                    float ax = px[k], ay = py[k], bx = px[(k + 1) % 3], by = py[(k + 1) % 3];
                    float ex = bx - ax, ey = by - ay;
                    float len = std::hypot(ex, ey);
                    // The lower bound on the length prevents a division by zero when two corners
                    // coincide.
                    float side = ((x - ax) * ey - (y - ay) * ex) / std::max(len, 0.001f);
                    d = std::max(d, side);
                }
                // the winding decides the sign: take the inside of either orientation
                float d2 = -1e9f;
                for (int k = 0; k < 3; ++k) {
                    float ax = px[k], ay = py[k], bx = px[(k + 1) % 3], by = py[(k + 1) % 3];
                    float ex = bx - ax, ey = by - ay;
                    float len = std::hypot(ex, ey);
                    d2 = std::max(d2, -((x - ax) * ey - (y - ay) * ex) / std::max(len, 0.001f));
                }
                return std::min(d, d2);
            },
            [=](float x, float y) {
                return mix(mix(tint, kWhite, 0.5f), scale(tint, 0.5f), (x + y - oy) / (2.0f * size));
            });
    }
    return c.ToSprite();
}

platform::Image burstStrip(float hue, int frames, int size) {
    Canvas c(size * frames, size);
    Colour tint = hsv(hue, 0.75f, 1.0f);
    // The seed comes from the arguments alone, and the rays are rolled once before the frame loop,
    // so each ray keeps its length while the burst grows. Rolling them per frame would make the
    // rays flicker.
    Noise n(static_cast<std::uint32_t>(hue * 13 + frames));
    float rays[12];
    for (float& r : rays) {
        r = 0.6f + 0.4f * n.Uniform();
    }
    for (int f = 0; f < frames; ++f) {
        int ox = f * size;
        c.Clip(ox, 0, size, size);
        // Starts at 1 / frames and not at 0, so the first pattern already shows something; with 4
        // frames t is 0.25, 0.5, 0.75 and 1.
        float t = (f + 1.0f) / frames;
        float m = size / 2.0f, cx = ox + m;
        float fade = 1.0f - t * 0.85f;
        c.Glow(
            [=](float x, float y) {
                float d = std::hypot(x - cx, y - m) / (m * (0.3f + 0.7f * t));
                float a = std::atan2(y - m, x - cx);
                // Maps the angle to one of 12 sectors. An angle of exactly pi gives 12, which the
                // remainder folds back to 0 and so keeps the index inside rays.
                int k = static_cast<int>((a + kPi) / (2 * kPi) * 12) % 12;
                float ray = rays[k];
                // Light ends where d reaches 1.2 times the ray. In the last frame a long ray
                // therefore passes the edge of the cell and is cut there by the clip.
                return fade * std::max(0.0f, 1.2f * ray - d) * 1.3f;
            },
            mix(tint, kWhite, 0.3f));
        c.Glow(
            [=](float x, float y) {
                // The hot core shrinks while the rays grow. Using 1.2 and not 1 keeps the divisor
                // above zero in the last frame, where t is 1.
                float d = std::hypot(x - cx, y - m) / (m * 0.35f * (1.2f - t));
                return fade * std::max(0.0f, 1.0f - d);
            },
            Colour{1, 0.95f, 0.8f});
    }
    return c.ToSprite();
}

platform::Image ringStrip(float hue, int frames, int size) {
    Canvas c(size * frames, size);
    Colour tint = hsv(hue, 0.6f, 1.0f);
    for (int f = 0; f < frames; ++f) {
        int ox = f * size;
        c.Clip(ox, 0, size, size);
        float t = (f + 1.0f) / frames;
        // The radius grows to 0.9 of the half size, so the final ring still fits in its cell.
        float m = size / 2.0f, cx = ox + m, r = m * 0.9f * t;
        float fade = 1.0f - 0.7f * t;
        c.Glow(
            [=](float x, float y) {
                // The distance to the ring counts the same inwards and outwards, and the light
                // halves with about every pixel.
                float d = std::fabs(std::hypot(x - cx, y - m) - r);
                return fade * std::exp(-d * 0.7f);
            },
            tint);
    }
    return c.ToSprite();
}

platform::Image barrierStrip(int frames, int width, int height) {
    Canvas c(width * frames, height);
    for (int f = 0; f < frames; ++f) {
        int ox = f * width;
        c.Clip(ox, 0, width, height);
        float m = height / 2.0f;
        float phase = f * 2 * kPi / frames;
        c.Glow(
            [=](float x, float y) {
                // Taking ox off makes each pattern start from the same wave, so phase alone moves
                // it, through one full cycle over the frames. One wave is about 31 px long.
                float wave = m + std::sin((x - ox) * 0.2f + phase) * height * 0.18f;
                return 0.9f * std::exp(-std::fabs(y - wave) * 0.9f);
            },
            kCyan);
        // This shape has no limit in x, so the line runs to both sides of the pattern and
        // adjoining pieces meet without a gap.
        c.Fill([=](float x, float y) { return std::fabs(y - m) - 0.8f; },
               [](float, float) {
                   return Colour{0.85f, 1, 1};
               },
               0.8f);
    }
    return c.ToSprite();
}

platform::Image auraStrip(float hue, int frames, int width, int height) {
    Canvas c(width * frames, height);
    Colour tint = hsv(hue, 0.7f, 1.0f);
    for (int f = 0; f < frames; ++f) {
        int ox = f * width;
        c.Clip(ox, 0, width, height);
        float pulse = 0.45f + 0.2f * std::sin(f * 2 * kPi / frames);
        float cx = ox + width / 2.0f, cy = height / 2.0f;
        c.Glow(
            [=](float x, float y) {
                float d = roundedBox(x, y, cx, cy, width * 0.42f, height * 0.25f, height * 0.25f);
                // Dim and even inside the box, then a jump to the full pulse at its edge and a
                // fade outwards, so the rim is the brightest part.
                return d <= 0 ? pulse * 0.3f : pulse * std::exp(-d * 0.25f);
            },
            tint);
    }
    return c.ToSprite();
}

platform::Image spaceField(int width, int height, unsigned seed, float hueShift, int look) {
    // The nebula noise is smooth, so it is computed on a grid of 8 px cells and interpolated.
    const int cell = 8;
    // One extra cell covers the division's remainder and one gives the last cell a right and lower
    // neighbour. A width of 800 has 102 columns, the last at x = 808.
    int gw = width / cell + 2, gh = height / cell + 2;
    Noise n(seed);
    std::vector<float> cloudA(static_cast<std::size_t>(gw) * gh), cloudB(cloudA.size());
    for (int gy = 0; gy < gh; ++gy) {
        for (int gx = 0; gx < gw; ++gx) {
            float x = static_cast<float>(gx * cell), y = static_cast<float>(gy * cell);
            cloudA[static_cast<std::size_t>(gy) * gw + gx] = n.Fbm(x / 150.0f, y / 150.0f, 5);
            // Another scale and an offset keep the second cloud from following the first.
            cloudB[static_cast<std::size_t>(gy) * gw + gx] = n.Fbm(x / 95.0f + 31, y / 95.0f + 17, 4);
        }
    }
    auto sample = [&](const std::vector<float>& g, float x, float y) {
        float fx = x / cell, fy = y / cell;
        // The clamp keeps ix + 1 and iy + 1 within the grid. At x = 20 the cell is 2 and tx is
        // 0.5, halfway between columns 2 and 3.
        int ix = std::min(static_cast<int>(fx), gw - 2), iy = std::min(static_cast<int>(fy), gh - 2);
        float tx = fx - ix, ty = fy - iy;
        auto at = [&](int ax, int ay) { return g[static_cast<std::size_t>(ay) * gw + ax]; };
        return (at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx) * (1 - ty) +
               (at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx) * ty;
    };
    Canvas c(width, height);
    Colour navy{0.02f, 0.03f, 0.10f};
    Colour indigo{0.10f, 0.05f, 0.22f};
    Colour nebulaA = hsv(285 + hueShift, 0.7f, 0.5f);
    Colour nebulaB = hsv(195 + hueShift, 0.8f, 0.42f);
    Colour lineTint = hsv(200 + hueShift, 0.6f, 0.5f);
    // A constant negative distance counts as inside everywhere, so this paints the whole canvas
    // and must come before the stars and the planet.
    c.Fill([](float, float) { return -1.0f; },
           [&](float x, float y) {
               float t = (x * 0.3f + y) / (width * 0.3f + height);
               Colour out = mix(navy, indigo, t);
               // Noise below 0.45 leaves the sky as it is, so the nebula forms patches, and even
               // the densest part covers only half.
               out = mix(out, nebulaA, smoothStep(0.45f, 0.8f, sample(cloudA, x, y)) * 0.5f);
               out = mix(out, nebulaB, smoothStep(0.55f, 0.85f, sample(cloudB, x, y)) * 0.38f);
               float line = 0;
               if (look == 1) {
                   // a faint lattice of diamond facets
                   float u = std::fabs(std::fmod(x + y + 4000.0f, 96.0f) - 48.0f);
                   // x - y can be negative and fmod keeps the sign, so 4000 is added to keep the
                   // stripes evenly spaced; this holds while x - y stays above -4000.
                   float v = std::fabs(std::fmod(x - y + 4000.0f, 96.0f) - 48.0f);
                   line = std::max(std::exp(-u * 0.8f), std::exp(-v * 0.8f)) * 0.22f;
               } else if (look == 2) {
                   // hexagon plates of a foundry wall
                   float hx = x / 40.0f, hy = y / 34.64f;
                   float row = std::floor(hy);
                   // Odd rows shift by half a plate, as in a honeycomb; the row height of 34.64 is
                   // 40 times half the root of 3.
                   float off = std::fmod(row, 2.0f) * 0.5f;
                   float fx = hx + off - std::floor(hx + off) - 0.5f;
                   float fy = hy - row - 0.5f;
                   float edge = std::max(std::fabs(fx) * 1.0f, std::fabs(fy) * 0.9f + std::fabs(fx) * 0.45f);
                   line = smoothStep(0.42f, 0.5f, edge) * 0.16f;
               }
               // For looks 0 and 3 line is still 0, which leaves the sky unchanged.
               return mix(out, lineTint, line);
           });
    scatterStars(c, n);
    if (look == 0) {
        // The planet stays in the lower part of the picture, 0.2 to 0.8 of the way across. Its
        // values come from the same generator as the clouds, so adding or reordering draws changes
        // the picture a seed gives.
        float px = width * (0.2f + 0.6f * n.Uniform()), py = height * (0.65f + 0.2f * n.Uniform());
        float pr = width * (0.05f + 0.05f * n.Uniform());
        // The bounds reach 2 px past the disc, leaving room for its soft edge.
        c.FillIn(
            px - pr - 2, py - pr - 2, px + pr + 2, py + pr + 2,
            [=](float x, float y) { return circle(x, y, px, py, pr); },
            [=](float x, float y) { return planetShade(x, y, px, py, pr, hueShift, 0.7f); });
    }
    return c.ToOpaque();
}

}  // namespace zorbrix::artgen
