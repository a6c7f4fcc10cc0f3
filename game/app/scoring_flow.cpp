/*
 * Turns what happened during a level into bonuses, shows the messages for them and closes a
 * finished game. Evaluate gathers counters from the rules and the game values, runs the bonus
 * calculation on the player's fields and writes the results back to where they came from.
 * LevelFinished queues the resulting messages and LevelStarted shows one of them, so the two must
 * alternate. GameOver evaluates a last time and, through its message box, leads to ReturnToMain,
 * which enters the result in the top list, ends the game and shows the main panel.
 */
#include "game/app/scoring_flow.h"

#include <array>
#include <exception>
#include <filesystem>

#include "engine/kernel/gp_kernel.h"
#include "engine/object/object_pools.h"
#include "engine/object/object_settings.h"
#include "engine/rules/game_values.h"
#include "engine/rules/rule_support.h"
#include "engine/stream/data_fields.h"
#include "game/app/form_widgets.h"
#include "game/app/game_rules.h"
#include "game/app/game_setup.h"
#include "game/app/game_texts.h"
#include "gui/gp_controls.h"
#include "gui/gp_interface.h"
#include "gui/gp_label.h"
#include "netquill/internet_game_interface.h"

namespace zorbrix {

using namespace form_widgets;
using rule_support::FieldInteger;

namespace {

constexpr std::string_view kMessageBoxForm = "MessageBox";

// Collects the members of a set field that lie between first and last, both included; others are
// dropped. A null field gives an empty set.
std::set<std::uint8_t> FieldSet(TGPField* field, std::uint8_t first, std::uint8_t last) {
    std::set<std::uint8_t> members;
    if (field == nullptr) {
        return members;
    }
    std::array<std::uint8_t, 32> set{};
    GetValueSet(field, set);
    // An int counter also ends when last is 255, where a byte would wrap round to 0.
    for (int v = first; v <= last; ++v) {
        if (InValueSet(set, v)) {
            members.insert(static_cast<std::uint8_t>(v));
        }
    }
    return members;
}

void WriteSet(TGPField* field, const std::set<std::uint8_t>& members) {
    if (field == nullptr) {
        return;
    }
    // Cleared first, so that members taken out of the set also vanish from the field; the loop
    // then adds the rest one by one.
    ClearArray(field);
    for (std::uint8_t v : members) {
        SetValue(field, static_cast<std::int32_t>(v));
    }
}

}  // namespace

ScoringFlow::ScoringFlow(TGPKernel& kernel, const GameTexts& texts, GameRules& rules, GameSetup& setup,
                         TGameValues& values, ScoringHooks hooks)
    : kernel_(kernel),
      texts_(texts),
      rules_(rules),
      setup_(setup),
      values_(values),
      hooks_(std::move(hooks)) {}

void ScoringFlow::Log(std::string_view tag, std::string_view text) const {
    if (hooks_.WriteLog) {
        hooks_.WriteLog(tag, text);
    }
}

// Built anew for an evaluation, so constants changed in the setup take effect at the next one.
TScoringConstants ScoringFlow::Constants() const {
    const TGameConstants& g = setup_.Constants();
    TScoringConstants c;
    c.SS = g.SS;
    c.CCP = g.CCP;
    c.SGCB = g.SGCB;
    c.FH = g.FH;
    c.TL = g.TL;
    c.SA = g.SA;
    c.SKB = g.SKB;
    c.UF = g.UF;
    c.SizeLevel = g.SizeLevel;
    c.AverageFactor = g.AverageFactor;
    c.MinCountForTopList = g.MinCountForTopList;
    return c;
}

// Reads the player's values out of the game fields into a plain copy. Changes to the copy reach
// the game through WriteFields.
TPlayerFields ScoringFlow::ReadFields() const {
    const TGPFieldVariables& f = GameFields();
    TPlayerFields p;
    p.Score = FieldInteger(f.fd_Count, 0);
    p.Level = FieldInteger(f.fd_Level, 0);
    p.Lives = FieldInteger(f.fd_Life, 0);
    p.Difficulty = FieldInteger(f.fd_Difficulty, 1);
    p.Rank = FieldInteger(f.fd_Rank, kFirstRank);
    p.Medals = FieldSet(f.fd_Medals, kFirstMedal, kLastMedal);
    p.Letters = FieldSet(f.fd_Prizes, 0, kLetterCount - 1);
    return p;
}

void ScoringFlow::WriteFields(const TPlayerFields& p) {
    const TGPFieldVariables& f = GameFields();
    SetValue(f.fd_Count, p.Score);
    SetValue(f.fd_Level, p.Level);
    SetValue(f.fd_Life, p.Lives);
    SetValue(f.fd_Difficulty, p.Difficulty);
    SetValue(f.fd_Rank, p.Rank);
    WriteSet(f.fd_Medals, p.Medals);
    WriteSet(f.fd_Prizes, p.Letters);
}

TSaveRecord ScoringFlow::Snapshot() const {
    TResultIdentity identity;
    identity.PlayerName = hooks_.PlayerName ? hooks_.PlayerName() : std::string();
    // The folder is cut off and the bare file name stored; loading looks the pack up again in the
    // resource folder.
    identity.PackFileName = std::filesystem::path(setup_.PackFile()).filename().string();
    identity.PackTitle = setup_.PackTitle();
    identity.SpeedFactor = ObjectSettingsOf(&kernel_).LevelSpeedFactor;
    TPlayerFields fields = ReadFields();
    // The record stores the level as index + 1.
    fields.Level += 1;
    return SnapshotResult(fields, identity);
}

void ScoringFlow::Restore(const TSaveRecord& record) {
    // Starts from the current fields, so a value that RestoreResult leaves alone is written back
    // unchanged.
    TPlayerFields fields = ReadFields();
    if (const std::string line = RestoreResult(record, fields); !line.empty()) {
        Log("SetUserInfo", line);
    }
    WriteFields(fields);
}

// Runs the calculation for a and updates the player fields and counters. Calling it twice for one
// level would count that level's end twice, though the kills are already zero by then.
TBonusResult ScoringFlow::Evaluate(std::int32_t a, bool quiet) {
    // The rules count this level's kills and charged shots and the levels since a lost life;
    // the extra lives won and the balls' bounces off the paddle (the ball rule counter) are the
    // game values'. The evaluation reads and resets them here.
    counters_.BallKillsThisLevel = rules_.KillsByBalls;
    // This total is added to, while the per-level count above is replaced: levels with 7 and then
    // 5 kills leave 5 there and add 12 here.
    counters_.MonstersKilledByBall += rules_.KillsByBalls;
    counters_.OtherKillsThisLevel = rules_.OtherKills;
    counters_.ChargedShotsThisLevel = rules_.ChargedShots();
    counters_.LevelsWithoutLostLife = rules_.LevelsWithoutLostLife;
    counters_.ExtraLivesWon = values_.LivesWon;
    counters_.BallRuleCounter = values_.PaddleHits;
    counters_.LevelClearedClean = rules_.LevelClean;
    TPlayerFields player = ReadFields();
    TBonusResult result = CalculationOfBonus(a, quiet, player, counters_, Constants());
    WriteFields(player);
    // Zeroed after use, otherwise the next evaluation would add the same kills to the running
    // total again.
    rules_.KillsByBalls = 0;
    rules_.OtherKills = 0;
    rules_.SetChargedShots(0);
    // These three are copied back rather than zeroed, because the calculation decides what remains
    // of them.
    rules_.LevelsWithoutLostLife = counters_.LevelsWithoutLostLife;
    values_.LivesWon = counters_.ExtraLivesWon;
    values_.PaddleHits = counters_.BallRuleCounter;
    for (const TBonusEvent& e : result.Events) {
        if (e.What == TBonusEvent::Kind::Log) {
            Log(e.Tag, e.Text);
        }
    }
    lastBonus_ = result;
    return result;
}

// Keeps the events that have a message for LevelStarted and returns whether there are any. Log
// events are left out because Evaluate has already written them.
bool ScoringFlow::LevelFinished(std::int32_t a) {
    pending_.clear();
    const TBonusResult result = Evaluate(a, false);
    for (const TBonusEvent& e : result.Events) {
        if (e.What != TBonusEvent::Kind::Log) {
            pending_.push_back(e);
        }
    }
    return !pending_.empty();
}

void ScoringFlow::LevelStarted() {
    std::vector<TBonusEvent> events;
    // The swap empties the queue before anything is shown. Events behind the first one displayed
    // are discarded with the local list: of a rank and an extra life, the extra life gets no box.
    events.swap(pending_);
    // One message box at a time: the first that can be shown is.
    for (const TBonusEvent& e : events) {
        if (ShowBonusEvent(e)) {
            return;
        }
    }
}

// Returns whether a box was opened; false lets LevelStarted try the next event.
bool ScoringFlow::ShowBonusEvent(const TBonusEvent& event) {
    switch (event.What) {
        case TBonusEvent::Kind::Medal:
            return ShowMedalMessage(event.Number, nullptr);
        case TBonusEvent::Kind::Rank:
            return ShowRankMessage(event.Number, nullptr);
        case TBonusEvent::Kind::ExtraLife:
            if (hooks_.ShowMessage) {
                hooks_.ShowMessage(kExtraLifeMessage, kExtraLifePicture, nullptr, nullptr);
                return true;
            }
            return false;
        case TBonusEvent::Kind::Log:
            return false;
    }
    return false;
}

bool ScoringFlow::ShowMedalMessage(std::int32_t medal, TNotifyEvent hide) {
    return ShowBonusMessage(MedalMessage(medal, texts_.LangCode(), hooks_.Texts), std::move(hide));
}

bool ScoringFlow::ShowRankMessage(std::int32_t rank, TNotifyEvent hide) {
    return ShowBonusMessage(RankMessage(rank, texts_.LangCode(), hooks_.Texts), std::move(hide));
}

// Fills the message box form directly and pops it up. Without the form or a message it returns
// false before changing anything.
bool ScoringFlow::ShowBonusMessage(const std::optional<TBonusMessage>& message, TNotifyEvent hide) {
    TGPStructure* form = kernel_.FindWidget(kMessageBoxForm);
    if (form == nullptr || !message) {
        return false;
    }
    if (auto* base = dynamic_cast<TGPBaseInterface*>(form)) {
        // Assigned even when hide is empty, so a handler left by an earlier message does not run
        // when this one closes.
        base->OnGPHide = std::move(hide);
    }
    if (auto* label = Find<TGPLabel>(form, "Ed_Text")) {
        label->Text = message->Text;
        label->Alignment = gaLeftJustify;
    }
    SetLabel(form, "Ed_Title", message->Title);
    if (auto* image = Find<TGPBaseInterface>(form, "Image_Message")) {
        image->Paint = message->Picture;
    }
    // Both buttons get the close handler, although Cancel is disabled below: a bonus message is a
    // notice with a single answer.
    for (const char* name : {"Ok_Message", "Cancel_Message"}) {
        if (auto* button = Find<TGPBaseInterface>(form, name)) {
            button->OnGPMouseDown = hooks_.CloseForm;
        }
    }
    SetEnabled(form, "Ok_Message", true);
    SetEnabled(form, "Cancel_Message", false);
    kernel_.PopupForm(kMessageBoxForm, nullptr);
    return true;
}

void ScoringFlow::GameOver() {
    // No level follows that could show the waiting messages, and they must not appear in the next
    // game.
    pending_.clear();
    try {
        Evaluate(FieldInteger(GameFields().fd_Level, 0), true);
    } catch (const std::exception& e) {
        // A failed evaluation is logged and the game-over box still opens, as the player's way
        // back to the main panel depends on it.
        Log("CalculationOfBonus", e.what());
    }
    if (!hooks_.ShowMessage) {
        return;
    }
    TNotifyEvent back = [this](TGPStructure&) { ReturnToMain(); };
    try {
        if (hooks_.WrapGameOverReturn) {
            // The hook receives the plain return and may put its own step around it. If it throws,
            // the box is not shown and the error is logged.
            back = hooks_.WrapGameOverReturn(back);
        }
        hooks_.ShowMessage(kMessageGameOver, kPictureGameOver, back, back);
    } catch (const std::exception& e) {
        Log("GameOver", e.what());
    }
}

void ScoringFlow::InsertToList() {
    // Without the hook or a library the top list is skipped silently; this does not count as a
    // library failure.
    netquill::IInternetGame* library = hooks_.Library ? hooks_.Library() : nullptr;
    if (library == nullptr) {
        return;
    }
    const TLocalTopListInsert::Result r =
        topList_.InsertToList(*library, Snapshot(), setup_.Constants().MinCountForTopList, hooks_.Texts);
    lastInsert_ = r.What;
    for (const auto& [tag, text] : r.Log) {
        Log(tag, text);
    }
    // A failure can arrive as an outcome, handled here, or as an exception, which ReturnToMain
    // catches and passes to the same hook.
    if (r.What == TLocalTopListInsert::Outcome::Failed && hooks_.LibraryFailed) {
        hooks_.LibraryFailed();
    }
}

void ScoringFlow::ReturnToMain() {
    // Each step runs even when one before it failed.
    try {
        // Comes before EndGames because the snapshot for the list is read from the fields of the
        // game being left.
        InsertToList();
    } catch (const std::exception& e) {
        Log("InsertToList", e.what());
        if (hooks_.LibraryFailed) {
            hooks_.LibraryFailed();
        }
    }
    try {
        kernel_.EndGames();
    } catch (const std::exception& e) {
        Log("ReturnToMain", e.what());
    }
    if (hooks_.ShowMainPanel) {
        hooks_.ShowMainPanel();
    }
}

}  // namespace zorbrix
