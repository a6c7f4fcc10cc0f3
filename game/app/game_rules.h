#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/kernel/gp_structure.h"
#include "engine/rules/ball_behaviour.h"
#include "engine/rules/game_values.h"
#include "engine/rules/level_rules.h"
#include "engine/rules/player_input.h"
#include "platform/video/input_component.h"

namespace zorbrix {

class TGPKernel;
class TGPObject;
class TListNation;
class TGPNation;

// Input states of the game keys (the assignment table's rows).
namespace input_state {
inline constexpr int kUp = 0;
inline constexpr int kDown = 1;
inline constexpr int kLeft = 2;
inline constexpr int kRight = 3;
inline constexpr int kFire = 4;
inline constexpr int kSecondFire = 5;
inline constexpr int kOptions = 7;
inline constexpr int kClose = 9;
inline constexpr int kQuitGame = 10;
inline constexpr int kScreenshot = 13;
inline constexpr int kEscape = 14;
inline constexpr int kHelp = 15;
inline constexpr int kEnter = 16;
inline constexpr int kHelpAlt = 17;
inline constexpr int kOptionsAlt = 20;
inline constexpr int kQuitGameAlt = 21;
inline constexpr int kScreenshotAlt = 22;
}  // namespace input_state

// The default first key of the states 0 to 22.
platform::KeyAssignment GameKeyAssignment();

// Kind flags of the play field and the objects that the in-game rules use.
inline constexpr std::uint32_t kShieldedBall = 0x4000;

// "Arc<trunc(time of day x 100000)>.bmp" in the folder; when that name is taken, "_2", "_3" ...
// is added before the extension, so a screenshot never replaces another.
std::filesystem::path ScreenshotName(const std::filesystem::path& folder, double timeOfDay);

// What the in-game rules ask of the rest of the game (menus, messages, the end of the game).
struct GameRuleHooks {
    // Opens or closes a menu form over the game: "OptionPanel", "Help".
    std::function<void(const std::string& form)> ToggleMenuForm;
    // The quit-game question (message 9).
    std::function<void()> AskQuitGame;
    // The last life is lost (message 2, back to the main menu).
    std::function<void()> GameOver;
    // Closes the main window.
    std::function<void()> CloseWindow;
    // Writes the frame as a bitmap file; throws when it cannot.
    std::function<void(const std::filesystem::path& file)> SaveScreenshot;
    std::function<double()> TimeOfDay;  // fraction of the day, 0 <= t < 1
};

// The rules the game hangs off the kernel while a level is played: the player's input each tick,
// the game clock, the speed caps, damage when a hit shake ends, the multi-ball split, riding
// balls, the barrier, lives and the level's end.
class GameRules {
public:
    GameRules(TGPKernel& kernel, TGameValues& values, platform::InputComponent& input, GameRuleHooks hooks);

    // Binds the kernel's events (OnDXKeyDown, OnGPMove, OnCheckVelocity, OnGPEndLife,
    // OnGPNewLife, OnGPSortNation, OnPUSH).
    void BindKernel();
    // What a new level resets: clocks, charge, barrier.
    void ResetForLevel();

    void GameKeyHandler(std::uint32_t& keys);
    // The keys now held went to a focused control (the name edit): their release is not
    // delivered to the forms, so Enter that ends editing does not also start the game.
    void SwallowPendingKeys() { swallow_ = true; }
    void GameTick();
    void CapVelocity(double& value, TGPStructure& object, std::int32_t axis);
    void LoseLife();
    void StartNewLife();
    void BrickReleased(TGPStructure& sprite);
    bool AnyBreakableBrickLeft(const TGPStructure* except) const;
    bool OnlyIndestructibleLeft() const;
    void LevelDone();
    void SortNations(TListNation& nations);
    void DamageOnShakeEnd(TGPStructure& object);
    void CountRepeatedShakes(TGPStructure& object, std::uint8_t currentMode,
                             std::array<std::uint8_t, 8>& data, std::int32_t newMode);
    void SplitBall(TGPStructure& ball, TGPStructure* destination, const std::vector<std::int32_t>& kinds,
                   const std::vector<std::int32_t>& classes);
    void RideHost(TGPStructure& ball);
    void RaiseBarrier(TGPStructure& map, std::int32_t change);
    // Binds the handlers of a level's objects (bricks, monsters, balls) and of the map.
    void BindLevelObject(TGPStructure& object);

    // The prize a brick drops for a draw 0..999 (-1: none); unset, bricks drop nothing.
    std::function<std::int32_t(TGPObject& brick, std::int32_t draw)> ChoosePrize;
    // The monster class for a draw 0..999 (-1: none); unset, no monster appears by itself.
    std::function<std::int32_t(std::int32_t draw)> ChooseMonster;
    // The level's group random monsters join (none when the level has no monster group).
    TGPNation* MonsterGroup = nullptr;

    // The game values of a level.
    std::int32_t PaddleLine = TGameValues::kDefaultFloorLine;
    std::int32_t BarrierDuration = 300;
    double BallSpeedLimit = 8;
    double PaddleSpeedLimit = 30;
    bool GameRunning = false;
    bool ScreenshotsAllowed = true;
    bool LevelClean = false;
    std::filesystem::path ScreenshotFolder;
    // Counters for scoring.
    std::int32_t ChargedShots() const { return charge_.Shots; }
    // The scoring reads the level's count and starts the next level's from here.
    void SetChargedShots(std::int32_t shots) { charge_.Shots = shots; }
    std::int32_t KillsByBalls = 0;
    std::int32_t OtherKills = 0;
    std::int32_t LevelsWithoutLostLife = 0;

    // The input held in earlier ticks, delivered once nothing is held.
    platform::InputStates PendingKeys;

private:
    // The input component's states, with the mouse buttons as the fire states under mouse control.
    platform::InputStates ReadInput();
    void DeliverKeys(const platform::InputStates& released, std::uint32_t& keys);
    TGPObject* Paddle() const;
    std::int32_t Difficulty() const;

    TLevelClocks clocks_;
    TChargeState charge_;
    bool swallow_ = false;
    TGPKernel& kernel_;
    TGameValues& values_;
    platform::InputComponent& input_;
    GameRuleHooks hooks_;
};

}  // namespace zorbrix
