/*
 * Paints menu, dialog and status pictures from shapes given as functions of a point, negative
 * inside the shape and positive outside. The picture builders share two helpers: panelShape lays
 * down a body, a rim and an optional halo, and drawText turns a caption into line segments taken
 * from the glyph table. A builder makes a canvas, sets a clip cell where a strip places several
 * patterns close together, paints from back to front and returns the finished image. The glyph
 * table is the one thing kept between calls.
 */
#include "tools/artgen/menu_art.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "tools/artgen/canvas.h"
#include "tools/artgen/sprites.h"

namespace zorbrix::artgen {

namespace {

// Strokes of each glyph on a 4 x 6 grid (x 0..4, y 0..6), as polylines.
using Stroke = std::vector<std::pair<float, float>>;
// Keys are capitals, digits and signs, so a caller has to convert a letter to upper case before
// looking it up. Row 0 is the top of the cell and y grows downwards. A closed outline such as O
// repeats its first point at the end, and a dot is a stroke 0.2 units long that gets its size from
// the pen weight.
const std::map<char, std::vector<Stroke>>& glyphs() {
    // Built on the first call and kept until the program ends, so the returned reference and the
    // iterators into it stay valid.
    static const std::map<char, std::vector<Stroke>> g = {
        {'A', {{{0, 6}, {0, 2}, {2, 0}, {4, 2}, {4, 6}}, {{0, 3.5f}, {4, 3.5f}}}},
        {'B',
         {{{0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}},
          {{3, 3}, {4, 4}, {4, 5}, {3, 6}, {0, 6}, {0, 0}}}},
        {'C', {{{4, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {4, 6}}}},
        {'D', {{{0, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {0, 6}, {0, 0}}}},
        {'E', {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}}},
        {'F', {{{4, 0}, {0, 0}, {0, 6}}, {{0, 3}, {3, 3}}}},
        {'G', {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 3}, {2, 3}}}},
        {'H', {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}},
        {'I', {{{1, 0}, {3, 0}}, {{2, 0}, {2, 6}}, {{1, 6}, {3, 6}}}},
        {'J', {{{4, 0}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}}},
        {'K', {{{0, 0}, {0, 6}}, {{4, 0}, {0, 3.5f}}, {{1.5f, 2.6f}, {4, 6}}}},
        {'L', {{{0, 0}, {0, 6}, {4, 6}}}},
        {'M', {{{0, 6}, {0, 0}, {2, 3}, {4, 0}, {4, 6}}}},
        {'N', {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}},
        {'O', {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}}},
        {'P', {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}}},
        {'Q',
         {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}, {{2.5f, 4.5f}, {4, 6}}}},
        {'R', {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}, {{2, 3}, {4, 6}}}},
        {'S',
         {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}}},
        {'T', {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}},
        {'U', {{{0, 0}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 0}}}},
        {'V', {{{0, 0}, {2, 6}, {4, 0}}}},
        {'W', {{{0, 0}, {1, 6}, {2, 3}, {3, 6}, {4, 0}}}},
        {'X', {{{0, 0}, {4, 6}}, {{4, 0}, {0, 6}}}},
        {'Y', {{{0, 0}, {2, 3}, {4, 0}}, {{2, 3}, {2, 6}}}},
        {'Z', {{{0, 0}, {4, 0}, {0, 6}, {4, 6}}}},
        {'0', {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}, {{4, 1}, {0, 5}}}},
        {'1', {{{1, 1}, {2, 0}, {2, 6}}, {{1, 6}, {3, 6}}}},
        {'2', {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {0, 6}, {4, 6}}}},
        {'3', {{{0, 0}, {4, 0}, {2, 2.5f}, {3, 2.5f}, {4, 3.5f}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}}},
        {'4', {{{3, 6}, {3, 0}, {0, 4}, {4, 4}}}},
        {'5', {{{4, 0}, {0, 0}, {0, 2.5f}, {3, 2.5f}, {4, 3.5f}, {4, 5}, {3, 6}, {0, 6}}}},
        {'6', {{{3.5f, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 3.5f}, {3, 2.5f}, {0, 2.5f}}}},
        {'7', {{{0, 0}, {4, 0}, {1.5f, 6}}}},
        {'8',
         {{{1, 0},
           {3, 0},
           {4, 1},
           {4, 2},
           {3, 3},
           {1, 3},
           {0, 4},
           {0, 5},
           {1, 6},
           {3, 6},
           {4, 5},
           {4, 4},
           {3, 3},
           {1, 3},
           {0, 2},
           {0, 1},
           {1, 0}}}},
        {'9', {{{4, 3.5f}, {1, 3.5f}, {0, 2.5f}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {0.5f, 6}}}},
        {'+', {{{0.5f, 3}, {3.5f, 3}}, {{2, 1.5f}, {2, 4.5f}}}},
        {'/', {{{3.5f, 0}, {0.5f, 6}}}},
        {'.', {{{2, 5.8f}, {2, 6}}}},
        {':', {{{2, 1.8f}, {2, 2.0f}}, {{2, 5.8f}, {2, 6}}}},
        {'*', {{{2, 1}, {2, 5}}, {{0.3f, 2}, {3.7f, 4}}, {{3.7f, 2}, {0.3f, 4}}}},
        {'=', {{{0.5f, 2}, {3.5f, 2}}, {{0.5f, 4}, {3.5f, 4}}}},
        {'?', {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {2, 3.5f}, {2, 4.5f}}, {{2, 5.8f}, {2, 6}}}},
        {'!', {{{2, 0}, {2, 4.5f}}, {{2, 5.8f}, {2, 6}}}},
        {'-', {{{1, 3}, {3, 3}}}},
        {'<', {{{3, 0.5f}, {0.5f, 3}, {3, 5.5f}}}},
        {'>', {{{1, 0.5f}, {3.5f, 3}, {1, 5.5f}}}},
    };
    return g;
}

}  // namespace

