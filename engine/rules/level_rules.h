#pragma once

#include <cstdint>
#include <functional>

namespace zorbrix {

class TGPKernel;
class TGPNation;
class TGPObject;
class TGPStructure;
struct TGameValues;

// The rules that run while a level is played, in one copy for the game and the level viewer's
// play session; each caller binds them to the kernel's events and adds what only it does.

// True while the brick nation holds a brick that can break, other than Except.
bool AnyBreakableBrickLeft(TGPKernel& kernel, const TGPStructure* except = nullptr);

// The speed caps of a run.
struct TSpeedLimits {
    // Balls, and (at most 5) monsters, barrel shots and prizes; 0 or less: the object's own top
    // speed.
    double Ball = 0;
    double Paddle = 0;
    // The super-speed factor of the difficulty.
    double SuperFactor = 1;
    // A paddle the mouse steers is not capped horizontally.
    bool MouseControl = false;
};
void CapVelocity(double& value, TGPObject& object, std::int32_t axis, const TSpeedLimits& limits);

// What the end of a hit shake did to its object.
enum class TShakeDamage : std::uint8_t { None, MonsterKilledByBall, MonsterKilledOther };
// The prize class a brick drops for a draw 0..999 (-1: none).
using TPrizeChooser = std::function<std::int32_t(TGPObject& brick, std::int32_t draw)>;
// The damage the shake's hitter deals when the shake of a brick or monster ends, with the prize a
// hit brick may drop (none without a chooser). A dead object takes none.
TShakeDamage DamageOnShakeEnd(TGPKernel& kernel, TGPObject& object, const TGameValues& values,
                              const TPrizeChooser& choosePrize);

// A ball held on its host follows it, sliding toward the host's leading edge.
void RideHost(TGPObject& ball);

// The clocks of the per-tick rules; a new level starts them at 0.
struct TLevelClocks {
    std::int32_t Monster = 0;
    std::int32_t Check = 0;
    std::int32_t Launch = 0;
};

// What one tick of the level's clock needs from its caller.
struct TLevelTick {
    // The group random monsters join (none: no monster appears by itself).
    TGPNation* MonsterGroup = nullptr;
    std::function<std::int32_t(std::int32_t draw)> ChooseMonster;
    std::int32_t Difficulty = 1;
    // Random monsters appear above this line.
    std::int32_t FloorLine = 0;
    // Ticks the barrier stays up.
    std::int32_t BarrierTicks = 0;
    // No breakable brick is left.
    std::function<void()> LevelDone;
    // Checked before the automatic launch; true ends the tick there.
    std::function<bool()> LivesOut;
};

// One tick of the level's clock: random monsters, the barrier's fall, the level-end check, the
// automatic launch of balls held on the paddle.
void LevelTick(TGPKernel& kernel, TGameValues& values, TLevelClocks& clocks, const TLevelTick& tick);

// A random monster of the chooser's class for the group, placed at random above the floor line;
// false when none appears.
bool SpawnMonster(TGPKernel& kernel, TGPNation& group, const TGameValues& values, std::int32_t floorLine,
                  const std::function<std::int32_t(std::int32_t draw)>& chooseMonster);

}  // namespace zorbrix
