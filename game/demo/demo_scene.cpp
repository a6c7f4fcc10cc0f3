/*
 * Composes one frame of the demo from back to front: backdrop, gem wall, balls, gliding bar,
 * frames and status panel, texts, and last the pointer. The constructor renders the pictures once,
 * and Draw only places them. Positions are worked out from the tick by integer helpers and nothing
 * is carried over from frame to frame, so ticks can be skipped, repeated or drawn out of order.
 * DemoInput::From takes the copy of the input that the panel shows, and keyLabel turns its key
 * codes into text.
 */
#include "game/demo/demo_scene.h"

#include <cmath>

#include "game/demo/demo_art.h"
#include "platform/graphics/draw.h"
#include "platform/text/font_library.h"

namespace zorbrix::demo {

namespace {

// The backdrop is made in this size and the coordinates below are fixed pixels, so a target of
// another size is not scaled to.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The play field of the game's layout: 576 pixels from x 34, from y 48 down to the paddle line.
constexpr int kFieldLeft = 34;
// 576 is exactly twelve bricks of 48 pixels.
constexpr int kFieldRight = 34 + 576;
constexpr int kFieldTop = 48;
constexpr int kPaddleLine = 490;

// A position that runs to and fro between 0 and span, one pixel per tick at speed 1.
int pingPong(std::int64_t t, int span) {
    // Leaves early because a span of 0 would make the modulo below divide by zero.
    if (span <= 0) {
        return 0;
    }
    const std::int64_t period = 2 * static_cast<std::int64_t>(span);
    std::int64_t p = t % period;
    // The remainder takes the sign of t, so a negative t is moved up into 0 to period - 1.
    if (p < 0) {
        p += period;
    }
    // With span 10 the period is 20: t = 10 gives 10, t = 13 comes back to 7 and t = 20 is 0
    // again.
    return static_cast<int>(p <= span ? p : period - p);
}

// Integer sine in -64..64 from a fixed table, so that no floating-point detail can make two
// runs differ.
int wave(std::uint32_t phase) {
    // Built on the first call and kept for all later ones. Phase 64 gives 64 and phase 192 gives
    // -64.
    static const auto table = [] {
        std::array<int, 256> t{};
        for (int i = 0; i < 256; ++i) {
            t[static_cast<std::size_t>(i)] =
                static_cast<int>(std::lround(64.0 * std::sin(i * 6.283185307179586 / 256.0)));
        }
        return t;
    }();
    // A full turn is 256 phases. As 256 divides 2 to the 32nd, the wave runs on without a jump
    // when the unsigned phase wraps.
    return table[phase & 0xFF];
}

const platform::Pixel16 kCyan = platform::rgb565(90, 220, 255);
const platform::Pixel16 kAmber = platform::rgb565(255, 190, 60);
const platform::Pixel16 kWhite = platform::rgb565(235, 240, 255);
const platform::Pixel16 kPanel = platform::rgb565(12, 18, 48);

}  // namespace

DemoInput DemoInput::From(const platform::InputState& state) {
    DemoInput in;
    in.mouseX = state.MouseX();
    in.mouseY = state.MouseY();
    // Walking the codes upwards is what keeps the list ascending, so the text on screen does not
    // depend on the order in which keys were pressed.
    for (int vk = 1; vk <= 255; ++vk) {
        if (state.KeyHeld(vk)) {
            in.keysHeld.push_back(vk);
        }
    }
    in.leftButton = state.MouseButtonHeld(platform::MouseButton::Left);
    in.rightButton = state.MouseButtonHeld(platform::MouseButton::Right);
    in.joysticks = state.ConnectedJoysticks();
    return in;
}

std::string keyLabel(int vk) {
    // Virtual-key codes of digits and capital letters equal their ASCII codes, so the code itself
    // is the label.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
        return std::string(1, static_cast<char>(vk));
    }
    // 112 is F1 and 135 is F24: code 119 gives 119 - 111, so F8.
    if (vk >= 112 && vk <= 135) {
        return "F" + std::to_string(vk - 111);
    }
    if (vk >= 96 && vk <= 105) {
        return "Num" + std::to_string(vk - 96);
    }
    switch (vk) {
        case 8:
            return "Back";
        case 9:
            return "Tab";
        case 13:
            return "Enter";
        case 16:
            return "Shift";
        case 17:
            return "Ctrl";
        case 18:
            return "Alt";
        case 19:
            return "Pause";
        case 27:
            return "Esc";
        case 32:
            return "Space";
        case 37:
            return "Left";
        case 38:
            return "Up";
        case 39:
            return "Right";
        case 40:
            return "Down";
        case 46:
            return "Delete";
        default:
            // Codes without a name still show up, as their number.
            return "#" + std::to_string(vk);
    }
}