// Draws `text` with its glyph cells `size` px high, centred on (cx, cy).
void drawText(Canvas& c, const std::string& text, float cx, float cy, float size, Colour ink, float weight) {
    // Cells are 4 units wide with a gap of 1.6, hence the advance of 5.6. The gap after the last
    // cell is taken off so that the text is truly centred: at size 60 a unit is 10, and three
    // letters take 3 * 56 - 16 = 152 px, starting 76 px left of cx.
    float unit = size / 6.0f;
    float advance = unit * 5.6f;
    float width = advance * static_cast<float>(text.size()) - unit * 1.6f;
    float x0 = cx - width / 2, y0 = cy - size / 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char above 127 may have.
        auto it = glyphs().find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))));
        // A character without a glyph draws nothing but still uses up its cell, because gx is
        // computed from the index i. This is also how a space works, as the table has no entry for
        // it.
        if (it == glyphs().end()) {
            continue;
        }
        float gx = x0 + advance * static_cast<float>(i);
        for (const Stroke& s : it->second) {
            // Joins neighbouring points, so a stroke needs at least two of them to leave a mark.
            for (std::size_t k = 0; k + 1 < s.size(); ++k) {
                float ax = gx + s[k].first * unit, ay = y0 + s[k].second * unit;
                float bx = gx + s[k + 1].first * unit, by = y0 + s[k + 1].second * unit;
                // The box handed to FillIn is the segment's bounds grown by the pen weight and 2
                // px more. Without the margin a level or upright segment would have a box of no
                // thickness and its line would be cut off.
                float pad = weight + 2;
                c.FillIn(
                    std::min(ax, bx) - pad, std::min(ay, by) - pad, std::max(ax, bx) + pad,
                    std::max(ay, by) + pad,
                    [=](float x, float y) { return segment(x, y, ax, ay, bx, by, weight); },
                    [=](float, float) { return ink; });
            }
        }
    }
}

// Accepts a space although the table lacks one, since drawText leaves the right gap for it. Lower
// case counts as present, as drawText raises it in the same way.
bool hasGlyph(char c) {
    return glyphs().count(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))) != 0 || c == ' ';
}

