#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/stream/save_record.h"

namespace zorbrix {

// End-of-level evaluation: ranks, medals and the extra life for a medal already owned. The main
// window keeps the player's fields and the counters; these functions decide, and the window shows
// the messages the result lists.

inline constexpr std::int32_t kFirstRank = 1;
inline constexpr std::int32_t kLastRank = 19;
inline constexpr std::uint8_t kFirstMedal = 1;
inline constexpr std::uint8_t kLastMedal = 10;
inline constexpr std::uint8_t kLetterCount = 7;  // letters 0 .. 6

// Medal numbers.
inline constexpr std::uint8_t kMedalScoreStealer = 1;
inline constexpr std::uint8_t kMedalCraftyPaddle = 2;
inline constexpr std::uint8_t kMedalGildedCannonBall = 3;
inline constexpr std::uint8_t kMedalFortunateHunt = 4;
inline constexpr std::uint8_t kMedalThirstForLife = 5;
inline constexpr std::uint8_t kMedalStepAhead = 6;
inline constexpr std::uint8_t kMedalFamousHunter = 7;
inline constexpr std::uint8_t kMedalUniqueFortune = 8;
inline constexpr std::uint8_t kMedalCleanSheet = 9;
inline constexpr std::uint8_t kMedalBetterThanBest = 10;

// The message box shown for the extra life of an owned medal: message 27 with picture 27.
inline constexpr int kExtraLifeMessage = 27;
inline constexpr int kExtraLifePicture = 27;

// Picture names of the message box; empty outside 1 .. 10 and 1 .. 19.
std::string_view MedalPicture(std::int32_t medal);
std::string_view RankPicture(std::int32_t rank);

// The pack's game constants "SS", "CCP", "SGCB", "FH", "TL", "SA", "SKB", "UF", "SizeLevel",
// "AverageFactor" and "MinCountForTopList".
struct TScoringConstants {
    std::int32_t SS = 0;
    std::int32_t CCP = 0;
    std::int32_t SGCB = 0;
    std::int32_t FH = 0;
    std::int32_t TL = 0;
    std::int32_t SA = 0;
    std::int32_t SKB = 0;
    std::int32_t UF = 0;
    std::int32_t SizeLevel = 0;
    std::int32_t AverageFactor = 0;
    std::int32_t MinCountForTopList = 0;
};

// The counters of the main window, kept for the program run.
struct TScoreCounters {
    std::int32_t ScoreAtLastEvaluation = 0;
    std::int32_t LevelsWithoutLostLife = 0;
    std::int32_t MonstersKilledByBall = 0;
    std::int32_t BallKillsThisLevel = 0;
    std::int32_t OtherKillsThisLevel = 0;
    std::int32_t ChargedShotsThisLevel = 0;
    std::int32_t BallRuleCounter = 0;
    std::int32_t ExtraLivesWon = 0;
    // Set by the game when a level ends with only indestructible bricks and no monsters left.
    bool LevelClearedClean = false;

    void LifeLost() { LevelsWithoutLostLife = 0; }
    void NewGame() { ExtraLivesWon = 0; }
    // A monster's hit points reached 0; ByBall when a ball hit it.
    void MonsterKilled(bool byBall);
    void ChargedShot() { ++ChargedShotsThisLevel; }
    void BallRuleStep() { ++BallRuleCounter; }
    // The letter bonus gave Lives extra lives.
    void LetterBonus(std::int32_t lives) { ExtraLivesWon += lives; }
};

// The player's data fields the evaluation reads and changes: "fd_Count", "fd_Level", "fd_Life",
// "fd_Difficulty", "fd_Prizes", the rank and the medal set.
struct TPlayerFields {
    std::int32_t Score = 0;
    std::int32_t Level = 0;  // the "fd_Level" field
    std::int32_t Lives = 0;
    std::int32_t Difficulty = 1;
    std::int32_t Rank = kFirstRank;
    std::set<std::uint8_t> Medals;
    std::set<std::uint8_t> Letters;

    bool operator==(const TPlayerFields&) const = default;
};

// What the window shows or logs after an evaluation, in order.
struct TBonusEvent {
    enum class Kind {
        Medal,      // ShowMedalMessage Number
        Rank,       // ShowRankMessage Number
        ExtraLife,  // ShowMessage kExtraLifeMessage with picture kExtraLifePicture
        Log,        // WriteLog (Tag, Text)
    };
    Kind What = Kind::Log;
    std::int32_t Number = 0;
    std::string Tag;
    std::string Text;

    bool operator==(const TBonusEvent&) const = default;
};

struct TBonusResult {
    bool Given = false;  // a rank or a medal was handed out
    std::vector<TBonusEvent> Events;
};

// `CalculationOfBonus` for level index A. Quiet (the last life was lost) shows nothing and
// gives no extra life, but still hands out ranks and medals.
TBonusResult CalculationOfBonus(std::int32_t a, bool quiet, TPlayerFields& player, TScoreCounters& counters,
                                const TScoringConstants& constants);

// A text item of the archive's "Strings" by name ("Name_Rank_7"); empty when missing.
using TTextLookup = std::function<std::string(std::string_view item)>;

// The message box contents for a medal or a rank.
struct TBonusMessage {
    std::string Title;    // "Ed_Title"
    std::string Text;     // "Ed_Text"
    std::string Picture;  // "Image_Message"
    bool operator==(const TBonusMessage&) const = default;
};
// `ShowMedalMessage`'s texts for LangCode: the item "Message_7_%S" formatted with the medal's
// name "Medal_%D_%S" (the name alone when the template is missing or empty, the template
// unformatted when it does not format), the title "Title_Message_7_%S". Nothing (nullopt) when
// the name item is missing or the medal is not 1 .. 10.
std::optional<TBonusMessage> MedalMessage(std::int32_t medal, std::string_view langCode,
                                          const TTextLookup& texts);
// `ShowRankMessage`'s: the same with "Rank_%D_%S", "Message_8_%S" and "Title_Message_8_%S"; nothing
// for a rank outside 1 .. 19.
std::optional<TBonusMessage> RankMessage(std::int32_t rank, std::string_view langCode,
                                         const TTextLookup& texts);

// What the result record holds beside the player's fields.
struct TResultIdentity {
    std::string PlayerName;
    std::string PackFileName;
    std::string PackTitle;
    double SpeedFactor = 0;
};

// `SnapshotResult`: the result record (also the save record) of the running game.
TSaveRecord SnapshotResult(const TPlayerFields& player, const TResultIdentity& identity);
// `RestoreResult`: the player's fields from a record. A stored rank outside 1 .. 19 is kept as
// stored; the returned text is then the log line "Rank=%D" (tag "SetUserInfo"), else empty.
std::string RestoreResult(const TSaveRecord& record, TPlayerFields& player);

}  // namespace zorbrix
