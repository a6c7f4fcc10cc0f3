#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kernel/hud_stage.h"
#include "engine/stream/data_fields.h"
#include "gui/gp_interface.h"

namespace zorbrix {

class TGPPhantom;
struct TOneInterface;

// The status display around the playfield: panels and, on them, texts, numbers, bars, counters and
// icon rows that follow the game's typed data fields. These widgets are made in code for each game
// and belong to the kernel's HUD list (its extras), which draws them in creation order whenever
// the condition is not the full-screen menu. A widget made with a panel as owner is placed
// relative to the panel. Each one steps (PrepareHud) apart from drawing (PaintHud), so that a
// frame whose status display looks as before can keep its pixels.
class TGPGameInterface : public TGPInterface, public TGPFieldBinding, public IHudWidget {
public:
    TGPGameInterface(TGPStructure* owner, std::int32_t idClass);
    ~TGPGameInterface() override;

    // PrepareHud, then PaintHud.
    void Draw() final;

    const PropertyList& Published() const override { return Properties(); }
    static const PropertyList& Properties();

    // Data.Clear frees the field; the widget only lets go of it.
    void UnbindField(TGPField& field) override;

protected:
    // Takes Field as the bound field and becomes its widget.
    void Bind(TGPField* field);

private:
    THudLook drawLook_;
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
    void PrepareHud(THudLook& look) override;
    void PaintHud() override;
    TOneInterface* Definition() const { return definition_; }

private:
    TOneInterface* definition_ = nullptr;
    platform::Picture* picture_ = nullptr;
    TScreenPos at_;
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
    void PrepareHud(THudLook& look) override;
    void PaintHud() override;
    // UnitsPerFrame := (MaxValue - MinValue) div the phantom's frame count (0 without frames).
    void SetMaxValue(std::int32_t value) override;
    TGPPhantom* Phantom() const { return phantom_; }

protected:
    // The picture of the phantom's definition (nullptr without one or without a surface).
    platform::Picture* PhantomPicture() const;
    // Runs Walk with a function that places the phantom for one pattern (index, x, y) as drawing
    // does and notes the pattern in Look and for PaintPatterns.
    template <class Walk>
    void PreparePatterns(THudLook& look, Walk&& walk);
    // Draws the prepared patterns.
    void PaintPatterns() const;
    // The phantom's pattern width, the step between repeated pictures.
    std::int32_t PhantomWidth() const;
    std::int32_t FrameCount() const;

    struct TPlaced {
        std::int32_t Index;
        std::int32_t X;
        std::int32_t Y;
    };
    TGPPhantom* phantom_ = nullptr;
    // What the last PrepareHud chose to draw.
    platform::Picture* picture_ = nullptr;
    std::vector<TPlaced> placed_;
};

// A row of identical pictures, one per unit of the value between MinValue and MaxValue (lives).
class TGPCount : public TGPProgress {
public:
    using TGPProgress::TGPProgress;
    std::string_view ClassName() const override { return "TGPCount"; }
    void PrepareHud(THudLook& look) override;

    std::int32_t RepeatFrame = 0;
};

// One picture chosen by the value: class k shows for value k + 1; other values keep the last.
class TGPIcon : public TGPCount {
public:
    using TGPCount::TGPCount;
    std::string_view ClassName() const override { return "TGPIcon"; }
    void PrepareHud(THudLook& look) override;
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
    void PrepareHud(THudLook& look) override;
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
    void PrepareHud(THudLook& look) override;
    void PaintHud() override;

    std::string Text;
    TGPAlignment Alignment = gaNo;

private:
    bool paint_ = false;
    TGPRect rect_{};
    std::uint32_t flags_ = 0;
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
    void PrepareHud(THudLook& look) override;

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
