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

std::int32_t IntegerValue(TGPField* field) {
    try {
        return VariantToInteger(GetValue(field));
    } catch (const EVariantTypeCastError&) {
        return 0;
    }
}

}  // namespace

TGPGameInterface::TGPGameInterface(TGPStructure* owner, std::int32_t idClass)
    : TGPInterface(owner, idClass) {}

TGPGameInterface::~TGPGameInterface() {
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

void TGPGameInterface::UnbindField(TGPField& field) {
    if (BoundField == &field) {
        BoundField = nullptr;
    }
}

void TGPGameInterface::Bind(TGPField* field) {
    BoundField = field;
    if (field != nullptr) {
        field->BoundWidget = this;
    }
}

void AddToHudList(std::unique_ptr<TGPGameInterface> widget) {
    TGPKernel* kernel = widget->Kernel();
    if (kernel == nullptr) {
        throw std::invalid_argument("a status display widget needs a kernel");
    }
    kernel->AddExtra(std::move(widget));
}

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

void TGPPanel::Draw() {
    TGPKernel* kernel = Kernel();
    if (!Active || kernel == nullptr || definition_ == nullptr) {
        return;
    }
    const DefinitionContext definitions = kernel->Definitions();
    platform::Picture* picture = nullptr;
    try {
        picture = PanelPicture(kernel->PanelImages(), kernel->Pictures(definitions), *definition_);
    } catch (const std::exception&) {
        // A panel picture that cannot be read is a missing one: the panel is not drawn.
        picture = nullptr;
    }
    if (picture == nullptr) {
        return;
    }
    const TScreenPos p = GetScreenPos();
    if (platform::Surface16* surface = kernel->Surface()) {
        platform::drawPattern(*surface, *picture, 0, p.x, p.y);
    }
    for (std::int32_t i = 0; i < WidgetCount(); ++i) {
        TGPStructure* child = WidgetAt(i);
        if (auto* widget = dynamic_cast<TGPInterface*>(child)) {
            widget->FlagChange = FlagChange;
        }
        child->Draw();
    }
    if ((kernel->MouseTracking & kPanelMouseTracking) != 0) {
        const TGPRect area{p.x, p.y, WrapAdd(p.x, PatternWidth), WrapAdd(p.y, PatternHeight)};
        if (IKernelMouse* mouse = KernelMouse(*kernel);
            mouse != nullptr && area.Contains(kernel->MouseX, kernel->MouseY)) {
            kernel->SetCursorClass(kPanelCursorClass);
            mouse->SetHotWidget(this);
        }
    }
}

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
        phantom_ = dynamic_cast<TGPPhantom*>(kernel->NewSprite(sk_Phantom, this, idClass, false));
    }
    Visible = true;
}

TGPProgress::~TGPProgress() {
    if (phantom_ != nullptr && Kernel() != nullptr && !phantom_->Carrion) {
        phantom_->SetCarrion(true);
    }
}

std::int32_t TGPProgress::FrameCount() const {
    const TOneEffects* definition = phantom_ != nullptr ? phantom_->Definition() : nullptr;
    return definition != nullptr ? definition->LinesWidth : 0;
}

std::int32_t TGPProgress::PhantomWidth() const {
    return phantom_ != nullptr ? phantom_->Width : 0;
}

void TGPProgress::SetMaxValue(std::int32_t value) {
    MaxValue = value;
    const std::int32_t frames = FrameCount();
    // A definition without frames would divide by zero: such a bar is never drawn.
    UnitsPerFrame = frames > 0 ? WrapAdd(MaxValue, -MinValue) / frames : 0;
}

void TGPProgress::DrawPhantom(std::int32_t index, std::int32_t x, std::int32_t y) {
    TGPKernel* kernel = Kernel();
    TOneEffects* definition = phantom_ != nullptr ? phantom_->Definition() : nullptr;
    platform::Surface16* surface = kernel != nullptr ? kernel->Surface() : nullptr;
    if (definition == nullptr || surface == nullptr) {
        return;
    }
    phantom_->X = x;
    phantom_->Y = y;
    const DefinitionContext definitions = kernel->Definitions();
    platform::Picture* picture = nullptr;
    try {
        picture = EffectPicture(kernel->EffectImages(), kernel->Pictures(definitions), *definition);
    } catch (const std::exception&) {
        picture = nullptr;
    }
    if (picture != nullptr) {
        // drawPattern draws nothing for an index outside the picture's patterns.
        platform::drawPattern(*surface, *picture, index, x, y);
    }
}

