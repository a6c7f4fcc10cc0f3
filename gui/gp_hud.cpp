/*
 * Draws the status display: panels, bars, repeated pictures, icons and texts, with values taken
 * from bound kernel fields. Drawing has two steps: PrepareHud reads the values, records in a
 * THudLook what the result depends on and saves what to paint, then PaintHud paints from that
 * saved state. PrepareHud must therefore run first. The picture widgets place their patterns
 * through a phantom sprite and share one routine that records them, while the data text refreshes
 * its string and leaves the rest to the plain text widget.
 */
#include "gui/gp_hud.h"

#include <algorithm>
#include <stdexcept>

#include "engine/kernel/gp_kernel.h"
#include "engine/object/gp_effects.h"
#include "engine/sprite/animation_caches.h"
#include "engine/sprite/one_interface.h"
#include "engine/sprite/picture_lookup.h"
#include "gui/gp_font.h"
#include "gui/txt_format.h"
#include "platform/graphics/draw.h"
#include "platform/graphics/picture.h"
#include "platform/text/text_style.h"

namespace zorbrix {

using namespace published;

namespace {

// The cursor class a hovered panel shows when the kernel lets panels follow the mouse.
constexpr std::int32_t kPanelCursorClass = 2;
// The kernel's mouse tracking bit that lets HUD panels follow the mouse (off in this game).
constexpr std::uint8_t kPanelMouseTracking = 4;

// A value that cannot be converted to an integer counts as 0, so the widget is still prepared.
std::int32_t IntegerValue(TGPField* field) {
    try {
        return VariantToInteger(GetValue(field));
    } catch (const EVariantTypeCastError&) {
        return 0;
    }
}

// The smallest rectangle holding both (an empty one adds nothing).
platform::Rect Around(const platform::Rect& a, const platform::Rect& b) {
    // The union starts from an empty area; without this case its zero corner would stretch the
    // result to the surface origin.
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    return platform::Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                          std::max(a.bottom, b.bottom)};
}

}  // namespace

TGPGameInterface::TGPGameInterface(TGPStructure* owner, std::int32_t idClass)
    : TGPInterface(owner, idClass) {}

// The look is cleared first because PrepareHud appends to it. PrepareHud also steps animation, so
// running it twice for one frame would advance a bar's phantom twice.
void TGPGameInterface::Draw() {
    drawLook_.Clear();
    PrepareHud(drawLook_);
    PaintHud();
}

TGPGameInterface::~TGPGameInterface() {
    // The field keeps a plain pointer back to its widget. It is cleared only if it still points
    // here, because another widget may have bound the same field since.
    if (BoundField != nullptr && BoundField->BoundWidget == this) {
        BoundField->BoundWidget = nullptr;
    }
}

const PropertyList& TGPGameInterface::Properties() {
    static const PropertyList list(
        &TGPInterface::Properties(),
        {
            Integer<TGPInterface>(
                "PatternWidth", IntegerWidth::Int32, [](const TGPInterface& w) { return w.PatternWidth; },
                [](TGPInterface& w, std::int32_t v) { w.PatternWidth = v; }),
            Integer<TGPInterface>(
                "PatternHeight", IntegerWidth::Int32, [](const TGPInterface& w) { return w.PatternHeight; },
                [](TGPInterface& w, std::int32_t v) { w.PatternHeight = v; }),
            Integer<TGPInterface>(
                "Left", IntegerWidth::Int32, [](const TGPInterface& w) { return w.Left; },
                [](TGPInterface& w, std::int32_t v) { w.Left = v; }),
            Integer<TGPInterface>(
                "Top", IntegerWidth::Int32, [](const TGPInterface& w) { return w.Top; },
                [](TGPInterface& w, std::int32_t v) { w.Top = v; }),
            Enumeration<TGPInterface>(
                "FlagChange", EnumType::Boolean, [](const TGPInterface& w) { return w.FlagChange ? 1 : 0; },
                [](TGPInterface& w, std::int32_t v) { w.FlagChange = v != 0; }),
            Integer<TGPInterface>(
                "MinValue", IntegerWidth::Int32, [](const TGPInterface& w) { return w.MinValue; },
                [](TGPInterface& w, std::int32_t v) { w.MinValue = v; }),
            Integer<TGPInterface>(
                "MaxValue", IntegerWidth::Int32, [](const TGPInterface& w) { return w.MaxValue; },
                [](TGPInterface& w, std::int32_t v) { w.SetMaxValue(v); }),
        });
    return list;
}

