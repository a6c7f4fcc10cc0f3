/*
 * Holds the single definition a sprite shows and steps frames over it. LoadOneSlide turns a
 * 1-based state into a slide of the class and hands it to SetSlide, which lets TakeSlide store it
 * and restart the clock, then settles the frame row. StripWalk is the separate path for effects
 * and cursors, driven by the same clock. All of them share slide_, whose variant kind decides
 * which of the typed getters returns a pointer.
 */
#include "engine/object/gp_sprite.h"

#include <string>
#include <type_traits>

#include "engine/stream/stream_errors.h"

namespace zorbrix {

std::string NonexistingStateMessage(std::int32_t state, std::int32_t idClass, std::string_view caller) {
    return "An attempt to load a nonexisting state " + std::to_string(state) + " for the object " +
           std::to_string(idClass) + ". Caller: " + std::string(caller);
}

TGPSprite::TGPSprite(TGPStructure* owner, std::int32_t idClass) : TGPStructure(owner, idClass) {
    Loaded = true;
    IDClass = idClass;
    FrameRow = 0;
    Refresh = true;
    // The two draws are separate statements because C++ does not fix the order in which arguments
    // are evaluated; inside the call, x and y could swap their random numbers.
    const std::int32_t amplitudeY = 3 + Random().Next(5);
    const std::int32_t amplitudeX = 3 + Random().Next(5);
    MakeShakeBlock(0, 0, amplitudeX, Shake, 3, 0, 0.8, 0.8, amplitudeY);
}

TOneSlide* TGPSprite::UnitSlide() const {
    auto* const* slide = std::get_if<TOneSlide*>(&slide_);
    return slide != nullptr ? *slide : nullptr;
}

TOneEffects* TGPSprite::EffectSlide() const {
    auto* const* slide = std::get_if<TOneEffects*>(&slide_);
    return slide != nullptr ? *slide : nullptr;
}

TOneCursor* TGPSprite::CursorSlide() const {
    auto* const* slide = std::get_if<TOneCursor*>(&slide_);
    return slide != nullptr ? *slide : nullptr;
}

bool TGPSprite::TakeSlide(TSpriteDefinition definition) {
    const bool none = std::visit(
        [](auto d) {
            if constexpr (std::is_same_v<decltype(d), std::monostate>) {
                return true;
            } else {
                return d == nullptr;
            }
        },
        definition);
    // The comparison covers both the kind and the pointer, so setting the slide already shown does
    // not restart its animation. Past this point the pointer is not null, which the next visit
    // relies on.
    if (none || definition == slide_) {
        return false;
    }
    const std::uint8_t hTicks = std::visit(
        [](auto d) -> std::uint8_t {
            if constexpr (std::is_same_v<decltype(d), std::monostate>) {
                return 0;
            } else {
                return d->HTicksPerChange;
            }
        },
        definition);
    clock_.Reset(hTicks);
    slide_ = definition;
    return true;
}

void TGPSprite::SetSlide(TSpriteDefinition definition) {
    if (!TakeSlide(definition)) {
        return;
    }
    if (TOneSlide* slide = UnitSlide(); slide != nullptr) {
        if (slide->StyleHTicks == TStyleHTicks::sh_RandomAnimation) {
            // A one-row grid has no range to draw from.
            FrameRow = slide->LinesHeight > 1 ? Random().Next(slide->LinesHeight - 1) : 0;
        }
        // The row is carried over from the previous slide when it still fits: row 2 survives on a
        // slide of 3 rows, while row 3 falls back to 0.
        if (FrameRow >= slide->LinesHeight) {
            FrameRow = 0;
        }
    }
    Refresh = true;
}

void TGPSprite::LoadOneSlide(std::int32_t state) {
    // Without a slide list the count is 0, so every state throws.
    const std::int32_t count = classSlides_ != nullptr ? static_cast<std::int32_t>(classSlides_->Count()) : 0;
    if (state < 1 || state > count) {
        throw EDebug(NonexistingStateMessage(state, IDClass, "LoadOneSlide"));
    }
    SetSlide(&classSlides_->Items(state - 1));
    if (!HasSlide()) {
        Loaded = false;
    }
}

bool TGPSprite::Attach(TGPStructure* host, std::int32_t mode) {
    AttachMode = mode;
    return true;
}

// The life counter grows once per frame change, not per tick. With TimeLifes 2 the first two
// changes count to 1 and 2, and the third switches the class. A TimeLifes of 0 never switches. The
// counter is not reset here, and a unit slide leaves the frame untouched.
std::int32_t TGPSprite::StripWalk(std::int32_t& frameIndex, std::int32_t& lifeCounter) {
    std::uint8_t timeLifes = 0;
    std::int32_t retIDName = 0;
    std::int32_t linesWidth = 0;
    if (TOneEffects* e = EffectSlide(); e != nullptr) {
        timeLifes = e->TimeLifes;
        retIDName = e->RetIDName;
        linesWidth = e->LinesWidth;
    } else if (TOneCursor* c = CursorSlide(); c != nullptr) {
        timeLifes = c->TimeLifes;
        retIDName = c->RetIDName;
        linesWidth = c->LinesWidth;
    } else {
        return frameIndex;
    }
    if (clock_.Step()) {
        if (timeLifes != 0) {
            if (lifeCounter < timeLifes) {
                ++lifeCounter;
            } else {
                SetIDClass(retIDName);
                // The new definition may have another strip.
                if (TOneEffects* e = EffectSlide(); e != nullptr) {
                    linesWidth = e->LinesWidth;
                } else if (TOneCursor* c = CursorSlide(); c != nullptr) {
                    linesWidth = c->LinesWidth;
                }
            }
        }
        // Uses the width read after a class switch, so an old index too large for the new strip
        // wraps to 0.
        frameIndex = frameIndex + 1 < linesWidth ? frameIndex + 1 : 0;
    }
    return frameIndex;
}

}  // namespace zorbrix
