#pragma once

#include <cstdint>

#include "engine/kernel/gp_types.h"

namespace zorbrix {

class TGPKernel;
class TGPObject;

// Accounts one hit on the target by the hitter: a hidden target is only revealed; otherwise
// the target starts shaking with the hitter as the shake's source (the damage follows when the
// shake ends), a destructible brick, or a monster hit by a ball, scores, and the target's
// ONCOLLISION section runs.
void RegisterHit(TGPObject& target, TGPObject& hitter);

// Damage from a shot. With a weapon (a TGPWeapon): its impact effect on the victim, then the
// weapon's damage. Without one: the attacker's column against the victim's.
void TakeHit(TGPObject& victim, TGPObject& attacker, TGPStructure* weapon);

// Destroys what the paddle's grown box now covers (not balls, prizes, monsters, riders).
void ClearUnderPaddle(TGPObject& paddle);

// Makes RegisterHit the kernel's hit rule of resolved move requests.
void InstallCollisionRules(TGPKernel& kernel);

}  // namespace zorbrix