// Clears this side of the link only; the field's own BoundWidget is left as it is.
void TGPGameInterface::UnbindField(TGPField& field) {
    if (BoundField == &field) {
        BoundField = nullptr;
    }
}

// Links both directions. A field has room for one widget, so the last one bound is the one it
// points to, while earlier widgets can still read it.
void TGPGameInterface::Bind(TGPField* field) {
    BoundField = field;
    if (field != nullptr) {
        field->BoundWidget = this;
    }
}

// Hands the widget over to the kernel. The kernel is fetched before the move, since the pointer is
// empty afterwards; if there is none, the exception destroys the widget.
void AddToHudList(std::unique_ptr<TGPGameInterface> widget) {
    TGPKernel* kernel = widget->Kernel();
    if (kernel == nullptr) {
        throw std::invalid_argument("a status display widget needs a kernel");
    }
    kernel->AddExtra(std::move(widget));
}

// Size comes from the interface definition of the class. Left and Top are taken from it only when
// Position is 0; otherwise they stay as they were. Without a definition PrepareHud leaves early
// and the panel is not drawn.
TGPPanel::TGPPanel(TGPStructure* owner, std::int32_t idClass) : TGPGameInterface(owner, idClass) {
    if (TGPKernel* kernel = Kernel()) {
        definition_ = TheAnimationCaches().Interfaces.FindOrLoadInterface(kernel->Definitions(), idClass);
    }
    if (definition_ != nullptr) {
        PatternWidth = definition_->PatternWidth;
        PatternHeight = definition_->PatternHeight;
        if (definition_->Position == 0) {
            Left = definition_->Left;
            Top = definition_->Top;
        }
    }
}

void TGPPanel::PrepareHud(THudLook& look) {
    // Reset before the tests below, so that each early return also makes PaintHud draw nothing.
    picture_ = nullptr;
    TGPKernel* kernel = Kernel();
    if (!Active || kernel == nullptr || definition_ == nullptr) {
        return;
    }
    const DefinitionContext definitions = kernel->Definitions();
    try {
        picture_ = PanelPicture(kernel->PanelImages(), kernel->Pictures(definitions), *definition_);
    } catch (const std::exception&) {
        // A panel picture that cannot be read is a missing one: the panel is not drawn.
        picture_ = nullptr;
    }
    if (picture_ == nullptr) {
        return;
    }
    // Kept for PaintHud, so that the panel is painted at the place recorded in the look.
    at_ = GetScreenPos();
    // Widgets of the panel's own list are drawn with it and say nothing of their looks.
    look.Known = WidgetCount() == 0;
    look.Append(picture_);
    look.Append(at_);
    if (platform::Surface16* surface = kernel->Surface()) {
        const platform::Rect source = picture_->PatternRect(0);
        // A 100 by 40 pattern at (-10, 5) gives the area (0, 5) to (90, 45) on a surface large
        // enough.
        look.Area = platform::Rect{at_.x, at_.y, at_.x + source.Width(), at_.y + source.Height()}.Intersect(
            surface->Bounds());
        // The panel picture is named in the look only if some part of it lies on the surface.
        if (!look.Area.empty()) {
            look.Panel = picture_;
            look.PanelIndex = 0;
            look.PanelX = at_.x;
            look.PanelY = at_.y;
        }
    }
    if ((kernel->MouseTracking & kPanelMouseTracking) != 0) {
        // The hover area uses PatternWidth and PatternHeight, which may be changed as properties,
        // and not the size of pattern 0 as the painted area does.
        const TGPRect area{at_.x, at_.y, WrapAdd(at_.x, PatternWidth), WrapAdd(at_.y, PatternHeight)};
        if (IKernelMouse* mouse = KernelMouse(*kernel);
            mouse != nullptr && area.Contains(kernel->MouseX, kernel->MouseY)) {
            kernel->SetCursorClass(kPanelCursorClass);
            mouse->SetHotWidget(this);
        }
    }
}

