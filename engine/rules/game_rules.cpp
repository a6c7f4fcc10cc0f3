/*
 * Fills a kernel's one behaviour table from the simple and the play set, then installs the hit
 * rule; RulesOf creates the table's owner if needed.
 */
#include "engine/rules/game_rules.h"

#include "engine/kernel/gp_kernel.h"
#include "engine/rules/collision_rules.h"
#include "engine/rules/kernel_rules.h"
#include "engine/rules/play_rules.h"
#include "engine/rules/simple_behaviours.h"

namespace zorbrix {

void InstallGameRules(TGPKernel& kernel) {
    RegisterSimpleBehaviours(RulesOf(kernel).Behaviours());
    RegisterPlayBehaviours(RulesOf(kernel).Behaviours());
    InstallCollisionRules(kernel);
}

}  // namespace zorbrix
