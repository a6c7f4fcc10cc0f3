/*
 * Draws a text in a rectangle, with its own font, on the kernel's surface. Draw runs through a
 * chain of gates, first visibility, then the draw count inside a form, then twinkling, then an
 * empty font name or text, and the first that fails ends the call. DrawCount, TwinklePhase and
 * TwinkleStep carry over between calls, so timing is counted in draws, not in milliseconds. The
 * property list lets the interface stream fill in the text, its placement and the font's values.
 */
#include "gui/gp_label.h"

#include "engine/kernel/gp_kernel.h"
#include "platform/text/text_style.h"

namespace zorbrix {

using namespace published;

namespace {

constexpr std::string_view kLabelFont = "Arial";
// Steps of TwinklePhase per draw. The sign also tells Draw whether the label is in its hidden
// part.
constexpr std::int32_t kTwinkleFall = -2;
constexpr std::int32_t kTwinkleRise = 1;

// Setters go through here and create a missing font; the getters fall back to defaults instead, so
// reading a property never changes the label.
TGPFont& FontOf(TGPLabel& w) {
    return w.EnsureFont();
}

// The member pointer lets one null check serve all the float properties of the font.
float FontFloat(const TGPLabel& w, float TGPFont::*field) {
    return w.Font ? (*w.Font).*field : 0.0f;
}

}  // namespace

TGPLabel::TGPLabel(TGPStructure* owner, std::int32_t idClass) : TGPBaseInterface(owner, idClass) {
    // Overrides the true that the TGPInterface constructor has just set.
    Active = false;
    FlagChange = true;
    Font = std::make_unique<TGPFont>();
    Font->Name = std::string(kLabelFont);
    DrawCount = 0;
    TwinkleStep = 0;
}

TGPFont& TGPLabel::EnsureFont() {
    if (!Font) {
        // A font made here does not get the Arial name that the constructor gives.
        Font = std::make_unique<TGPFont>();
    }
    return *Font;
}

// Alignment here is the label's own member, which hides the one in the base, so setting it moves
// the text inside its rectangle and leaves GetScreenPos alone. The pair for Font itself is read
// and skipped by ReadWidget; the font's values come through the entries that follow.
const PropertyList& TGPLabel::Properties() {
    static const PropertyList list(
        &TGPBaseInterface::Properties(),
        {
            published::Text<TGPLabel>(
                "Text", [](const TGPLabel& w) -> const std::string& { return w.Text; },
                [](TGPLabel& w, const std::string& v) { w.Text = v; }),
            Object("Font"),
            Integer<TGPInterface>(
                "Left", IntegerWidth::Int32, [](const TGPInterface& w) { return w.Left; },
                [](TGPInterface& w, std::int32_t v) { w.Left = v; }),
            Integer<TGPInterface>(
                "Top", IntegerWidth::Int32, [](const TGPInterface& w) { return w.Top; },
                [](TGPInterface& w, std::int32_t v) { w.Top = v; }),
            Enumeration<TGPLabel>(
                "Alignment", EnumType::Alignment, [](const TGPLabel& w) { return w.Alignment; },
                [](TGPLabel& w, std::int32_t v) { w.Alignment = static_cast<TGPAlignment>(v); }),
            Enumeration<TGPLabel>(
                "PaintAlways", EnumType::Boolean, [](const TGPLabel& w) { return w.PaintAlways ? 1 : 0; },
                [](TGPLabel& w, std::int32_t v) { w.PaintAlways = v != 0; }),
            Integer<TGPLabel>(
                "Twinkle", IntegerWidth::UInt16, [](const TGPLabel& w) { return w.Twinkle; },
                [](TGPLabel& w, std::int32_t v) { w.Twinkle = static_cast<std::uint16_t>(v); }),
            published::Text<TGPLabel>(
                "FontName", [](const TGPLabel& w) { return w.Font ? w.Font->Name : std::string(); },
                [](TGPLabel& w, const std::string& v) { FontOf(w).Name = v; }),
            Integer<TGPLabel>(
                "FontSize", IntegerWidth::UInt8,
                [](const TGPLabel& w) { return w.Font ? w.Font->Size : kFontDefaultSize; },
                [](TGPLabel& w, std::int32_t v) { FontOf(w).Size = static_cast<std::uint8_t>(v); }),
            // The stored byte, unlike the font's own Copies.
            Integer<TGPLabel>(
                "FontCopies", IntegerWidth::UInt8,
                [](const TGPLabel& w) { return w.Font ? w.Font->StoredCopies() : 1; },
                [](TGPLabel& w, std::int32_t v) { FontOf(w).SetCopies(static_cast<std::uint8_t>(v)); }),
            Enumeration<TGPLabel>(
                "FontCopiesDirection", EnumType::CopiesDirection,
                [](const TGPLabel& w) { return w.Font ? w.Font->CopiesDirection : cdDown; },
                [](TGPLabel& w, std::int32_t v) {
                    FontOf(w).CopiesDirection = static_cast<TCopiesDirection>(v);
                }),
            Float<TGPLabel>(
                "FontDX", [](const TGPLabel& w) { return FontFloat(w, &TGPFont::DX); },
                [](TGPLabel& w, double v) { FontOf(w).DX = static_cast<float>(v); }),
            Float<TGPLabel>(
                "FontDY", [](const TGPLabel& w) { return FontFloat(w, &TGPFont::DY); },
                [](TGPLabel& w, double v) { FontOf(w).DY = static_cast<float>(v); }),
            Float<TGPLabel>(
                "FontRotated", [](const TGPLabel& w) { return FontFloat(w, &TGPFont::Rotated); },
                [](TGPLabel& w, double v) { FontOf(w).Rotated = static_cast<float>(v); }),
            Integer<TGPLabel>(
                "FontColorFront", IntegerWidth::Int32,
                [](const TGPLabel& w) {
                    return static_cast<std::int32_t>(w.Font ? w.Font->ColorFront : kFontDefaultFront);
                },
                [](TGPLabel& w, std::int32_t v) { FontOf(w).ColorFront = static_cast<std::uint32_t>(v); }),
            Integer<TGPLabel>(
                "FontColorBackground", IntegerWidth::Int32,
                [](const TGPLabel& w) {
                    return static_cast<std::int32_t>(w.Font ? w.Font->ColorBackground
                                                            : kFontDefaultBackground);
                },
                [](TGPLabel& w, std::int32_t v) {
                    FontOf(w).ColorBackground = static_cast<std::uint32_t>(v);
                }),
            Float<TGPLabel>(
                "FontDirection", [](const TGPLabel& w) { return FontFloat(w, &TGPFont::Direction); },
                [](TGPLabel& w, double v) { FontOf(w).Direction = static_cast<float>(v); }),
        });
    return list;
}

void TGPLabel::Draw() {
    if (!Visible) {
        return;
    }
    // Only a label inside a form-side widget counts draws. Calls that find DrawCount at 0 or 1
    // return, the one that finds 2 goes on, and later ones return again until ResetDrawCount sets
    // it to 0.
    if (!PaintAlways && dynamic_cast<TGPBaseInterface*>(ParentWidget()) != nullptr) {
        const bool shown = DrawCount == kShownDraw;
        ++DrawCount;
        if (!shown) {
            return;
        }
    }
    // With Twinkle at 4 the phase runs 1, 2, 3, 4 on four visible draws, then 2 and 0 on two
    // hidden ones, and starts again at 1. The clamps matter for odd values: with 3 it falls 3, 1,
    // -1 and is put back to 0 before rising.
    if (PaintAlways && Twinkle > 0) {
        if (TwinklePhase >= Twinkle) {
            TwinkleStep = kTwinkleFall;
            TwinklePhase = Twinkle;
        }
        if (TwinklePhase <= 0) {
            TwinkleStep = kTwinkleRise;
            TwinklePhase = 0;
        }
        TwinklePhase += TwinkleStep;
        if (TwinkleStep < 0) {
            return;
        }
    }
    // Checked after the counters, so they advance even when there is nothing to draw.
    if (!Font || Font->Name.empty() || Text.empty()) {
        return;
    }
    const TScreenPos p = GetScreenPos();
    const TGPRect rect{p.x, p.y, WrapAdd(p.x, PatternWidth), WrapAdd(p.y, PatternHeight)};
    // Left-aligned text needs no flag of its own, so gaNo and gaLeftJustify differ only in the
    // bool passed to DrawTextPass.
    std::uint32_t flags = platform::kTextWordBreak | platform::kTextExpandTabs;
    if (Alignment == gaRightJustify) {
        flags |= platform::kTextRight;
    } else if (Alignment == gaCenter) {
        flags |= platform::kTextCenter;
    }
    try {
        DrawTextPass(TextTargetOf(Kernel()), *Font, Font->ColorFront, Alignment != gaNo, rect, Text, flags);
    } catch (const std::exception&) {
        // A failing text draw is ignored, as the label's own rule says.
    }
}

}  // namespace zorbrix
