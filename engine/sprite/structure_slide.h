#pragma once

#include <cstdint>

#include "engine/sprite/definition_context.h"
#include "engine/sprite/one_slide.h"
#include "engine/sprite/owning_list.h"

namespace zorbrix {

// The slides of one class in state order: state N is item N - 1.
using TListOneSlide = OwningList<TOneSlide>;

// The seven state slides of a unit class, read when it is made. Loaded tells whether they were.
// A malformed definition throws out of the constructor; nothing is kept then.
class TStructureSlide {
public:
    TStructureSlide(const DefinitionContext& context, std::int32_t idClass);

    std::int32_t IDClass() const { return idClass_; }
    bool Loaded() const { return loaded_; }
    TListOneSlide& Slides() { return slides_; }
    const TListOneSlide& Slides() const { return slides_; }

private:
    std::int32_t idClass_;
    bool loaded_ = false;
    TListOneSlide slides_;
};

// The one slide of a map element class.
class TElementSlide {
public:
    TElementSlide(const DefinitionContext& context, std::int32_t idClass);

    std::int32_t IDClass() const { return idClass_; }
    bool Loaded() const { return loaded_; }
    TListOneSlide& Slides() { return slides_; }
    const TListOneSlide& Slides() const { return slides_; }

private:
    std::int32_t idClass_;
    bool loaded_ = false;
    TListOneSlide slides_;
};

}  // namespace zorbrix
