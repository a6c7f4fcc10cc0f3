/*
 * Drives CalculationOfBonus with hand-built state and checks both the events it returns and the
 * player and counter fields it changes in place. The bonus tests go through Fixture, whose
 * baseline satisfies no rule, so a case sets only the fields its rule reads. An evaluation takes
 * one of two paths: at a rank level the rank moves or a top-rank reward is given, and at other
 * levels the medal rules are tried. Counters carry over between runs on one fixture, so tests with
 * several runs depend on their order. The remaining tests cover picture names, the save record
 * round trip and message texts.
 */
#include "game/scoring/scoring.h"

#include <gtest/gtest.h>

#include <climits>

namespace zorbrix {
namespace {

using Kind = TBonusEvent::Kind;

// The expected values in the tables are worked out from these numbers, so changing one means
// recomputing the rows that use it. SS and SKB must be exceeded, while CCP, SGCB, FH, TL and SA
// are met at equality. UF is an upper limit: counts 1 and 2 earn the medal, 3 does not.
TScoringConstants packConstants() {
    TScoringConstants c;
    c.SS = 1000;
    c.CCP = 5;
    c.SGCB = 3;
    c.FH = 10;
    c.TL = 3;
    c.SA = 20;
    c.SKB = 50;
    c.UF = 2;
    c.SizeLevel = 10;
    c.AverageFactor = 1000;
    c.MinCountForTopList = 200;
    return c;
}

// A player at level index 3 (field value 4) with nothing notable done since the last evaluation.
struct Fixture {
    TPlayerFields player;
    TScoreCounters counters;
    TScoringConstants constants = packConstants();
    // Level index counted from 0, whereas player.Level counts from 1. Rank levels are those where
    // a + 1 is a multiple of SizeLevel, so 3 keeps the default fixture on the medal path.
    std::int32_t a = 3;
    Fixture() {
        player.Score = 500;
        player.Level = 4;
        player.Lives = 3;
        // Leaves a gain of 500 - 400 = 100, far below SS, so the score rule stays silent unless a
        // case raises the score.
        counters.ScoreAtLastEvaluation = 400;
    }
    // Player and counters are changed in place, so a second Run on the same fixture continues from
    // the state the first one left.
    TBonusResult Run(bool quiet = false) { return CalculationOfBonus(a, quiet, player, counters, constants); }
};

struct MedalCase {
    const char* name;
    // Captureless lambdas convert to this plain function pointer; each one edits a fresh Fixture
    // before the evaluation.
    void (*arrange)(Fixture&);
    std::uint8_t medal;  // 0: none
};

// Rows around a limit show whether equality counts: a gain of 1401 - 400 = 1001 earns the score
// medal, 1400 - 400 = 1000 does not. Later rows make two rules true at once to pin which one wins.
const MedalCase kMedalCases[] = {
    {"nothing notable", [](Fixture&) {}, 0},
    {"score stealer just above SS", [](Fixture& f) { f.player.Score = 1401; }, kMedalScoreStealer},
    {"score stealer at SS is not enough", [](Fixture& f) { f.player.Score = 1400; }, 0},
    {"crafty paddle at CCP", [](Fixture& f) { f.counters.LevelsWithoutLostLife = 5; }, kMedalCraftyPaddle},
    {"crafty paddle below CCP", [](Fixture& f) { f.counters.LevelsWithoutLostLife = 4; }, 0},
    {"gilded cannon-ball at SGCB", [](Fixture& f) { f.counters.ChargedShotsThisLevel = 3; },
     kMedalGildedCannonBall},
    {"fortunate hunt counts both kinds",
     [](Fixture& f) {
         // Neither count reaches FH alone; 4 + 6 = 10 does, which proves that the two are added.
         f.counters.BallKillsThisLevel = 4;
         f.counters.OtherKillsThisLevel = 6;
     },
     kMedalFortunateHunt},
    {"fortunate hunt one short",
     [](Fixture& f) {
         f.counters.BallKillsThisLevel = 4;
         f.counters.OtherKillsThisLevel = 5;
     },
     0},
    {"thirst for life at TL", [](Fixture& f) { f.counters.ExtraLivesWon = 3; }, kMedalThirstForLife},
    {"step ahead at SA", [](Fixture& f) { f.player.Level = 20; }, kMedalStepAhead},
    {"step ahead below SA", [](Fixture& f) { f.player.Level = 19; }, 0},
    {"famous hunter above SKB", [](Fixture& f) { f.counters.MonstersKilledByBall = 51; }, kMedalFamousHunter},
    {"famous hunter at SKB is not enough", [](Fixture& f) { f.counters.MonstersKilledByBall = 50; }, 0},
    {"unique fortune at 1", [](Fixture& f) { f.counters.BallRuleCounter = 1; }, kMedalUniqueFortune},
    {"unique fortune at UF", [](Fixture& f) { f.counters.BallRuleCounter = 2; }, kMedalUniqueFortune},
    {"unique fortune above UF", [](Fixture& f) { f.counters.BallRuleCounter = 3; }, 0},
    {"clean sheet", [](Fixture& f) { f.counters.LevelClearedClean = true; }, kMedalCleanSheet},
    // The rules are tried in the order 1, 2, 4, 7, 5, 8, 6, 3, 9.
    {"score stealer before crafty paddle",
     [](Fixture& f) {
         f.player.Score = 5000;
         f.counters.LevelsWithoutLostLife = 9;
     },
     kMedalScoreStealer},
    {"famous hunter before thirst for life",
     [](Fixture& f) {
         f.counters.MonstersKilledByBall = 60;
         f.counters.ExtraLivesWon = 3;
     },
     kMedalFamousHunter},
    {"step ahead before gilded cannon-ball",
     [](Fixture& f) {
         f.player.Level = 25;
         f.counters.ChargedShotsThisLevel = 9;
     },
     kMedalStepAhead},
    {"owned step ahead lets gilded cannon-ball through",
     [](Fixture& f) {
         f.player.Level = 25;
         // Level 25 satisfies the SA rule at each evaluation from here on. Once the medal is owned
         // the rule has to give way, or it would hide the rules tried after it.
         f.player.Medals = {kMedalStepAhead};
         f.counters.ChargedShotsThisLevel = 9;
     },
     kMedalGildedCannonBall},
    {"owned step ahead lets clean sheet through",
     [](Fixture& f) {
         f.player.Level = 25;
         f.player.Medals = {kMedalStepAhead};
         f.counters.LevelClearedClean = true;
     },
     kMedalCleanSheet},
};

TEST(CalculationOfBonus, MedalThresholdsAndOrder) {
    for (const MedalCase& c : kMedalCases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.arrange(f);
        // Copied before the run, because the evaluation inserts into the player's own set.
        const std::set<std::uint8_t> before = f.player.Medals;
        const TBonusResult r = f.Run();
        EXPECT_EQ(r.Given, c.medal != 0);
        std::set<std::uint8_t> expected = before;
        if (c.medal != 0) {
            expected.insert(c.medal);
            ASSERT_EQ(r.Events.size(), 1u);
            EXPECT_EQ(r.Events[0], (TBonusEvent{Kind::Medal, c.medal, {}, {}}));
        } else {
            EXPECT_TRUE(r.Events.empty());
        }
        EXPECT_EQ(f.player.Medals, expected);
        // Holds for the rows with an owned medal too: there a later rule gives a new medal, so no
        // extra life is paid.
        EXPECT_EQ(f.player.Lives, 3);
        EXPECT_EQ(f.player.Rank, 1);
    }
}

// A rule that holds for an owned medal pays a life instead, and that life also counts towards TL.
// A quiet run still reports Given but changes neither lives nor the counter.
TEST(CalculationOfBonus, AnOwnedMedalGivesAnExtraLifeUnlessQuiet) {
    Fixture f;
    f.player.Medals = {kMedalCleanSheet};
    f.counters.LevelClearedClean = true;
    TBonusResult r = f.Run();
    EXPECT_TRUE(r.Given);
    EXPECT_EQ(f.player.Lives, 4);
    EXPECT_EQ(f.counters.ExtraLivesWon, 1);
    ASSERT_EQ(r.Events.size(), 1u);
    EXPECT_EQ(r.Events[0].What, Kind::ExtraLife);
    EXPECT_EQ(r.Events[0].Number, kExtraLifeMessage);

    // LevelClearedClean is not set again here, so the second evaluation relies on the flag having
    // survived the first.
    r = f.Run(/*quiet=*/true);
    EXPECT_TRUE(r.Given);
    EXPECT_TRUE(r.Events.empty());
    EXPECT_EQ(f.player.Lives, 4);
    EXPECT_EQ(f.counters.ExtraLivesWon, 1);
}

// Quiet drops the events but not the medal itself, unlike the extra life for an owned medal, which
// a quiet run withholds.
TEST(CalculationOfBonus, QuietStillHandsOutMedalsWithoutMessages) {
    Fixture f;
    f.counters.LevelClearedClean = true;
    const TBonusResult r = f.Run(/*quiet=*/true);
    EXPECT_TRUE(r.Given);
    EXPECT_TRUE(r.Events.empty());
    EXPECT_TRUE(f.player.Medals.contains(kMedalCleanSheet));
}

// Each count is kept away from its medal: 2 + 1 = 3 kills are under 10, 1 charged shot is under 3
// and BallRuleCounter 7 is above UF. The resets are therefore the work of the evaluation and not
// of a medal.
TEST(CalculationOfBonus, CountersAfterAnEvaluation) {
    Fixture f;
    f.counters.BallKillsThisLevel = 2;
    f.counters.OtherKillsThisLevel = 1;
    f.counters.ChargedShotsThisLevel = 1;
    f.counters.BallRuleCounter = 7;
    f.counters.MonstersKilledByBall = 9;
    f.counters.LevelsWithoutLostLife = 2;
    f.Run();
    EXPECT_EQ(f.counters.ScoreAtLastEvaluation, 500);
    EXPECT_EQ(f.counters.LevelsWithoutLostLife, 3);
    EXPECT_EQ(f.counters.BallKillsThisLevel, 0);
    EXPECT_EQ(f.counters.OtherKillsThisLevel, 0);
    EXPECT_EQ(f.counters.ChargedShotsThisLevel, 0);
    EXPECT_EQ(f.counters.BallRuleCounter, 0);
    EXPECT_EQ(f.counters.MonstersKilledByBall, 9);  // kept for the program run
}

TEST(CalculationOfBonus, MedalsResetTheirCounters) {
    Fixture f;
    f.counters.LevelsWithoutLostLife = 5;
    f.Run();
    EXPECT_EQ(f.counters.LevelsWithoutLostLife, 1);  // reset by the medal, then this level counted

    // A fresh fixture for each medal, since one evaluation hands out a single medal and the
    // counters would otherwise carry over.
    Fixture g;
    g.counters.MonstersKilledByBall = 51;
    g.Run();
    EXPECT_EQ(g.counters.MonstersKilledByBall, 0);

    Fixture h;
    h.counters.ExtraLivesWon = 3;
    h.Run();
    EXPECT_EQ(h.counters.ExtraLivesWon, 0);
}

TEST(CalculationOfBonus, CraftyPaddleNeedsFiveLevelsInARowWithoutALostLife) {
    Fixture f;
    // Score and baseline are equal, so no gain can win the score medal and disturb the count of
    // levels.
    f.player.Score = 0;
    f.counters.ScoreAtLastEvaluation = 0;
    std::vector<std::int32_t> awardedAt;
    // Stops at index 7, before the first rank level at 9, so each pass goes through the medal
    // rules.
    for (std::int32_t a = 0; a < 8; ++a) {
        // The two levels counted so far are dropped. Without the loss, the five levels 0 to 4
        // would have brought the medal at index 5.
        if (a == 2) {
            f.counters.LifeLost();
        }
        f.a = a;
        if (f.Run().Given) {
            awardedAt.push_back(a);
        }
    }
    // Counting again from the loss before index 2: indices 2 to 6 played, medal at 7.
    EXPECT_EQ(awardedAt, std::vector<std::int32_t>{7});
    EXPECT_TRUE(f.player.Medals.contains(kMedalCraftyPaddle));
}

TEST(CalculationOfBonus, TheLetterBonusCountsTowardsThirstForLife) {
    Fixture f;
    // All seven letters caught: the prize rules give the lives bonus of 3 and the counter follows.
    f.counters.LetterBonus(3);
    const TBonusResult r = f.Run();
    ASSERT_EQ(r.Events.size(), 1u);
    EXPECT_EQ(r.Events[0], (TBonusEvent{Kind::Medal, kMedalThirstForLife, {}, {}}));
    EXPECT_EQ(f.counters.ExtraLivesWon, 0);
    EXPECT_EQ(MedalPicture(kMedalThirstForLife), "Thirst_for_life");

    Fixture g;
    // One life short of TL, so the counter stays at 2 and no medal follows.
    g.counters.LetterBonus(2);
    EXPECT_FALSE(g.Run().Given);
}

struct RankCase {
    const char* name;
    std::int32_t a;
    std::int32_t score;
    // Rank before the run; a row that expects the same value back is the one whose new rank is
    // refused.
    std::int32_t rank;
    std::int32_t expectedRank;
};

// With "SizeLevel" 10 and "AverageFactor" 1000: h = score * (a + 1) / a / 1000 + a / 10.
const RankCase kRankCases[] = {
    {"h below the rank: one step", 9, 0, 5, 6},
    {"h equal to the rank: one step", 9, 3600, 4, 5},  // 3600*10/9 = 4000 -> 4 + 0 = 4
    {"h two above: taken", 9, 4500, 3, 5},             // 5000 -> 5 + 0
    {"h three above: two steps", 9, 4500, 2, 4},
    {"h one above: taken", 9, 4500, 4, 5},
    {"h far above: two steps", 9, 90000, 3, 5},
    {"second rank level counts a / SizeLevel", 19, 0, 1, 2},  // h = 0 + 1 -> one step
    {"a jump to 20 is logged and not stored", 9, 90000, 18, 18},
};

// Pins how far one evaluation may move the rank: at least one step, even when h is below it, and
// at most two. With h = 5, rank 3 goes to 5, but rank 2 goes only to 4.
TEST(CalculationOfBonus, RankThresholds) {
    for (const RankCase& c : kRankCases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.a = c.a;
        // Keeps the 1-based level field in step with the index, as in the default fixture.
        f.player.Level = c.a + 1;
        f.player.Score = c.score;
        f.player.Rank = c.rank;
        f.counters.LevelClearedClean = true;  // a medal would hold, but rank levels give none
        const TBonusResult r = f.Run();
        EXPECT_TRUE(r.Given);
        EXPECT_EQ(f.player.Rank, c.expectedRank);
        EXPECT_TRUE(f.player.Medals.empty());
        ASSERT_EQ(r.Events.size(), 1u);
        // Rank 18 plus two steps would be 20, beyond the last rank 19. The rank stays at 18 and
        // the single event is a log entry instead of a promotion.
        if (c.expectedRank == c.rank) {
            EXPECT_EQ(r.Events[0], (TBonusEvent{Kind::Log, 0, "CalculationOfBonus", "Rank=20"}));
        } else {
            EXPECT_EQ(r.Events[0], (TBonusEvent{Kind::Rank, c.expectedRank, {}, {}}));
        }
    }
}

TEST(CalculationOfBonus, RankLevelsComeEverySizeLevelLevels) {
    std::vector<std::int32_t> rankLevels;
    for (std::int32_t a = 0; a < 40; ++a) {
        Fixture f;
        f.a = a;
        f.player.Level = a + 1;
        // Given alone is not enough: from index 19 on, the level field is at least 20 and the SA
        // medal sets it as well. A fixture starts at rank 1, so a higher rank marks a rank level.
        if (f.Run().Given && f.player.Rank > 1) {
            rankLevels.push_back(a);
        }
    }
    EXPECT_EQ(rankLevels, (std::vector<std::int32_t>{9, 19, 29, 39}));
}

// Rank 19 has no successor, so rank levels pay in other ways: the first gives medal ten, and later
// ones find it owned and give a life each.
TEST(CalculationOfBonus, AtTheTopRankMedalTenThenExtraLives) {
    Fixture f;
    f.a = 9;
    f.player.Rank = 19;
    TBonusResult r = f.Run();
    EXPECT_EQ(r.Events, (std::vector<TBonusEvent>{{Kind::Medal, kMedalBetterThanBest, {}, {}}}));
    EXPECT_EQ(f.player.Rank, 19);
    // Both indices are rank levels, and the fixture is reused so that the medal from index 9 is
    // still owned. Lives go from 3 to 5.
    for (std::int32_t a : {19, 29}) {
        f.a = a;
        r = f.Run();
        EXPECT_TRUE(r.Given);
        ASSERT_EQ(r.Events.size(), 1u);
        EXPECT_EQ(r.Events[0].What, Kind::ExtraLife);
    }
    EXPECT_EQ(f.player.Lives, 5);
}

TEST(CalculationOfBonus, PackDataThatWouldBreakTheArithmetic) {
    Fixture f;
    // Index 9 would be a rank level with SizeLevel 10. With 0 it falls to the medal rules, which
    // is why the clean sheet is won and the rank stays 1.
    f.constants.SizeLevel = 0;  // no rank steps rather than a division by zero
    f.a = 9;
    f.counters.LevelClearedClean = true;
    EXPECT_TRUE(f.Run().Given);
    EXPECT_TRUE(f.player.Medals.contains(kMedalCleanSheet));
    EXPECT_EQ(f.player.Rank, 1);

    Fixture g;  // score times level passes 32 bits
    g.a = 9;
    // INT32_MAX * 10 / 9 / 1000 is 2386092, far above rank 3, so two steps give 5. Cut to 32 bits
    // the product would be -10, h would be 0 and the rank would reach only 4.
    g.player.Score = INT32_MAX;
    g.player.Level = 10;
    g.player.Rank = 3;
    g.Run();
    EXPECT_EQ(g.player.Rank, 5);

    Fixture h;  // no AverageFactor: h is the rank, one step
    h.constants.AverageFactor = 0;
    h.a = 9;
    h.player.Score = 1'000'000;
    h.Run();
    EXPECT_EQ(h.player.Rank, 2);
}

// Valid numbers run from 1 to 10 for medals and from 1 to 19 for ranks; a number outside gives an
// empty name rather than reading past a table.
TEST(ScoringPictures, NamesAndBounds) {
    EXPECT_EQ(MedalPicture(1), "Score_stealer");
    EXPECT_EQ(MedalPicture(10), "Better_then_best");
    EXPECT_EQ(MedalPicture(0), "");
    EXPECT_EQ(MedalPicture(11), "");
    EXPECT_EQ(RankPicture(1), "private");
    EXPECT_EQ(RankPicture(5), "sergent-chief");
    EXPECT_EQ(RankPicture(19), "generalissimo");
    EXPECT_EQ(RankPicture(20), "");
    EXPECT_EQ(RankPicture(-1), "");
}

TEST(ResultRecord, SnapshotAndRestore) {
    TPlayerFields p;
    p.Score = 12345;
    p.Level = 7;
    p.Lives = 2;
    p.Difficulty = 3;
    p.Rank = 4;
    // A set iterates in ascending order, so the record holds 2, 5, 9 whatever order is written
    // here, and the filler starts at index 3.
    p.Medals = {9, 2, 5};
    p.Letters = {0, 1, 2, 3, 4, 5, 6};
    const TSaveRecord r = SnapshotResult(p, {"ANN", "Starter.ig", "Starter Pack", 1.25});
    EXPECT_TRUE(r.Alive);
    EXPECT_EQ(r.PlayerName, "ANN");
    EXPECT_EQ(r.PackFileName, "Starter.ig");
    EXPECT_EQ(r.Level, 7);
    EXPECT_EQ(r.SpeedFactor, 1.25);
    EXPECT_EQ(r.MedalList[0], 2);
    EXPECT_EQ(r.MedalList[2], 9);
    EXPECT_EQ(r.MedalList[3], TSaveRecord::kListFiller);
    EXPECT_EQ(r.LetterList[6], 6);
    EXPECT_EQ(r.LetterList[7], TSaveRecord::kListFiller);

    // Goes through the written form, so the comparison below covers Write and Read as well as the
    // two conversions. An empty text from RestoreResult means there was nothing to log.
    const TSaveRecord reread = TSaveRecord::Read(r.Write());
    TPlayerFields back;
    EXPECT_EQ(RestoreResult(reread, back), "");
    EXPECT_EQ(back, p);

    TPlayerFields dead = p;
    dead.Lives = 0;
    EXPECT_FALSE(SnapshotResult(dead, {}).Alive);
}

TEST(ResultRecord, AnOutOfRangeRankIsKeptAndLogged) {
    TSaveRecord r;
    r.Alive = true;
    r.Rank = 25;
    r.MedalList = {};
    // Unused places must hold the filler, because any other number in the list is taken as a medal
    // entry.
    r.MedalList.fill(TSaveRecord::kListFiller);
    r.MedalList[0] = 3;
    r.MedalList[1] = 40;  // not a medal: skipped
    TPlayerFields p;
    EXPECT_EQ(RestoreResult(r, p), "Rank=25");
    EXPECT_EQ(p.Rank, 25);
    EXPECT_EQ(p.Medals, (std::set<std::uint8_t>{3}));
}

}  // namespace
}  // namespace zorbrix

