/*
 * Fills the slide list of a unit or map element class while the object is constructed, keeping the
 * loader's result as the loaded flag.
 */
#include "engine/sprite/structure_slide.h"

#include "engine/sprite/animation_loaders.h"

namespace zorbrix {

TStructureSlide::TStructureSlide(const DefinitionContext& context, std::int32_t idClass) : idClass_(idClass) {
    loaded_ = LoadUnitSlides(context, idClass, slides_);
}

TElementSlide::TElementSlide(const DefinitionContext& context, std::int32_t idClass) : idClass_(idClass) {
    loaded_ = LoadElementSlide(context, idClass, slides_);
}

}  // namespace zorbrix
