/*
 * Takes a form from showing to hiding. Show and ShowMain reset its counters, set the kernel's
 * condition and show the children; Draw paints the form and then its children; Move counts ticks
 * and queues the hide once TimeShow has passed; Hide releases pictures and hands the condition
 * back. Derived widgets inherit these methods, so steps meant for a real form test for the exact
 * class TGPForm.
 */
#include "gui/gp_form.h"

#include "engine/rules/kernel_rules.h"
#include "engine/stream/framework_errors.h"
#include "gui/gp_grid.h"

namespace zorbrix {

using namespace published;

TGPForm::TGPForm(TGPStructure* owner, std::int32_t idClass) : TGPBaseInterface(owner, idClass) {}

const PropertyList& TGPForm::Properties() {
    static const PropertyList list(
        &TGPBaseInterface::Properties(),
        {
            Enumeration<TGPBaseInterface>(
                "Alignment", EnumType::Alignment, [](const TGPBaseInterface& w) { return w.Alignment; },
                [](TGPBaseInterface& w, std::int32_t v) { w.Alignment = static_cast<TGPAlignment>(v); }),
            Enumeration<TGPForm>(
                "Condition", EnumType::Condition, [](const TGPForm& w) { return w.Condition; },
                [](TGPForm& w, std::int32_t v) { w.Condition = static_cast<TConditionKernel>(v); }),
            published::Text<TGPForm>(
                "MIDIFile", [](const TGPForm& w) { return w.MIDIFile(); },
                [](TGPForm& w, const std::string& v) { w.SetMIDIFile(v); }),
            Integer<TGPForm>(
                "TimeShow", IntegerWidth::Int16, [](const TGPForm& w) { return w.TimeShow; },
                [](TGPForm& w, std::int32_t v) { w.TimeShow = static_cast<std::int16_t>(v); }),
            Integer<TGPForm>(
                "TicksShow", IntegerWidth::Int32, [](const TGPForm& w) { return w.TicksShow; },
                [](TGPForm& w, std::int32_t v) { w.SetTicksShow(v); }),
            Event("OnGPCreate", &TGPForm::OnGPCreate),
            Event("OnGPShow", &TGPBaseInterface::OnGPShow),
            Event("OnGPHide", &TGPBaseInterface::OnGPHide),
        });
    return list;
}

void TGPForm::SetTicksShow(std::int32_t value) {
    // The property carries 32 bits but the counter has 16, so a value outside 0 to 65535 is
    // refused instead of being cut down.
    if (value < 0 || value > 0xFFFF) {
        throw ERangeError(kRangeErrorMessage);
    }
    TicksShow = static_cast<std::uint16_t>(value);
}

void TGPForm::Move(std::uint8_t mode, const TGPRect& area, TMoveData* data) {
    if (OnGPMove) {
        OnGPMove(*this);
    }
    for (std::int32_t i = 0; i < WidgetCount(); ++i) {
        // Of the children, just the grids are moved from here.
        if (auto* grid = dynamic_cast<TGPCustomGrid*>(WidgetAt(i))) {
            grid->Move(mode, area, data);
        }
    }
    if (TimeShow != 0) {
        // Stops at the top instead of wrapping to 0, which would restart the countdown.
        if (TicksShow < 0xFFFF) {
            ++TicksShow;
        }
        // With TimeShow 3 the hide is queued on the fourth Move after Show. A negative TimeShow
        // queues it on the first.
        if (TicksShow > TimeShow) {
            if (TGPKernel* kernel = Kernel()) {
                RulesOf(*kernel).QueueHide(this);
            }
        }
    }
}

void TGPForm::ShowMousePointer() {
    TGPKernel* kernel = Kernel();
    // A form with cursor -1 leaves the pointer as it is.
    if (kernel != nullptr && kernel->Mouse() != nullptr && Cursor() != -1) {
        kernel->Mouse()->Show(nullptr);
    }
}

void TGPForm::ShowChildren() {
    for (std::int32_t i = 0; i < WidgetCount(); ++i) {
        WidgetAt(i)->Show(this);
    }
}

void TGPForm::CentreCursorForSteering() {
    TGPKernel* kernel = Kernel();
    // Derived widgets inherit Show, and the exact class test keeps them from moving the cursor.
    if (IsExactly("TGPForm") && kernel != nullptr && EventTarget != nullptr && EventTarget->MouseControl() &&
        kernel->Player != nullptr) {
        kernel->CenterCursorOn(*this);
    }
}

// OnGPShow runs before the children are shown, so a button the handler hides becomes visible again
// in ShowChildren. ShowMain has the opposite order.
void TGPForm::Show(TGPStructure* sender) {
    TicksShow = 0;
    SetOwnerLink(sender);
    ResetDrawCount();
    if (OnGPShow) {
        OnGPShow(*this);
    }
    if (TGPKernel* kernel = Kernel()) {
        kernel->SetCondition(ck_Interface);
    }
    ShowMousePointer();
    ShowChildren();
    Visible = true;
    CentreCursorForSteering();
}

std::int32_t TGPForm::ShowMain(TGPStructure* sender) {
    TicksShow = 0;
    SetOwnerLink(sender);
    ResetDrawCount();
    if (TGPKernel* kernel = Kernel()) {
        kernel->SetCondition(ck_MainInterface);
    }
    ShowMousePointer();
    ShowChildren();
    // Fired after the children are shown, so what the handler does to them, such as hiding a
    // button, lasts.
    if (OnGPShow) {
        OnGPShow(*this);
    }
    Visible = true;
    CentreCursorForSteering();
    return 0;
}

void TGPForm::Hide() {
    BaseHide();
    // Widgets that inherit Hide stop here; the rest concerns a whole form.
    if (!IsExactly("TGPForm")) {
        return;
    }
    for (std::int32_t i = 0; i < WidgetCount(); ++i) {
        if (auto* child = dynamic_cast<TGPBaseInterface*>(WidgetAt(i))) {
            child->FreeImages();
        }
    }
    if (TGPKernel* kernel = Kernel()) {
        // Drops the hot widget so the kernel does not go on pointing at something on a hidden
        // form.
        SetHotInterface(*kernel, nullptr);
    }
    // Done before OnGPHide, so a condition set by the handler, for example by showing another
    // form, is not overwritten.
    RestoreCondition();
    if (OnGPHide) {
        OnGPHide(*this);
    }
}

void TGPForm::RestoreCondition() {
    TGPKernel* kernel = Kernel();
    if (kernel == nullptr || !IsExactly("TGPForm")) {
        return;
    }
    // An active form that is visible decides the condition; the event target is asked just when
    // there is none.
    if (auto* active = dynamic_cast<TGPForm*>(kernel->ActiveForm); active != nullptr && active->Visible) {
        kernel->SetCondition(active->Condition);
        return;
    }
    if (EventTarget == nullptr) {
        return;
    }
    // Starts as the current condition and is passed to TakeReturnToGame, which may replace it; the
    // value is used when that call returns true.
    TConditionKernel saved = kernel->Condition;
    if (EventTarget->TakeReturnToGame(saved)) {
        kernel->SetCondition(saved);
        // Back in play, the pointer is hidden under the same cursor test that ShowMousePointer
        // uses to show it.
        if (saved == ck_Play && kernel->Mouse() != nullptr && Cursor() != -1) {
            kernel->Mouse()->Hide();
        }
    }
}

void TGPForm::Draw() {
    if (!Visible) {
        return;
    }
    TGPKernel* kernel = Kernel();
    if (kernel == nullptr) {
        return;
    }
    TScreenPos p = GetScreenPos();
    if (Alignment == gaCenter) {
        p.x = kernel->SurfaceWidth() / 2 + p.x - PatternWidth / 2;
        p.y = kernel->SurfaceHeight() / 2 + p.y - PatternHeight / 2;
        Left = p.x;
        Top = p.y;
    }
    platform::Picture* picture = GetPicture();
    // A form without a picture also skips its hit test and its children.
    if (picture == nullptr) {
        return;
    }
    // Painted before the children, so they appear on top of it, later ones over earlier ones.
    DrawPattern(*picture, 0, p);
    HitTest(p, PatternWidth, PatternHeight);
    for (std::int32_t i = 0; i < WidgetCount(); ++i) {
        TGPStructure* child = WidgetAt(i);
        if (auto* widget = dynamic_cast<TGPInterface*>(child)) {
            // Handed down before the child draws, so parent and child use the same flag within one
            // frame.
            widget->FlagChange = FlagChange;
        }
        child->Draw();
    }
}

}  // namespace zorbrix
