/*
 * Runs animated effects: their definition, position, frame and lifetime. TGPEffects takes a
 * definition and can place itself on a target; TGPPhantom adds coordinate modes, ageing and
 * drawing. DrawOn calls PrepareDrawOn, which works out the position, advances the animation
 * through StepFrame and fills in the pattern to draw. Animation and ageing therefore progress only
 * when a phantom is prepared for drawing. A phantom that dies is released to the kernel and can be
 * brought back with SetParam code 6.
 */
#include "engine/object/gp_effects.h"

#include <cmath>
#include <numbers>

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/object/direction.h"
#include "engine/object/fixed_point.h"
#include "engine/object/gp_object.h"
#include "engine/object/object_pools.h"
#include "engine/sprite/animation_caches.h"
#include "engine/sprite/picture_lookup.h"
#include "platform/graphics/draw.h"

namespace zorbrix {

namespace {

// Looks the id up in the shared animation cache, loading it through the kernel's definitions if
// needed; without a kernel there is no definition.
TOneEffects* EffectDefinition(TGPKernel* kernel, std::int32_t id) {
    if (kernel == nullptr) {
        return nullptr;
    }
    return TheAnimationCaches().Effects.FindOrLoad(kernel->Definitions(), id);
}

std::int32_t Rounded(double value) {
    return static_cast<std::int32_t>(RoundHalfEven(value));
}

}  // namespace

// Only the kernel, a map or an object takes phantoms into its children. Any other owner gives
// null, and the phantom then joins no list.
TListStructure* PhantomListOf(TGPStructure* owner) {
    if (owner == nullptr) {
        return nullptr;
    }
    if (owner->IsKernel() || dynamic_cast<TGPMap*>(owner) != nullptr ||
        dynamic_cast<TGPObject*>(owner) != nullptr) {
        return owner->Children();
    }
    return nullptr;
}

TGPEffects::TGPEffects(TGPStructure* owner, std::int32_t idClass) : TGPSprite(owner, idClass) {
    // During base construction the phantom's own SetSlide cannot run, so TGPPhantom's constructor
    // copies the coordinate mode and life limit itself.
    TGPEffects::SetSlide(EffectDefinition(Kernel(), idClass));
    LifeCounter = 0;
}

// A null definition or one of another kind changes nothing. An accepted one also restarts the life
// counter and the frame.
void TGPEffects::SetSlide(TSpriteDefinition definition) {
    auto* const* effect = std::get_if<TOneEffects*>(&definition);
    if (effect == nullptr || *effect == nullptr || !TakeSlide(definition)) {
        return;
    }
    Width = (*effect)->PatternWidth;
    Height = (*effect)->PatternHeight;
    LifeCounter = 0;
    FrameIndex = 0;
}

// Setting the same id again only restarts the life counter; a new id drops the class slides and
// loads its own definition. PictureIndex is reset in either case.
void TGPEffects::SetIDClass(std::int32_t id) {
    if (id == IDClass) {
        LifeCounter = 0;
    } else {
        IDClass = id;
        SetClassSlides(nullptr);
        SetSlide(EffectDefinition(Kernel(), id));
    }
    if (TOneEffects* definition = Definition(); definition != nullptr) {
        definition->PictureIndex = -1;
    }
}

void TGPEffects::LoadOneSlide(std::int32_t state) {
    TListOneSlide* slides = ClassSlides();
    // States count from 1 and the list from 0, so state 3 takes Items(2). A state out of range
    // keeps the present slide, and the effect becomes invalid only if it has none.
    if (slides != nullptr && state >= 1 && static_cast<std::size_t>(state) <= slides->Count()) {
        SetSlide(&slides->Items(state - 1));
    }
    if (!HasSlide()) {
        Valid = false;
    }
}

bool TGPEffects::Attach(TGPStructure* target, std::int32_t mode) {
    // The mode is stored even when the call returns false, because PrepareDrawOn passes it in
    // again on later draws.
    AttachMode = mode;
    if (mode == -1 || target == nullptr || target->IsKernel()) {
        return false;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    if (const auto* map = dynamic_cast<const TGPMap*>(target); map != nullptr) {
        x = map->OriginX;
        y = map->OriginY;
        w = map->ViewWidth;
        h = map->ViewHeight;
    } else if (const auto* object = dynamic_cast<const TGPObject*>(target); object != nullptr) {
        x = object->X();
        y = object->Y();
        w = object->Width;
        h = object->Height;
    } else {
        return false;
    }
    switch (mode) {
        case 3:
        case 5:
            // Centres the effect on the target: with x 100, a target width of 64 and an effect
            // width of 32, the left edge is 100 + 32 - 16 = 116.
            SetParam(2, x + w / 2 - Width / 2);
            SetParam(3, y + h / 2 - Height / 2);
            return true;
        case 4:
            // Centred across, with the effect's top edge on the target's bottom edge.
            SetParam(2, x + w / 2 - Width / 2);
            SetParam(3, y + h);
            return true;
        default:
            return false;
    }
}

std::int32_t TGPEffects::StepFrame() {
    return StripWalk(FrameIndex, LifeCounter);
}

TGPPhantom::TGPPhantom(TGPStructure* owner, std::int32_t idClass) : TGPEffects(owner, idClass) {
    // The base constructor set the owner before this class's list rule was in force.
    JoinOwnerChildren();
    if (TOneEffects* definition = Definition(); definition != nullptr) {
        CoordinateMode = definition->SystemCoordinate;
        LifeLimit = definition->TimeLifes;
    }
    picture_ = nullptr;
}

void TGPPhantom::JoinOwnerChildren() {
    if (TListStructure* list = PhantomListOf(Owner()); list != nullptr) {
        // AddUnique lets the constructor, SetOwner and a revival all call this without listing the
        // phantom twice.
        list->AddUnique(this);
    }
}

void TGPPhantom::SetOwner(TGPStructure* owner) {
    TGPStructure::SetOwner(owner);
    JoinOwnerChildren();
}

void TGPPhantom::SetSlide(TSpriteDefinition definition) {
    // Compared before the base call, which may already replace the current definition. Setting the
    // same definition again thus keeps a life limit or coordinate mode changed through SetParam.
    const bool taking = !(definition == CurrentDefinition());
    TGPEffects::SetSlide(definition);
    if (TOneEffects* effect = Definition();
        taking && effect != nullptr && CurrentDefinition() == definition) {
        CoordinateMode = effect->SystemCoordinate;
        LifeLimit = effect->TimeLifes;
    }
}

void TGPPhantom::SetParam(std::int32_t code, std::int32_t value) {
    switch (code) {
        case 1:
            OrbitAngle = value;
            break;
        case 2:
            X = value;
            break;
        case 3:
            Y = value;
            break;
        case 4:
            RadiusX = value;
            break;
        case 5:
            RadiusY = value;
            break;
        case 6:
            // Zero only hides the phantom. Any other value also revives it: it leaves the pool, so
            // that it is not both pooled and in use, loses Carrion, rejoins its owner's children
            // and starts at frame 0.
            Visible = value != 0;
            if (value != 0) {
                if (TGPKernel* kernel = Kernel(); kernel != nullptr) {
                    if (auto* pool = kernel->Pool(sk_Phantom); pool != nullptr && pool->IsPooled(*this)) {
                        pool->RemovePooled(*this);
                    }
                }
                Carrion = false;
                SetOwner(Owner());
                FrameIndex = 0;
            }
            break;
        case 7:
            // Only the low eight bits are kept, so 300 becomes 44; a limit of 0 turns off the age
            // check in StepFrame.
            LifeLimit = static_cast<std::uint8_t>(value);
            break;
        case 8:
            CoordinateMode = static_cast<std::uint8_t>(value);
            break;
        case 9:
            OffX = value;
            break;
        case 10:
            OffY = value;
            break;
        default:
            break;
    }
}

void TGPPhantom::SetCarrion(bool value) {
    // The early return keeps a phantom that is already dead from being released a second time.
    if (Carrion == value) {
        return;
    }
    Carrion = value;
    if (value) {
        if (TGPKernel* kernel = Kernel(); kernel != nullptr) {
            kernel->ReleaseSprite(sk_Phantom, *this);
        }
    }
}

void TGPPhantom::DieOfAge() {
    SetCarrion(true);
    // Revival through SetParam does not touch the life counter, so it is cleared here for the next
    // life.
    LifeCounter = 0;
}

std::int32_t TGPPhantom::StepFrame() {
    TOneEffects* definition = Definition();
    if (definition == nullptr) {
        return FrameIndex;
    }
    const std::int32_t linesWidth = definition->LinesWidth;
    switch (definition->StyleImposition) {
        case TStyleImposition::siNo:
            // With a clock period of 0 the frame stands still.
            if (Clock().Period() != 0 && Clock().Step()) {
                FrameIndex = FrameIndex + 1 < linesWidth ? FrameIndex + 1 : 0;
            }
            return FrameIndex;
        case TStyleImposition::siScaling: {
            if (Clock().Step()) {
                FrameRow = FrameRow + 1 < definition->LinesHeight ? FrameRow + 1 : 0;
            }
            const auto* host = dynamic_cast<const TGPObject*>(Owner());
            if (host == nullptr) {
                return 0;
            }
            const TOneSlide* hostSlide = host->UnitSlide();
            // The host's column is used only when both strips are equally wide. With 8 columns,
            // row 2 and host column 3 the index is 3 + 8 * 2 = 19; otherwise the row's first frame
            // is shown.
            if (hostSlide != nullptr && hostSlide->LinesWidth == linesWidth) {
                return host->Column + linesWidth * FrameRow;
            }
            return linesWidth * FrameRow;
        }
        case TStyleImposition::siStandart:
        case TStyleImposition::siOffset: {
            const std::int32_t limit = LifeLimit;
            // Age counts calls, not clock steps. With a limit of 3, three calls raise the counter
            // to 3 and the fourth ends the phantom, unless the strip's end did so earlier.
            if (limit != 0) {
                if (LifeCounter >= limit) {
                    DieOfAge();
                    return FrameIndex;
                }
                ++LifeCounter;
            }
            if (!Clock().Step()) {
                return FrameIndex;
            }
            if (definition->StyleImposition == TStyleImposition::siOffset) {
                FrameIndex = FrameIndex + 1 < linesWidth ? FrameIndex + 1 : 0;
            } else if (FrameIndex < linesWidth - 1) {
                // At the last frame the strip restarts only if enough life is left for another
                // pass. With 8 frames, a limit of 20 and a counter of 16, the remaining 4 is below
                // 7, so the phantom dies now. With no limit and the counter at 0, a strip of two
                // or more frames plays once.
                ++FrameIndex;
            } else if (limit - LifeCounter < linesWidth - 1) {
                DieOfAge();
            } else {
                FrameIndex = 0;
            }
            return FrameIndex;
        }
    }
    return FrameIndex;
}

// Returns true only when there is a pattern and a surface to draw it on. Hidden or dead phantoms
// leave before StepFrame, so they neither animate nor age.
bool TGPPhantom::PrepareDrawOn(TGPStructure* target, TPatternDraw& out) {
    if (!Visible || Carrion) {
        return false;
    }
    TGPKernel* kernel = Kernel();
    TOneEffects* definition = Definition();
    if (kernel == nullptr || definition == nullptr) {
        return false;
    }
    // Looked up on the first draw and then kept; a failed lookup is tried again on the next draw.
    if (picture_ == nullptr) {
        const DefinitionContext definitions = kernel->Definitions();
        picture_ = EffectPicture(kernel->EffectImages(), kernel->Pictures(definitions), *definition);
    }
    if (picture_ == nullptr) {
        return false;
    }
    const std::int32_t shakeX = target != nullptr ? target->Shake.ShakeX : 0;
    const std::int32_t shakeY = target != nullptr ? target->Shake.ShakeY : 0;
    const TGPMap* map = kernel->Map();
    const std::int32_t ox = map != nullptr ? map->FieldOffsetX() : 0;
    const std::int32_t oy = map != nullptr ? map->FieldOffsetY() : 0;
    const auto* host = dynamic_cast<const TGPObject*>(Owner());
    const std::int32_t hostX = host != nullptr ? host->X() : 0;
    const std::int32_t hostY = host != nullptr ? host->Y() : 0;

    // Both stay 0 for a coordinate mode other than 0 or 1.
    std::int32_t px = 0;
    std::int32_t py = 0;
    if (CoordinateMode == 0) {
        switch (definition->StyleImposition) {
            case TStyleImposition::siNo:
                // This style ignores the field offset; the other styles of mode 0 subtract it.
                px = X;
                py = Y;
                break;
            case TStyleImposition::siScaling:
                // Attach rewrites X and Y on every draw, so the effect follows its owner. When it
                // refuses, the position comes from the host plus OffX and OffY.
                if (Attach(Owner(), AttachMode)) {
                    px = X - ox;
                    py = Y - oy;
                } else {
                    px = hostX + OffX - ox;
                    py = hostY + OffY - oy;
                }
                break;
            case TStyleImposition::siStandart:
                px = X - ox;
                py = Y - oy;
                break;
            case TStyleImposition::siOffset:
                px = hostX + OffX + (host != nullptr ? host->Box.Left : 0) - ox;
                py = hostY + OffY + (host != nullptr ? host->Box.Top : 0) - oy;
                break;
        }
    } else if (CoordinateMode == 1) {
        const auto* object = dynamic_cast<const TGPObject*>(target);
        if (target != nullptr && target->IsKernel()) {
            px = X;
            py = Y;
        } else if (object != nullptr) {
            // The mixed sine and cosine sums below add an eighth of a turn and a factor of about
            // 1.414; subtracting 32 cancels that turn. The effect ends up opposite the combined
            // angle: for angle 0 and both radii 10, theta is 224 and the shift is about (-14.14,
            // 0).
            const std::int32_t theta =
                (static_cast<std::int32_t>(OrbitAngle) + object->Column * object->DirectionQuantum - 32) &
                0xFF;
            px = (object->Width / 2 - definition->PatternWidth / 2) +
                 Rounded((object->X() - ox) - RadiusX * Cos256(theta) + RadiusX * Sin256(theta));
            py = (object->Height / 2 - definition->PatternHeight / 2) +
                 Rounded((object->Y() - oy) - RadiusY * Sin256(theta) - RadiusY * Cos256(theta));
        } else {
            // Circles the phantom's own X and Y. There is no eighth-turn correction here, so angle
            // 0 shifts by (-RadiusX, -RadiusY). The angle advances by fiReal on each draw,
            // whatever the clock says.
            const double alpha = 2.0 * std::numbers::pi * OrbitAngle / 256.0;
            px = Rounded((X - ox) - RadiusX * std::cos(alpha) + RadiusX * std::sin(alpha) +
                         definition->PatternWidth / 2);
            py = Rounded((Y - oy) - RadiusY * std::sin(alpha) - RadiusY * std::cos(alpha) +
                         definition->PatternHeight / 2);
            OrbitAngle += definition->fiReal;
        }
    }
    // StepFrame may end the phantom's life here; the pattern is still handed out, and the next
    // call is refused through Carrion.
    const std::int32_t index = StepFrame();
    out = TPatternDraw{picture_, index, px + shakeX, py + shakeY};
    if (definition->VisibleForCursor == 1) {
        // The pointer area uses the position without the shake, so it holds still while the
        // picture trembles.
        const TGPRect area{px, py, px + Width, py + Height};
        if (area.Contains(kernel->MouseX, kernel->MouseY)) {
            kernel->SetCursorClass(4);
            if (const TObjectSettings& settings = ObjectSettingsOf(kernel); settings.PointerOver) {
                settings.PointerOver(*this);
            }
        }
    }
    return kernel->Surface() != nullptr;
}

// False for a phantom that reacts to the pointer, since preparing it can also set the cursor class
// and call PointerOver.
bool TGPPhantom::DrawsOnePatternOn() const {
    const TOneEffects* definition = Definition();
    return definition == nullptr || definition->VisibleForCursor != 1;
}

void TGPPhantom::DrawOn(TGPStructure* target) {
    TPatternDraw pattern;
    // A true result guarantees the kernel, surface and picture that the next line dereferences.
    if (PrepareDrawOn(target, pattern)) {
        platform::drawPattern(*Kernel()->Surface(), *pattern.Picture, pattern.Index, pattern.X, pattern.Y);
    }
}

}  // namespace zorbrix
