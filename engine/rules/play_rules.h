#pragma once

#include <cstdint>

#include "engine/kernel/gp_types.h"

namespace zorbrix {

class TBehaviourTable;
class TGPObject;

// The one hit list that the ball, paddle and prize rules reuse in turn: a test empties and
// fills it, a reply empties it when done.
TMoveData& SharedHitList();

// Accounts one hit on the target by the hitter through the kernel's hit rule (nothing when the
// kernel has none).
void RegisterHitBy(TGPObject& target, TGPObject& hitter);

// Behaviour types 3 (paddle) and 4 (ball).
inline constexpr std::int32_t kPaddleBehaviour = 3;
inline constexpr std::int32_t kBallBehaviour = 4;
void RegisterPlayBehaviours(TBehaviourTable& table);

}  // namespace zorbrix
