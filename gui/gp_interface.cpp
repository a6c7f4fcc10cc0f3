/*
 * Gives widgets their shared behaviour: where they sit, what they are called, which picture they
 * show and which one the mouse is on. CreateWidget in the header builds a widget and passes it to
 * InsertWidget, which names it and hands it to its parent or the kernel. SetOwnerLink then sets
 * Owner and Depth, and HitTest and SetHotInterface choose the hot widget by that Depth. Mouse,
 * surface and clock are reached through the kernel; drawing and mouse code does nothing when one
 * is absent.
 */
#include "gui/gp_interface.h"

#include <stdexcept>

#include "engine/kernel/gp_kernel.h"
#include "engine/sprite/picture_lookup.h"
#include "platform/graphics/draw.h"
#include "platform/graphics/picture.h"

namespace zorbrix {

namespace {

// The base sprite is built before parent_ exists, so this works from the raw owner. A widget owner
// is replaced by its kernel; a kernel or a null owner is passed on as it is.
TGPStructure* SpriteOwner(TGPStructure* owner) {
    if (auto* parent = dynamic_cast<TGPInterface*>(owner)) {
        return parent->Kernel();
    }
    return owner;
}

// Null and anything that is not a widget give -1, so a widget whose Owner is the kernel gets -1 +
// 1 = 0 in SetOwnerLink.
std::int32_t DepthOf(const TGPStructure* widget) {
    const auto* w = dynamic_cast<const TGPInterface*>(widget);
    return w != nullptr ? w->Depth : -1;
}

using namespace published;

}  // namespace

TGPInterface::TGPInterface(TGPStructure* owner, std::int32_t idClass)
    : TGPSprite(SpriteOwner(owner), idClass), parent_(dynamic_cast<TGPInterface*>(owner)) {
    Active = true;
    FlagChange = true;
}

TGPInterface::~TGPInterface() {
    ImageItem = nullptr;
}

// Built once, on the first call, and shared by all widgets. The interface stream matches pairs to
// properties by position, so inserting or moving an entry changes which pair each later property
// reads.
const PropertyList& TGPInterface::Properties() {
    static const PropertyList list(
        nullptr, {
                     Event("OnGPBeginVibration", &TGPStructure::OnGPBeginVibration),
                     Event("OnGPVibration", &TGPStructure::OnGPVibration),
                     Event("OnGPEndVibration", &TGPStructure::OnGPEndVibration),
                     Event("OnGPSplinterEvent", &TGPStructure::OnGPSplinterEvent),
                     Event("OnGPMove", &TGPStructure::OnGPMove),
                     Event("OnGPSetKind", &TGPStructure::OnGPSetKind),
                     Event("OnDXKeyDown", &TGPStructure::OnDXKeyDown),
                     Event("OnGPMouseDown", &TGPStructure::OnGPMouseDown),
                     Integer<TGPInterface>(
                         "Cursor", IntegerWidth::Int16, [](const TGPInterface& w) { return w.Cursor(); },
                         [](TGPInterface& w, std::int32_t v) { w.SetCursor(v); }),
                 });
    return list;
}

TGPRect TGPInterface::WidgetRect() const {
    return TGPRect{Left, Top, WrapAdd(Left, PatternWidth), WrapAdd(Top, PatternHeight)};
}

TScreenPos TGPInterface::GetScreenPos() const {
    TScreenPos p{Left, Top};
    // An aligned widget drops its own Left and Top: at (10, 20) inside a parent at (100, 50) it
    // gives (100, 50), while an unaligned one gives (110, 70).
    if (const auto* base = dynamic_cast<const TGPBaseInterface*>(this);
        base != nullptr && base->Alignment != gaNo) {
        p = {};
    }
    if (parent_ != nullptr) {
        p.x = WrapAdd(p.x, parent_->Left);
        p.y = WrapAdd(p.y, parent_->Top);
    }
    return p;
}

TGPStructure* TGPInterface::Container() const {
    if (parent_ != nullptr) {
        return parent_;
    }
    return Kernel();
}

void TGPInterface::SetName(std::string_view name) {
    // Validation comes first and may throw, which leaves the old Name in place. Without a
    // container nothing is checked.
    if (TGPStructure* container = Container()) {
        container->ValidateName(true, Name, name);
    }
    Name = std::string(name);
}

std::uint32_t TGPInterface::NowMs() const {
    TGPKernel* kernel = Kernel();
    return kernel != nullptr ? kernel->Timer().Environment().Now() : 0;
}

// The name cannot be made in the base constructor, because ClassName is a pure virtual that the
// finished class supplies. WidgetCount is read before the widget is added, so a label put in a
// container that holds two widgets becomes TGPLabel2.
void InsertWidget(std::unique_ptr<TGPInterface> widget) {
    TGPStructure* container = widget->Container();
    if (container == nullptr) {
        throw std::invalid_argument("a widget needs a kernel or a parent widget");
    }
    widget->Name = std::string(widget->ClassName()) + std::to_string(container->WidgetCount());
    widget->PatternIndex = 0;
    TGPStructure::AddWidget(*container, std::move(widget));
}

TGPBaseInterface::TGPBaseInterface(TGPStructure* owner, std::int32_t idClass)
    : TGPInterface(owner, idClass) {}

const PropertyList& TGPBaseInterface::Properties() {
    static const PropertyList list(
        &TGPInterface::Properties(),
        {
            Integer<TGPInterface>(
                "PatternWidth", IntegerWidth::Int32, [](const TGPInterface& w) { return w.PatternWidth; },
                [](TGPInterface& w, std::int32_t v) { w.PatternWidth = v; }),
            Integer<TGPInterface>(
                "PatternHeight", IntegerWidth::Int32, [](const TGPInterface& w) { return w.PatternHeight; },
                [](TGPInterface& w, std::int32_t v) { w.PatternHeight = v; }),
            published::Text<TGPInterface>(
                "Name", [](const TGPInterface& w) -> const std::string& { return w.Name; },
                [](TGPInterface& w, const std::string& v) { w.SetName(v); }),
            published::Text<TGPBaseInterface>(
                "Paint", [](const TGPBaseInterface& w) -> const std::string& { return w.Paint; },
                [](TGPBaseInterface& w, const std::string& v) {
                    w.Paint = v;
                    // The old picture belongs to the old name; clearing the pointer makes
                    // GetPicture look up the new one.
                    w.ImageItem = nullptr;
                }),
            Enumeration<TGPBaseInterface>(
                "Transparent", EnumType::Boolean,
                [](const TGPBaseInterface& w) { return w.Transparent ? 1 : 0; },
                [](TGPBaseInterface& w, std::int32_t v) { w.Transparent = v != 0; }),
            Integer<TGPBaseInterface>(
                "TransparentColor", IntegerWidth::Int32,
                [](const TGPBaseInterface& w) { return static_cast<std::int32_t>(w.TransparentColor); },
                [](TGPBaseInterface& w, std::int32_t v) {
                    w.TransparentColor = static_cast<std::uint32_t>(v);
                }),
            Enumeration<TGPInterface>(
                "Visible", EnumType::Boolean, [](const TGPInterface& w) { return w.Visible ? 1 : 0; },
                [](TGPInterface& w, std::int32_t v) { w.Visible = v != 0; }),
            Event("OnGPClick", &TGPBaseInterface::OnGPClick),
            Event("OnGPExit", &TGPStructure::OnGPExit),
            Event("OnGPEnter", &TGPStructure::OnGPEnter),
        });
    return list;
}

void TGPBaseInterface::BaseHide() {
    Visible = false;
    // The registry keeps its items for the whole run; the widget only lets go of its own.
    ImageItem = nullptr;
}

void TGPBaseInterface::Hide() {
    BaseHide();
}

// Starts the draw count again for the widget and, through the recursion, its form-side
// descendants, which makes labels wait for their third draw once more. Children of other kinds are
// skipped.
void TGPBaseInterface::ResetDrawCount() {
    DrawCount = 0;
    for (std::int32_t i = 0; i < WidgetCount(); ++i) {
        if (auto* child = dynamic_cast<TGPBaseInterface*>(WidgetAt(i))) {
            child->ResetDrawCount();
        }
    }
}

void TGPBaseInterface::SetOwnerLink(TGPStructure* caller) {
    TGPKernel* kernel = Kernel();
    if (IsExactly("TGPForm") && kernel != nullptr) {
        // ActiveForm must be tested before this form takes its place, or the first form would be
        // given an Owner too.
        Owner = kernel->ActiveForm != nullptr ? caller : nullptr;
        kernel->ActiveForm = this;
    } else {
        Owner = caller;
    }
    if (Owner == nullptr || IsExactly("TGPForm")) {
        Depth = 0;
    } else {
        Depth = DepthOf(Owner) + 1;
    }
}

bool TGPBaseInterface::HitTest(TScreenPos p, std::int32_t width, std::int32_t height) {
    TGPKernel* kernel = Kernel();
    IKernelMouse* mouse = kernel != nullptr ? KernelMouse(*kernel) : nullptr;
    if (mouse == nullptr) {
        return false;
    }
    const TGPRect area{p.x, p.y, WrapAdd(p.x, width), WrapAdd(p.y, height)};
    if (area.Contains(kernel->MouseX, kernel->MouseY)) {
        SetHotInterface(*kernel, this);
    } else if (mouse->HotWidget() == this) {
        // Set directly, since SetHotInterface would refuse the shallower Owner: a button at depth
        // 1 cannot give way to its form at depth 0 there. No enter or exit event fires on this
        // path.
        mouse->SetHotWidget(Owner);
    }
    return true;
}

void TGPBaseInterface::FreeImages() {
    for (std::int32_t i = 0; i < WidgetCount(); ++i) {
        if (auto* child = dynamic_cast<TGPBaseInterface*>(WidgetAt(i))) {
            child->FreeImages();
        }
    }
    ImageItem = nullptr;
}

// Keeps the first successful lookup in ImageItem and returns it until something clears the
// pointer. A failed load leaves ImageItem null, so the next call tries again. Size and transparent
// colour are read at lookup time.
platform::Picture* TGPBaseInterface::GetPicture() {
    if (ImageItem != nullptr) {
        return ImageItem;
    }
    TGPKernel* kernel = Kernel();
    if (kernel == nullptr || Paint.empty()) {
        return nullptr;
    }
    try {
        const DefinitionContext definitions = kernel->Definitions();
        const PictureSource source = kernel->Pictures(definitions);
        FormPictureRequest request{Paint, PatternWidth, PatternHeight, TransparentColor};
        ImageItem = FormPicture(kernel->FormImages(), source, request, true);
    } catch (const std::exception&) {
        // An unreadable picture is no picture: the widget is simply not drawn.
        ImageItem = nullptr;
    }
    return ImageItem;
}

void TGPBaseInterface::DrawPattern(platform::Picture& picture, std::int32_t index, TScreenPos p) const {
    TGPKernel* kernel = Kernel();
    platform::Surface16* surface = kernel != nullptr ? kernel->Surface() : nullptr;
    if (surface != nullptr) {
        platform::drawPattern(*surface, picture, index, p.x, p.y);
    }
}

TTextTarget TextTargetOf(const TGPKernel* kernel) {
    TTextTarget target;
    if (kernel == nullptr) {
        return target;
    }
    target.Surface = kernel->Surface();
    if (IKernelDisplay* display = kernel->Display()) {
        target.Fonts = display->TextFonts();
        target.Charset = display->FontCharset();
    }
    return target;
}

IKernelMouse* KernelMouse(const TGPKernel& kernel) {
    // The cast gives null both for no mouse and for one without the IKernelMouse interface, so
    // callers need a single test.
    return dynamic_cast<IKernelMouse*>(kernel.Mouse());
}

bool IsHot(const TGPKernel& kernel, const TGPStructure& widget) {
    const IKernelMouse* mouse = KernelMouse(kernel);
    return mouse != nullptr && mouse->HotWidget() == &widget;
}

bool MouseButtonDown(const TGPKernel& kernel) {
    const IKernelMouse* mouse = KernelMouse(kernel);
    return mouse != nullptr && mouse->ButtonDown();
}

void SetHotInterface(TGPKernel& kernel, TGPStructure* widget) {
    if ((kernel.MouseTracking & kWidgetMouseTracking) == 0) {
        return;
    }
    IKernelMouse* mouse = KernelMouse(kernel);
    if (mouse == nullptr) {
        return;
    }
    // Clearing skips the depth rule and the events, and works even while hover is suspended.
    if (widget == nullptr) {
        mouse->SetButtonDown(false);
        mouse->SetHotWidget(nullptr);
        return;
    }
    TGPStructure* current = mouse->HotWidget();
    // A form is hit as well when the mouse is over its button. With the button hot at depth 1 the
    // form's 0 is refused, so either can be tested first. An equal depth is refused too, which
    // keeps the first sibling.
    if (current != nullptr && current != widget && DepthOf(current) >= DepthOf(widget)) {
        return;
    }
    if (mouse->HoverSuspended() || current == widget) {
        return;
    }
    if (widget->OnGPEnter) {
        widget->OnGPEnter(*widget);
    }
    if (current != nullptr && current->OnGPExit) {
        current->OnGPExit(*current);
    }
    // Changed last, after enter and then exit, so IsHot called from either handler still names the
    // old widget.
    mouse->SetHotWidget(widget);
}

}  // namespace zorbrix
