/*
 * Edits a string through a few caret operations that keyboard and mouse handling share. A click
 * seen in Draw starts or ends editing and takes or releases the keyboard focus; KeyDown then
 * changes Text through SetCaret, Insert and DeleteSelection. Caret and anchor are stored as
 * written and limited to the text's length when read, so Text may be replaced from outside between
 * calls. Draw paints the selection first and the text over it.
 */
#include "gui/gp_edit.h"

#include <algorithm>

#include "platform/graphics/draw.h"
#include "platform/text/font_library.h"
#include "platform/text/text_style.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix {

namespace vk = platform::vk;

namespace {

// An idle edit centres its text in the field and wraps it.
constexpr std::uint32_t kIdleFlags =
    platform::kTextCenter | platform::kTextVCenter | platform::kTextWordBreak | platform::kTextNoPrefix;
constexpr std::uint32_t kEditingFlags = platform::kTextLeft | platform::kTextTop;
constexpr int kSelectionAlpha = 128;

char AsciiLowerChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

platform::Pixel16 Colour565(std::uint32_t colour) {
    return platform::rgb565(static_cast<std::uint8_t>(colour & 0xFF),
                            static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                            static_cast<std::uint8_t>((colour >> 16) & 0xFF));
}

}  // namespace

TGPEdit::TGPEdit(TGPStructure* owner, std::int32_t idClass) : TGPControls(owner, idClass) {
    // Present from the start, so Draw does not depend on a font property having been written. Its
    // Name is still empty, and no text appears until one is set.
    Font = std::make_unique<TGPFont>();
}

std::size_t TGPEdit::Caret() const {
    // kAtEnd is the largest size_t, so it always reads as the current length, also after Text has
    // changed.
    return std::min(caret_, Text.size());
}

std::size_t TGPEdit::SelectionBegin() const {
    // The anchor may lie on either side of the caret: anchor 5 and caret 2 select [2, 5). Without
    // a selection both ends equal the caret.
    return selecting_ ? std::min(std::min(anchor_, Text.size()), Caret()) : Caret();
}

std::size_t TGPEdit::SelectionEnd() const {
    return selecting_ ? std::max(std::min(anchor_, Text.size()), Caret()) : Caret();
}

void TGPEdit::SetCaret(std::size_t position, bool extendSelection) {
    if (extendSelection && !selecting_) {
        // The anchor is taken before the caret moves and kept while the selection grows. In "abcd"
        // with the caret at the end, Shift+Left twice leaves anchor 4 and caret 2, selecting "cd".
        anchor_ = Caret();
        selecting_ = true;
    } else if (!extendSelection) {
        selecting_ = false;
    }
    // A position past the end is accepted, which lets the Right key pass caret + 1 without a
    // check.
    caret_ = position >= Text.size() ? kAtEnd : position;
}

// With nothing selected this erases zero characters, so Insert can call it unconditionally.
void TGPEdit::DeleteSelection() {
    const std::size_t begin = SelectionBegin();
    Text.erase(begin, SelectionEnd() - begin);
    SetCaret(begin);
}

void TGPEdit::Insert(char c) {
    DeleteSelection();
    // Read after the deletion, which may have moved the caret to the start of the old selection.
    const std::size_t at = Caret();
    Text.insert(Text.begin() + static_cast<std::ptrdiff_t>(at), c);
    SetCaret(at + 1);
}

// Leaves the kernel's focus alone; the Return key and the click in Draw release it themselves.
void TGPEdit::EndEditing() {
    Editing = false;
    selecting_ = false;
}

