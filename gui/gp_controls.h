#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/kernel/kernel_services.h"
#include "gui/gp_form.h"

namespace zorbrix {

// A picture button. Patterns: 0 disabled, 1 hot, 2 normal, 3 hot and pressed; OnGPMouseDown
// fires in every frame the button is held.
class TGPButton : public TGPForm {
public:
    TGPButton(TGPStructure* owner, std::int32_t idClass) : TGPForm(owner, idClass) {}

    std::string_view ClassName() const override { return "TGPButton"; }
    const PropertyList& Published() const override { return Properties(); }
    static const PropertyList& Properties();

    void Show(TGPStructure* sender) override;
    void Hide() override;
    std::int32_t ShowMain(TGPStructure* sender) override;
    void Draw() override;

    bool Enabled = false;
    // Stored, not used by the widget set.
    std::string FocusAnimat;

protected:
    // Moves P by half the surface less half the pattern for a centred widget.
    TScreenPos Centred(TScreenPos p) const;
};

// Patterns: 0 disabled, 1 hot, 2 normal, 3 hot and checked, 4 checked. Each accepted click
// (600 ms apart while held) flips Checked and fires OnGPClick.
class TGPCheckBox : public TGPButton {
public:
    TGPCheckBox(TGPStructure* owner, std::int32_t idClass) : TGPButton(owner, idClass) {}

    std::string_view ClassName() const override { return "TGPCheckBox"; }
    const PropertyList& Published() const override { return Properties(); }
    static const PropertyList& Properties();

    void Draw() override;

    bool Checked = false;
};

// A bar of segments PatternWidth wide with a thumb; a held click steps Value by 1 every 300 ms,
// down on the left half, up on the right. Width and Height (the sprite's) are the whole bar.
// Patterns: 0/1 caps disabled, 2/3 hot, 4/5 normal, 8 left cap decreasing, 9 right cap
// increasing, 10 middle segment, 11 thumb.
class TGPTrackBar : public TGPButton {
public:
    TGPTrackBar(TGPStructure* owner, std::int32_t idClass) : TGPButton(owner, idClass) {}

    std::string_view ClassName() const override { return "TGPTrackBar"; }
    const PropertyList& Published() const override { return Properties(); }
    static const PropertyList& Properties();

    void Draw() override;

    std::int32_t Min = 0;
    std::int32_t Max = 0;
    std::int32_t Value = 0;
};

// A control that takes typed keys while it is the kernel's FocusControl.
class TGPControls : public TGPButton, public IFocusControl {
public:
    TGPControls(TGPStructure* owner, std::int32_t idClass) : TGPButton(owner, idClass) {}

    std::string_view ClassName() const override { return "TGPControls"; }
    const PropertyList& Published() const override { return Properties(); }
    static const PropertyList& Properties();

    // Edits and grids neither fire OnGPMove nor hide on TimeShow.
    void Move(std::uint8_t mode, const TGPRect& area, TMoveData* data) override {}

    // IFocusControl: fires OnGPKeyDown; false without one.
    bool KeyDown(std::int32_t& key, std::uint32_t shift) override;

    // The font, created when a property first needs it.
    TGPFont& EnsureFont();

    TGPKeyEvent OnGPKeyDown;

protected:
    TTextTarget TextTarget() const;
};

}  // namespace zorbrix
