/*
 * Loads class definitions and caches them in the list. FindOrLoad searches its entries by IDClass
 * and calls LoadClassDefinition only on a miss, so later requests get the same shared object.
 */
#include "engine/sprite/gp_general_objects.h"

#include "engine/sprite/animation_loaders.h"

namespace zorbrix {

std::unique_ptr<TGPGeneralObject> LoadClassDefinition(const DefinitionContext& context,
                                                      std::int32_t idClass) {
    if (idClass < 1 || idClass > kUnitClassCount) {
        return nullptr;
    }
    auto input = DefinitionInput::Open(context.levelArchive, kClassDefinitionSection, context.resourceDir,
                                       TableEntry(context.names.units, idClass), ".go");
    if (!input) {
        return nullptr;
    }
    // Describe does not visit IDClass, so reading the record cannot supply it; without it here,
    // FindOrLoad would not recognise the cached entry.
    auto definition = std::make_unique<TGPGeneralObject>(idClass);
    ReadRecord(input->Reader(), *definition);
    return definition;
}

TGPGeneralObject* TGPGeneralObjects::FindOrLoad(const DefinitionContext& context, std::int32_t idClass) {
    for (const auto& definition : *this) {
        if (definition->IDClass == idClass) {
            return definition.get();
        }
    }
    auto definition = LoadClassDefinition(context, idClass);
    return definition ? Add(std::move(definition)) : nullptr;
}

}  // namespace zorbrix