// Paints the body first, then the rim over its edge, then the halo outside. The height h must not
// be zero, because the body's gradient divides by it; the colour runs from 1.6 times kPanel at the
// top to plain kPanel at the bottom.
void panelShape(Canvas& c, float x, float y, float w, float h, float radius, Colour line, float alpha,
                float glow) {
    float cx = x + w / 2, cy = y + h / 2;
    c.Fill([=](float px, float py) { return roundedBox(px, py, cx, cy, w / 2, h / 2, radius); },
           [=](float, float py) { return mix(scale(kPanel, 1.6f), kPanel, (py - y) / h); }, alpha);
    c.Fill(
        [=](float px, float py) {
            // Turns a filled box into a ring 1.3 px thick by cutting away what lies deeper. At d =
            // -0.5 the result is max(-0.5, -0.8) = -0.5, inside the line; at d = -2 it is max(-2,
            // 0.7) = 0.7, outside it. The box is inset by 1 px to keep the rim within the body.
            float d = roundedBox(px, py, cx, cy, w / 2 - 1, h / 2 - 1, radius - 1);
            return std::max(d, -(d + 1.3f));
        },
        [=](float, float) { return line; });
    if (glow > 0) {
        c.Glow(
            [=](float px, float py) {
                // The halo is zero inside the panel, so it doesn't tint the body. Outside it
                // starts at full strength and falls to about half after 2 px, since exp(-0.7) is
                // roughly 0.5.
                float d = roundedBox(px, py, cx, cy, w / 2, h / 2, radius);
                return d <= 0 ? 0.0f : glow * std::exp(-d * 0.35f);
            },
            scale(line, 0.6f));
    }
}

// The caption's size follows the height alone and is not fitted to the width. A character advances
// by about 0.35 of the height, so ten characters on a button 40 px high need about 138 px.
platform::Image buttonStrip(const std::string& caption, int width, int height) {
    Canvas c(width, height * 4);
    for (int s = 0; s < 4; ++s) {
        int oy = s * height;
        // The halo fades but has no outer limit of its own, so the clip is set before painting to
        // keep it out of the neighbouring patterns.
        c.Clip(0, oy, width, height);
        Colour line = s == 0 ? Colour{0.35f, 0.38f, 0.45f} : s == 3 ? kAmber : kCyan;
        Colour ink = s == 0 ? Colour{0.45f, 0.48f, 0.55f} : s == 3 ? kAmber : Colour{0.9f, 0.97f, 1.0f};
        float glow = s == 1 || s == 3 ? 0.5f : 0.0f;
        // The 4 px inset leaves room for the halo within the cell. The radius stays below half the
        // panel's height: a button 48 px high gets a panel of 40 and a radius of 16.
        panelShape(c, 4, static_cast<float>(oy) + 4, static_cast<float>(width) - 8,
                   static_cast<float>(height) - 8, (height - 8) / 2.5f, line, 0.92f, glow);
        // Moves the pressed caption 1 px right and down while the panel stays in place, which
        // makes the button look pushed in.
        float push = s == 3 ? 1.0f : 0.0f;
        drawText(c, caption, width / 2.0f + push, static_cast<float>(oy) + height / 2.0f + push,
                 height * 0.38f, ink, height * 0.045f);
    }
    return c.ToSprite();
}

platform::Image checkBoxStrip(int size) {
    Canvas c(size, size * 5);
    for (int s = 0; s < 5; ++s) {
        int oy = s * size;
        c.Clip(0, oy, size, size);
        bool hot = s == 1 || s == 3;
        bool checked = s >= 3;
        // The disabled test comes first, then hot, so patterns 1 and 3 are amber and the remaining
        // 2 and 4 are cyan.
        Colour line = s == 0 ? Colour{0.35f, 0.38f, 0.45f} : hot ? kAmber : kCyan;
        panelShape(c, 2, static_cast<float>(oy) + 2, size - 4.0f, size - 4.0f, size / 5.0f, line, 0.95f,
                   hot ? 0.4f : 0);
        if (checked) {
            // The tick is laid out in tenths of the cell. The smaller of the two distances joins
            // its short and long arms into one shape, so their common corner is painted once. At
            // size 20 it runs from (5, 10) through (8.4, 14) to (15.2, 5.6), with y shifted by the
            // pattern's offset.
            float u = size / 10.0f;
            float y0 = static_cast<float>(oy);
            c.Fill(
                [=](float x, float y) {
                    return std::min(segment(x, y, 2.5f * u, y0 + 5 * u, 4.2f * u, y0 + 7 * u, u * 0.7f),
                                    segment(x, y, 4.2f * u, y0 + 7 * u, 7.6f * u, y0 + 2.8f * u, u * 0.7f));
                },
                [](float, float) {
                    return Colour{0.6f, 1.0f, 0.75f};
                });
        }
    }
    return c.ToSprite();
}

