#pragma once

#include <cstdint>

#include "engine/kernel/gp_types.h"
#include "engine/rules/gp_orders.h"

namespace zorbrix {

class TGPObject;
struct TGameValues;

// The prize class a destroyed brick drops for a draw 0..999, or -1: indestructible bricks and
// monsters drop nothing, a draw must lie strictly inside an entry, the barrier prize is not
// offered while the barrier is up, a letter entry offers the lowest letter not yet collected,
// and a class already falling is not dropped again.
std::int32_t ChoosePrize(TGPObject& brick, std::int32_t draw);
// The monster class for a draw 0..999 (bounds included), or -1.
std::int32_t ChooseMonster(const TGameValues& values, std::int32_t draw);
// The effect code of the prize class; any letter matches a letter entry. 0 without a match.
std::int32_t PrizeEffect(const TGameValues& values, std::int32_t prizeClass);

// Applies a prize the paddle touches. Without a catcher the last paddle among Near whose box
// overlaps the prize's catches it. True when the prize was taken (scored and gone).
bool CatchPrize(const TMoveData& near, TGPObject* catcher, TGPObject& prize);

// Behaviour type 5: a prize falls, turning toward straight down, off the side walls and the
// barrier, until the paddle catches it or it leaves the field.
void FallingPrizeBehaviour(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                           TMoveData* data);

// Prize effect codes that name a visible rule elsewhere.
namespace prize_effect {
inline constexpr std::int32_t kWider = 0;
inline constexpr std::int32_t kSplitBall = 1;
inline constexpr std::int32_t kBallsGrow = 2;
inline constexpr std::int32_t kGun = 3;
inline constexpr std::int32_t kPassBalls = 4;
inline constexpr std::int32_t kFlying = 5;
inline constexpr std::int32_t kBlastBalls = 6;
inline constexpr std::int32_t kCatching = 7;
inline constexpr std::int32_t kGuard = 8;
inline constexpr std::int32_t kBarrier = 9;
inline constexpr std::int32_t kKillMonsters = 10;
inline constexpr std::int32_t kShakeBricks = 11;
inline constexpr std::int32_t kKillOneMonster = 15;
inline constexpr std::int32_t kNarrower = 16;
inline constexpr std::int32_t kFreeze = 17;
inline constexpr std::int32_t kReverseX = 19;
inline constexpr std::int32_t kReverseY = 20;
inline constexpr std::int32_t kFaster = 21;
inline constexpr std::int32_t kReverseAngle = 22;
inline constexpr std::int32_t kSlower = 23;
inline constexpr std::int32_t kShakeMap = 24;
inline constexpr std::int32_t kMonster = 25;
inline constexpr std::int32_t kLoseLife = 26;
inline constexpr std::int32_t kReverseField = 27;
inline constexpr std::int32_t kExitBall = 28;
inline constexpr std::int32_t kPrizeRain = 29;
inline constexpr std::int32_t kSlowBalls = 30;
inline constexpr std::int32_t kFastBalls = 31;
inline constexpr std::int32_t kPrizeShower = 32;
inline constexpr std::int32_t kLetter = 33;
inline constexpr std::int32_t kBonusRain = 34;
inline constexpr std::int32_t kBigMonster = 35;
inline constexpr std::int32_t kSpinBalls = 50;
inline constexpr std::int32_t kNoGun = 52;
inline constexpr std::int32_t kNoFlying = 53;
inline constexpr std::int32_t kNoCatching = 54;
}  // namespace prize_effect

}  // namespace zorbrix
