/*
 * Handles mouse input and painting in one step: a Draw call runs the hit test, reads hover and the
 * mouse button from the kernel, updates the widget's value, fires its event and then paints the
 * pattern for the resulting state. A click is therefore noticed while the widget is being drawn,
 * not in between. The check box and the track bar space out repeats through LastClickTime, whereas
 * the plain button fires without a limit. Property lists chain to the parent class's list, and
 * writing a font property creates the font if there is none yet.
 */
#include "gui/gp_controls.h"

#include <algorithm>

#include "platform/graphics/picture.h"

namespace zorbrix {

using namespace published;

namespace {

// Button states, which are also the patterns of its picture.
constexpr std::int32_t kStateDisabled = 0;
constexpr std::int32_t kStateHot = 1;
constexpr std::int32_t kStateNormal = 2;
constexpr std::int32_t kStatePressed = 3;
// Added to the hot or normal state of a checked box: 1 + 2 = 3 when hot, 2 + 2 = 4 when not.
// Pattern 3 therefore means pressed on a button but hot and checked on a check box.
constexpr std::int32_t kCheckedOffset = 2;

// Track bar patterns.
constexpr std::int32_t kTrackHot = 2;
// The hot and normal values name the left cap; the right cap is drawn as the value plus one, so
// each pair has to stay adjacent in the picture.
constexpr std::int32_t kTrackNormal = 4;
constexpr std::int32_t kTrackLeftDecreasing = 8;
constexpr std::int32_t kTrackRightIncreasing = 9;
constexpr std::int32_t kTrackMiddle = 10;
constexpr std::int32_t kTrackThumb = 11;
constexpr std::int32_t kTrackMinSegments = 3;

// The unsigned subtraction stays right when the millisecond counter wraps: last 0xFFFFFF00 and now
// 0x00000200 give 0x300, or 768 ms. The comparison is strict, so exactly the interval is not yet
// due.
bool ClickDue(std::uint32_t now, std::uint32_t last, std::uint32_t interval) {
    return now - last > interval;
}

}  // namespace

const PropertyList& TGPButton::Properties() {
    // Built on the first call and kept for the whole run. The list holds a pointer to the parent's
    // list, which works because that one is a static too.
    static const PropertyList list(
        &TGPForm::Properties(),
        {
            Enumeration<TGPButton>(
                "Enabled", EnumType::Boolean, [](const TGPButton& w) { return w.Enabled ? 1 : 0; },
                [](TGPButton& w, std::int32_t v) { w.Enabled = v != 0; }),
            Integer<TGPInterface>(
                "Left", IntegerWidth::Int32, [](const TGPInterface& w) { return w.Left; },
                [](TGPInterface& w, std::int32_t v) { w.Left = v; }),
            Integer<TGPInterface>(
                "Top", IntegerWidth::Int32, [](const TGPInterface& w) { return w.Top; },
                [](TGPInterface& w, std::int32_t v) { w.Top = v; }),
            published::Text<TGPButton>(
                "FocusAnimat", [](const TGPButton& w) -> const std::string& { return w.FocusAnimat; },
                [](TGPButton& w, const std::string& v) { w.FocusAnimat = v; }),
        });
    return list;
}

// Does not call TGPForm::Show, so showing a button leaves the kernel's condition and the form's
// tick counter alone. OnGPShow runs first, and Visible becomes true afterwards whatever the
// handler set it to.
void TGPButton::Show(TGPStructure* sender) {
    SetOwnerLink(sender);
    if (OnGPShow) {
        OnGPShow(*this);
    }
    Visible = true;
}

// TGPForm::Hide returns right after BaseHide for a class other than TGPForm itself, so its form
// clean-up does not run for a button.
void TGPButton::Hide() {
    TGPForm::Hide();
}

// Fires no OnGPShow and ignores the sender; the owner link stays as it was.
std::int32_t TGPButton::ShowMain(TGPStructure* sender) {
    Visible = true;
    return 0;
}

TScreenPos TGPButton::Centred(TScreenPos p) const {
    // With a surface 800 wide, a pattern 100 wide and x = 10, the result is 10 + 400 - 50 = 360.
    // Other alignments, and a widget without a kernel, get their position back unchanged.
    if (Alignment == gaCenter) {
        if (const TGPKernel* kernel = Kernel()) {
            p.x += kernel->SurfaceWidth() / 2 - PatternWidth / 2;
            p.y += kernel->SurfaceHeight() / 2 - PatternHeight / 2;
        }
    }
    return p;
}

void TGPButton::Draw() {
    if (!Visible) {
        return;
    }
    TGPKernel* kernel = Kernel();
    if (kernel == nullptr) {
        return;
    }
    TScreenPos p = GetScreenPos();
    HitTest(p, PatternWidth, PatternHeight);
    std::int32_t state = kStateDisabled;
    if (Enabled) {
        if (!IsHot(*kernel, *this)) {
            state = kStateNormal;
        } else if (!MouseButtonDown(*kernel)) {
            state = kStateHot;
        } else {
            state = kStatePressed;
            if (OnGPMouseDown) {
                OnGPMouseDown(*this);
            }
        }
    }
    // The handler may have hidden the button.
    if (!Visible) {
        return;
    }
    // Looked up after the handler has run, so a button without a picture still reacts to the
    // mouse; it just draws nothing and keeps its old PatternIndex.
    platform::Picture* picture = GetPicture();
    if (picture == nullptr) {
        return;
    }
    PatternIndex = state;
    DrawPattern(*picture, state, Centred(p));
}

const PropertyList& TGPCheckBox::Properties() {
    static const PropertyList list(
        &TGPButton::Properties(),
        {
            Enumeration<TGPCheckBox>(
                "Checked", EnumType::Boolean, [](const TGPCheckBox& w) { return w.Checked ? 1 : 0; },
                [](TGPCheckBox& w, std::int32_t v) { w.Checked = v != 0; }),
        });
    return list;
}

void TGPCheckBox::Draw() {
    if (!Visible) {
        return;
    }
    TGPKernel* kernel = Kernel();
    platform::Picture* picture = GetPicture();
    // Unlike the button, a check box without a picture stops before the hit test, so it cannot be
    // toggled either.
    if (kernel == nullptr || picture == nullptr) {
        return;
    }
    const TScreenPos p = GetScreenPos();
    HitTest(p, PatternWidth, PatternHeight);
    std::int32_t state = kStateDisabled;
    if (Enabled) {
        const bool hot = IsHot(*kernel, *this);
        const std::int32_t base = hot ? kStateHot : kStateNormal;
        if (hot && MouseButtonDown(*kernel)) {
            const std::uint32_t now = NowMs();
            // The limit also covers a quick release and second press: within the interval it is
            // ignored just like a held button.
            if (ClickDue(now, LastClickTime, kClickRepeatMs)) {
                LastClickTime = now;
                // Flipped before the event, so the handler reads the new value.
                Checked = !Checked;
                if (OnGPClick) {
                    OnGPClick(*this);
                }
            }
        }
        // Chosen after the click was handled, so the new check mark, or a change the handler made
        // to Checked, shows in this same frame. A disabled box uses pattern 0 whether checked or
        // not.
        state = Checked ? base + kCheckedOffset : base;
    }
    PatternIndex = state;
    DrawPattern(*picture, state, Centred(p));
}

const PropertyList& TGPTrackBar::Properties() {
    static const PropertyList list(
        &TGPButton::Properties(),
        {
            Integer<TGPTrackBar>(
                "Min", IntegerWidth::Int32, [](const TGPTrackBar& w) { return w.Min; },
                [](TGPTrackBar& w, std::int32_t v) { w.Min = v; }),
            Integer<TGPTrackBar>(
                "Max", IntegerWidth::Int32, [](const TGPTrackBar& w) { return w.Max; },
                [](TGPTrackBar& w, std::int32_t v) { w.Max = v; }),
            Integer<TGPTrackBar>(
                "Value", IntegerWidth::Int32, [](const TGPTrackBar& w) { return w.Value; },
                [](TGPTrackBar& w, std::int32_t v) { w.Value = v; }),
            Integer<TGPTrackBar>(
                "Width", IntegerWidth::Int32, [](const TGPTrackBar& w) { return w.Width; },
                [](TGPTrackBar& w, std::int32_t v) { w.Width = v; }),
            Integer<TGPTrackBar>(
                "Height", IntegerWidth::Int32, [](const TGPTrackBar& w) { return w.Height; },
                [](TGPTrackBar& w, std::int32_t v) { w.Height = v; }),
        });
    return list;
}

void TGPTrackBar::Draw() {
    if (!Visible) {
        return;
    }
    TGPKernel* kernel = Kernel();
    platform::Picture* picture = GetPicture();
    // A zero PatternWidth would divide by zero in the segment count below.
    if (kernel == nullptr || picture == nullptr || Width == 0 || PatternWidth == 0) {
        return;
    }
    TScreenPos p = GetScreenPos();
    // Width 200 with patterns 20 wide gives 10 segments; Width 40 gives 2, which is raised to 3 so
    // that both caps have a place.
    const std::int32_t n = std::max(Width / PatternWidth, kTrackMinSegments);
    HitTest(p, Width, Height);
    const bool hot = IsHot(*kernel, *this);
    const std::int32_t state = !Enabled ? kStateDisabled : (hot ? kTrackHot : kTrackNormal);
    enum class Action { None, Decrease, Increase } action = Action::None;
    // A bar whose Min equals its Max takes no clicks, so OnGPClick stays silent as well.
    if (Enabled && hot && MouseButtonDown(*kernel) && !(Min == 0 && Max == 0) && Min != Max) {
        const std::uint32_t now = NowMs();
        if (ClickDue(now, LastClickTime, kTrackRepeatMs)) {
            // Computed in 64 bits so a large position plus half the width cannot overflow. With x
            // = 100 and Width 200 the middle is 200: a click at 200 still decreases, one at 201
            // increases.
            const std::int64_t middle = static_cast<std::int64_t>(p.x) + Width / 2;
            if (kernel->MouseX >= p.x && kernel->MouseX <= middle) {
                // Set even when Value already stands at its limit: the cap still lights up and
                // OnGPClick still fires, but Value stays put. The action lasts for this one Draw,
                // so the lit cap shows for a single frame per step.
                action = Action::Decrease;
                if (Value > Min) {
                    --Value;
                }
            } else {
                action = Action::Increase;
                if (Value < Max) {
                    ++Value;
                }
            }
            // Stamped after the step but before the handler, so time spent in the handler counts
            // towards the next interval.
            LastClickTime = now;
            if (OnGPClick) {
                OnGPClick(*this);
            }
        }
    }
    PatternIndex = state;
    p = Centred(p);
    DrawPattern(*picture, action == Action::Decrease ? kTrackLeftDecreasing : state, p);
    // With n = 10 the left cap is segment 0, the middles are 1 to 7 and the right cap is 8. With n
    // = 3 the loop does not run and the caps touch.
    for (std::int32_t k = 1; k <= n - 3; ++k) {
        DrawPattern(*picture, kTrackMiddle, {p.x + k * PatternWidth, p.y});
    }
    DrawPattern(*picture, action == Action::Increase ? kTrackRightIncreasing : state + 1,
                {p.x + (n - 2) * PatternWidth, p.y});
    // Pixels per unit of Value: Width 200, patterns 20 wide and a range of 0 to 100 give (200 -
    // 60) / 100 = 1.4. The subtraction is done in doubles because Max - Min may not fit 32 bits;
    // an empty range gets 0 instead of a division by zero.
    const double scale = Max == Min ? 0.0
                                    : (static_cast<double>(Width) - 3.0 * PatternWidth) /
                                          (static_cast<double>(Max) - static_cast<double>(Min));
    // Measured back from the right end. In the same example Value 100 lands at x + 160, where the
    // right cap starts, and Value 0 at x + 20, where the left cap ends.
    const double thumb = static_cast<double>(p.x) + Width - 2.0 * PatternWidth -
                         scale * (static_cast<double>(Max) - static_cast<double>(Value));
    // Value is published and may lie far outside Min to Max; converting a double beyond the 32-bit
    // range would be undefined, so it is bounded first.
    const auto x = static_cast<std::int32_t>(std::clamp(thumb, -1e9, 1e9));
    // Shifted left by half a pattern so the thumb's middle sits on the computed point.
    DrawPattern(*picture, kTrackThumb, {x - PatternWidth / 2, p.y});
}

const PropertyList& TGPControls::Properties() {
    static const PropertyList list(
        &TGPButton::Properties(),
        {
            Object("Font"),
            published::Text<TGPControls>(
                "FontName", [](const TGPControls& w) { return w.Font ? w.Font->Name : std::string(); },
                [](TGPControls& w, const std::string& v) { w.EnsureFont().Name = v; }),
            Integer<TGPControls>(
                "FontSize", IntegerWidth::UInt8,
                [](const TGPControls& w) { return w.Font ? w.Font->Size : kFontDefaultSize; },
                [](TGPControls& w, std::int32_t v) { w.EnsureFont().Size = static_cast<std::uint8_t>(v); }),
            Integer<TGPControls>(
                "FontColorFront", IntegerWidth::Int32,
                [](const TGPControls& w) {
                    // Reading falls back to the default without creating a font. The cast carries
                    // the unsigned colour through a signed property with its bits unchanged.
                    return static_cast<std::int32_t>(w.Font ? w.Font->ColorFront : kFontDefaultFront);
                },
                [](TGPControls& w, std::int32_t v) {
                    // Writing creates the font if needed; fields not written keep their defaults.
                    w.EnsureFont().ColorFront = static_cast<std::uint32_t>(v);
                }),
            Integer<TGPControls>(
                "FontColorBackground", IntegerWidth::Int32,
                [](const TGPControls& w) {
                    return static_cast<std::int32_t>(w.Font ? w.Font->ColorBackground
                                                            : kFontDefaultBackground);
                },
                [](TGPControls& w, std::int32_t v) {
                    w.EnsureFont().ColorBackground = static_cast<std::uint32_t>(v);
                }),
            Event("OnGPKeyDown", &TGPControls::OnGPKeyDown),
        });
    return list;
}

bool TGPControls::KeyDown(std::int32_t& key, std::uint32_t shift) {
    if (!OnGPKeyDown) {
        return false;
    }
    // The handler works on a 16-bit copy, which is written back so that the caller sees a key it
    // changed or marked as used.
    auto code = static_cast<std::int16_t>(key);
    OnGPKeyDown(*this, code, shift);
    key = code;
    return true;
}

// The reference stays valid until Font is replaced or the widget is destroyed.
TGPFont& TGPControls::EnsureFont() {
    if (!Font) {
        Font = std::make_unique<TGPFont>();
    }
    return *Font;
}

TTextTarget TGPControls::TextTarget() const {
    return TextTargetOf(Kernel());
}

}  // namespace zorbrix