// The accent is centred 34 px below the top and stops 24 px short of either side, so the width has
// to exceed 48 px. At a width of 400 it runs from x = 24 to x = 376 and is 1.6 px thick.
platform::Image dialogPanel(int width, int height) {
    Canvas c(width, height);
    panelShape(c, 2, 2, width - 4.0f, height - 4.0f, 16, kCyan, 1.0f, 0.0f);
    // an amber accent along the title bar
    c.Fill([=](float x,
               float y) { return roundedBox(x, y, width / 2.0f, 34.0f, width / 2.0f - 24, 0.8f, 0.8f); },
           [](float, float) { return kAmber; }, 0.8f);
    return c.ToSprite();
}

platform::Image trackBarStrip(int size) {
    Canvas c(size * 12, size);
    // Half is half the thickness of the end caps, not half the cell; the track between them is
    // drawn at 0.6 of it.
    float m = size / 2.0f, half = size * 0.18f;
    for (int k = 0; k < 12; ++k) {
        float ox = static_cast<float>(k * size);
        c.Clip(k * size, 0, size, size);
        // Cells 6 and 7 match none of the branches below and stay blank, but they keep their place
        // so that the later indexes hold.
        bool left = k == 0 || k == 2 || k == 4 || k == 8;
        bool right = k == 1 || k == 3 || k == 5 || k == 9;
        Colour line = k <= 1 ? Colour{0.35f, 0.38f, 0.45f} : (k == 2 || k == 3 || k >= 8) ? kAmber : kCyan;
        if (left || right) {
            // a rounded end of the track with an arrow pointing outwards
            float cx = left ? ox + size : ox;
            c.Fill(
                [=](float x, float y) {
                    return std::max(roundedBox(x, y, cx, m, size * 0.9f, half, half), left ? x - cx : cx - x);
                },
                [=](float, float) { return line; });
            // Dir points outwards, and the arms run back from the tip against it. At size 20 a
            // left arrow has its tip at x = 5.6 and its arms end at x = 9.6, 4 px above and below
            // the middle.
            float dir = left ? -1.0f : 1.0f;
            float tip = ox + m + dir * size * 0.22f;
            c.Fill(
                [=](float x, float y) {
                    return std::min(
                        segment(x, y, tip, m, tip - dir * size * 0.2f, m - size * 0.2f, size * 0.06f),
                        segment(x, y, tip, m, tip - dir * size * 0.2f, m + size * 0.2f, size * 0.06f));
                },
                [](float, float) {
                    return Colour{0.95f, 0.97f, 1.0f};
                });
        } else if (k == 10) {
            // The shape depends on y alone, so the band fills the cell from side to side and
            // repeated copies join without a seam.
            c.Fill([=](float x, float y) { return std::fabs(y - m) - half * 0.6f; },
                   [](float, float) { return scale(kCyan, 0.6f); });
        } else if (k == 11) {
            c.Fill([=](float x, float y) { return circle(x, y, ox + m, m, size * 0.38f); },
                   [=](float x, float y) {
                       // Lights the thumb from the upper left: 5 px left of and above the centre
                       // at size 20 gives t = 0, the pale colour, and the centre gives 0.5.
                       float t = std::clamp(((x - ox - m) + (y - m)) / size + 0.5f, 0.0f, 1.0f);
                       return mix(Colour{1, 0.95f, 0.8f}, kAmber, t);
                   });
        }
    }
    return c.ToSprite();
}

// Unlike dialogPanel it has no accent line, which leaves the middle free for the caption. As with
// buttons, the caption grows with the height and is not fitted to the width.
platform::Image captionPanel(const std::string& caption, int width, int height) {
    Canvas c(width, height);
    panelShape(c, 2, 2, width - 4.0f, height - 4.0f, 16, kCyan, 0.95f, 0.0f);
    drawText(c, caption, width / 2.0f, height / 2.0f, height * 0.35f, Colour{0.9f, 0.97f, 1.0f},
             height * 0.03f);
    return c.ToSprite();
}

