#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/gp_controls.h"

namespace zorbrix {

// A one-line text field. A click while clickable and enabled starts editing and takes the
// kernel's keyboard focus; a second click or Enter ends it. While editing, typed digits and
// letters go in at the caret (upper case only with exactly Shift held), Backspace and Delete
// remove the character before or after it, Home, End and the arrows move it, and with Shift they
// select; typing or deleting replaces the selection. The edit draws its text only, no picture.
class TGPEdit : public TGPControls {
public:
    TGPEdit(TGPStructure* owner, std::int32_t idClass);

    std::string_view ClassName() const override { return "TGPEdit"; }
    const PropertyList& Published() const override { return Properties(); }
    static const PropertyList& Properties() { return TGPControls::Properties(); }

    void Draw() override;

    // IFocusControl: the key event first; then, unless it used the key up, the edit keys. The
    // key code stays as it was, so the window's own keys still see it.
    bool KeyDown(std::int32_t& key, std::uint32_t shift) override;
    // The edit types at its caret itself; the kernel's append-only typing is not wanted.
    std::string* EditText() override { return nullptr; }
    void EndEditing() override;

    // Characters before the caret (the text's length when it is at the end).
    std::size_t Caret() const;
    void SetCaret(std::size_t position, bool extendSelection = false);
    // The selected characters [begin, end); empty when nothing is selected.
    std::size_t SelectionBegin() const;
    std::size_t SelectionEnd() const;
    bool HasSelection() const { return SelectionBegin() != SelectionEnd(); }
    // The string drawn: while editing with the caret shown, "|" stands at the caret.
    std::string DisplayText() const;

    std::string Text = "Text";
    bool Editing = false;
    // Clicks toggle editing; the grid clears it on its in-place editor.
    bool Clickable = true;
    bool CaretPhase = false;

private:
    void DeleteSelection();
    void Insert(char c);

    static constexpr std::size_t kAtEnd = static_cast<std::size_t>(-1);
    // Follows the end of the text until a key moves it, so a text set from outside keeps the
    // caret after its last character.
    std::size_t caret_ = kAtEnd;
    std::size_t anchor_ = kAtEnd;
    bool selecting_ = false;
};

}  // namespace zorbrix
