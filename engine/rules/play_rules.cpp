#include "engine/rules/play_rules.h"

#include "engine/kernel/gp_kernel.h"
#include "engine/object/gp_object.h"
#include "engine/rules/ball_behaviour.h"
#include "engine/rules/behaviour_table.h"
#include "engine/rules/paddle_behaviour.h"

namespace zorbrix {

TMoveData& SharedHitList() {
    // Process-wide by design: every rule of the frame borrows it in turn.
    static TMoveData hits;
    return hits;
}

void RegisterHitBy(TGPObject& target, TGPObject& hitter) {
    if (TGPKernel* kernel = hitter.Kernel(); kernel != nullptr && kernel->HitRule) {
        kernel->HitRule(target, hitter);
    }
}

void RegisterPlayBehaviours(TBehaviourTable& table) {
    table.Register(kPaddleBehaviour, &PaddleBehaviour);
    table.Register(kBallBehaviour, &BallBehaviour);
}

}  // namespace zorbrix
