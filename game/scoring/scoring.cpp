/*
 * Turns the end of a level into awards: a rank step on some levels, and on others at most one
 * medal or, for a medal already owned, an extra life. CalculationOfBonus picks the step, which
 * changes the caller's player and counters in place and queues events in order. It then clears the
 * level's counts, so it must run once per level end. MedalMessage and RankMessage build the box
 * texts for a number, while SnapshotResult and RestoreResult carry the player's fields to and from
 * a record.
 */
#include "game/scoring/scoring.h"

#include <array>
#include <functional>

#include "engine/stream/content_manifest.h"
#include "game/startup/system_messages.h"

namespace zorbrix {

namespace {

// The picture names come from the content manifest, the one list the content check proves.
using content::kMedalPictures;
using content::kRankPictures;
// The tables are indexed by number - 1, so their sizes must match the last numbers or a valid
// medal or rank would read past the end.
static_assert(kMedalPictures.size() == kLastMedal && kRankPictures.size() == kLastRank);

constexpr bool validRank(std::int32_t rank) {
    return rank >= kFirstRank && rank <= kLastRank;
}

std::string rankLine(std::int32_t rank) {
    return "Rank=" + std::to_string(rank);
}

// An owned medal handed out again: an extra life, shown, unless the evaluation is quiet.
void extraLife(bool quiet, TPlayerFields& player, TScoreCounters& counters, TBonusResult& result) {
    // A quiet evaluation leaves ExtraLivesWon alone too, so no life is counted that was not given.
    if (quiet) {
        return;
    }
    ++player.Lives;
    ++counters.ExtraLivesWon;
    result.Events.push_back({TBonusEvent::Kind::ExtraLife, kExtraLifeMessage, {}, {}});
}

// Moves the rank up one or two steps depending on the score. At the last rank the player gets the
// "better than best" medal instead, or an extra life if that is owned.
void rankStep(std::int32_t a, bool quiet, TPlayerFields& player, TScoreCounters& counters,
              const TScoringConstants& c, TBonusResult& result) {
    const std::int32_t r = player.Rank;
    if (r >= kLastRank) {
        if (player.Medals.contains(kMedalBetterThanBest)) {
            extraLife(quiet, player, counters, result);
        } else {
            player.Medals.insert(kMedalBetterThanBest);
            if (!quiet) {
                result.Events.push_back({TBonusEvent::Kind::Medal, kMedalBetterThanBest, {}, {}});
            }
        }
        return;
    }
    // Score times level can pass 32 bits in a long game.
    std::int64_t h = r;
    // Example: score 60000, level 10, a = 9, AverageFactor 10000 and SizeLevel 5 give v = 66666
    // and h = 6 + 1 = 7. Without a positive AverageFactor h stays at r, which means one step up.
    if (c.AverageFactor > 0 && c.SizeLevel > 0) {
        const std::int64_t v = static_cast<std::int64_t>(player.Score) * player.Level / a;
        h = v / c.AverageFactor + a / c.SizeLevel;
    }
    std::int64_t next = h;
    // With h = 7, rank 3 goes to 5 (capped at two steps), rank 5 goes to 7, and rank 7 goes to 8,
    // since a low h still earns one step.
    if (h <= r) {
        next = r + 1;
    } else if (h - r > 2) {
        next = r + 2;
    }
    // Here next is r + 1 or r + 2 with r below 19, so the narrowing loses nothing.
    const auto rank = static_cast<std::int32_t>(next);
    if (validRank(rank)) {
        player.Rank = rank;
        if (!quiet) {
            result.Events.push_back({TBonusEvent::Kind::Rank, rank, {}, {}});
        }
    } else {
        // The player keeps the old rank here: from 18, two steps would be 20, which is logged as
        // "Rank=20". The log event is queued even when quiet.
        result.Events.push_back({TBonusEvent::Kind::Log, 0, "CalculationOfBonus", rankLine(rank)});
    }
}

// Tries the rules in table order and stops at the first that gives something, so the order of the
// table is the priority of the medals.
void medalStep(bool quiet, TPlayerFields& player, TScoreCounters& counters, const TScoringConstants& c,
               TBonusResult& result) {
    const std::int32_t s = player.Score;
    struct Rule {
        std::uint8_t medal;
        std::function<bool()> holds;
        std::function<void()> reset;
    };
    // Rules with a reset use counts that run across levels and start over once rewarded; the
    // others use values that CalculationOfBonus renews, or that are not changed here.
    const Rule rules[] = {
        {kMedalScoreStealer,
         [&] { return static_cast<std::int64_t>(s) - counters.ScoreAtLastEvaluation > c.SS; },
         {}},
        {kMedalCraftyPaddle, [&] { return counters.LevelsWithoutLostLife >= c.CCP; },
         [&] { counters.LevelsWithoutLostLife = 0; }},
        {kMedalFortunateHunt,
         [&] {
             // Widened before adding, so the sum of two large counts cannot overflow.
             return static_cast<std::int64_t>(counters.BallKillsThisLevel) + counters.OtherKillsThisLevel >=
                    c.FH;
         },
         {}},
        {kMedalFamousHunter, [&] { return counters.MonstersKilledByBall > c.SKB; },
         [&] { counters.MonstersKilledByBall = 0; }},
        {kMedalThirstForLife, [&] { return counters.ExtraLivesWon >= c.TL; },
         [&] { counters.ExtraLivesWon = 0; }},
        {kMedalUniqueFortune,
         [&] { return counters.BallRuleCounter >= 1 && counters.BallRuleCounter <= c.UF; },
         {}},
        {kMedalStepAhead, [&] { return player.Level >= c.SA; }, {}},
        {kMedalGildedCannonBall, [&] { return counters.ChargedShotsThisLevel >= c.SGCB; }, {}},
        {kMedalCleanSheet, [&] { return counters.LevelClearedClean; }, {}},
    };
    for (const Rule& rule : rules) {
        if (!rule.holds()) {
            continue;
        }
        // The reset must come before the award: an extra life given for an owned
        // kMedalThirstForLife then counts as 1 towards the next one.
        if (rule.reset) {
            rule.reset();
        }
        if (player.Medals.contains(rule.medal)) {
            // Reaching the level again is no achievement: an owned "Step ahead" gives nothing.
            if (rule.medal == kMedalStepAhead) {
                // Goes on to the later rules without setting Given; otherwise a high level would
                // block them at every evaluation.
                continue;
            }
            extraLife(quiet, player, counters, result);
        } else {
            player.Medals.insert(rule.medal);
            if (!quiet) {
                result.Events.push_back({TBonusEvent::Kind::Medal, rule.medal, {}, {}});
            }
        }
        result.Given = true;
        return;
    }
}

}  // namespace

std::string_view MedalPicture(std::int32_t medal) {
    return medal >= kFirstMedal && medal <= kLastMedal ? kMedalPictures[static_cast<std::size_t>(medal - 1)]
                                                       : std::string_view{};
}

std::string_view RankPicture(std::int32_t rank) {
    return validRank(rank) ? kRankPictures[static_cast<std::size_t>(rank - 1)] : std::string_view{};
}

void TScoreCounters::MonsterKilled(bool byBall) {
    if (byBall) {
        ++MonstersKilledByBall;
        ++BallKillsThisLevel;
    } else {
        ++OtherKillsThisLevel;
    }
}

// Level index 0 gives no award but still updates the counters below.
TBonusResult CalculationOfBonus(std::int32_t a, bool quiet, TPlayerFields& player, TScoreCounters& counters,
                                const TScoringConstants& constants) {
    TBonusResult result;
    const std::int32_t s = player.Score;
    // A pack with no positive "SizeLevel" has no rank steps (and no division by it).
    const bool rankLevel = a >= 1 && constants.SizeLevel > 0 && (a + 1) % constants.SizeLevel == 0;
    // With SizeLevel 5 the rank levels are a = 4, 9, 14 and so on. Medal rules are not tried
    // there, though the level's counts are still cleared.
    if (rankLevel) {
        rankStep(a, quiet, player, counters, constants, result);
        result.Given = true;
    } else if (a > 0) {
        medalStep(quiet, player, counters, constants, result);
    }
    // The next evaluation measures its score gain from here, whether or not anything was given.
    counters.ScoreAtLastEvaluation = s;
    // Runs after medalStep, so a count just reset for kMedalCraftyPaddle leaves as 1. With CCP = 3
    // that rule can hold again three evaluations later if no life is lost.
    ++counters.LevelsWithoutLostLife;
    counters.BallKillsThisLevel = 0;
    counters.OtherKillsThisLevel = 0;
    counters.ChargedShotsThisLevel = 0;
    counters.BallRuleCounter = 0;
    return result;
}

namespace {

// Medal 3 with language "407" looks up "Medal_3_407". The name is fetched first because without it
// there is no message at all, while a missing title just stays empty.
std::optional<TBonusMessage> bonusMessage(std::string_view nameItem, std::int32_t number, int message,
                                          std::string_view langCode, std::string_view picture,
                                          const TTextLookup& texts) {
    const std::string lang(langCode);
    const std::string name = texts(std::string(nameItem) + std::to_string(number) + "_" + lang);
    if (name.empty()) {
        return std::nullopt;
    }
    TBonusMessage m;
    m.Picture = std::string(picture);
    m.Title = texts("Title_Message_" + std::to_string(message) + "_" + lang);
    const std::string format = texts("Message_" + std::to_string(message) + "_" + lang);
    if (format.empty()) {
        m.Text = name;
    } else {
        // Pack texts are formats of their own: checked, never handed to printf.
        m.Text = FormatWithText(format, name).value_or(format);
    }
    return m;
}

constexpr int kMedalMessage = 7;
constexpr int kRankMessage = 8;

}  // namespace

std::optional<TBonusMessage> MedalMessage(std::int32_t medal, std::string_view langCode,
                                          const TTextLookup& texts) {
    const std::string_view picture = MedalPicture(medal);
    if (picture.empty()) {
        return std::nullopt;
    }
    return bonusMessage("Medal_", medal, kMedalMessage, langCode, picture, texts);
}

std::optional<TBonusMessage> RankMessage(std::int32_t rank, std::string_view langCode,
                                         const TTextLookup& texts) {
    const std::string_view picture = RankPicture(rank);
    if (picture.empty()) {
        return std::nullopt;
    }
    return bonusMessage("Rank_", rank, kRankMessage, langCode, picture, texts);
}

TSaveRecord SnapshotResult(const TPlayerFields& player, const TResultIdentity& identity) {
    TSaveRecord record;
    // Derived from Lives at this moment; RestoreResult does not read it back and takes Lives
    // itself.
    record.Alive = player.Lives != 0;
    record.PlayerName = identity.PlayerName;
    record.PackFileName = identity.PackFileName;
    record.PackTitle = identity.PackTitle;
    record.Level = player.Level;
    record.Lives = player.Lives;
    record.Score = player.Score;
    record.Difficulty = player.Difficulty;
    record.SpeedFactor = identity.SpeedFactor;
    record.Rank = player.Rank;
    record.SetMedals({player.Medals.begin(), player.Medals.end()});
    record.SetLetters({player.Letters.begin(), player.Letters.end()});
    return record;
}

// Overwrites all the player's fields, and the sets drop repeated medals or letters. A kept rank
// above 19 acts as the last rank in rankStep.
std::string RestoreResult(const TSaveRecord& record, TPlayerFields& player) {
    player.Score = record.Score;
    player.Level = record.Level;
    player.Lives = record.Lives;
    player.Difficulty = record.Difficulty;
    player.Rank = record.Rank;
    const std::vector<std::uint8_t> medals = record.Medals();
    const std::vector<std::uint8_t> letters = record.Letters();
    player.Medals = {medals.begin(), medals.end()};
    player.Letters = {letters.begin(), letters.end()};
    return validRank(record.Rank) ? std::string{} : rankLine(record.Rank);
}

}  // namespace zorbrix