// The font library is only pointed to, not owned, so it must outlive the scene. Null is allowed.
DemoScene::DemoScene(platform::FontLibrary* fonts)
    : fonts_(fonts),
      bricks_(makeGemBricks()),
      balls_(makeBalls()),
      pointer_(makePointer()),
      backdrop_(makeBackdrop(kWidth, kHeight)) {}

void DemoScene::Draw(platform::Surface16& target, std::uint32_t tick, const DemoInput& input) {
    using platform::Rect;
    // A clip left over from earlier drawing would keep the backdrop from covering the whole old
    // frame.
    target.ResetClip();
    platform::blit(target, backdrop_, backdrop_.Bounds(), 0, 0);

    // A wall of gems, 12 across; the rows sway and the hues walk along them.
    target.SetClip(Rect{kFieldLeft, kFieldTop, kFieldRight, kPaddleLine + 24});
    for (int row = 0; row < 5; ++row) {
        // The sway is at most 8 pixels either way and repeats every 128 ticks. Each row runs 40
        // phases ahead of the one above. The twelve bricks fill the field exactly, so the clip
        // trims what sways past its sides.
        const int sway = wave(tick * 2 + static_cast<std::uint32_t>(row) * 40) / 8;
        for (int col = 0; col < 12; ++col) {
            // One hue step every 25 ticks moves the pattern one column to the left: row 1, column
            // 4 at tick 50 gives (1 + 4 + 2) % 6 = 1.
            const int hue = (row + col + static_cast<int>(tick / 25)) % kBrickHues;
            platform::drawPattern(target, bricks_, hue, kFieldLeft + col * kBrickWidth + sway,
                                  96 + row * kBrickHeight);
        }
    }

    // Balls of every kind bouncing through the lower field.
    for (int kind = 0; kind < kBallKinds; ++kind) {
        // Widened before multiplying, so that a large tick does not wrap. Each kind has its own
        // speed, 3 to 7 pixels per tick, and its own starting offset, which keeps the balls apart.
        const std::int64_t t = static_cast<std::int64_t>(tick) * (3 + kind) + kind * 97;
        // The ball's size is taken off the span because x is its left edge: x runs from 34 to 594,
        // and the right edge stops at 610.
        const int x = kFieldLeft + pingPong(t, kFieldRight - kFieldLeft - kBallSize);
        const int y = 240 + pingPong(static_cast<std::int64_t>(tick) * (2 + kind % 3) + kind * 53,
                                     kPaddleLine - 240 - kBallSize);
        platform::drawPattern(target, balls_, kind, x, y);
    }

    // A translucent amber bar gliding over the wall.
    const int barX =
        kFieldLeft + pingPong(static_cast<std::int64_t>(tick) * 4, kFieldRight - kFieldLeft - 120);
    // The wall covers y 96 to 216, so the bar sticks out above and below it and ends before the
    // balls' highest position at 240.
    platform::fillBlended(target, Rect{barX, 88, barX + 120, 232}, kAmber, 96);
    // The frame lies one pixel outside the clip and the panel entirely to the right of it, so both
    // need the full target again.
    target.ResetClip();

    // The field's frame and the status column: dark translucent panel, thin cyan lines.
    platform::drawFrame(target, Rect{kFieldLeft - 1, kFieldTop - 1, kFieldRight + 1, kPaddleLine + 25},
                        kCyan);
    const Rect panel{622, 60, 790, 540};
    platform::fillBlended(target, panel, kPanel, 170);
    platform::drawFrame(target, panel, kCyan);
    platform::drawHorizontalLine(target, panel.left + 8, 190, panel.Width() - 16, kAmber);

    // The mouse buttons as two lamps.
    platform::fillBlended(target, Rect{640, 300, 700, 320}, input.leftButton ? kAmber : kPanel, 220);
    platform::fillBlended(target, Rect{712, 300, 772, 320}, input.rightButton ? kAmber : kPanel, 220);
    platform::drawFrame(target, Rect{640, 300, 700, 320}, kCyan);
    platform::drawFrame(target, Rect{712, 300, 772, 320}, kCyan);

    // The texts follow the panel because its translucent fill would otherwise tint them, and
    // precede the pointer so that it stays on top.
    DrawTexts(target, tick, input);

    // Our own pointer: the system one is hidden over the game.
    platform::drawPattern(target, pointer_, 0, input.mouseX, input.mouseY);
}

