#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/stream/data_fields.h"
#include "gui/gp_interface.h"

namespace zorbrix {

class TGPPhantom;
struct TOneInterface;

// The status display around the playfield: panels and, on them, texts, numbers, bars, counters and
// icon rows that follow the game's typed data fields. These widgets are made in code for each game
// and belong to the kernel's HUD list (its extras), which draws them in creation order whenever
// the condition is not the full-screen menu. A widget made with a panel as owner is placed
// relative to the panel.
class TGPGameInterface : public TGPInterface, public TGPFieldBinding {
public:
    TGPGameInterface(TGPStructure* owner, std::int32_t idClass);
    ~TGPGameInterface() override;

    const PropertyList& Published() const override { return Properties(); }
    static const PropertyList& Properties();

    // Data.Clear frees the field; the widget only lets go of it.
    void UnbindField(TGPField& field) override;

protected:
    // Takes Field as the bound field and becomes its widget.
    void Bind(TGPField* field);
};

// Makes a HUD widget of class W (owner and the class's further arguments) in the kernel's HUD
// list, which owns it, and returns it. Throws std::invalid_argument without a kernel.
template <class W, class... Args>
W& CreateHudWidget(TGPStructure* owner, Args&&... args);
void AddToHudList(std::unique_ptr<TGPGameInterface> widget);

// A panel picture: the interface definition of its class (picture from "BMP_Interface"), placed
// at the definition's Left and Top when its Position is 0.
class TGPPanel : public TGPGameInterface {
public:
    TGPPanel(TGPStructure* owner, std::int32_t idClass);

    std::string_view ClassName() const override { return "TGPPanel"; }
    void Draw() override;
    TOneInterface* Definition() const { return definition_; }

private:
    TOneInterface* definition_ = nullptr;
};

// A bar: one phantom whose frame follows the bound field's value, a frame per UnitsPerFrame.
class TGPProgress : public TGPGameInterface {
public:
    // The bound field: none for ftNo; the one Variable already holds; else a new field of Type in
    // the kernel's data, stored into Variable. The phantom of class IDClass comes from the
    // kernel's phantom stock and goes back there with the widget.
    TGPProgress(TGPStructure* owner, TGPField** variable, TGPFieldType type, std::int32_t idClass);
    ~TGPProgress() override;

    std::string_view ClassName() const override { return "TGPProgress"; }
    void Draw() override;
    // UnitsPerFrame := (MaxValue - MinValue) div the phantom's frame count (0 without frames).
    void SetMaxValue(std::int32_t value) override;
    TGPPhantom* Phantom() const { return phantom_; }

protected:
    // Draws the phantom's frame Index at (X, Y); nothing for a frame the picture lacks.
    void DrawPhantom(std::int32_t index, std::int32_t x, std::int32_t y);
    // The phantom's pattern width, the step between repeated pictures.
    std::int32_t PhantomWidth() const;
    std::int32_t FrameCount() const;

    TGPPhantom* phantom_ = nullptr;
};

// A row of identical pictures, one per unit of the value between MinValue and MaxValue (lives).
class TGPCount : public TGPProgress {
public:
    using TGPProgress::TGPProgress;
    std::string_view ClassName() const override { return "TGPCount"; }
    void Draw() override;

    std::int32_t RepeatFrame = 0;
};

// One picture chosen by the value: class k shows for value k + 1; other values keep the last.
class TGPIcon : public TGPCount {
public:
    using TGPCount::TGPCount;
    std::string_view ClassName() const override { return "TGPIcon"; }
    void Draw() override;
    void SetIconClasses(std::vector<std::int32_t> classes) { iconClasses_ = std::move(classes); }
    const std::vector<std::int32_t>& IconClasses() const { return iconClasses_; }

private:
    std::vector<std::int32_t> iconClasses_;
};

// A row of pictures, one per element of an array field, each showing the element's frame.
class TGPCountArray : public TGPCount {
public:
    using TGPCount::TGPCount;
    std::string_view ClassName() const override { return "TGPCountArray"; }
    void Draw() override;
};

// A text in a rectangle of PatternWidth x PatternHeight (100 x 40 at creation), in its own font
// (Arial, 12 pixels at creation).
class TGPText : public TGPGameInterface {
public:
    static constexpr std::int32_t kDefaultWidth = 100;
    static constexpr std::int32_t kDefaultHeight = 40;
    static constexpr std::uint8_t kDefaultFontSize = 12;

    TGPText(TGPStructure* owner, std::int32_t idClass);

    std::string_view ClassName() const override { return "TGPText"; }
    const PropertyList& Published() const override { return Properties(); }
    static const PropertyList& Properties();
    void Draw() override;

    std::string Text;
    TGPAlignment Alignment = gaNo;
};

// A text that shows its own field: the value as text, or TxtFormat formatted with the integer
// value + Offset. An invalid TxtFormat is cleared at its first failure (the error passes on).
class TGPDataText : public TGPText {
public:
    // Always makes a new field of Type for itself and stores it into Variable.
    TGPDataText(TGPStructure* owner, TGPField** variable, TGPFieldType type, std::int32_t idClass);

    std::string_view ClassName() const override { return "TGPDataText"; }
    const PropertyList& Published() const override { return Properties(); }
    static const PropertyList& Properties();
    void Draw() override;

    std::string TxtFormat;
    std::int32_t Offset = 0;
};

template <class W, class... Args>
W& CreateHudWidget(TGPStructure* owner, Args&&... args) {
    auto widget = std::make_unique<W>(owner, std::forward<Args>(args)...);
    W& w = *widget;
    AddToHudList(std::move(widget));
    return w;
}

}  // namespace zorbrix
