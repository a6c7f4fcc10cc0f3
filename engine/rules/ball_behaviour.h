#pragma once

#include <cstdint>

#include "engine/kernel/gp_types.h"
#include "engine/rules/gp_orders.h"

namespace zorbrix {

class TGPObject;

// Kind flags of balls.
namespace ball_kind {
inline constexpr std::uint32_t kTurning = 0x1;
inline constexpr std::uint32_t kSlowed = 0x800;
inline constexpr std::uint32_t kUntouchable = 0x4000;
inline constexpr std::uint32_t kSuperSpeed = 0x8000;
inline constexpr std::uint32_t kPaddleSpin = 0x10000;
inline constexpr std::uint32_t kSpinning = 0x20000;
inline constexpr std::uint32_t kReversedAngle = 0x40000;
inline constexpr std::uint32_t kRiding = 0x100000;
}  // namespace ball_kind

// The map's kind flag while the barrier is up.
inline constexpr std::uint32_t kBarrierUp = 0x1000;

// Behaviour type 4: one tick of a ball (a collision reply when Mode is 1).
void BallBehaviour(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                   TMoveData* data);

// Collects what the ball overlaps into the shared hit list and filters it; posts a move request
// for each object left when Post is set. True when anything is left.
bool BallTest(TGPObject& ball, bool post);
// Bounces off the field's sides and top and off the barrier; true when the ball bounced.
bool BallWalls(TGPObject& ball);
void BallCollisionReply(TGPObject& ball, const TGPRect& area, TMoveData& hits);
// The direction that pushes the ball away from the middle of the overlap, or -1 when the
// middles coincide.
std::int32_t ReflectDirection(const TGPRect& overlap, const TGPRect& ballBox);
// The ball's new direction for the push direction N: N itself near a corner, else the mirror
// image of the current direction across N.
std::int32_t MirrorOrPush(std::int32_t push, std::int32_t current);
void PaddleBounce(TGPObject& ball, TGPObject& paddle, std::int32_t push);
void SpecialMonsterRule(TGPObject& ball, TGPObject& monster);
// Queues the object's sound number N at its centre on the kernel's command line.
void QueueObjectSound(TGPObject& object, std::int32_t number);

// The class clock of a class definition's AddParamInt1: a signed duration in the low half and
// an unsigned counter in the high half.
struct TClassClock {
    std::int16_t Duration = 0;
    std::uint16_t Counter = 0;
    static TClassClock Of(std::int32_t value);
    std::int32_t Value() const;
};

// The spin table of the difficulties 1..3.
double SpinFactor(std::int32_t difficulty);

}  // namespace zorbrix
