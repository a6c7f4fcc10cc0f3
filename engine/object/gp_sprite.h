#pragma once

#include <cstdint>
#include <variant>

#include "engine/kernel/gp_structure.h"
#include "engine/sprite/frame_clock.h"
#include "engine/sprite/one_cursor.h"
#include "engine/sprite/one_effects.h"
#include "engine/sprite/one_slide.h"
#include "engine/sprite/structure_slide.h"

namespace zorbrix {

// The definition a sprite shows: a unit or map element slide, an effect record (also a font or
// HUD interface record) or a cursor. Never owned by the sprite: the definition caches keep it.
using TSpriteDefinition = std::variant<std::monostate, TOneSlide*, TOneEffects*, TOneCursor*>;

// The animated entity: shows one definition at a time (its current slide) and runs the frame
// clock over it. Objects, effects and phantoms, the mouse cursor and in-game widgets build on it.
class TGPSprite : public TGPStructure {
public:
    // Loaded, refresh flag set, frame row 0; a shake prepared but switched off (style 3, no step
    // limit, amplitudes 3 + a random 0..4 pixels, y drawn first, decays 0.8).
    TGPSprite(TGPStructure* owner, std::int32_t idClass);

    // The slots added after those of the structure, in this order.
    // Takes a new current slide; nothing for none or the one already shown. The base is the
    // generic rule of map elements and widgets.
    virtual void SetSlide(TSpriteDefinition definition);
    // Loads the pictures of the class ahead of use.
    virtual void LoadImages() = 0;
    // Takes slide number State (1-based) of the class's slides; throws EDebug "An attempt to
    // load a nonexisting state %D for the object %D. Caller: %S" outside them.
    virtual void LoadOneSlide(std::int32_t state);
    // Remembers the attachment mode; the base reports success.
    virtual bool Attach(TGPStructure* host, std::int32_t mode);

    bool HasSlide() const { return !std::holds_alternative<std::monostate>(slide_); }
    const TSpriteDefinition& CurrentDefinition() const { return slide_; }
    // The current slide when it is a unit or map element slide.
    TOneSlide* UnitSlide() const;
    TOneEffects* EffectSlide() const;
    TOneCursor* CursorSlide() const;
    TListOneSlide* ClassSlides() const { return classSlides_; }
    void SetClassSlides(TListOneSlide* slides) { classSlides_ = slides; }
    FrameClock& Clock() { return clock_; }
    const FrameClock& Clock() const { return clock_; }

    std::int32_t FrameRow = 0;
    bool Loaded = true;
    // Cleared for a sprite whose class has no definition: it is neither drawn nor animated.
    bool Valid = true;
    bool Refresh = true;
    std::int32_t AttachMode = -1;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

protected:
    // Stores the definition, takes its frame period and resets the clock; false when it was
    // none or already current. A period that does not fit a byte throws before anything changes.
    bool TakeSlide(TSpriteDefinition definition);
    void DropSlide() { slide_ = std::monostate{}; }
    // The strip walk of effects and the cursor: one clock step; when the frame advances, the
    // life counter grows up to TimeLifes, after which the class becomes RetIDName; the frame index
    // then moves to the next pattern of the strip (0 after the last).
    std::int32_t StripWalk(std::int32_t& frameIndex, std::int32_t& lifeCounter);

private:
    TSpriteDefinition slide_;
    TListOneSlide* classSlides_ = nullptr;
    FrameClock clock_;
};

// The text of the error LoadOneSlide raises.
std::string NonexistingStateMessage(std::int32_t state, std::int32_t idClass, std::string_view caller);

}  // namespace zorbrix
