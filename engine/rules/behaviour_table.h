#pragma once

#include <array>
#include <cstdint>

#include "engine/rules/gp_orders.h"

namespace zorbrix {

// The behaviour types a slide, a script or the game installs with SetOrder. A library that
// brings a type's routine registers it in the kernel's table under its number
// (RulesOf(kernel).Behaviours().Register); SetOrder looks the routine up when it installs an order.
namespace behaviour {
inline constexpr std::int32_t kThrustAndTurn = 0;
inline constexpr std::int32_t kStraightFlight = 1;
inline constexpr std::int32_t kOrbit = 2;
inline constexpr std::int32_t kPaddle = 3;
inline constexpr std::int32_t kBall = 4;
inline constexpr std::int32_t kFallingPrize = 5;
inline constexpr std::int32_t kShot = 6;
inline constexpr std::int32_t kWander = 7;
inline constexpr std::int32_t kBallGuard = 8;
inline constexpr std::int32_t kHunter = 9;
inline constexpr std::int32_t kSpinningWander = 10;
inline constexpr std::int32_t kEmerge = 11;
inline constexpr std::int32_t kBrickRow = 12;
inline constexpr std::int32_t kTimedLife = 13;
inline constexpr std::int32_t kVortex = 14;
// Types SetOrder installs: 0 .. kLastType.
inline constexpr std::int32_t kLastType = kVortex;
}  // namespace behaviour

// The routines of the behaviour types an order can run, by type number. A type without a
// routine gets one that does nothing, so an object of that type simply stands still.
class TBehaviourTable {
public:
    static constexpr std::int32_t kTypes = 64;

    TBehaviourTable();

    // Types outside 0 .. kTypes - 1 are ignored.
    void Register(std::int32_t type, TOrderRoutine routine);
    // The routine of the type; the idle routine for an unknown or unset type.
    TOrderRoutine Routine(std::int32_t type) const;
    bool Has(std::int32_t type) const;

    static void Idle(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                     TMoveData* data);

private:
    std::array<TOrderRoutine, kTypes> routines_{};
};

}  // namespace zorbrix