void TGPPanel::PaintHud() {
    TGPKernel* kernel = Kernel();
    if (picture_ == nullptr || kernel == nullptr) {
        return;
    }
    if (platform::Surface16* surface = kernel->Surface()) {
        platform::drawPattern(*surface, *picture_, 0, at_.x, at_.y);
    }
    // Children come after the panel's own picture and so lie on top of it. They are reached only
    // when that picture was found.
    for (std::int32_t i = 0; i < WidgetCount(); ++i) {
        TGPStructure* child = WidgetAt(i);
        if (auto* widget = dynamic_cast<TGPInterface*>(child)) {
            // Passed on before the child is drawn, so that it draws with the panel's current flag.
            widget->FlagChange = FlagChange;
        }
        child->Draw();
    }
}

// The variable works both ways: a field already in it is bound, and a new one is written back, so
// that a later widget given the same variable shares the field. With ftNo or no variable the
// widget stays unbound.
TGPProgress::TGPProgress(TGPStructure* owner, TGPField** variable, TGPFieldType type, std::int32_t idClass)
    : TGPGameInterface(owner, idClass) {
    TGPKernel* kernel = Kernel();
    if (type != TGPFieldType::ftNo && variable != nullptr) {
        if (*variable != nullptr) {
            Bind(*variable);
        } else if (kernel != nullptr) {
            TGPField* field = nullptr;
            kernel->Data().AddField(this, type, field);
            *variable = field;
            Bind(field);
        }
    }
    if (kernel != nullptr) {
        // The cast gives null if the new sprite is no phantom; the prepare methods test for that
        // before they use it.
        phantom_ = dynamic_cast<TGPPhantom*>(kernel->NewSprite(sk_Phantom, this, idClass, false));
    }
    Visible = true;
}

TGPProgress::~TGPProgress() {
    // The phantom is a kernel sprite, so it is marked as carrion here and not deleted.
    if (phantom_ != nullptr && Kernel() != nullptr && !phantom_->Carrion) {
        phantom_->SetCarrion(true);
    }
}

// The frame count is the definition's LinesWidth, or 0 without a phantom or definition.
std::int32_t TGPProgress::FrameCount() const {
    const TOneEffects* definition = phantom_ != nullptr ? phantom_->Definition() : nullptr;
    return definition != nullptr ? definition->LinesWidth : 0;
}

std::int32_t TGPProgress::PhantomWidth() const {
    return phantom_ != nullptr ? phantom_->Width : 0;
}

// With MinValue 0, MaxValue 100 and 10 frames a frame stands for 10 units. The division truncates,
// so a range smaller than the frame count gives 0, which also keeps the bar undrawn. MinValue is
// read here, so changing it later has no effect on UnitsPerFrame until this is called again.
void TGPProgress::SetMaxValue(std::int32_t value) {
    MaxValue = value;
    const std::int32_t frames = FrameCount();
    // A definition without frames would divide by zero: such a bar is never drawn.
    UnitsPerFrame = frames > 0 ? WrapAdd(MaxValue, -MinValue) / frames : 0;
}

