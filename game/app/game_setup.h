#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/rules/game_values.h"

namespace zorbrix {

class TGPKernel;
class TGPNation;
class TGPStructure;
class TGPResource;
class TLevelAssembly;
struct TStructureOfLevel_1;
struct TRecordInterfaceGame;
class TGPInterface;
class GameRules;

// The game constants of a pack's "Default" section.
struct TGameConstants {
    std::int32_t AverageFactor = 1000000;
    std::int32_t SizeLevel = 10;
    std::int32_t MinCountForTopList = 200;
    std::int32_t IntervalTimer = 22;
    std::int32_t SKB = 5;
    std::int32_t SS = 300000;
    std::int32_t SGCB = 5;
    std::int32_t CCP = 5;
    std::int32_t SA = 5;
    std::int32_t FH = 10;
    std::int32_t UF = 5;
    std::int32_t TL = 10;
    // Per difficulty: the speed limit of balls and other objects, that of the paddle.
    std::array<std::array<std::int32_t, 2>, 3> SpeedDifficulty{{{8, 30}, {12, 30}, {16, 30}}};
    std::array<double, 3> SuperSpeedup{1.1, 1.3, 1.5};
};

inline constexpr std::int32_t kInitialLives = 5;
inline constexpr std::int32_t kPackTypeA = 787878;
inline constexpr std::int32_t kPackTypeB = 989898;

// What game set-up asks of the rest of the game.
struct GameSetupHooks {
    // A fatal system message (ends the program): index, parameter.
    std::function<void(int index, const std::string& parameter)> FatalError;
    // The level message (3 for the first level with pack title and level name, 4 with the level
    // name); false when no message was shown.
    std::function<bool(int message, const std::vector<std::string>& arguments)> LevelMessage;
    // Sets the return-to-game flag with the saved game condition.
    std::function<void(std::uint8_t condition)> ReturnToGame;
    // The player's name for the status display.
    std::function<std::string()> PlayerName;
    // A swallowed error: tag, message (the program log).
    std::function<void(std::string_view, std::string_view)> Report;
    // The level with that index is finished: its bonus is evaluated; true when that shows a
    // message, so the next level starts quietly.
    std::function<bool(std::int32_t index)> LevelFinished;
    // A level is about to be built, and has been built and runs (the level-start save).
    std::function<void()> LevelStarting;
    std::function<void()> LevelStarted;
};

// Turns a level pack into a running game: the kernel's OnGPCreateGames opens the pack and resets
// the fields; StartLevel builds one level and starts play; next level, last level and the end of
// a game move between them.
class GameSetup {
public:
    GameSetup(TGPKernel& kernel, TGameValues& values, GameRules& rules, GameSetupHooks hooks);
    ~GameSetup();

    // Binds OnGPCreateGames, OnGPNextLevel, OnGPLastLevel, OnDestroyGames.
    void BindKernel();

    // The game creation handler (the pack's full file name).
    void CreateGames(const std::string& fileName);
    // Starting a new game from the new-game form: difficulty 1..3 (others use the limits 5 and
    // 20), the pack's full file name. BeforeFirstLevel runs once the game exists and before its
    // first level starts (a loaded game restores its fields there).
    void StartNewGame(std::int32_t difficulty, const std::string& packFile, std::int32_t startLevel = 0,
                      const std::function<void()>& beforeFirstLevel = {});
    void StartLevel(std::int32_t index, bool quiet);
    void NextLevel();
    void LastLevel();
    void DestroyGames();
    // A new object of a level's group takes the settings of the group's first placement of its
    // class (any letter for a letter), else its own placement's.
    void ApplyLevelPlacement(TGPNation& nation, TGPStructure& object);

    const TGameConstants& Constants() const { return constants_; }
    const std::string& PackFile() const { return packFile_; }
    const std::string& PackTitle() const { return packTitle_; }
    const std::vector<std::string>& MusicList() const { return musicList_; }
    const TStructureOfLevel_1* Level() const;
    std::int32_t LevelIndex() const { return levelIndex_; }
    bool GameCreated() const { return created_; }

    // Called with every object the level places (the game binds its handlers to it).
    std::function<void(TGPStructure& object)> OnLevelObject;

private:
    void ReadConstants(TGPResource& archive);
    // The built-in status display for each panel of the game record.
    void BuildStatusDisplay(const TRecordInterfaceGame& game);
    // Binds the game's handlers to what the pack's levels place.
    void BindLevelHooks(TLevelAssembly& assembly);

    TGPKernel& kernel_;
    TGameValues& values_;
    GameRules& rules_;
    GameSetupHooks hooks_;
    TGameConstants constants_;
    std::string packFile_;
    std::string packTitle_;
    std::vector<std::string> musicList_;
    // The pack's levels; it outlives the kernel's use of the pack (class names).
    std::unique_ptr<TLevelAssembly> assembly_;
    std::int32_t levelIndex_ = 0;
    std::int32_t difficulty_ = 1;
    bool created_ = false;
    TGPInterface* chargeBar_ = nullptr;
};

}  // namespace zorbrix
