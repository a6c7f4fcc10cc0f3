#pragma once

#include <cstdint>

#include "engine/sprite/definition_context.h"
#include "engine/sprite/one_cursor.h"
#include "engine/sprite/one_effects.h"
#include "engine/sprite/one_interface.h"
#include "engine/sprite/owning_list.h"
#include "engine/sprite/structure_slide.h"

namespace zorbrix {

// Each cache keeps a definition from its first use on, shared by every sprite that shows it.
// FindOrLoad returns the first cached item with the identifier (the class for slides, IDName
// for the records), else loads it and keeps what came back; a failed identifier is not
// remembered, so a later request tries again. Errors of the loaders travel to the caller and
// nothing is cached for them. The caches own what they hold.

class TListAnimateObject : public OwningList<TStructureSlide> {
public:
    TStructureSlide* FindOrLoad(const DefinitionContext& context, std::int32_t idClass);
};

class TListAnimateElement : public OwningList<TElementSlide> {
public:
    TElementSlide* FindOrLoad(const DefinitionContext& context, std::int32_t idClass);
};

class TListAnimateCursor : public OwningList<TOneCursor> {
public:
    TOneCursor* FindOrLoad(const DefinitionContext& context, std::int32_t id);
};

class TListAnimateEffects : public OwningList<TOneEffects> {
public:
    TOneEffects* FindOrLoad(const DefinitionContext& context, std::int32_t id);
};

// The HUD interface definitions; effect records with a place.
class TListAnimateInterface : public OwningList<TOneInterface> {
public:
    TOneInterface* FindOrLoadInterface(const DefinitionContext& context, std::int32_t id);
};

// The five process-wide caches.
struct AnimationCaches {
    TListAnimateObject Objects;
    TListAnimateElement Elements;
    TListAnimateCursor Cursors;
    TListAnimateEffects Effects;
    TListAnimateInterface Interfaces;

    // Empties the unit, effect, interface and map element caches; cursors stay for the run.
    void Clear();
};

// Made on first use, freed when the program ends.
AnimationCaches& TheAnimationCaches();

// TheAnimationCaches().Clear(): the kernel calls it when it clears a finished game and when it
// is destroyed, after every sprite that shows a definition is gone.
void ClearAnimationCaches();

}  // namespace zorbrix
