/*
 * Keeps the game's pointer on the frame surface and knows what lies under it. Draw copies the
 * pixels it is about to cover, paints the cursor and copies the result. EraseFromSurface later
 * compares the surface with that second copy to decide which pixels to put back, so it has to run
 * before the frame is painted again. The hot structure is one pointer shared by widgets and pooled
 * sprites, with a flag telling which kind it is.
 */
#include "engine/object/gp_mouse.h"

#include <algorithm>

#include "engine/kernel/gp_kernel.h"
#include "engine/object/gp_object.h"
#include "engine/object/object_pools.h"
#include "engine/sprite/animation_caches.h"
#include "engine/sprite/picture_lookup.h"
#include "platform/graphics/draw.h"

namespace zorbrix {

namespace {

TOneCursor* CursorDefinition(TGPKernel* kernel, std::int32_t id) {
    if (kernel == nullptr) {
        return nullptr;
    }
    return TheAnimationCaches().Cursors.FindOrLoad(kernel->Definitions(), id);
}

}  // namespace

TGPMouse::TGPMouse(TGPKernel& kernel, std::int32_t idClass) : TGPSprite(&kernel, idClass) {
    TGPMouse::SetSlide(CursorDefinition(&kernel, idClass));
    LifeCounter = 0;
    // Objects and phantoms under the pointer report to whichever mouse the kernel has then.
    if (dynamic_cast<TStackObject*>(kernel.Pool(sk_Object)) != nullptr) {
        // The lambda holds the kernel, not this mouse, so replacing the mouse leaves no stale
        // pointer behind; the kernel has to outlive the settings.
        ObjectSettingsOf(&kernel).PointerOver = [&kernel](TGPStructure& hot) {
            if (auto* m = dynamic_cast<TGPMouse*>(kernel.Mouse()); m != nullptr) {
                m->SetHotSprite(&hot);
            }
        };
    }
}

void TGPMouse::SetIDClass(std::int32_t id) {
    if (id == IDClass) {
        LifeCounter = 0;
        return;
    }
    // The class changes even when no definition is found. SetSlide then ignores the null cursor,
    // and asking for the same id again only restarts the count.
    IDClass = id;
    SetClassSlides(nullptr);
    SetSlide(CursorDefinition(Kernel(), id));
}

void TGPMouse::SetSlide(TSpriteDefinition definition) {
    auto* const* cursor = std::get_if<TOneCursor*>(&definition);
    // Nothing is touched until TakeSlide has accepted the cursor, so a refused definition leaves
    // size, frame and count as they were.
    if (cursor == nullptr || *cursor == nullptr || !TakeSlide(definition)) {
        return;
    }
    Width = (*cursor)->PatternWidth;
    Height = (*cursor)->PatternHeight;
    LifeCounter = 0;
    FrameIndex = 0;
}

bool TGPMouse::Hidden() const {
    return (KindFlags & object_kind::kHidden) != 0;
}

void TGPMouse::Draw() {
    TGPKernel* kernel = Kernel();
    TOneCursor* cursor = CursorSlide();
    if (Hidden() || kernel == nullptr || cursor == nullptr) {
        return;
    }
    const DefinitionContext definitions = kernel->Definitions();
    platform::Picture* picture = CursorPicture(images_, kernel->Pictures(definitions), *cursor);
    if (picture == nullptr) {
        return;
    }
    // The hot spot is read before the strip walk, which may turn the cursor into another one.
    const std::int32_t x = kernel->MouseX - cursor->OffsetX;
    const std::int32_t y = kernel->MouseY - cursor->OffsetY;
    // Stands outside the surface test, so the strip is walked even when there is nothing to draw
    // on.
    const std::int32_t index = StripWalk(FrameIndex, LifeCounter);
    if (platform::Surface16* surface = kernel->Surface(); surface != nullptr) {
        // Clipping keeps the row copies inside the surface. With a clip starting at column 0, a
        // picture 32 wide at x = -5 gives columns 0 to 26, so 27 pixels are kept per row.
        const platform::Rect area =
            platform::Rect{x, y, x + picture->PatternWidth(), y + picture->PatternHeight()}.Intersect(
                surface->Clip());
        saved_.clear();
        drawn_.clear();
        savedArea_ = area;
        auto keep = [&](std::vector<platform::Pixel16>& into) {
            for (int row = area.top; row < area.bottom; ++row) {
                const auto line = surface->Row(row).subspan(static_cast<std::size_t>(area.left),
                                                            static_cast<std::size_t>(area.Width()));
                into.insert(into.end(), line.begin(), line.end());
            }
        };
        keep(saved_);
        platform::drawPattern(*surface, *picture, index, x, y);
        keep(drawn_);
    }
}

void TGPMouse::EraseFromSurface() {
    TGPKernel* kernel = Kernel();
    platform::Surface16* surface = kernel != nullptr ? kernel->Surface() : nullptr;
    // The copies are used only if both fill the saved area exactly and that area still lies wholly
    // within the surface, which may have another size by now.
    if (surface != nullptr && !savedArea_.empty() &&
        saved_.size() ==
            static_cast<std::size_t>(savedArea_.Width()) * static_cast<std::size_t>(savedArea_.Height()) &&
        drawn_.size() == saved_.size() && savedArea_.Intersect(surface->Bounds()) == savedArea_) {
        // Only pixels that still show the pointer go back: whatever was painted over it since (a
        // level start clears the screen) stays.
        std::size_t i = 0;
        // Walks rows and columns in the order in which Draw stored them, so one running index
        // serves both copies.
        for (int row = savedArea_.top; row < savedArea_.bottom; ++row) {
            const auto line = surface->Row(row);
            for (int column = savedArea_.left; column < savedArea_.right; ++column, ++i) {
                platform::Pixel16& pixel = line[static_cast<std::size_t>(column)];
                if (pixel == drawn_[i]) {
                    pixel = saved_[i];
                }
            }
        }
    }
    // Forgotten even when nothing was restored, so a second call in a row does nothing and old
    // pixels can't reach a later frame.
    savedArea_ = {};
    saved_.clear();
    drawn_.clear();
}

void TGPMouse::Show(TGPStructure*) {
    SetKind(object_kind::Clear(object_kind::kHidden));
    buttonDown_ = false;
}

void TGPMouse::Hide() {
    SetKind(static_cast<std::int32_t>(object_kind::kHidden));
    buttonDown_ = false;
}

void TGPMouse::SetHotWidget(TGPStructure* widget) {
    hot_ = widget;
    hotFromPool_ = false;
}

void TGPMouse::SetHotSprite(TGPStructure* sprite) {
    hot_ = sprite;
    hotFromPool_ = sprite != nullptr;
}

// Drops the hot structure only if SetHotSprite set it; one set through SetHotWidget stays hot.
void TGPMouse::ForgetSprites() {
    if (hotFromPool_) {
        hot_ = nullptr;
        hotFromPool_ = false;
    }
}

TGPMouse& InstallMouse(TGPKernel& kernel, std::int32_t idClass) {
    auto mouse = std::make_unique<TGPMouse>(kernel, idClass);
    mouse->Hide();
    // Taken before the move: handing over the unique_ptr doesn't change the mouse's address, so
    // the reference stays good.
    TGPMouse& made = *mouse;
    kernel.SetMouse(std::move(mouse));
    return made;
}

void PointAt(TGPKernel& kernel, std::int32_t idClass, TGPStructure* sprite) {
    auto* mouse = dynamic_cast<TGPMouse*>(kernel.Mouse());
    if (mouse == nullptr) {
        return;
    }
    kernel.SetCursorClass(idClass);
    mouse->SetHotSprite(sprite);
}

}  // namespace zorbrix