bool TGPEdit::KeyDown(std::int32_t& key, std::uint32_t shift) {
    // The handler may replace the key, and the switch below acts on the replacement.
    const bool handled = TGPControls::KeyDown(key, shift);
    if (key == kKeyUsed) {
        return handled;
    }
    // An exact match: Shift together with another modifier neither extends the selection nor types
    // upper case.
    const bool extend = shift == kShiftState;
    // Read after the handler, which may have changed Text.
    const std::size_t caret = Caret();
    switch (key) {
        case vk::Back:
            if (HasSelection()) {
                DeleteSelection();
            } else if (caret > 0) {
                Text.erase(caret - 1, 1);
                SetCaret(caret - 1);
            }
            break;
        case vk::Delete:
            if (HasSelection()) {
                DeleteSelection();
            } else if (caret < Text.size()) {
                Text.erase(caret, 1);
                // The caret keeps its place, but this drops a leftover empty selection and turns
                // the position into kAtEnd if the last character went.
                SetCaret(caret);
            }
            break;
        case vk::Return:
            EndEditing();
            if (TGPKernel* kernel = Kernel()) {
                kernel->SetFocusControl(nullptr);
            }
            break;
        case vk::Home:
            SetCaret(0, extend);
            break;
        case vk::End:
            SetCaret(Text.size(), extend);
            break;
        case vk::Left:
            SetCaret(caret > 0 ? caret - 1 : 0, extend);
            break;
        case vk::Right:
            SetCaret(caret + 1, extend);
            break;
        default:
            if (key >= vk::Digit0 && key <= vk::Digit0 + 9) {
                // The key codes of digits and letters equal their ASCII characters, letters in
                // upper case, so a cast is enough. Shift does not change a digit.
                Insert(static_cast<char>(key));
            } else if (key >= vk::LetterA && key < vk::LetterA + 26) {
                const char upper = static_cast<char>(key);
                Insert(extend ? upper : AsciiLowerChar(upper));
            } else {
                // Space, punctuation and every other key are not typed.
                return handled;
            }
            break;
    }
    return true;
}

std::string TGPEdit::DisplayText() const {
    // A false CaretPhase is the visible half of the blink: "abc" with the caret at 1 is drawn as
    // "a|bc".
    if (Editing && Clickable && !CaretPhase) {
        std::string s = Text;
        s.insert(Caret(), 1, '|');
        return s;
    }
    return Text;
}

void TGPEdit::Draw() {
    if (!Visible) {
        return;
    }
    TGPKernel* kernel = Kernel();
    if (kernel == nullptr) {
        return;
    }
    HitTest(GetScreenPos(), PatternWidth, PatternHeight);
    if (IsHot(*kernel, *this) && MouseButtonDown(*kernel)) {
        const std::uint32_t now = NowMs();
        if (now - LastClickTime > kClickRepeatMs) {
            LastClickTime = now;
            if (Clickable) {
                if (Editing) {
                    kernel->SetFocusControl(nullptr);
                    EndEditing();
                } else if (Enabled) {
                    // Enabled matters for starting only; an edit disabled while editing can still
                    // be ended by a click.
                    kernel->SetFocusControl(this);
                    Editing = true;
                    SetCaret(Text.size());
                }
            }
        }
    }
    if (Editing && Clickable) {
        const std::uint32_t now = NowMs();
        if (now - LastClickTime > kCaretBlinkMs) {
            CaretPhase = !CaretPhase;
            LastClickTime = now;
        }
    }
    if (!Font) {
        return;
    }
    const TTextTarget target = TextTarget();
    const TGPRect rect{Left, Top, WrapAdd(Left, PatternWidth), WrapAdd(Top, PatternHeight)};
    try {
        // Needs what the text pass needs, so no highlight appears where no text could be drawn.
        if (Editing && HasSelection() && target.Surface != nullptr && target.Fonts != nullptr &&
            !Font->Name.empty()) {
            platform::FontSpec spec;
            spec.family = Font->Name;
            spec.pixelHeight = Font->Size;
            const std::string before = DisplayText().substr(0, SelectionBegin());
            const std::string selected = Text.substr(SelectionBegin(), SelectionEnd() - SelectionBegin());
            // Editing text is left-aligned, so the width of the text before the selection is the
            // highlight's offset from the left edge.
            const int x0 =
                target.Fonts->MeasureExtent(platform::EncodedText::Ansi(before, target.Charset), spec).width;
            const int w =
                target.Fonts->MeasureExtent(platform::EncodedText::Ansi(selected, target.Charset), spec)
                    .width;
            platform::fillBlended(
                *target.Surface,
                platform::Rect{rect.Left + x0, rect.Top, rect.Left + x0 + w, rect.Top + Font->Size},
                Colour565(Font->ColorBackground), kSelectionAlpha);
        }
        // The idle text takes the background colour and the text being edited the front colour.
        DrawTextPass(target, *Font, Editing ? Font->ColorFront : Font->ColorBackground, Alignment != gaNo,
                     rect, DisplayText(), Editing ? kEditingFlags : kIdleFlags);
    } catch (const std::exception&) {
        // A failing text draw leaves the field empty for this frame.
    }
}

}  // namespace zorbrix
