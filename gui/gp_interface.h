#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/kernel/kernel_services.h"
#include "engine/object/gp_sprite.h"
#include "gui/gp_font.h"
#include "gui/handler_table.h"
#include "gui/property_list.h"

namespace zorbrix {

namespace platform {
class Picture;
}

class TGPField;
class TGPKernel;

// Every widget the interface stream creates gets this class id.
inline constexpr std::int32_t kInterfaceIDClass = 200;
// Clicks act only when this long has passed since the widget's last accepted click (ms).
inline constexpr std::uint32_t kClickRepeatMs = 600;
inline constexpr std::uint32_t kTrackRepeatMs = kClickRepeatMs / 2;
inline constexpr std::uint32_t kCaretBlinkMs = 600;
// The kernel's mouse tracking bit that lets widgets follow the mouse.
inline constexpr std::uint8_t kWidgetMouseTracking = 2;

enum TGPAlignment : std::uint8_t { gaNo = 0, gaLeftJustify = 1, gaRightJustify = 2, gaCenter = 3 };

struct TScreenPos {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The common base of all widgets: an engine sprite with a rectangle, a picture item, an optional
// font and a link to the widget it was created in. Status display widgets derive from it
// directly; the form-side widgets through TGPBaseInterface.
class TGPInterface : public TGPSprite, public IFormWidget {
public:
    // With a widget as Owner, that widget becomes the parent and the sprite's owner is its kernel.
    TGPInterface(TGPStructure* owner, std::int32_t idClass);
    ~TGPInterface() override;

    // The class name the data uses ("TGPForm"); "class is exactly X" compares it.
    virtual std::string_view ClassName() const = 0;
    // The published properties of the widget's class, in stored order.
    virtual const PropertyList& Published() const { return Properties(); }
    static const PropertyList& Properties();

    void LoadImages() override {}
    void Draw() override {}
    virtual void SetMaxValue(std::int32_t value) { MaxValue = value; }

    // IFormWidget.
    TGPRect WidgetRect() const override;
    std::int32_t Cursor() const override { return cursor_; }
    void SetCursor(std::int32_t value) { cursor_ = static_cast<std::int16_t>(value); }

    // (Left, Top), from (0, 0) for an aligned form-side widget, plus the parent's Left and Top
    // (one level only).
    TScreenPos GetScreenPos() const;
    TGPInterface* ParentWidget() const { return parent_; }
    // The parent widget, else the kernel: where the widget is inserted and its name validated.
    TGPStructure* Container() const;
    // Checks the new name against the container's widgets (raising EComponentError for one in
    // use), then takes it.
    void SetName(std::string_view name);

    // The main window the interface stream bound this widget's events to; forms also ask it for
    // the mouse control option and the return-to-game flag. May be absent.
    IEventTarget* EventTarget = nullptr;

    platform::Picture* ImageItem = nullptr;
    bool Active = true;
    TGPField* BoundField = nullptr;
    bool FlagChange = true;
    std::int32_t UnitsPerFrame = 0;
    std::int32_t MinValue = 0;
    std::int32_t MaxValue = 0;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t PatternWidth = 0;
    std::int32_t PatternHeight = 0;
    std::int32_t Depth = 0;
    // The pattern of the picture last drawn (a button's state).
    std::int32_t PatternIndex = 0;
    // System tick count (ms) of the last accepted click; also the caret's blink time.
    std::uint32_t LastClickTime = 0;
    std::unique_ptr<TGPFont> Font;

    // Handler names the events were bound with (for dumps and writing the data back).
    std::map<std::string, std::string, std::less<>> BoundHandlers;

protected:
    // Millisecond tick count of the kernel's clock.
    std::uint32_t NowMs() const;

private:
    TGPInterface* parent_ = nullptr;
    std::int16_t cursor_ = 0;
};

// Base of the form-side widgets: forms, buttons and the other controls, labels and images.
class TGPBaseInterface : public TGPInterface {
public:
    TGPBaseInterface(TGPStructure* owner, std::int32_t idClass);

    const PropertyList& Published() const override { return Properties(); }
    static const PropertyList& Properties();

    void Hide() override;
    void Draw() override {}
    virtual void ResetDrawCount();
    // Forms: Owner is the caller when a form is already active, and the form becomes the active
    // one. Other widgets: Owner is the caller. Depth follows from Owner.
    virtual void SetOwnerLink(TGPStructure* caller);
    // False without a mouse. Otherwise true, and the widget becomes hot (by the hot widget rule)
    // when the mouse is inside; outside, a hot widget hands hotness back to its Owner.
    bool HitTest(TScreenPos p, std::int32_t width, std::int32_t height);
    // Frees the pictures of the children, then this widget's own.
    virtual void FreeImages();
    // The picture named Paint from the forms registry, loaded on first use; nullptr without one.
    platform::Picture* GetPicture();
    // Draws pattern Index of the picture at P (nothing for an index the picture does not have).
    void DrawPattern(platform::Picture& picture, std::int32_t index, TScreenPos p) const;

    // The widget that showed this one (for a form: the form active before it).
    TGPStructure* Owner = nullptr;
    std::string Paint;
    TGPAlignment Alignment = gaNo;
    std::int32_t DrawCount = 0;
    bool Transparent = false;
    std::uint32_t TransparentColor = 0;
    TNotifyEvent OnGPClick;
    TNotifyEvent OnGPShow;
    TNotifyEvent OnGPHide;

protected:
    // The base hide: invisible, picture forgotten.
    void BaseHide();
    bool IsExactly(std::string_view className) const { return ClassName() == className; }
};

// The kernel's hot widget rule: the one widget that receives mouse clicks. A deeper widget takes
// over; between equals the one that became hot first stays. Nothing for a clear mouse tracking
// bit; nullptr clears the hot widget and the button state.
void SetHotInterface(TGPKernel& kernel, TGPStructure* widget);
// Where the kernel's widgets draw text: its back surface and its display's text canvas.
TTextTarget TextTargetOf(const TGPKernel* kernel);
// The kernel's mouse as the widgets use it, or nullptr.
IKernelMouse* KernelMouse(const TGPKernel& kernel);
bool IsHot(const TGPKernel& kernel, const TGPStructure& widget);
bool MouseButtonDown(const TGPKernel& kernel);

// Builds a widget of class W in its container (the owner widget, else the kernel), named after
// its class and the container's widget count ("TGPForm3"), and returns it. Throws
// EComponentError when that name is taken and std::invalid_argument without a kernel.
template <class W>
W& CreateWidget(TGPStructure* owner, std::int32_t idClass = kInterfaceIDClass) {
    auto widget = std::make_unique<W>(owner, idClass);
    W& w = *widget;
    InsertWidget(std::move(widget));
    return w;
}
// Names the widget "%S%D" and appends it to its container's widgets.
void InsertWidget(std::unique_ptr<TGPInterface> widget);

}  // namespace zorbrix
