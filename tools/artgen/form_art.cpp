/*
 * Paints interface pictures in code: apart from the plain pointer, each starts as a Canvas, gets
 * its shapes laid on from back to front, and leaves through ToSprite or ToOpaque. Shapes are
 * distance functions, negative inside, so max intersects two of them, min joins them, and fabs(d)
 * - w turns an edge into a line of half-width w. Later fills cover earlier ones, which makes the
 * order of calls part of the picture. copyInto lets a finished image serve as the bottom layer, as
 * menuOver does with its background and keyGridStrip with the strip from gridRowStrip.
 */
#include "tools/artgen/form_art.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/artgen/canvas.h"
#include "tools/artgen/menu_art.h"
#include "tools/artgen/sprites.h"

namespace zorbrix::artgen {

namespace {

constexpr float kPi = 3.14159265f;
const Colour kWhite{1, 1, 1};
const Colour kGold{1.0f, 0.8f, 0.3f};
const Colour kSilver{0.8f, 0.85f, 0.95f};

// Negative inside a five-pointed star with tips at radius r. The value is measured along the ray
// from the centre, not to the nearest edge.
float star(float x, float y, float cx, float cy, float r) {
    // The quarter turn puts a tip straight up, since y grows downwards.
    float a = std::atan2(y - cy, x - cx) + kPi / 2;
    // 100 * kPi is exactly 250 fifths of a turn: it makes the angle positive, because fmod keeps
    // the sign of its first operand, without turning the star.
    float k = std::fmod(a + 100 * kPi, 2 * kPi / 5) / (2 * kPi / 5);
    // k runs from 0 to 1 across one fifth: the edge is r at k = 0, 0.75 r at 0.25 and 0.5 r, the
    // notch, at 0.5.
    float edge = r * (0.5f + 0.5f * std::fabs(k - 0.5f) * 2);
    return std::hypot(x - cx, y - cy) - edge;
}

void copyInto(Canvas& c, const platform::Image& img) {
    // The constant -1 counts as inside at every point, so the fill covers the canvas and the
    // colour function does the copying.
    c.Fill([](float, float) { return -1.0f; },
           [&](float x, float y) {
               // Truncation picks the pixel that holds the sample point, and the min repeats the
               // last column and row when the canvas is larger than the image. The image must not
               // be empty, or the index becomes -1.
               std::uint32_t p = img.At(std::min(static_cast<int>(x), img.width - 1),
                                        std::min(static_cast<int>(y), img.height - 1));
               // Only the three colour channels are taken; the top byte is not read, so
               // transparency in the source has no effect here.
               return Colour{((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f};
           });
}

}  // namespace

platform::Image menuOver(const platform::Image& space, const std::string& title,
                         const std::vector<PanelRect>& panels) {
    int width = space.width, height = space.height;
    Canvas c(width, height);
    copyInto(c, space);
    for (const PanelRect& r : panels) {
        panelShape(c, static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                   static_cast<float>(r.h), 18, kCyan, 0.78f, 0.25f);
    }
    if (!title.empty()) {
        // For a height of 480, size is 38.4 and cy 52.8; a title of 10 characters then gives half
        // = 192.
        float size = height * 0.08f;
        float cy = height * 0.11f;
        float half = title.size() * size * 0.5f;
        // The glow has no edge of its own, so the clip bounds it. At cy + 2 * size, d is about 2
        // or more and the light is down to 0.35 * exp(-8), so the cut does not show.
        c.Clip(0, 0, width, static_cast<int>(cy + size * 2));
        c.Glow(
            [&](float x, float y) {
                // An elliptical radius: 1 at half the title's estimated width sideways, or at one
                // letter size up or down.
                float d = std::hypot((x - width / 2.0f) / half, (y - cy) / size);
                return 0.35f * std::exp(-d * d * 2.0f);
            },
            Colour{0.2f, 0.5f, 0.8f});
        c.Unclip();
        // The dark copy goes first, shifted right and down, so that it shows as a shadow under the
        // light one.
        drawText(c, title, width / 2.0f + 2, cy + 3, size, Colour{0.02f, 0.03f, 0.08f}, size * 0.07f);
        drawText(c, title, width / 2.0f, cy, size, Colour{0.85f, 0.97f, 1.0f}, size * 0.07f);
    }
    return c.ToOpaque();
}

platform::Image medalPicture(int index, int size) {
    Canvas c(size, size);
    float m = size / 2.0f;
    // Steps of 36 degrees give ten medals ten different hues, from 36 for the first to 360 for the
    // tenth.
    float hue = 36.0f * index;
    Colour ribbon = hsv(hue, 0.7f, 0.85f);
    // ribbon: two tails behind the disc
    for (float s : {-1.0f, 1.0f}) {
        // The tails reach down to 0.45 * size while the disc's top is at 0.28 * size, so the disc,
        // drawn later, overlaps their lower ends.
        c.Fill(
            [=](float x, float y) {
                return segment(x, y, m + s * size * 0.1f, size * 0.05f, m + s * size * 0.18f, size * 0.45f,
                               size * 0.09f);
            },
            [=](float, float y) { return mix(ribbon, scale(ribbon, 0.5f), y / size); });
    }
    float cy = size * 0.6f, r = size * 0.32f;
    Colour metal = index % 3 == 0 ? kSilver : kGold;
    c.Glow(
        [=](float x, float y) {
            float d = std::hypot(x - m, y - cy) - r;
            return d <= 0 ? 0.0f : 0.5f * std::exp(-d * 0.25f);
        },
        scale(metal, 0.5f));
    c.Fill([=](float x, float y) { return circle(x, y, m, cy, r); },
           [=](float x, float y) {
               // t grows along the diagonal from upper left to lower right, which makes the light
               // seem to come from the upper left. At the rim on that diagonal the sum gives about
               // 1.2 or -0.2, hence the clamp.
               float t = std::clamp(((x - m) + (y - cy)) / (2 * r) + 0.5f, 0.0f, 1.0f);
               return mix(mix(metal, kWhite, 0.5f), scale(metal, 0.45f), t);
           });
    c.Fill(
        [=](float x, float y) {
            float d = circle(x, y, m, cy, r * 0.8f);
            // Negative just where d lies between -1.5 and 0, which leaves a ring 1.5 pixels wide
            // along the inside of the circle.
            return std::max(d, -(d + 1.5f));
        },
        [=](float, float) { return scale(metal, 0.5f); });
    // the medal's own sign: a star with 1..10 points of light around it
    c.Fill([=](float x, float y) { return star(x, y, m, cy, r * 0.55f); },
           [=](float, float) { return mix(ribbon, kWhite, 0.35f); });
    for (int k = 0; k < index; ++k) {
        // The dots start at the top and go clockwise in equal steps, 90 degrees for index 4. At
        // 0.68 r they sit between the star's tips at 0.55 r and the ring at 0.8 r.
        float a = -kPi / 2 + k * 2 * kPi / index;
        float px = m + std::cos(a) * r * 0.68f, py = cy + std::sin(a) * r * 0.68f;
        // The added 0.6 keeps the dots visible in small pictures: at size 32 the radius is 1.24
        // instead of 0.64.
        c.Fill([=](float x, float y) { return circle(x, y, px, py, size * 0.02f + 0.6f); },
               [](float, float) { return kWhite; });
    }
    return c.ToSprite();
}

platform::Image rankPicture(int index, int size) {
    Canvas c(size, size);
    float m = size / 2.0f;
    // shield
    auto shield = [=](float x, float y) {
        float top = size * 0.1f, bottom = size * 0.92f, half = size * 0.38f;
        float t = std::clamp((y - top) / (bottom - top), 0.0f, 1.0f);
        // The half-width is constant down to t = 0.55, then shrinks to 0 at the bottom tip; at t =
        // 0.775 it is half * sqrt(0.5), about 0.71 of half. The max keeps a rounding error at the
        // tip from reaching sqrt as a negative number.
        float w = t < 0.55f ? half : half * std::sqrt(std::max(0.0f, 1 - (t - 0.55f) / 0.45f));
        return std::max({std::fabs(x - m) - w, top - y, y - bottom});
    };
    // The bands are 1 to 6, 7 to 13 and 14 upwards. The star counts below, index - 6 and index -
    // 13, rest on these bounds, so they have to change together.
    bool general = index >= 14;
    bool officer = index >= 7;
    Colour face = general   ? Colour{0.35f, 0.12f, 0.18f}
                  : officer ? Colour{0.1f, 0.16f, 0.35f}
                            : Colour{0.12f, 0.2f, 0.22f};
    Colour trim = general ? kGold : officer ? kSilver : kCyan;
    c.Fill(shield, [=](float, float y) { return mix(scale(face, 1.8f), face, y / size); });
    c.Fill(
        [=](float x, float y) {
            float d = shield(x, y);
            return std::max(d, -(d + 2.0f));
        },
        [=](float, float) { return trim; });
    if (!officer) {
        // enlisted: chevrons, one more per rank
        for (int k = 0; k < index; ++k) {
            // Each chevron is a V whose point lies at y0 and whose arms rise by 0.1 * size. The
            // next one sits 0.1 * size lower, which brings the sixth to 0.8 * size, still inside
            // the shield.
            float y0 = size * (0.3f + 0.1f * k);
            for (float s : {-1.0f, 1.0f}) {
                c.Fill(
                    [=](float x, float y) {
                        return segment(x, y, m, y0, m + s * size * 0.22f, y0 - size * 0.1f, size * 0.03f);
                    },
                    [=](float, float) { return trim; });
            }
        }
    } else if (!general) {
        // officers: bars and stars
        int stars = index - 6;
        // Ranks 7 to 9 show one bar and 1 to 3 stars, ranks 10 to 13 two bars and 1 to 4 stars.
        // Index 12 gives stars = 6, so two bars and three stars.
        int bars = 1 + (stars > 3 ? 1 : 0);
        for (int b = 0; b < bars; ++b) {
            float y0 = size * (0.68f + 0.08f * b);
            c.Fill(
                [=](float x, float y) {
                    return segment(x, y, m - size * 0.2f, y0, m + size * 0.2f, y0, size * 0.025f);
                },
                [=](float, float) { return trim; });
        }
        int shown = stars > 3 ? stars - 3 : stars;
        for (int k = 0; k < shown; ++k) {
            // Centres the row on the shield: three stars get the offsets -1, 0 and 1, two get -0.5
            // and 0.5, in steps of 0.2 * size.
            float px = m + (k - (shown - 1) / 2.0f) * size * 0.2f;
            c.Fill([=](float x, float y) { return star(x, y, px, size * 0.42f, size * 0.09f); },
                   [=](float, float) { return trim; });
        }
    } else {
        // generals: a laurel ring and gold stars
        int stars = index - 13;
        c.Fill(
            [=](float x, float y) {
                float d = std::fabs(std::hypot(x - m, y - size * 0.48f) - size * 0.24f) - size * 0.02f;
                // Cuts away the part of the ring below 0.62 * size, so the laurel is open at the
                // bottom.
                return std::max(d, y - size * 0.62f);
            },
            [=](float, float) { return trim; });
        for (int k = 0; k < std::min(stars, 5); ++k) {
            // The stars fan out evenly around straight up, 0.6 radians apart; five of them span
            // -1.2 to 1.2 radians.
            float a = -kPi / 2 + (k - (std::min(stars, 5) - 1) / 2.0f) * 0.6f;
            float px = m + std::cos(a) * size * 0.12f,
                  py = size * 0.5f + std::sin(a) * size * 0.12f + size * 0.06f;
            c.Fill([=](float x, float y) { return star(x, y, px, py, size * 0.07f); },
                   [=](float, float) { return trim; });
        }
        // The fan stops at five, so index 19 gets its sixth star here, larger and paler and below
        // the others.
        if (stars >= 6) {
            c.Fill([=](float x, float y) { return star(x, y, m, size * 0.74f, size * 0.12f); },
                   [](float, float) {
                       return Colour{1, 0.95f, 0.6f};
                   });
        }
    }
    return c.ToSprite();
}

platform::Image logoPicture(const std::string& word, int width, int height, float hue) {
    Canvas c(width, height);
    Colour tint = hsv(hue, 0.6f, 1.0f);
    float m = width / 2.0f, cy = height / 2.0f;
    c.Glow(
        [=](float x, float y) {
            // Dividing x by 1.6 widens the ring into an ellipse reaching 0.608 * height to each
            // side, so a canvas narrower than about 1.22 * height cuts it off. The light fades
            // both inwards and outwards from the line.
            float d = std::fabs(std::hypot((x - m) / 1.6f, y - cy) - height * 0.38f);
            return 0.6f * std::exp(-d * 0.25f);
        },
        scale(tint, 0.6f));
    float size = height * 0.22f;
    drawText(c, word, m, cy, size, mix(tint, kWhite, 0.6f), size * 0.08f);
    return c.ToSprite();
}

platform::Image gridRowStrip(int width, int height, int rows) {
    Canvas c(width, height * 4 * rows);
    for (int j = 0; j < rows; ++j) {
        for (int s = 0; s < 4; ++s) {
            // With a height of 20, row 2 and pattern 3 start at y = (4 * 2 + 3) * 20 = 220.
            int oy = (4 * j + s) * height;
            // Keeps what a pattern draws inside its own cell, so nothing spills into the
            // neighbouring patterns of the strip.
            c.Clip(0, oy, width, height);
            Colour line = s == 0   ? Colour{0.3f, 0.33f, 0.4f}
                          : s == 3 ? kAmber
                          : s == 1 ? kCyan
                                   : scale(kCyan, 0.45f);
            float alpha = s == 2 ? 0.55f : 0.85f;
            panelShape(c, 2, oy + 2.0f, width - 4.0f, height - 4.0f, height / 3.0f, line, alpha,
                       s == 1 || s == 3 ? 0.3f : 0.0f);
        }
    }
    return c.ToSprite();
}

platform::Image emptySlot(int width, int height) {
    Canvas c(width, height);
    panelShape(c, 1, 1, width - 2.0f, height - 2.0f, 10, scale(kCyan, 0.6f), 0.9f, 0);
    drawText(c, "Z", width / 2.0f, height / 2.0f, height * 0.4f, scale(kCyan, 0.35f), height * 0.03f);
    return c.ToOpaque();
}

platform::Image windowedBox(int width, int height, const std::string& title) {
    Canvas c(width, height);
    // the key colour outside the window's rounded shape
    c.Fill([](float, float) { return -1.0f; }, [](float, float) { return Colour{1, 0, 1}; });
    // The panel starts 3 pixels in, which leaves pixel (1, 1) in the pure key colour.
    panelShape(c, 3, 3, width - 6.0f, height - 6.0f, 18, kCyan, 1.0f, 0);
    c.FillIn(
        20, 28, width - 20.0f, 32,
        [=](float x, float y) {
            // A rule 1.6 pixels high under the title, from x = 24 to width - 24; the width must be
            // above 48 for it to have any length.
            return roundedBox(x, y, width / 2.0f, 30.0f, width / 2.0f - 24, 0.8f, 0.8f);
        },
        [](float, float) { return kAmber; }, 0.8f);
    if (!title.empty()) {
        drawText(c, title, width / 2.0f, 16, 10, scale(kCyan, 0.8f), 1.0f);
    }
    return c.ToOpaque();
}

platform::Image windowButton(const std::string& caption, int width, int height) {
    Canvas c(width, height);
    // The solid fill matters in the corners, which the rounded panel leaves open although the
    // picture is opaque.
    c.Fill([](float, float) { return -1.0f; }, [](float, float) { return kPanel; });
    panelShape(c, 1, 1, width - 2.0f, height - 2.0f, height / 2.5f, kCyan, 1.0f, 0);
    drawText(c, caption, width / 2.0f, height / 2.0f, height * 0.4f, Colour{0.9f, 0.97f, 1.0f},
             height * 0.045f);
    return c.ToOpaque();
}

}  // namespace zorbrix::artgen

namespace zorbrix::artgen {

platform::Image keyGridStrip(int width, int height) {
    platform::Image base = gridRowStrip(width, height, 6);
    Canvas c(width, height * 24);
    // This covers the whole canvas, so the signs have to be drawn after it.
    copyInto(c, base);
    for (int j = 0; j < 6; ++j) {
        for (int s = 0; s < 4; ++s) {
            float oy = static_cast<float>((4 * j + s) * height);
            // The sign stays centred 20 pixels from the left whatever the width. At a height of
            // 24, r is 6.72, so a sideways arrow's shaft spans x from about 13 to 27.
            float cx = 20, cy = oy + height / 2.0f, r = height * 0.28f;
            Colour ink = s == 0 ? Colour{0.45f, 0.48f, 0.55f} : kAmber;
            c.Clip(0, static_cast<int>(oy), width, height);
            if (j < 4) {
                // arrows: up, down, left, right
                float dx = j == 2 ? -1.0f : j == 3 ? 1.0f : 0.0f;
                float dy = j == 0 ? -1.0f : j == 1 ? 1.0f : 0.0f;
                float tx = cx + dx * r, ty = cy + dy * r;
                c.Fill(
                    [=](float x, float y) { return segment(x, y, cx - dx * r, cy - dy * r, tx, ty, 1.4f); },
                    [=](float, float) { return ink; });
                for (float side : {-1.0f, 1.0f}) {
                    // A barb ends 0.6 r back from the tip and 0.6 r to one side; exchanging dx and
                    // dy in the side term gives the perpendicular. For the right arrow the ends
                    // are at tx - 0.6 r, above and below ty.
                    float bx = tx - dx * r * 0.6f + dy * side * r * 0.6f;
                    float by = ty - dy * r * 0.6f + dx * side * r * 0.6f;
                    c.Fill([=](float x, float y) { return segment(x, y, tx, ty, bx, by, 1.4f); },
                           [=](float, float) { return ink; });
                }
            } else {
                c.Fill([=](float x, float y) { return circle(x, y, cx, cy, r * 0.45f); },
                       [=](float, float) { return ink; });
                // The last row keeps the dot of the row before it and adds an outline around it,
                // which tells the two apart.
                if (j == 5) {
                    c.Fill([=](float x, float y) { return std::fabs(circle(x, y, cx, cy, r)) - 1.0f; },
                           [=](float, float) { return ink; });
                }
            }
        }
    }
    return c.ToSprite();
}

platform::Image cursorPicture(int kind) {
    if (kind == 0) {
        return pointer();
    }
    Canvas c(32, 32);
    Colour ink = kind == 2 ? Colour{1.0f, 0.45f, 0.35f} : kCyan;
    if (kind == 1) {
        // Each arm stops 4 pixels short of (16, 16), so the target point itself stays uncovered.
        for (auto [ax, ay, bx, by] :
             {std::array<float, 4>{16, 3, 16, 12}, std::array<float, 4>{16, 20, 16, 29},
              std::array<float, 4>{3, 16, 12, 16}, std::array<float, 4>{20, 16, 29, 16}}) {
            c.Fill([=](float x, float y) { return segment(x, y, ax, ay, bx, by, 1.2f); },
                   [=](float, float) { return ink; });
        }
        c.Fill([](float x, float y) { return std::fabs(circle(x, y, 16, 16, 7)) - 0.9f; },
               [=](float, float) { return kAmber; });
    } else if (kind == 2) {
        c.Fill([](float x, float y) { return std::fabs(circle(x, y, 16, 16, 10)) - 1.6f; },
               [=](float, float) { return ink; });
        c.Fill([](float x, float y) { return segment(x, y, 9, 23, 23, 9, 1.6f); },
               [=](float, float) { return ink; });
    } else {
        // Any kind other than 0, 1 and 2 ends up here: a rounded frame 22 pixels wide around a
        // plus.
        c.Fill([](float x, float y) { return std::fabs(roundedBox(x, y, 16, 16, 11, 11, 4)) - 1.2f; },
               [=](float, float) { return ink; });
        c.Fill(
            [](float x, float y) {
                return std::min(segment(x, y, 16, 9, 16, 23, 1.6f), segment(x, y, 9, 16, 23, 16, 1.6f));
            },
            [=](float, float) { return kAmber; });
    }
    return c.ToSprite();
}

}  // namespace zorbrix::artgen

namespace zorbrix::artgen {

platform::Image optionSign(int kind, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const float w = s * 0.07f;
    // Both helpers take fractions of the picture's size, so a sign keeps its proportions at any
    // size. They hold the canvas by reference because they draw on it.
    auto stroke = [&](float ax, float ay, float bx, float by) {
        c.Fill([=](float x, float y) { return segment(x, y, ax * s, ay * s, bx * s, by * s, w); },
               [](float, float) { return kAmber; });
    };
    auto ring = [&](float cx, float cy, float r) {
        c.Fill([=](float x, float y) { return std::fabs(circle(x, y, cx * s, cy * s, r * s)) - w; },
               [](float, float) { return kAmber; });
    };
    if (kind == 0) {
        c.Fill(
            [=](float x, float y) {
                return std::fabs(roundedBox(x, y, 0.5f * s, 0.55f * s, 0.25f * s, 0.36f * s, 0.24f * s)) - w;
            },
            [](float, float) { return kAmber; });
        stroke(0.5f, 0.2f, 0.5f, 0.42f);
        stroke(0.27f, 0.45f, 0.73f, 0.45f);
    } else if (kind == 1) {
        c.Fill(
            [=](float x, float y) {
                return roundedBox(x, y, 0.5f * s, 0.82f * s, 0.36f * s, 0.09f * s, 0.06f * s);
            },
            [](float, float) { return kAmber; });
        stroke(0.5f, 0.75f, 0.5f, 0.3f);
        c.Fill([=](float x, float y) { return circle(x, y, 0.5f * s, 0.24f * s, 0.13f * s); },
               [](float, float) { return kAmber; });
    } else if (kind == 2) {
        c.Fill(
            [=](float x, float y) {
                float body = roundedBox(x, y, 0.25f * s, 0.5f * s, 0.1f * s, 0.12f * s, 0.02f * s);
                // the cone widens to the right
                float t = std::clamp((x - 0.3f * s) / (0.2f * s), 0.0f, 1.0f);
                // The three terms bound the cone on the left, on the right and in height. Its
                // half-height grows from 0.12 s at x = 0.3 s through 0.2 s at x = 0.4 s to 0.28 s
                // at x = 0.5 s.
                float cone =
                    std::max({0.3f * s - x, x - 0.5f * s, std::fabs(y - 0.5f * s) - (0.12f + 0.16f * t) * s});
                return std::min(body, cone);
            },
            [](float, float) { return kAmber; });
        for (float r : {0.2f, 0.32f}) {
            c.Fill(
                [=](float x, float y) {
                    float d = std::fabs(circle(x, y, 0.5f * s, 0.5f * s, r * s)) - w * 0.8f;
                    // Keeps only the part of each circle to the right of 0.55 s, which leaves arcs
                    // that read as sound waves.
                    return std::max(d, 0.55f * s - x);
                },
                [](float, float) { return kAmber; });
        }
    } else {
        // Kinds above 2 all give the note. The ring's line reaches out to 0.11 s + w = 0.18 s and
        // the disc fills its middle, so together they form a solid head.
        ring(0.32f, 0.75f, 0.11f);
        c.Fill([=](float x, float y) { return circle(x, y, 0.32f * s, 0.75f * s, 0.11f * s); },
               [](float, float) { return kAmber; });
        // The stem stands at 0.32 s + 0.11 s, on the ring's own line, so it joins the side of the
        // head.
        stroke(0.43f, 0.75f, 0.43f, 0.18f);
        stroke(0.43f, 0.18f, 0.72f, 0.3f);
    }
    return c.ToSprite();
}

}  // namespace zorbrix::artgen
