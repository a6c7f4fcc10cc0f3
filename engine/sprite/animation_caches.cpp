/*
 * Answers requests for sprite definitions from owning lists and calls the loaders on a miss. Each
 * FindOrLoad scans its list, returns a match as a bare pointer, and otherwise adds the newly
 * loaded item or gives nullptr. The lists sit together in one process-wide object.
 */
#include "engine/sprite/animation_caches.h"

#include "engine/sprite/animation_loaders.h"

namespace zorbrix {

namespace {

// A linear search from the front. The null result is cast to the item pointer type so that both
// returns deduce the same type; the decltype operand is not evaluated, so an empty list is no
// problem.
template <class List, class Match>
auto* FindIn(const List& list, Match match) {
    for (const auto& item : list) {
        if (match(*item)) {
            return item.get();
        }
    }
    return static_cast<decltype(list.begin()->get())>(nullptr);
}

}  // namespace

TStructureSlide* TListAnimateObject::FindOrLoad(const DefinitionContext& context, std::int32_t idClass) {
    if (auto* found = FindIn(*this, [&](const TStructureSlide& s) { return s.IDClass() == idClass; })) {
        return found;
    }
    // The object exists before it is known whether its slides were read; if Loaded() is false, the
    // unique_ptr destroys it here and the list stays unchanged.
    auto slides = std::make_unique<TStructureSlide>(context, idClass);
    return slides->Loaded() ? Add(std::move(slides)) : nullptr;
}

TElementSlide* TListAnimateElement::FindOrLoad(const DefinitionContext& context, std::int32_t idClass) {
    if (auto* found = FindIn(*this, [&](const TElementSlide& s) { return s.IDClass() == idClass; })) {
        return found;
    }
    auto slides = std::make_unique<TElementSlide>(context, idClass);
    return slides->Loaded() ? Add(std::move(slides)) : nullptr;
}

TOneCursor* TListAnimateCursor::FindOrLoad(const DefinitionContext& context, std::int32_t id) {
    if (auto* found = FindIn(*this, [&](const TOneCursor& c) { return c.IDName == id; })) {
        return found;
    }
    auto cursor = LoadCursorDef(context, id);
    return cursor ? Add(std::move(cursor)) : nullptr;
}

TOneEffects* TListAnimateEffects::FindOrLoad(const DefinitionContext& context, std::int32_t id) {
    if (auto* found = FindIn(*this, [&](const TOneEffects& e) { return e.IDName == id; })) {
        return found;
    }
    auto effect = LoadEffectDef(context, id);
    return effect ? Add(std::move(effect)) : nullptr;
}

TOneInterface* TListAnimateInterface::FindOrLoadInterface(const DefinitionContext& context, std::int32_t id) {
    if (auto* found = FindIn(*this, [&](const TOneInterface& e) { return e.IDName == id; })) {
        return found;
    }
    auto panel = LoadInterfaceDef(context, id);
    return panel ? Add(std::move(panel)) : nullptr;
}

// Cursors is left out, so cursor pointers handed out earlier remain usable after a game is
// cleared.
void AnimationCaches::Clear() {
    Objects.Clear();
    Effects.Clear();
    Interfaces.Clear();
    Elements.Clear();
}

AnimationCaches& TheAnimationCaches() {
    static AnimationCaches caches;
    return caches;
}

void ClearAnimationCaches() {
    TheAnimationCaches().Clear();
}

}  // namespace zorbrix
