#pragma once

#include <string>
#include <vector>

#include "platform/graphics/image.h"

namespace zorbrix::artgen {

// Pictures of the demo content's forms and messages, in the same kit as menu_art.

struct PanelRect {
    int x, y, w, h;
};

// A full-screen menu picture over a given space background: the title in light at the top and
// translucent panels where the form puts its widgets.
platform::Image menuOver(const platform::Image& space, const std::string& title,
                         const std::vector<PanelRect>& panels);
// Medal `index` (1..10) of the message box: a disc with a ribbon and its sign, size x size.
platform::Image medalPicture(int index, int size);
// Rank `index` (1..19): chevrons, bars and stars on a shield, size x size.
platform::Image rankPicture(int index, int size);
// An intro logo: a glowing word over a ring, on black (the logo fades in from black).
platform::Image logoPicture(const std::string& word, int width, int height, float hue);
// A grid's row strip: four patterns per row stacked downwards (disabled, hover, normal,
// hover and pressed), `rows` rows.
platform::Image gridRowStrip(int width, int height, int rows);
// The empty save slot (160 x 120): a dim frame with the game's sign.
platform::Image emptySlot(int width, int height);
// The windowed message box background: an opaque panel whose outside is one key colour (the
// colour of pixel (1, 1) marks what is not part of the window).
platform::Image windowedBox(int width, int height, const std::string& title);
// A plain opaque button picture for a windowed dialog.
platform::Image windowButton(const std::string& caption, int width, int height);

}  // namespace zorbrix::artgen

namespace zorbrix::artgen {

// The key assignment grid's row strip: six rows (up, down, left, right, fire, charged shot), four
// patterns each, with the row's sign drawn at the left so it reads in every language.
platform::Image keyGridStrip(int width, int height);
// Mouse pointers, 32 x 32, hot spot at (1, 1) for the arrows and the centre for the others:
// 0 arrow, 1 cross hair, 2 "nothing to do" ring, 3 arrow with a plus (a click acts).
platform::Image cursorPicture(int kind);

}  // namespace zorbrix::artgen

namespace zorbrix::artgen {

// Signs of the options form, size x size, in the kit's amber so they read in every language:
// 0 mouse, 1 joystick, 2 loudspeaker (sound effects), 3 note (music).
platform::Image optionSign(int kind, int size);

}  // namespace zorbrix::artgen