// Layers go from back to front: sky, panels, title halo, title. The array must hold four ints for
// each of the panelCount panels; with a count of 0 it is not read, so it may then be null.
platform::Image menuBackground(int width, int height, const std::string& title, const int* panels,
                               int panelCount) {
    platform::Image space = deepSpace(width, height, 11, 20);
    Canvas c(width, height);
    // A constant distance of -1 counts as inside everywhere, so the fill copies the whole sky
    // picture. Red, green and blue are taken from bits 16, 8 and 0 of the pixel and brought to the
    // range 0 to 1.
    c.Fill([](float, float) { return -1.0f; },
           [&](float x, float y) {
               std::uint32_t p = space.At(static_cast<int>(x), static_cast<int>(y));
               return Colour{((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f};
           });
    for (int i = 0; i < panelCount; ++i) {
        const int* r = panels + 4 * i;
        panelShape(c, static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]),
                   static_cast<float>(r[3]), 18, kCyan, 0.78f, 0.25f);
    }
    // The test also keeps the title's length, a divisor in the halo below, from being zero.
    if (!title.empty()) {
        float size = height * 0.09f;
        c.Glow(
            [&](float x, float y) {
                // An ellipse a little wider than the text: seven letters at size 54 are about 338
                // px wide, and the horizontal radius is 189. The strength is 0.35 in the centre
                // and about 0.05 where d reaches 1.
                float d = std::hypot((x - width / 2.0f) / (title.size() * size * 0.5f),
                                     (y - height * 0.14f) / size);
                return 0.35f * std::exp(-d * d * 2.0f);
            },
            Colour{0.2f, 0.5f, 0.8f});
        // The dark copy, 2 px right and 3 px down, has to come before the bright one to show as a
        // shadow behind it.
        drawText(c, title, width / 2.0f + 2, height * 0.14f + 3, size, Colour{0.02f, 0.03f, 0.08f},
                 size * 0.07f);
        drawText(c, title, width / 2.0f, height * 0.14f, size, Colour{0.85f, 0.97f, 1.0f}, size * 0.07f);
    }
    return c.ToOpaque();
}

// A kind other than 0 or 1 is drawn as the warning, both in its tint and in its sign.
platform::Image messageIcon(int kind, int size) {
    Canvas c(size, size);
    Colour tint = kind == 0 ? kCyan : kind == 1 ? Colour{0.55f, 0.9f, 0.55f} : kAmber;
    float r = size * 0.42f, m = size / 2.0f;
    c.Glow(
        [=](float x, float y) {
            float d = circle(x, y, m, m, r);
            return d <= 0 ? 0.0f : 0.5f * std::exp(-d * 0.3f);
        },
        scale(tint, 0.6f));
    c.Fill([=](float x, float y) { return circle(x, y, m, m, r); },
           [=](float x, float y) {
               // The clamp is needed because the diagonal overshoots: at the upper left rim the
               // sum is about -1.41 * r, giving t = -0.21 before it is held at 0.
               float t = std::clamp(((x - m) + (y - m)) / (2 * r) + 0.5f, 0.0f, 1.0f);
               return mix(mix(tint, Colour{1, 1, 1}, 0.35f), scale(tint, 0.35f), t);
           });
    const char* sign = kind == 0 ? "I" : kind == 1 ? "?" : "!";
    drawText(c, sign, m, m, size * 0.5f, Colour{0.04f, 0.06f, 0.12f}, size * 0.05f);
    return c.ToSprite();
}

namespace {

// Compares a point's distance from the centre with the outline's radius in its direction. The
// quarter turn puts a spike at the top, and k runs from 0 to 1 within one of five equal sectors.
// The radius is r at k = 0, 0.5 * r at k = 0.5 and r again at the next spike.
float starShape(float x, float y, float cx, float cy, float r) {
    float a = std::atan2(y - cy, x - cx) + 3.14159265f / 2;
    // Since fmod keeps the sign of its argument, 100 pi is added to make the angle positive. That
    // is exactly 250 sectors, so the star is not turned by it.
    float k = std::fmod(a + 100 * 3.14159265f, 2 * 3.14159265f / 5) / (2 * 3.14159265f / 5);
    float edge = r * (0.5f + 0.5f * std::fabs(k - 0.5f) * 2);
    return std::hypot(x - cx, y - cy) - edge;
}

}  // namespace

platform::Image hudPanel(int width, int height) {
    Canvas c(width, height);
    panelShape(c, 2, 2, width - 4.0f, height - 4.0f, 14, kCyan, 0.9f, 0.0f);
    c.Fill([=](float x,
               float y) { return roundedBox(x, y, width / 2.0f, 12.0f, width / 2.0f - 18, 0.8f, 0.8f); },
           [](float, float) { return kAmber; }, 0.8f);
    return c.ToSprite();
}