platform::Picture* TGPProgress::PhantomPicture() const {
    TGPKernel* kernel = Kernel();
    TOneEffects* definition = phantom_ != nullptr ? phantom_->Definition() : nullptr;
    if (definition == nullptr || kernel == nullptr || kernel->Surface() == nullptr) {
        return nullptr;
    }
    const DefinitionContext definitions = kernel->Definitions();
    // A picture that cannot be read is treated as a missing one.
    try {
        return EffectPicture(kernel->EffectImages(), kernel->Pictures(definitions), *definition);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The walk receives a function and calls it with pattern index and position for each picture it
// wants. It runs even when nothing can be drawn, since a walk may also update the phantom, as
// TGPCountArray does. Callers must have checked that phantom_ is not null.
template <class Walk>
void TGPProgress::PreparePatterns(THudLook& look, Walk&& walk) {
    TGPKernel* kernel = Kernel();
    platform::Surface16* surface = kernel != nullptr ? kernel->Surface() : nullptr;
    const bool placeable = phantom_->Definition() != nullptr && surface != nullptr;
    picture_ = placeable ? PhantomPicture() : nullptr;
    look.Append(picture_);
    walk([&](std::int32_t index, std::int32_t x, std::int32_t y) {
        if (!placeable) {
            return;
        }
        // After the walk the phantom stands where the last picture was placed.
        phantom_->X = x;
        phantom_->Y = y;
        if (picture_ == nullptr) {
            return;
        }
        // Saved for PaintPatterns and recorded in the look at the same time, so the two hold the
        // same placements.
        placed_.push_back(TPlaced{index, x, y});
        look.Append(placed_.back());
        // drawPattern draws nothing for an index outside the picture's patterns.
        const platform::Rect source = picture_->PatternRect(index);
        if (!source.empty()) {
            look.Area = Around(look.Area, platform::Rect{x, y, x + source.Width(), y + source.Height()});
        }
    });
    if (surface != nullptr) {
        // Cut once after the walk, when the area covers all placed patterns.
        look.Area = look.Area.Intersect(surface->Bounds());
    }
}

void TGPProgress::PaintPatterns() const {
    TGPKernel* kernel = Kernel();
    platform::Surface16* surface = kernel != nullptr ? kernel->Surface() : nullptr;
    if (picture_ == nullptr || surface == nullptr) {
        return;
    }
    // Painted in the order of placing, so a later pattern covers an earlier one where they
    // overlap.
    for (const TPlaced& p : placed_) {
        platform::drawPattern(*surface, *picture_, p.Index, p.X, p.Y);
    }
}

void TGPProgress::PaintHud() {
    PaintPatterns();
}

// Each widget steps as drawing it always did; the phantom is placed where each picture goes,
// whether or not its picture can be found.
void TGPProgress::PrepareHud(THudLook& look) {
    placed_.clear();
    picture_ = nullptr;
    // Also guards the division below, since UnitsPerFrame is 0 for a bar without usable frames.
    if (UnitsPerFrame == 0 || phantom_ == nullptr) {
        return;
    }
    const std::int32_t v = IntegerValue(BoundField);
    const TScreenPos p = GetScreenPos();
    // With 10 units per frame a value of 35 selects frame 3.
    phantom_->FrameIndex = v / UnitsPerFrame;
    phantom_->StepFrame();
    if (phantom_->Carrion) {
        // The widget's phantom never dies of age; it is taken back at once.
        phantom_->SetParam(6, 1);
    }
    const std::int32_t last = FrameCount() - 1;
    // The full value runs one past the end: 100 / 10 is frame 10, while 10 frames end at 9.
    if (phantom_->FrameIndex > last) {
        phantom_->FrameIndex = last;
    }
    PreparePatterns(look, [&](auto&& place) { place(phantom_->FrameIndex, p.x, p.y); });
}

// Shows a number as that many copies of one picture in a row. An unbound widget shows MinValue
// copies; a bound field that is not an integer counts as 0 before the limits are applied.
void TGPCount::PrepareHud(THudLook& look) {
    placed_.clear();
    picture_ = nullptr;
    if (!Active || phantom_ == nullptr) {
        return;
    }
    std::int32_t v = MinValue;
    if (BoundField != nullptr) {
        v = BoundField->FieldType() == TGPFieldType::ftInteger ? IntegerValue(BoundField) : 0;
    }
    const TScreenPos p = GetScreenPos();
    // MaxValue is applied last and wins if the limits cross. With limits 0 and 5 a value of 7
    // shows 5 pictures.
    v = std::min(std::max(v, MinValue), MaxValue);
    const std::int32_t step = PhantomWidth();
    PreparePatterns(look, [&](auto&& place) {
        for (std::int32_t k = 0; k < v; ++k) {
            // Each copy is one phantom width further right: from 10 with width 16 they stand at
            // 10, 26 and 42.
            place(RepeatFrame, WrapAdd(p.x, k * step), p.y);
        }
    });
}

void TGPIcon::PrepareHud(THudLook& look) {
    placed_.clear();
    picture_ = nullptr;
    if (!Active || phantom_ == nullptr) {
        return;
    }
    if (BoundField != nullptr && BoundField->FieldType() == TGPFieldType::ftInteger) {
        // Values count from 1, so value 1 picks the first class. Any value outside the list, 0
        // included, keeps the present class. The subtraction is done in 64 bits so that the
        // smallest integer does not overflow.
        const std::int64_t i = static_cast<std::int64_t>(IntegerValue(BoundField)) - 1;
        const std::int32_t wanted = i >= 0 && i < static_cast<std::int64_t>(iconClasses_.size())
                                        ? iconClasses_[static_cast<std::size_t>(i)]
                                        : phantom_->IDClass;
        if (wanted != phantom_->IDClass) {
            phantom_->SetIDClass(wanted);
        }
    }
    const TScreenPos p = GetScreenPos();
    PreparePatterns(look, [&](auto&& place) { place(phantom_->FrameIndex, p.x, p.y); });
}

// Draws one picture per item of the bound array, with the item's value as the pattern index.
void TGPCountArray::PrepareHud(THudLook& look) {
    placed_.clear();
    picture_ = nullptr;
    if (!Active || BoundField == nullptr || phantom_ == nullptr) {
        return;
    }
    const TScreenPos p = GetScreenPos();
    const std::int32_t count = ValueCount(BoundField);
    const std::int32_t step = PhantomWidth();
    PreparePatterns(look, [&](auto&& place) {
        for (std::int32_t k = 0; k < count; ++k) {
            std::int32_t frame = -1;
            // Caught per item, so one bad value does not stop the others. Its index -1 draws
            // nothing but still takes its place, which leaves a gap in the row.
            try {
                frame = VariantToInteger(GetItem(BoundField, k));
            } catch (const EVariantTypeCastError&) {
                frame = -1;
            }
            phantom_->FrameIndex = frame;
            place(frame, WrapAdd(p.x, k * step), p.y);
        }
    });
}

TGPText::TGPText(TGPStructure* owner, std::int32_t idClass) : TGPGameInterface(owner, idClass) {
    Font = std::make_unique<TGPFont>();
    Font->Name = "Arial";
    Font->Size = kDefaultFontSize;
    PatternWidth = kDefaultWidth;
    PatternHeight = kDefaultHeight;
}

const PropertyList& TGPText::Properties() {
    static const PropertyList list(
        &TGPGameInterface::Properties(),
        {
            Object("Font"),
            Enumeration<TGPText>(
                "Alignment", EnumType::Alignment, [](const TGPText& w) { return w.Alignment; },
                [](TGPText& w, std::int32_t v) { w.Alignment = static_cast<TGPAlignment>(v); }),
        });
    return list;
}

void TGPText::PrepareHud(THudLook& look) {
    // Stays false on each early return, so that PaintHud does not use an old rectangle or text.
    paint_ = false;
    if (!Active || !Font || Font->Name.empty() || Text.empty()) {
        return;
    }
    const TScreenPos p = GetScreenPos();
    rect_ = TGPRect{p.x, p.y, WrapAdd(p.x, PatternWidth), WrapAdd(p.y, PatternHeight)};
    flags_ = platform::kTextWordBreak | platform::kTextExpandTabs;
    if (Alignment == gaRightJustify) {
        flags_ |= platform::kTextRight;
    } else if (Alignment == gaCenter) {
        flags_ |= platform::kTextCenter;
    }
    try {
        // The status texts shift by the font's offsets themselves, once, and never rotate.
        if (Alignment != gaNo) {
            const std::int32_t dx = RoundToInt32(Font->DX);
            const std::int32_t dy = RoundToInt32(Font->DY);
            rect_ = TGPRect{WrapAdd(rect_.Left, dx), WrapAdd(rect_.Top, dy), WrapAdd(rect_.Right, dx),
                            WrapAdd(rect_.Bottom, dy)};
        }
    } catch (const std::exception&) {
        // Errors of the drawing call are ignored.
        return;
    }
    // Set only once the rectangle is final; a failure while rounding the offsets leaves the text
    // unpainted.
    paint_ = true;
    const TTextTarget target = TextTargetOf(Kernel());
    // Records the inputs of the drawing call next to the rectangle. A new font or text setting
    // that changes the painted result has to be appended here as well.
    look.AppendText(Text);
    look.AppendText(Font->Name);
    look.Append(rect_);
    look.Append(flags_);
    look.Append(Font->Size);
    look.Append(Font->CopiesDirection);
    look.Append(Font->DSize);
    look.Append(Font->ColorFront);
    look.Append(Font->ColorBackground);
    look.Append(target.Fonts);
    look.Append(target.Charset);
    // Unrotated text is clipped to its rectangle.
    if (target.Surface != nullptr) {
        look.Area = platform::Rect{rect_.Left, rect_.Top, rect_.Right, rect_.Bottom}.Intersect(
            target.Surface->Bounds());
    }
}

void TGPText::PaintHud() {
    if (!paint_) {
        return;
    }
    try {
        // Works on a copy, so that switching rotation off does not alter the widget's own font.
        // The false passed below goes with rect_, which already includes the font's offsets.
        TGPFont font = *Font;
        font.Rotated = 0;
        DrawTextPass(TextTargetOf(Kernel()), font, font.ColorFront, false, rect_, Text, flags_);
    } catch (const std::exception&) {
        // Errors of the drawing call are ignored.
    }
}

// Unlike TGPProgress, this adds a new field even if the variable already holds one, and then
// stores the new one there. Without a kernel no field is made and the variable is left untouched.
TGPDataText::TGPDataText(TGPStructure* owner, TGPField** variable, TGPFieldType type, std::int32_t idClass)
    : TGPText(owner, idClass) {
    if (TGPKernel* kernel = Kernel()) {
        TGPField* field = nullptr;
        kernel->Data().AddField(this, type, field);
        Bind(field);
        if (variable != nullptr) {
            *variable = field;
        }
    }
}

const PropertyList& TGPDataText::Properties() {
    static const PropertyList list(
        &TGPText::Properties(),
        {
            published::Text<TGPDataText>(
                "TxtFormat", [](const TGPDataText& w) -> const std::string& { return w.TxtFormat; },
                [](TGPDataText& w, const std::string& v) { w.TxtFormat = v; }),
            Integer<TGPDataText>(
                "Offset", IntegerWidth::Int32, [](const TGPDataText& w) { return w.Offset; },
                [](TGPDataText& w, std::int32_t v) { w.Offset = v; }),
        });
    return list;
}

void TGPDataText::PrepareHud(THudLook& look) {
    // An empty TxtFormat shows the field's plain text, and Offset is not used. With a format, an
    // integer field is shifted first: value 7 and Offset 1 format 8. For other field types with a
    // format, and for an unbound widget, Text stays as it was.
    if (BoundField != nullptr) {
        if (TxtFormat.empty()) {
            AsText(BoundField, Text);
        } else if (BoundField->FieldType() == TGPFieldType::ftInteger) {
            Text = FormatDataText(TxtFormat, WrapAdd(IntegerValue(BoundField), Offset));
        }
    }
    // Must come after the refresh, because the base method tests Text for being empty and records
    // it in the look.
    TGPText::PrepareHud(look);
}

}  // namespace zorbrix