void TGPProgress::Draw() {
    if (UnitsPerFrame == 0 || phantom_ == nullptr) {
        return;
    }
    const std::int32_t v = IntegerValue(BoundField);
    const TScreenPos p = GetScreenPos();
    phantom_->FrameIndex = v / UnitsPerFrame;
    phantom_->StepFrame();
    if (phantom_->Carrion) {
        // The widget's phantom never dies of age; it is taken back at once.
        phantom_->SetParam(6, 1);
    }
    const std::int32_t last = FrameCount() - 1;
    if (phantom_->FrameIndex > last) {
        phantom_->FrameIndex = last;
    }
    DrawPhantom(phantom_->FrameIndex, p.x, p.y);
}

void TGPCount::Draw() {
    if (!Active || phantom_ == nullptr) {
        return;
    }
    std::int32_t v = MinValue;
    if (BoundField != nullptr) {
        v = BoundField->FieldType() == TGPFieldType::ftInteger ? IntegerValue(BoundField) : 0;
    }
    const TScreenPos p = GetScreenPos();
    v = std::min(std::max(v, MinValue), MaxValue);
    const std::int32_t step = PhantomWidth();
    for (std::int32_t k = 0; k < v; ++k) {
        DrawPhantom(RepeatFrame, WrapAdd(p.x, k * step), p.y);
    }
}

void TGPIcon::Draw() {
    if (!Active || phantom_ == nullptr) {
        return;
    }
    if (BoundField != nullptr && BoundField->FieldType() == TGPFieldType::ftInteger) {
        const std::int64_t i = static_cast<std::int64_t>(IntegerValue(BoundField)) - 1;
        const std::int32_t wanted = i >= 0 && i < static_cast<std::int64_t>(iconClasses_.size())
                                        ? iconClasses_[static_cast<std::size_t>(i)]
                                        : phantom_->IDClass;
        if (wanted != phantom_->IDClass) {
            phantom_->SetIDClass(wanted);
        }
    }
    const TScreenPos p = GetScreenPos();
    DrawPhantom(phantom_->FrameIndex, p.x, p.y);
}

void TGPCountArray::Draw() {
    if (!Active || BoundField == nullptr || phantom_ == nullptr) {
        return;
    }
    const TScreenPos p = GetScreenPos();
    const std::int32_t count = ValueCount(BoundField);
    const std::int32_t step = PhantomWidth();
    for (std::int32_t k = 0; k < count; ++k) {
        std::int32_t frame = -1;
        try {
            frame = VariantToInteger(GetItem(BoundField, k));
        } catch (const EVariantTypeCastError&) {
            frame = -1;
        }
        phantom_->FrameIndex = frame;
        DrawPhantom(frame, WrapAdd(p.x, k * step), p.y);
    }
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

void TGPText::Draw() {
    if (!Active || !Font || Font->Name.empty() || Text.empty()) {
        return;
    }
    const TScreenPos p = GetScreenPos();
    TGPRect rect{p.x, p.y, WrapAdd(p.x, PatternWidth), WrapAdd(p.y, PatternHeight)};
    std::uint32_t flags = platform::kTextWordBreak | platform::kTextExpandTabs;
    if (Alignment == gaRightJustify) {
        flags |= platform::kTextRight;
    } else if (Alignment == gaCenter) {
        flags |= platform::kTextCenter;
    }
    try {
        // The status texts shift by the font's offsets themselves, once, and never rotate.
        if (Alignment != gaNo) {
            const std::int32_t dx = RoundToInt32(Font->DX);
            const std::int32_t dy = RoundToInt32(Font->DY);
            rect = TGPRect{WrapAdd(rect.Left, dx), WrapAdd(rect.Top, dy), WrapAdd(rect.Right, dx),
                           WrapAdd(rect.Bottom, dy)};
        }
        TGPFont font = *Font;
        font.Rotated = 0;
        DrawTextPass(TextTargetOf(Kernel()), font, font.ColorFront, false, rect, Text, flags);
    } catch (const std::exception&) {
        // Errors of the drawing call are ignored.
    }
}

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

void TGPDataText::Draw() {
    if (BoundField != nullptr) {
        if (TxtFormat.empty()) {
            AsText(BoundField, Text);
        } else if (BoundField->FieldType() == TGPFieldType::ftInteger) {
            Text = FormatDataText(TxtFormat, WrapAdd(IntegerValue(BoundField), Offset));
        }
    }
    TGPText::Draw();
}

}  // namespace zorbrix