namespace zorbrix {
namespace {

// Stands in for the text archive: item names combine kind, number and language, and an unknown
// item gives an empty text. The gaps in the table are deliberate, as each one drives a fallback in
// the test below.
std::string bonusTexts(std::string_view item) {
    static const std::pair<std::string_view, std::string_view> items[] = {
        {"Medal_9_eng", "Clean sheet"},
        {"Medal_3_eng", "Gilded cannon-ball"},
        {"Medal_4_eng", "Fortunate hunt"},
        {"Message_7_eng", "You won the medal %s!"},
        {"Title_Message_7_eng", "Medal"},
        {"Rank_6_eng", "Master sergeant"},
        {"Message_8_eng", "Promoted to %s with %d points"},  // asks for a second argument
        {"Title_Message_8_eng", "Rank"},
        {"Medal_4_rus", "Hunt"},
    };
    for (const auto& [name, text] : items) {
        if (name == item) {
            return std::string(text);
        }
    }
    return {};
}

// The picture name does not depend on the language, so medal 4 keeps Fortunate_hunt although its
// Russian text is just "Hunt".
TEST(BonusMessages, TextsTitlesAndPictures) {
    EXPECT_EQ(MedalMessage(9, "eng", bonusTexts),
              (TBonusMessage{"Medal", "You won the medal Clean sheet!", "Clean_sheet"}));
    // No template in that language: the name alone.
    EXPECT_EQ(MedalMessage(4, "rus", bonusTexts), (TBonusMessage{"", "Hunt", "Fortunate_hunt"}));
    // No name item: nothing is shown.
    EXPECT_EQ(MedalMessage(1, "eng", bonusTexts), std::nullopt);
    EXPECT_EQ(MedalMessage(11, "eng", bonusTexts), std::nullopt);
    // A template that does not format is shown unformatted.
    EXPECT_EQ(RankMessage(6, "eng", bonusTexts),
              (TBonusMessage{"Rank", "Promoted to %s with %d points", "master_sergeant"}));
    // Ranks 20 and 0 have no name item and lie outside 1 to 19, so no message is built even though
    // the rank template exists.
    EXPECT_EQ(RankMessage(20, "eng", bonusTexts), std::nullopt);
    EXPECT_EQ(RankMessage(0, "eng", bonusTexts), std::nullopt);
}

}  // namespace
}  // namespace zorbrix
