#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kernel/gp_structure.h"
#include "engine/stream/save_record.h"
#include "game/scoring/local_top_list_entry.h"
#include "game/scoring/scoring.h"

namespace netquill {
struct IInternetGame;
}

namespace zorbrix {

class TGPKernel;
class GameTexts;
class GameRules;
class GameSetup;
struct TGameValues;

// Game over: message 2 with picture 10.
inline constexpr std::int32_t kMessageGameOver = 2;
inline constexpr std::int32_t kPictureGameOver = 10;

// What the scoring of a running game asks of the rest of the game.
struct ScoringHooks {
    // The in-game message box: number, picture, Cancel and OK (nullptr: the generic close).
    std::function<void(std::int32_t n, std::int32_t picture, TNotifyEvent cancel, TNotifyEvent ok)>
        ShowMessage;
    // The generic close of a form.
    TNotifyEvent CloseForm;
    // Back to the main panel: hides the message box and shows "MainPanel".
    std::function<void()> ShowMainPanel;
    // An archive text item by its full name ("Medal_3_409", "Name_Rank_7"); empty when missing.
    TTextLookup Texts;
    std::function<std::string()> PlayerName;
    // The internet library's component, or nullptr while it is unavailable.
    std::function<netquill::IInternetGame*()> Library;
    // A library call failed: the game treats the library as unavailable from now on.
    std::function<void()> LibraryFailed;
    // Given the way back to the main panel after a game over, returns the one to take (one that
    // first posts the result elsewhere, say); unset: that way itself.
    std::function<TNotifyEvent(TNotifyEvent)> WrapGameOverReturn;
    std::function<void(std::string_view tag, std::string_view text)> WriteLog;
};

// Ranks, medals and extra lives after each finished level and at game over, shown in the in-game
// message box; the result record of the running game (saved with it, restored from a save); the
// local top list entry when the game ends.
class ScoringFlow {
public:
    ScoringFlow(TGPKernel& kernel, const GameTexts& texts, GameRules& rules, GameSetup& setup,
                TGameValues& values, ScoringHooks hooks);

    // `CalculationOfBonus` for the finished level A, not quiet. True when a message will show:
    // the next level then starts quietly and the message shows once it has started.
    bool LevelFinished(std::int32_t a);
    // Shows the message a level's evaluation left.
    void LevelStarted();
    // The last life is lost: the quiet evaluation, then message 2, whose buttons return to the
    // main panel. Errors of either step are logged; the game ends all the same.
    void GameOver();
    // `ReturnToMain`: the local top list entry, the end of the games, the main panel.
    void ReturnToMain();

    // `SnapshotResult` and `RestoreResult` on the running game's fields.
    TSaveRecord Snapshot() const;
    void Restore(const TSaveRecord& record);
    // The player's fields as they stand; written back after an evaluation or a restore.
    TPlayerFields ReadFields() const;
    void WriteFields(const TPlayerFields& player);

    // `ShowMedalMessage` and `ShowRankMessage`; false when nothing could be shown.
    bool ShowMedalMessage(std::int32_t medal, TNotifyEvent hide);
    bool ShowRankMessage(std::int32_t rank, TNotifyEvent hide);

    TScoreCounters& Counters() { return counters_; }
    // What the last evaluation handed out, and what the last top list entry did.
    const TBonusResult& LastBonus() const { return lastBonus_; }
    std::optional<TLocalTopListInsert::Outcome> LastInsert() const { return lastInsert_; }

private:
    TBonusResult Evaluate(std::int32_t a, bool quiet);
    bool ShowBonusEvent(const TBonusEvent& event);
    bool ShowBonusMessage(const std::optional<TBonusMessage>& message, TNotifyEvent hide);
    void InsertToList();
    TScoringConstants Constants() const;
    void Log(std::string_view tag, std::string_view text) const;

    TGPKernel& kernel_;
    const GameTexts& texts_;
    GameRules& rules_;
    GameSetup& setup_;
    TGameValues& values_;
    ScoringHooks hooks_;
    TScoreCounters counters_;
    TLocalTopListInsert topList_;
    TBonusResult lastBonus_;
    std::vector<TBonusEvent> pending_;
    std::optional<TLocalTopListInsert::Outcome> lastInsert_;
};

}  // namespace zorbrix
