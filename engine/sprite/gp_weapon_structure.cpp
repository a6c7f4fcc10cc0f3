#include "engine/sprite/gp_weapon_structure.h"

#include <exception>

namespace zorbrix {

TGPWeaponStructure* LoadWeaponDefinition(const DefinitionContext& context, TGPWeaponStructure& definition,
                                         std::int32_t idClass) {
    std::string_view name = WeaponClassName(idClass);
    if (name.empty()) {
        return nullptr;
    }
    try {
        auto input =
            DefinitionInput::Open(context.levelArchive, kWeaponSection, context.resourceDir, name, ".wp");
        if (!input) {
            return nullptr;
        }
        // Read into a copy so that a definition cut short leaves the weapon's values as they were.
        TGPWeaponStructure read = definition;
        ReadRecord(input->Reader(), read);
        definition = std::move(read);
        return &definition;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace zorbrix
