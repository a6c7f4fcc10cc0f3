#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/sprite/definition_context.h"
#include "engine/sprite/one_cursor.h"
#include "engine/sprite/one_effects.h"
#include "engine/sprite/one_interface.h"
#include "engine/sprite/one_slide.h"
#include "engine/sprite/structure_slide.h"

namespace zorbrix {

// Sections and loose-file extensions of the animation definitions.
inline constexpr std::string_view kUnitSlidesSection = "Classes_Unit";
inline constexpr std::string_view kElementSlidesSection = "Classes_MapElement";
inline constexpr std::string_view kCursorsSection = "Cursors";
inline constexpr std::string_view kEffectsSection = "Classes_Effects";
inline constexpr std::string_view kInterfaceSection = "Classes_Interface";

inline constexpr int kUnitClassCount = 166;
inline constexpr int kElementClassCount = 17;
inline constexpr int kCursorCount = 20;
inline constexpr int kEffectClassCount = 35;
inline constexpr int kInterfaceClassCount = 120;

// The loaders the caches use. An identifier outside its range, a missing section or entry or a
// name that may not be joined to the resource folder give false or nullptr without reading
// anything; a loose file that cannot be opened throws EFOpenError; a malformed stream throws
// EReadError and nothing of it is kept. Units, map elements, effects and interfaces come from
// the level pack, cursors from the content archive; without that archive from loose files.
bool LoadUnitSlides(const DefinitionContext& context, std::int32_t idClass, TListOneSlide& list);
bool LoadElementSlide(const DefinitionContext& context, std::int32_t idClass, TListOneSlide& list);
std::unique_ptr<TOneCursor> LoadCursorDef(const DefinitionContext& context, std::int32_t id);
std::unique_ptr<TOneEffects> LoadEffectDef(const DefinitionContext& context, std::int32_t id);
std::unique_ptr<TOneInterface> LoadInterfaceDef(const DefinitionContext& context, std::int32_t id);

}  // namespace zorbrix
