#pragma once

#include <cstdint>
#include <vector>

namespace zorbrix {

// One entry of the prize or monster table a level's set-up builds: a draw 0..999 inside
// (Low, High) picks Class.
struct TPrizeTableEntry {
    std::int32_t Kind = 0;  // 1 prize, 2 monster
    std::int32_t Low = 0;
    std::int32_t High = 0;
    std::int32_t EffectCode = 0;
    std::int32_t Class = -1;
};

inline constexpr std::int32_t kPrizeEntryKind = 1;
inline constexpr std::int32_t kMonsterEntryKind = 2;

// The game values the rules read and change. The game set-up owns one record and refills it for
// every level; the score, lives, difficulty and letters themselves live in the game-wide data
// fields (fd_Count, fd_Life, fd_Difficulty, fd_Prizes) so the status display follows them.
struct TGameValues {
    static constexpr std::int32_t kDefaultFloorLine = 490;
    static constexpr std::int32_t kDefaultFieldWidth = 576;
    static constexpr std::int32_t kReversedFieldHeight = 512;
    static constexpr std::int32_t kDrawRange = 1000;
    static constexpr std::int32_t kDefaultLivesBonus = 3;
    static constexpr std::int32_t kDefaultHoldLimit = 100;

    std::int32_t FloorLine = kDefaultFloorLine;
    std::int32_t FieldWidth = kDefaultFieldWidth;
    bool ReversedField = false;
    std::int32_t DrawCounter = kDrawRange;
    // Percentages from the level, stored multiplied by 10 (a chance out of 1000).
    std::int32_t PrizeChance = 0;
    std::int32_t MonsterChance = 0;
    std::int32_t MonsterLimit = 0;
    std::int32_t BarrierClock = 0;
    std::int32_t BarrierTicks = 0;
    std::int32_t LivesBonus = kDefaultLivesBonus;
    std::int32_t LivesWon = 0;
    std::int32_t HoldLimit = kDefaultHoldLimit;
    std::int32_t ChargeMax = 0;
    std::int32_t BallLimit = 0;
    std::int32_t Group5Limit = 0;
    // The level's speed factor at the current difficulty.
    double SpeedFactor = 1.0;
    // Difficulty-scaled constants of the "Default" section.
    double SuperSpeedup = 1.1;
    double SpeedDifficulty = 0;
    // The paddle's speed limit of the difficulty (the second value of each "SpeedDifficulty"
    // pair; SpeedDifficulty holds the first, the limit of balls and other objects).
    double PaddleSpeedLimit = 30;
    // The player steers with the mouse as well as the keys.
    bool MouseControl = false;
    // Game counters shared by the paddle, ball and in-game rules.
    std::int32_t FreezeCounter = 0;
    std::int32_t PaddleHits = 0;
    std::uint8_t PaddleTouch = 0;
    std::int32_t ReversedFieldCounter = 0;

    std::vector<TPrizeTableEntry> PrizeTable;
    std::vector<TPrizeTableEntry> MonsterTable;

    // What a new level resets.
    void ResetForLevel() {
        ReversedField = false;
        BarrierClock = 0;
        FreezeCounter = 0;
        PaddleHits = 0;
        PaddleTouch = 0;
        ReversedFieldCounter = 0;
        PrizeTable.clear();
        MonsterTable.clear();
    }
};

}  // namespace zorbrix
