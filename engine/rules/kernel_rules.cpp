/*
 * Builds a kernel's rules object on first request and gives the kernel ownership of it; later
 * requests find it again by a cast from the kernel's interface.
 */
#include "engine/rules/kernel_rules.h"

#include "engine/kernel/gp_kernel.h"

namespace zorbrix {

TKernelRules::TKernelRules(TGPKernel& kernel) : executor_(std::make_unique<TGP_CMD0>(kernel)) {}

TKernelRules::~TKernelRules() = default;

TKernelRules& RulesOf(TGPKernel& kernel) {
    if (auto* rules = dynamic_cast<TKernelRules*>(kernel.Rules())) {
        return *rules;
    }
    auto made = std::make_unique<TKernelRules>(kernel);
    // Taken before the move, since made no longer points to the object afterwards.
    TKernelRules& rules = *made;
    kernel.SetRules(std::move(made));
    return rules;
}

}  // namespace zorbrix
