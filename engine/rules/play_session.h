#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/kernel/gp_kernel.h"
#include "engine/rules/level_rules.h"
#include "engine/rules/player_input.h"
#include "platform/video/input_component.h"
#include "platform/video/input_journal.h"

namespace zorbrix {

class TAutopilot;
class TGPObject;

// Why a level's play ended.
enum class TLevelEnd : std::uint8_t {
    Running,
    Cleared,   // no breakable brick is left
    Exit,      // the paddle reached the level exit
    BallLost,  // the last ball fell below the floor line
    TickLimit,
};
const char* LevelEndName(TLevelEnd end);

struct TLevelSummary {
    std::uint64_t Ticks = 0;
    std::int32_t BricksBroken = 0;
    // Caught prizes by effect code.
    std::map<std::int32_t, std::int32_t> PrizesByEffect;
    std::int32_t BallsLost = 0;
    std::int32_t ChargedShots = 0;
    std::int32_t Score = 0;
    TLevelEnd End = TLevelEnd::Running;
    // "ticks 1234 bricks 48 prizes 0:2,1:1 balls-lost 0 score 480 end cleared"
    std::string Line() const;
};

// Where the prize and monster rules plug in: without them no brick drops a prize and no
// monster appears.
struct TPlayRuleHooks {
    std::function<std::int32_t(TGPObject& brick, std::int32_t draw)> ChoosePrize;
    std::function<std::int32_t(std::int32_t draw)> ChooseMonster;
};

// One level played by the rules on a kernel: the handlers the game gives the engine while a
// level runs (reading the player's input every tick, the speed caps, the damage a hit deals when
// its shake ends, balls riding on the paddle, the automatic launch, the random monsters, the
// level-end check, the lost last ball), and the figures of the run. The input comes through the
// journal and the kernel's input state like a player's; an autopilot, when given, presses the
// keys.
class TPlaySession {
public:
    // KernelInput is the input state the kernel was created with; the session keeps it equal to
    // the journal's state.
    TPlaySession(TGPKernel& kernel, platform::InputState& kernelInput, platform::InputJournal& journal);
    ~TPlaySession();
    TPlaySession(const TPlaySession&) = delete;
    TPlaySession& operator=(const TPlaySession&) = delete;

    void SetAutopilot(TAutopilot* pilot) { pilot_ = pilot; }
    platform::InputComponent& Input() { return input_; }
    TPlayRuleHooks Hooks;
    // Called once when the level's play ends (inside the tick that ended it).
    std::function<void()> OnFinished;

    // Binds the handlers to the level now in the kernel and starts counting.
    void Begin();
    bool Finished() const { return summary_.End != TLevelEnd::Running; }
    void Stop(TLevelEnd end);
    const TLevelSummary& Summary() const { return summary_; }

    // True while the brick nation holds a brick that can break, other than Except.
    bool AnyBreakableBrickLeft(const TGPStructure* except = nullptr) const;

private:
    void KeyTick();
    void GameTick();
    void CapVelocity(double& value, TGPStructure& sender, std::int32_t axis);
    void DamageOnShakeEnd(TGPStructure& sender);
    void Released(TGPStructure& sprite);
    void LevelDone();

    TGPKernel& kernel_;
    platform::InputState& kernelInput_;
    platform::InputJournal& journal_;
    platform::InputComponent input_;
    TAutopilot* pilot_ = nullptr;
    TChargeState charge_;
    TLevelSummary summary_;
    std::uint64_t startTick_ = 0;
    std::uint32_t inputTick_ = 0;
    TLevelClocks clocks_;
    bool levelDoneQueued_ = false;
    bool begun_ = false;
    std::vector<std::shared_ptr<TPlaySession*>> slots_;
};

}  // namespace zorbrix
