#pragma once

#include <cstdint>
#include <memory>

#include "engine/sprite/definition_context.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/owning_list.h"

namespace zorbrix {

inline constexpr std::string_view kClassDefinitionSection = "GeneralObject_Unit";

// A new class definition from the level pack's "GeneralObject_Unit" entry named by the class's
// unit name, or without a pack from the loose file resourceDir + name + ".go". nullptr for a
// class outside 1..166 or a missing section or entry; a loose file that cannot be opened throws
// EFOpenError, a malformed definition EReadError.
std::unique_ptr<TGPGeneralObject> LoadClassDefinition(const DefinitionContext& context, std::int32_t idClass);

// A nation's class definitions, loaded on first use and owned by the list.
class TGPGeneralObjects : public OwningList<TGPGeneralObject> {
public:
    // The cached definition of the class, else LoadClassDefinition kept on success. A failure is
    // not remembered.
    TGPGeneralObject* FindOrLoad(const DefinitionContext& context, std::int32_t idClass);
};

}  // namespace zorbrix
