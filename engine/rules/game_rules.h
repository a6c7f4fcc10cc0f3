#pragma once

namespace zorbrix {

class TGPKernel;

// Puts the game's rules into a kernel: every behaviour type's routine into its behaviour table
// and RegisterHit as its hit rule. Call once the kernel has its pools.
void InstallGameRules(TGPKernel& kernel);

}  // namespace zorbrix