// Kind 0 is a head above a rounded body: at size 50 the head covers y = 6 to 26 and the body y =
// 30 to 50. Other kinds give the star.
platform::Image hudIcon(int kind, int size) {
    Canvas c(size, size);
    float m = size / 2.0f;
    if (kind == 0) {
        c.Fill([=](float x, float y) { return circle(x, y, m, size * 0.32f, size * 0.2f); },
               [](float, float) { return kCyan; });
        c.Fill(
            [=](float x, float y) {
                return roundedBox(x, y, m, size * 0.8f, size * 0.34f, size * 0.2f, size * 0.18f);
            },
            [](float, float) { return kCyan; });
    } else {
        c.Fill([=](float x, float y) { return starShape(x, y, m, m, size * 0.46f); },
               [=](float x, float y) {
                   return mix(Colour{1, 0.95f, 0.6f}, kAmber, (x + y) / (2.0f * size));
               });
    }
    return c.ToSprite();
}

// Capsules are 0.9 of a cell wide, so at size 40 they are 36 px with 4 px between neighbours. A
// character without a glyph leaves its capsule blank.
platform::Image letterStrip(const std::string& letters, int size) {
    Canvas c(size * static_cast<int>(letters.size()), size);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        float ox = static_cast<float>(i) * size;
        c.Clip(static_cast<int>(ox), 0, size, size);
        c.Fill(
            [=](float x, float y) {
                return roundedBox(x, y, ox + size / 2.0f, size / 2.0f, size * 0.45f, size * 0.45f,
                                  size * 0.2f);
            },
            [=](float, float y) {
                return mix(Colour{1.0f, 0.9f, 0.45f}, Colour{0.6f, 0.35f, 0.05f}, y / size);
            });
        drawText(c, std::string(1, letters[i]), ox + size / 2.0f, size / 2.0f, size * 0.55f,
                 Colour{0.2f, 0.08f, 0.02f}, size * 0.06f);
    }
    return c.ToSprite();
}

platform::Image chargeBar(int width, int height, int steps) {
    Canvas c(width * steps, height);
    for (int k = 0; k < steps; ++k) {
        float ox = static_cast<float>(k * width);
        c.Clip(k * width, 0, width, height);
        c.Fill(
            [=](float x, float y) {
                return roundedBox(x, y, ox + width / 2.0f, height / 2.0f, width / 2.0f - 1, height / 2.0f - 1,
                                  height / 2.0f - 1);
            },
            [](float, float) { return scale(kPanel, 1.5f); });
        // A single frame counts as full, which also avoids dividing by zero. With five frames 106
        // px wide, frame 2 has fill 0.5 and ends at 3 + 100 * 0.5 = 53 px from its left side.
        float fill = steps > 1 ? static_cast<float>(k) / (steps - 1) : 1.0f;
        float right = ox + 3 + (width - 6) * fill;
        if (fill > 0) {
            c.Fill(
                [=](float x, float y) {
                    // Cutting the rounded bar at x = right gives a flat front edge and keeps the
                    // round left end. The colour is measured over the whole frame rather than the
                    // filled part, so a given spot has the same colour in each frame that reaches
                    // it.
                    return std::max(roundedBox(x, y, ox + width / 2.0f, height / 2.0f, width / 2.0f - 3,
                                               height / 2.0f - 3, height / 2.0f - 3),
                                    x - right);
                },
                [=](float x, float) { return mix(kCyan, kAmber, (x - ox) / width); });
        }
    }
    return c.ToSprite();
}

// Unlit stars are drawn in grey, so the strip keeps its width. A level of 0 or less lights none
// and a level above 3 lights all three. No clip is set, as the radius of 0.45 of a cell stays
// within it.
platform::Image difficultyStars(int level, int size) {
    Canvas c(size * 3, size);
    for (int k = 0; k < 3; ++k) {
        float cx = k * size + size / 2.0f;
        bool lit = k < level;
        c.Fill([=](float x, float y) { return starShape(x, y, cx, size / 2.0f, size * 0.45f); },
               [=](float, float) {
                   return lit ? kAmber : Colour{0.25f, 0.28f, 0.35f};
               });
    }
    return c.ToSprite();
}

}  // namespace zorbrix::artgen
