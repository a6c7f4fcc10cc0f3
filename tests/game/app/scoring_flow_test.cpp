// Scoring in the running game, headless: a finished level's medal, the extra life for a medal
// already owned and a promotion, each in the in-game message box; game over entering the result
// into the local top list of the real internet library, or not when the score is too low.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_nation.h"
#include "engine/object/gp_object.h"
#include "engine/rules/ball_behaviour.h"
#include "engine/stream/data_fields.h"
#include "game/app/game_harness.h"
#include "game/app/game_rules.h"
#include "game/app/game_setup.h"
#include "game/app/scoring_flow.h"
#include "gui/gp_controls.h"
#include "gui/gp_label.h"
#include "netquill/internet_game_interface.h"
#include "platform/system/class_registration.h"
#include "platform/system/component_server.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;
namespace vk = platform::vk;
using test::FieldInt;
using test::GameHarness;
using test::KeyPresser;
using test::ShownForm;

// What the message box shows.
struct Box {
    std::string form;
    std::string text;
    std::string picture;
    bool cancelEnabled = true;
};

Box Shown(TGPKernel& k) {
    Box b;
    b.form = ShownForm(k);
    TGPStructure* box = k.FindWidget("MessageBox");
    if (box == nullptr) {
        return b;
    }
    if (auto* l = dynamic_cast<TGPLabel*>(box->FindWidget("Ed_Text"))) {
        b.text = l->Text;
    }
    if (auto* i = dynamic_cast<TGPBaseInterface*>(box->FindWidget("Image_Message"))) {
        b.picture = i->Paint;
    }
    if (auto* c = dynamic_cast<TGPButton*>(box->FindWidget("Cancel_Message"))) {
        b.cancelEnabled = c->Enabled;
    }
    return b;
}

// Through the intro and the menus into the first level of a new game; true once it is played.
bool InTheFirstLevel(TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
    TGPKernel& k = *w.Kernel();
    if (flow.Rules() != nullptr && flow.Rules()->GameRunning && k.Condition == ck_Play) {
        return true;
    }
    const std::string form = ShownForm(k);
    if (keys.Busy()) {
        return false;
    }
    if ((form == "Zorbrix_Logo" && w.TicksRun() > 20) || form == "Zorbrix2_Logo_") {
        keys.Press(w.Journal(), vk::Space);
    } else if (form == "MainPanel" || form == "NewGames" || form == "MessageBox") {
        keys.Press(w.Journal(), vk::Return);
    }
    return false;
}

// The push of a ball that comes down on the paddle's top.
constexpr std::int32_t kPushUp = 192;

void CloseBox(TGPKernel& k) {
    TGPStructure* box = k.FindWidget("MessageBox");
    auto* ok = box != nullptr ? dynamic_cast<TGPBaseInterface*>(box->FindWidget("Ok_Message")) : nullptr;
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ok->OnGPMouseDown);
    ok->OnGPMouseDown(*ok);
}

TEST(ScoringFlow, FinishedLevelsShowTheirMedalTheExtraLifeOfAnOwnedOneAndAPromotion) {
    GameHarness game;
    GameArguments args;
    args.ticks = 3000;
    bool checked = false;
    std::vector<Box> boxes;
    std::vector<std::int32_t> levels;
    std::int32_t livesBefore = -1;
    std::int32_t livesAfter = -1;
    std::int32_t rank = -1;
    bool medalOwned = false;
    int step = 0;
    game.Run(args, [&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
        TGPKernel& k = *w.Kernel();
        GameRules* rules = flow.Rules();
        GameSetup* setup = flow.Setup();
        // Forms show and hide at the end of a tick: each box is looked at in the tick after.
        const bool playing = k.Condition == ck_Play && ShownForm(k) != "MessageBox";
        switch (step) {
            case 0:
                if (InTheFirstLevel(w, flow, keys)) {
                    // The second level finished with five charged shots: the gilded cannonball.
                    // A level ends as the rules end it: the games first, then the next level.
                    k.EndGames();
                    setup->StartLevel(1, true);
                    k.EndGames();
                    rules->SetChargedShots(5);
                    setup->NextLevel();
                    levels.push_back(setup->LevelIndex());
                    step = 1;
                }
                break;
            case 1: {
                boxes.push_back(Shown(k));
                std::array<std::uint8_t, 32> medals{};
                GetValueSet(GameFields().fd_Medals, medals);
                medalOwned = InValueSet(medals, kMedalGildedCannonBall);
                CloseBox(k);
                step = 2;
                break;
            }
            case 2:
                if (playing) {
                    // The same again: an extra life instead.
                    livesBefore = FieldInt(GameFields().fd_Life);
                    rules->SetChargedShots(5);
                    k.EndGames();
                    setup->NextLevel();
                    levels.push_back(setup->LevelIndex());
                    livesAfter = FieldInt(GameFields().fd_Life);
                    step = 3;
                }
                break;
            case 3:
                boxes.push_back(Shown(k));
                CloseBox(k);
                step = 4;
                break;
            case 4:
                if (playing) {
                    // The tenth level of a pack is a rank step.
                    EXPECT_TRUE(flow.Scoring()->LevelFinished(9));
                    flow.Scoring()->LevelStarted();
                    step = 5;
                }
                break;
            case 5:
                boxes.push_back(Shown(k));
                rank = FieldInt(GameFields().fd_Rank);
                checked = true;
                w.Close();
                break;
            default:
                break;
        }
    });
    ASSERT_TRUE(checked);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].form, "MessageBox");
    EXPECT_EQ(boxes[0].picture, "Gilded_cannon-ball");
    EXPECT_NE(boxes[0].text.find("Gilded cannonball"), std::string::npos) << boxes[0].text;
    EXPECT_FALSE(boxes[0].cancelEnabled);
    EXPECT_TRUE(medalOwned);
    // The next level started quietly under the medal's box (no level message instead of it).
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0], 2);
    EXPECT_EQ(levels[1], 3);
    EXPECT_EQ(boxes[1].form, "MessageBox");
    EXPECT_NE(boxes[1].text.find("extra life"), std::string::npos) << boxes[1].text;
    EXPECT_EQ(livesAfter, livesBefore + 1);
    EXPECT_EQ(boxes[2].picture, "corporal");
    EXPECT_NE(boxes[2].text.find("Corporal"), std::string::npos) << boxes[2].text;
    EXPECT_EQ(rank, 2);
}

