#pragma once

#include <string>

#include "platform/graphics/image.h"
#include "tools/artgen/canvas.h"

namespace zorbrix::artgen {

// The form kit's colours and two drawing helpers the other pictures share.
inline const Colour kCyan{0.25f, 0.85f, 1.0f};
inline const Colour kAmber{1.0f, 0.72f, 0.25f};
inline const Colour kPanel{0.05f, 0.08f, 0.16f};
// Draws `text` in the stroke font with glyph cells `size` px high, centred on (cx, cy); letters
// the font lacks are left out.
void drawText(Canvas& c, const std::string& text, float cx, float cy, float size, Colour ink, float weight);
bool hasGlyph(char c);
// A dark translucent panel with a rounded rim of colour `line` and an optional outer glow.
void panelShape(Canvas& c, float x, float y, float w, float h, float radius, Colour line, float alpha,
                float glow);

// Menu pictures in the form kit: dark translucent panels with rounded corners, thin cyan lines
// and amber accents. Captions are drawn with a small stroke font (capital letters, digits and
// a few signs), so the pictures need no font files.

// A button strip of four patterns stacked downwards: 0 disabled, 1 hot, 2 normal, 3 hot and
// pressed.
platform::Image buttonStrip(const std::string& caption, int width, int height);
// A check box strip of five patterns stacked downwards: 0 disabled, 1 hot unchecked, 2 normal
// unchecked, 3 hot checked, 4 normal checked.
platform::Image checkBoxStrip(int size);
// A dialog panel (opaque inside, transparent outside its rounded corners).
platform::Image dialogPanel(int width, int height);
// A full-screen menu background: deep space with the game's title in light, and translucent
// panels where a form puts its widgets (x, y, w, h each; count 0 for none).
platform::Image menuBackground(int width, int height, const std::string& title, const int* panels,
                               int panelCount);
// A square message picture: 0 information, 1 question, 2 warning.
platform::Image messageIcon(int kind, int size);

// A track bar strip of twelve segments side by side, each size x size: 0/1 the left and right
// caps disabled, 2/3 hot, 4/5 normal, 8 the left cap while decreasing, 9 the right cap while
// increasing, 10 the track, 11 the thumb (6 and 7 unused).
platform::Image trackBarStrip(int size);
// A dialog panel with a caption drawn in its middle (the pause picture).
platform::Image captionPanel(const std::string& caption, int width, int height);

// Status display pictures.
// A HUD panel: a dark translucent frame with a title band.
platform::Image hudPanel(int width, int height);
// Small HUD icons, size x size: 0 player, 1 score star.
platform::Image hudIcon(int kind, int size);
// The letter prizes collected: one gold capsule per letter of `letters`, side by side.
platform::Image letterStrip(const std::string& letters, int size);
// The charge bar: `steps` frames side by side, frame k filled k / (steps - 1).
platform::Image chargeBar(int width, int height, int steps);
// Difficulty: `level` stars (1..3) in a strip of three.
platform::Image difficultyStars(int level, int size);

}  // namespace zorbrix::artgen
