/*
 * Draws the picture widgets of the forms and runs their animations. A draw goes through the same
 * stages in each class: leave if hidden, work out the position, get the picture, advance the
 * animation if there is one, paint, then hand over to EndDraw for the children and the click.
 * ImageItem is the shared picture cache; null means "load at the next need", so code that changes
 * the name or the slide clears it. Time is counted in draws rather than by a clock, so a hidden
 * widget's animation stands still.
 */
#include "gui/gp_images.h"

#include <exception>

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_types.h"
#include "engine/sprite/picture_lookup.h"
#include "platform/graphics/draw.h"
#include "platform/graphics/picture.h"

namespace zorbrix {

using namespace published;

namespace {

// One drawn frame of a timed cycle through Count positions: the counter counts frames up to the
// interval; on the frame after, it restarts and the position moves on, back to 0 after the last.
// True when the position moved.
template <typename Counter, typename Interval>
bool AdvanceCycle(Counter& counter, Interval interval, std::int32_t& position, std::int32_t count) {
    // Interval n gives n + 1 calls per move: with 2, two calls count up to 2 and the third moves.
    // With a count of 1 or 0 the position goes to 0, yet the result is still true.
    if (counter < interval) {
        ++counter;
        return false;
    }
    counter = 0;
    position = position < count - 1 ? position + 1 : 0;
    return true;
}

}  // namespace

TGPImage::TGPImage(TGPStructure* owner, std::int32_t idClass) : TGPBaseInterface(owner, idClass) {
    Active = false;
    // EndDraw copies this flag into the child widgets before they draw.
    FlagChange = true;
}

const PropertyList& TGPImage::Properties() {
    // Built once, at the first call; the base list comes first because its address is an argument
    // here.
    static const PropertyList list(
        &TGPBaseInterface::Properties(),
        {
            // Declared again for its writer; it keeps its place among the base's properties.
            Text<TGPImage>(
                "Paint", [](const TGPImage& w) -> const std::string& { return w.Paint; },
                [](TGPImage& w, const std::string& v) { w.SetPaint(v); }),
            Enumeration<TGPBaseInterface>(
                "Alignment", EnumType::Alignment, [](const TGPBaseInterface& w) { return w.Alignment; },
                [](TGPBaseInterface& w, std::int32_t v) { w.Alignment = static_cast<TGPAlignment>(v); }),
            Integer<TGPInterface>(
                "Left", IntegerWidth::Int32, [](const TGPInterface& w) { return w.Left; },
                [](TGPInterface& w, std::int32_t v) { w.Left = v; }),
            Integer<TGPInterface>(
                "Top", IntegerWidth::Int32, [](const TGPInterface& w) { return w.Top; },
                [](TGPInterface& w, std::int32_t v) { w.Top = v; }),
        });
    return list;
}

bool TGPImage::OwnerVisible() const {
    // Without an owner the answer is false, so SetPaint then only stores the name.
    return Owner != nullptr && Owner->Visible;
}

void TGPImage::SetPaint(std::string_view value) {
    // Setting the same name again also drops the picture, so the next draw fetches it afresh.
    if (!OwnerVisible() || value == Paint) {
        Paint = std::string(value);
        ImageItem = nullptr;
        return;
    }
    // The registry keeps its pictures for the whole run; letting go of the old one is all a
    // widget can do.
    ImageItem = nullptr;
    Paint = std::string(value);
    // The old picture and name must be replaced before this call, since ImagePicture returns a
    // cached picture without looking at Paint. If nothing loads, the previous pattern size stays.
    if (platform::Picture* picture = ImagePicture()) {
        PatternWidth = picture->Width();
        PatternHeight = picture->Height();
    }
}

void TGPImage::Show(TGPStructure* sender) {
    TGPStructure::Show(sender);
    // SetPaint depends on the owner's visibility to choose between loading at once and waiting for
    // a draw.
    SetOwnerLink(sender);
}

TScreenPos TGPImage::DrawPosition() const {
    TScreenPos p = GetScreenPos();
    // The centring offset is added to the widget's own position, not put in its place. Each half
    // is rounded down separately: a surface 640 wide and a pattern 101 wide give 320 - 50 = 270.
    if (Alignment == gaCenter) {
        if (const TGPKernel* kernel = Kernel()) {
            p.x = WrapAdd(p.x, kernel->SurfaceWidth() / 2 - PatternWidth / 2);
            p.y = WrapAdd(p.y, kernel->SurfaceHeight() / 2 - PatternHeight / 2);
        }
    }
    return p;
}

platform::Picture* TGPImage::ImagePicture() {
    if (ImageItem != nullptr) {
        return ImageItem;
    }
    if (!FromFile) {
        return GetPicture();
    }
    TGPKernel* kernel = Kernel();
    // Once a failed read has emptied Paint, later draws stop here instead of trying the file again
    // every frame.
    if (kernel == nullptr || Paint.empty()) {
        return nullptr;
    }
    try {
        // A named local, so that it outlives the picture source built from it.
        const DefinitionContext definitions = kernel->Definitions();
        const PictureSource source = kernel->Pictures(definitions);
        // A loose picture is one frame, whatever the widget's pattern size.
        FormPictureRequest request{Paint, 0, 0, TransparentColor, true, Transparent};
        ImageItem = FormPicture(kernel->FormImages(), source, request, true);
    } catch (const std::exception&) {
        // A file that cannot be read is no picture; the lookup has cleared Paint.
        ImageItem = nullptr;
    }
    return ImageItem;
}

void TGPImage::EndDraw(TScreenPos p) {
    for (std::int32_t i = 0; i < WidgetCount(); ++i) {
        TGPStructure* child = WidgetAt(i);
        // Children of other kinds are drawn too, but get no change flag.
        if (auto* widget = dynamic_cast<TGPInterface*>(child)) {
            widget->FlagChange = FlagChange;
        }
        child->Draw();
    }
    TGPKernel* kernel = Kernel();
    // The kernel test must stand before the two calls that dereference it. The click comes after
    // all drawing, so a handler that hides this widget takes effect from the next frame.
    if (HitTest(p, PatternWidth, PatternHeight) && kernel != nullptr && IsHot(*kernel, *this) &&
        MouseButtonDown(*kernel) && OnGPClick) {
        OnGPClick(*this);
    }
}

void TGPImage::Draw() {
    if (!Visible) {
        return;
    }
    const TScreenPos p = DrawPosition();
    platform::Picture* picture = ImagePicture();
    // Without a picture the children are not drawn either, and no click is reported.
    if (picture == nullptr) {
        return;
    }
    DrawPattern(*picture, 0, p);
    EndDraw(p);
}

TGPRollImage::TGPRollImage(TGPStructure* owner, std::int32_t idClass) : TGPImage(owner, idClass) {}

const PropertyList& TGPRollImage::Properties() {
    // The cast in the RollTick writer keeps the low eight bits: 256 would become 0.
    static const PropertyList list(
        &TGPImage::Properties(),
        {
            Integer<TGPRollImage>(
                "RollTick", IntegerWidth::UInt8, [](const TGPRollImage& w) { return w.RollTick; },
                [](TGPRollImage& w, std::int32_t v) { w.RollTick = static_cast<std::uint8_t>(v); }),
        });
    return list;
}

void TGPRollImage::Draw() {
    if (!Visible) {
        return;
    }
    const TScreenPos p = DrawPosition();
    platform::Picture* picture = ImagePicture();
    if (picture == nullptr) {
        return;
    }
    // The step needs the loaded picture for its frame count and comes before the drawing. With
    // RollTick 0 and several frames, the very first draw therefore already shows frame 1, and
    // frame 0 appears after the last one.
    AdvanceCycle(TickCounter, RollTick, PatternIndex, picture->PatternCount());
    DrawPattern(*picture, PatternIndex, p);
    EndDraw(p);
}

TGPSlideShow::TGPSlideShow(TGPStructure* owner, std::int32_t idClass) : TGPImage(owner, idClass) {
    Interval = kDefaultInterval;
}

const PropertyList& TGPSlideShow::Properties() {
    static const PropertyList list(
        &TGPImage::Properties(),
        {
            Integer<TGPSlideShow>(
                "Interval", IntegerWidth::Int32, [](const TGPSlideShow& w) { return w.Interval; },
                [](TGPSlideShow& w, std::int32_t v) { w.Interval = v; }),
            Integer<TGPSlideShow>(
                "CountSlide", IntegerWidth::Int32, [](const TGPSlideShow& w) { return w.CountSlide; },
                [](TGPSlideShow& w, std::int32_t v) { w.CountSlide = v; }),
            Integer<TGPSlideShow>(
                "CurrentSlide", IntegerWidth::Int32, [](const TGPSlideShow& w) { return w.CurrentSlide; },
                [](TGPSlideShow& w, std::int32_t v) {
                    w.CurrentSlide = v;
                    // Without this the old slide would stay on show until the next move.
                    // FrameCounter runs on, so the chosen slide may get less than a full interval.
                    w.ImageItem = nullptr;
                }),
            Enumeration<TGPSlideShow>(
                "Enabled", EnumType::Boolean, [](const TGPSlideShow& w) { return w.Enabled ? 1 : 0; },
                [](TGPSlideShow& w, std::int32_t v) { w.Enabled = v != 0; }),
        });
    return list;
}

void TGPSlideShow::SetPaint(std::string_view value) {
    // The base version would load a picture called exactly Paint, while here Paint is only the
    // stem of the slide names. The slide number and the frame count carry over.
    Paint = std::string(value);
    ImageItem = nullptr;
}

std::string TGPSlideShow::SlideName(std::int32_t index) const {
    // The number is not padded: stem "Intro" gives "Intro3" and "Intro10".
    return Paint + std::to_string(index);
}

void TGPSlideShow::Draw() {
    if (!Visible || Paint.empty()) {
        return;
    }
    const TScreenPos p = DrawPosition();
    TGPKernel* kernel = Kernel();
    if (kernel == nullptr) {
        return;
    }
    try {
        // While Enabled is false the counter stands still too, so the cycle later resumes where it
        // stopped.
        if (Enabled && AdvanceCycle(FrameCounter, Interval, CurrentSlide, CountSlide)) {
            ImageItem = nullptr;
        }
        if (ImageItem == nullptr) {
            // A separate string, because the lookup can clear the name it is given and Paint must
            // survive for the other slides.
            std::string name = SlideName(CurrentSlide);
            const DefinitionContext definitions = kernel->Definitions();
            const PictureSource source = kernel->Pictures(definitions);
            FormPictureRequest request{name, PatternWidth, PatternHeight, TransparentColor};
            ImageItem = FormPicture(kernel->FormImages(), source, request, true);
        }
    } catch (...) {
        // Hiding the widget before passing the error on keeps the same failure from being raised
        // again at every draw. A later show starts from slide 0.
        Visible = false;
        CurrentSlide = 0;
        ImageItem = nullptr;
        throw;
    }
    // A lookup that gives no picture without throwing leaves the widget visible; the next draw
    // counts on and tries again.
    if (ImageItem == nullptr) {
        return;
    }
    DrawPattern(*ImageItem, PatternIndex, p);
    EndDraw(p);
}

TGPLogo::TGPLogo(TGPStructure* owner, std::int32_t idClass) : TGPImage(owner, idClass) {}

const PropertyList& TGPLogo::Properties() {
    static const PropertyList list(
        &TGPImage::Properties(),
        {
            Integer<TGPLogo>(
                "StepUp", IntegerWidth::Int32, [](const TGPLogo& w) { return w.StepUp; },
                [](TGPLogo& w, std::int32_t v) { w.StepUp = v; }),
            Integer<TGPLogo>(
                "StepDown", IntegerWidth::Int32, [](const TGPLogo& w) { return w.StepDown; },
                [](TGPLogo& w, std::int32_t v) { w.StepDown = v; }),
            Integer<TGPLogo>(
                "Stand", IntegerWidth::Int32, [](const TGPLogo& w) { return w.Stand(); },
                [](TGPLogo& w, std::int32_t v) { w.SetStand(v); }),
            Event("OnBeginStand", &TGPLogo::OnBeginStand),
            Event("OnEndStand", &TGPLogo::OnEndStand),
            Event("OnGPHide", &TGPBaseInterface::OnGPHide),
        });
    return list;
}

void TGPLogo::SetStand(std::int32_t value) {
    stand_ = value;
    // A change in mid-stand therefore gives the whole new length from now on.
    standCounter_ = 0;
}

// Sets the state only and calls no event handler; Step makes its own phase changes directly.
void TGPLogo::SetPhase(TLogoPhase phase) {
    phase_ = phase;
    switch (phase) {
        case lpFadeIn:
            opacity_ = 0;
            break;
        case lpFadeOut:
            opacity_ = kOpaque;
            break;
        case lpStand:
            opacity_ = kOpaque;
            standCounter_ = 0;
            break;
    }
}

void TGPLogo::Show(TGPStructure* sender) {
    TGPImage::Show(sender);
    opacity_ = 0;
    // After a finished fade-out the phase is still lpFadeOut with the last positive opacity, so
    // without this restart a second show would hide itself again almost at once.
    SetPhase(lpFadeIn);
}

void TGPLogo::Step() {
    switch (phase_) {
        case lpFadeIn: {
            // StepUp 100 gives 100, 200, then 300, which is held at 255 and begins the stand. With
            // StepUp 0, the initial value, the fade-in makes no progress.
            const std::int32_t b = WrapAdd(opacity_, StepUp);
            if (b > kOpaque - 1) {
                opacity_ = kOpaque;
                phase_ = lpStand;
                standCounter_ = 0;
                // The new phase is complete before the handler runs, so a handler that calls
                // SetPhase or SetStand has the last word.
                if (OnBeginStand) {
                    OnBeginStand(*this);
                }
            } else {
                opacity_ = b;
            }
            break;
        }
        case lpStand:
            // With a stand of 2, two steps count and the third switches to fading out. That third
            // frame is still drawn opaque, as the opacity first drops one step later.
            if (standCounter_ < stand_) {
                ++standCounter_;
            } else {
                phase_ = lpFadeOut;
                if (OnEndStand) {
                    OnEndStand(*this);
                }
            }
            break;
        case lpFadeOut: {
            // StepDown 100 gives 155, 55, then -45, which ends the fade. The opacity stays at 55,
            // and the draw under way still paints with it.
            const std::int32_t d = WrapAdd(opacity_, -StepDown);
            if (d <= 0) {
                // Cleared before the handler runs, so a handler that makes the logo visible again
                // is not overruled.
                Visible = false;
                if (OnGPHide) {
                    OnGPHide(*this);
                }
            } else {
                opacity_ = d;
            }
            break;
        }
    }
}

void TGPLogo::Draw() {
    if (!Visible) {
        return;
    }
    const TScreenPos p = DrawPosition();
    platform::Picture* picture = ImagePicture();
    if (picture == nullptr) {
        return;
    }
    // Waits for the picture, so the fade does not run while there is nothing to show, but goes on
    // without a surface. Stepping before painting makes StepUp the opacity of the first frame.
    Step();
    TGPKernel* kernel = Kernel();
    platform::Surface16* surface = kernel != nullptr ? kernel->Surface() : nullptr;
    if (surface != nullptr) {
        // Full opacity needs no mixing with the background, so the plain drawing call is enough;
        // the blended one takes a target rectangle of the pattern size.
        if (opacity_ == kOpaque) {
            platform::drawPattern(*surface, *picture, 0, p.x, p.y);
        } else {
            const platform::Rect area{p.x, p.y, WrapAdd(p.x, PatternWidth), WrapAdd(p.y, PatternHeight)};
            platform::drawPatternBlended(*surface, *picture, 0, area, opacity_);
        }
    }
    EndDraw(p);
}

}  // namespace zorbrix