// A level finished after its balls bounced off the paddle Bounces times (given from "UF"), with
// what else it brought, and what its evaluation hands out. The cases run one after the other in
// one game, levels 1 to 5, so a medal won stays owned.
struct PaddleHitCase {
    const char* name;
    std::int32_t (*bounces)(std::int32_t uf);
    std::int32_t chargedShots;
    bool livesWonToTheLimit;
    std::vector<TBonusEvent> expected;
};

TEST(ScoringFlow, ThePaddleBouncesOfALevelWinTheUniqueFortuneBetweenOneAndUF) {
    using Kind = TBonusEvent::Kind;
    const std::vector<PaddleHitCase> cases = {
        {"no bounce", [](std::int32_t) { return 0; }, 0, false, {}},
        {"one bounce above UF", [](std::int32_t uf) { return uf + 1; }, 0, false, {}},
        // Tried before the gilded cannonball.
        {"one bounce, with the charged shots of a cannonball",
         [](std::int32_t) { return 1; },
         5,
         false,
         {{Kind::Medal, kMedalUniqueFortune, {}, {}}}},
        // The thirst for life is tried before it.
        {"UF bounces, with enough extra lives won",
         [](std::int32_t uf) { return uf; },
         0,
         true,
         {{Kind::Medal, kMedalThirstForLife, {}, {}}}},
        {"UF bounces, the medal owned",
         [](std::int32_t uf) { return uf; },
         0,
         false,
         {{Kind::ExtraLife, kExtraLifeMessage, {}, {}}}},
    };
    GameHarness game;
    GameArguments args;
    args.ticks = 4000;
    std::size_t next = 0;
    bool started = false;
    std::vector<std::vector<TBonusEvent>> handedOut;
    std::vector<std::int32_t> bouncesMade;
    std::vector<std::int32_t> bouncesCounted;
    std::vector<std::int32_t> countersAfter;
    game.Run(args, [&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
        TGPKernel& k = *w.Kernel();
        GameRules* rules = flow.Rules();
        GameSetup* setup = flow.Setup();
        if (!started) {
            if (InTheFirstLevel(w, flow, keys)) {
                k.EndGames();
                setup->StartLevel(1, true);
                started = true;
            }
            return;
        }
        // Every box of an evaluation or of the next level is closed as the player would.
        if (ShownForm(k) == "MessageBox") {
            CloseBox(k);
            return;
        }
        if (k.Condition != ck_Play || !rules->GameRunning) {
            return;
        }
        if (next == cases.size()) {
            w.Close();
            return;
        }
        const PaddleHitCase& c = cases[next++];
        auto* paddle = dynamic_cast<TGPObject*>(k.Player);
        const TListGPObject& balls = k.NationByKey(roles::kNationBalls).Objects();
        ASSERT_NE(paddle, nullptr) << c.name;
        ASSERT_GT(balls.Count(), 0) << c.name;
        auto* ball = dynamic_cast<TGPObject*>(balls.First());
        ASSERT_NE(ball, nullptr) << c.name;
        // Nothing else of the level is notable.
        rules->LevelsWithoutLostLife = 0;
        rules->LevelClean = false;
        rules->SetChargedShots(c.chargedShots);
        flow.Values().LivesWon = c.livesWonToTheLimit ? setup->Constants().TL : 0;
        // The balls' own rule counts the bounces.
        const std::int32_t n = c.bounces(setup->Constants().UF);
        for (std::int32_t i = 0; i < n; ++i) {
            PaddleBounce(*ball, *paddle, kPushUp);
        }
        bouncesMade.push_back(n);
        bouncesCounted.push_back(flow.Values().PaddleHits);
        k.EndGames();
        setup->NextLevel();
        std::vector<TBonusEvent> shown;
        for (const TBonusEvent& e : flow.Scoring()->LastBonus().Events) {
            if (e.What != Kind::Log) {
                shown.push_back(e);
            }
        }
        handedOut.push_back(shown);
        countersAfter.push_back(flow.Scoring()->Counters().BallRuleCounter);
    });
    ASSERT_EQ(handedOut.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(bouncesCounted[i], bouncesMade[i]);
        EXPECT_EQ(handedOut[i], cases[i].expected);
        // The counter starts again with every evaluation.
        EXPECT_EQ(countersAfter[i], 0);
    }
}