void DemoScene::DrawTexts(platform::Surface16& target, std::uint32_t tick, const DemoInput& input) {
    if (fonts_ == nullptr) {
        return;
    }
    using platform::EncodedText;
    using platform::FontSpec;
    using platform::Rect;
    using platform::TextPaint;

    FontSpec title;
    title.pixelHeight = 34;
    title.style.bold = true;
    TextPaint paint;
    paint.colour = kWhite;
    fonts_->DrawText(target, Rect{kFieldLeft, 4, kFieldRight, 46}, EncodedText::Utf8("Zorbrix"), title,
                     paint);

    FontSpec small;
    small.pixelHeight = 15;
    TextPaint info;
    info.colour = kCyan;
    // The three escaped bytes are a dash in UTF-8. The space after them ends the last escape.
    fonts_->DrawText(target, Rect{240, 18, kFieldRight, 46},
                     EncodedText::Utf8("platform demo \xE2\x80\x94 tick " + std::to_string(tick)), small,
                     info);

    TextPaint label;
    label.colour = kAmber;
    TextPaint value;
    value.colour = kWhite;
    fonts_->DrawText(target, Rect{634, 72, 784, 92}, EncodedText::Utf8("Mouse"), small, label);
    fonts_->DrawText(target, Rect{634, 94, 784, 114},
                     EncodedText::Utf8(std::to_string(input.mouseX) + ", " + std::to_string(input.mouseY)),
                     small, value);
    fonts_->DrawText(target, Rect{634, 122, 784, 142}, EncodedText::Utf8("Joysticks"), small, label);
    fonts_->DrawText(target, Rect{634, 144, 784, 164}, EncodedText::Utf8(std::to_string(input.joysticks)),
                     small, value);

    fonts_->DrawText(target, Rect{634, 200, 784, 220}, EncodedText::Utf8("Keys held"), small, label);
    std::string keys;
    for (int vk : input.keysHeld) {
        // The separator goes before every label but the first, so the line has no stray space at
        // either end.
        keys += (keys.empty() ? "" : " ") + keyLabel(vk);
    }
    TextPaint wrapped = value;
    // The box is only 150 pixels wide, so a longer list of keys has to break at the spaces between
    // labels.
    wrapped.flags = platform::kTextWordBreak;
    fonts_->DrawText(target, Rect{634, 222, 784, 296}, EncodedText::Utf8(keys.empty() ? "-" : keys), small,
                     wrapped);

    TextPaint centred = label;
    // The caption boxes share their left and right edges with the two lamps, which centres each
    // word under its lamp.
    centred.flags = platform::kTextCenter;
    fonts_->DrawText(target, Rect{640, 324, 700, 344}, EncodedText::Utf8("Left"), small, centred);
    fonts_->DrawText(target, Rect{712, 324, 772, 344}, EncodedText::Utf8("Right"), small, centred);

    FontSpec hint = small;
    hint.pixelHeight = 14;
    fonts_->DrawText(target, Rect{634, 470, 784, 530}, EncodedText::Utf8("Esc quits\nAlt+Enter: full screen"),
                     hint, info);

    // The margin's legend, turned a quarter to read upwards.
    FontSpec turned = small;
    turned.pixelHeight = 16;
    // The angle is in tenths of a degree, so 900 is 90 degrees.
    turned.escapement = 900;
    TextPaint side;
    side.colour = kAmber;
    side.flags = platform::kTextCenter | platform::kTextVCenter | platform::kTextSingleLine;
    // The box is given as for level text, 300 wide and 20 high, which is why it starts left of the
    // screen. Its centre is x 17, the middle of the 34 pixel margin.
    fonts_->DrawText(target, Rect{-133, 285, 167, 305}, EncodedText::Utf8("glass and light on deep space"),
                     turned, side);
}

}  // namespace zorbrix::demo