class GameOverTopList : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("ZORBRIX_CONFIG_DIR", (game.Dir() / "config").c_str(), 1);
        const fs::path opener = game.Dir() / "opener.sh";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        ::setenv("ZORBRIX_OPENER", opener.c_str(), 1);
        std::string error;
        ASSERT_EQ(platform::RegisterServer(test::BuildBinDir() / "libNetquill.so", &error), platform::S_OK)
            << error;
        ASSERT_EQ(platform::CreateInstance(netquill::CLSID_InternetGame, netquill::IID_IInternetGame,
                                           library.Out(), &error),
                  platform::S_OK)
            << error;
        fs::create_directories(html);
        netquill::TLocalTopListSetup local{};
        ASSERT_EQ(library->GetLocalTopListSetup(&local), platform::S_OK);
        netquill::FreeRecord(local);
        local.HTMLDir = platform::BstrFromUtf8(html.string());
        local.FileName = platform::BstrFromUtf8("toplist.html");
        local.MaxCount = platform::BstrFromUtf8("10");
        ASSERT_EQ(library->SetLocalTopListSetup(&local), platform::S_OK);
        netquill::FreeRecord(local);
    }
    void TearDown() override {
        library = nullptr;
        ::unsetenv("ZORBRIX_OPENER");
    }

    struct Ending {
        std::optional<TLocalTopListInsert::Outcome> insert;
        std::string gameOverText;
        std::string finalForm;
    };

    // A game whose last life is lost with Score.
    Ending LoseTheLastLife(std::int32_t score) {
        GameArguments args;
        args.ticks = 3000;
        Ending e;
        int step = 0;
        game.Run(args, [&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
            TGPKernel& k = *w.Kernel();
            if (step == 0 && InTheFirstLevel(w, flow, keys)) {
                SetValue(GameFields().fd_Count, score);
                SetValue(GameFields().fd_Life, 1);
                flow.Rules()->LoseLife();
                e.gameOverText = Shown(k).text;
                step = 1;
            } else if (step == 1 && !keys.Busy()) {
                if (ShownForm(k) == "MessageBox") {
                    keys.Press(w.Journal(), vk::Return);
                } else if (ShownForm(k) == "MainPanel") {
                    e.insert = flow.Scoring()->LastInsert();
                    e.finalForm = ShownForm(k);
                    w.Close();
                }
            }
        });
        return e;
    }

    std::int32_t Count() {
        std::int32_t n = -1;
        EXPECT_EQ(library->GetLocalTopListCount(&n), platform::S_OK);
        return n;
    }

    GameHarness game;
    // The game points the library's page at the TopList folder of the game folder.
    fs::path html = game.GameResource().parent_path() / "TopList";
    fs::path opened = game.Dir() / "opened.txt";
    platform::ComPtr<netquill::IInternetGame> library;
};

TEST_F(GameOverTopList, AScoreThatEntersTheLocalListIsOnItsPageAndOneBelowTheMinimumIsNot) {
    using Outcome = TLocalTopListInsert::Outcome;
    const Ending low = LoseTheLastLife(199);
    EXPECT_NE(low.gameOverText.find("Game over"), std::string::npos) << low.gameOverText;
    EXPECT_EQ(low.finalForm, "MainPanel");
    EXPECT_EQ(low.insert, Outcome::BelowMinimum);
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(fs::exists(html / "toplist.html"));

    const Ending high = LoseTheLastLife(1500);
    EXPECT_EQ(high.finalForm, "MainPanel");
    EXPECT_EQ(high.insert, Outcome::Added);
    EXPECT_EQ(Count(), 1);
    const std::string page = test::ReadText(html / "toplist.html");
    EXPECT_NE(page.find("1500"), std::string::npos) << page;
    EXPECT_NE(page.find("Player"), std::string::npos) << page;
    EXPECT_NE(page.find("Private"), std::string::npos) << page;
    // The page was opened for the player (the opener runs in the background).
    std::string shown;
    for (int i = 0; i < 500 && shown.empty(); ++i) {
        shown = test::ReadText(opened);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(shown, (html / "toplist.html").string() + "\n");
}

}  // namespace
}  // namespace zorbrix
