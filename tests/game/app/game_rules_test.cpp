// The in-game rules of the main window on a small playing field built in code.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "engine/kernel/class_roles.h"
#include "engine/object/gp_effects.h"
#include "engine/rules/kernel_rules.h"
#include "engine/rules/play_world.h"
#include "engine/stream/data_fields.h"
#include "game/app/game_rules.h"
#include "platform/system/temp_folder.h"

namespace zorbrix {
namespace {

using namespace roles;
using testing::PlayField;

constexpr std::int32_t kBarrierPiece = 16;
constexpr std::int32_t kFlash = 3;

// The common play world plus the two effects that the barrier and split rules create. The barrier
// piece is 32 wide, and the barrier test below depends on that width for its positions.
testing::ObjectWorldBuilder RulesWorld() {
    testing::ObjectWorldBuilder b = testing::PlayWorld();
    testing::EffectClass piece;
    piece.name = "Barrier";
    piece.definition.PatternWidth = 32;
    piece.definition.PatternHeight = 8;
    piece.definition.LinesWidth = 4;
    piece.definition.LinesHeight = 1;
    b.Effect(kBarrierPiece, piece);
    testing::EffectClass flash;
    flash.name = "SplitFlash";
    flash.definition.PatternWidth = 16;
    flash.definition.PatternHeight = 16;
    flash.definition.LinesWidth = 1;
    flash.definition.LinesHeight = 1;
    b.Effect(kFlash, flash);
    return b;
}

// A playing field with the rules attached and no window. What the rules would ask of the window is
// written to events as text, so a test can check both that a hook was called and that none was.
struct RulesField {
    RulesField() : rules(field.Kernel(), field.Values(), input, Hooks()) {
        TGPData& data = field.Kernel().Data();
        TGPFieldVariables& f = GameFields();
        // The fields have to be added before they can be set. GameFields() is shared and not part
        // of this object, so a test builds its RulesField first and changes the values afterwards.
        data.AddField(nullptr, TGPFieldType::ftInteger, f.fd_Life);
        data.AddField(nullptr, TGPFieldType::ftInteger, f.fd_Difficulty);
        data.AddField(nullptr, TGPFieldType::ftInteger, f.fd_Count_1);
        SetValue(f.fd_Life, 3);
        SetValue(f.fd_Difficulty, 1);
        SetValue(f.fd_Count_1, 0);
        field.Kernel().SetCondition(ck_Play);
    }

    // Called while the members are still being initialised. That works because the hooks only
    // store this, and events is declared before rules.
    GameRuleHooks Hooks() {
        GameRuleHooks h;
        h.GameOver = [this] { events.push_back("game over"); };
        h.ToggleMenuForm = [this](const std::string& form) { events.push_back("menu " + form); };
        h.AskQuitGame = [this] { events.push_back("quit?"); };
        h.CloseWindow = [this] { events.push_back("close"); };
        return h;
    }

    // Counts the queued commands of one kind, so a test can tell a command sent once from one sent
    // twice.
    std::int32_t Queued(std::int32_t kind) const {
        const std::vector<std::int32_t> kinds = field.QueuedKinds();
        return static_cast<std::int32_t>(std::count(kinds.begin(), kinds.end(), kind));
    }

    // The order of these members matters: rules takes the kernel, the values and the input in its
    // constructor, so it must come last.
    PlayField field{RulesWorld()};
    platform::InputComponent input;
    std::vector<std::string> events;
    GameRules rules;
};

TEST(GameRules, SpeedCapsByClassAndKind) {
    RulesField f;
    f.rules.BallSpeedLimit = 8;
    f.rules.PaddleSpeedLimit = 30;
    TGPObject* ball = f.field.Ball(100, 100);
    TGPObject* paddle = f.field.Paddle(100, 490);
    struct Case {
        TGPObject* object;
        std::uint32_t flags;
        double value;
        double capped;
    };
    const double super = 8 * 1.1;  // difficulty 1
    // A limit applies to the size of the speed and keeps its sign: with a limit of 8, a ball at
    // -20 gets -8, while 5 passes unchanged. The super speed kind raises the ball's limit to 8.8.
    // For the paddle, either flag replaces PaddleSpeedLimit with a cap worked out from the
    // object's own maximum speed.
    const Case cases[] = {
        {ball, 0, 20, 8},
        {ball, 0, -20, -8},
        {ball, 0, 5, 5},
        {ball, object_kind::kSuperSpeed, 20, super},
        {paddle, 0, 50, 30},
        {paddle, 0, -50, -30},
        {paddle, object_kind::kSlow, 50, paddle->DGCMaxSpeed() / 1.5},
        {paddle, 0x400, 500, paddle->DGCMaxSpeed() * 2},
    };
    for (const Case& c : cases) {
        // The same two objects serve several cases, so the flags of the case before are cleared
        // first.
        c.object->KindFlags =
            (c.object->KindFlags & ~(object_kind::kSuperSpeed | object_kind::kSlow | 0x400u)) | c.flags;
        double v = c.value;
        // The speed is changed in place.
        f.rules.CapVelocity(v, *c.object, 0);
        EXPECT_DOUBLE_EQ(v, c.capped) << c.object->IDClass << " flags " << c.flags << " value " << c.value;
    }
}

TEST(GameRules, ABallOfColumnOneDealsDoubleDamageAndBricksDieAtZero) {
    RulesField f;
    TGPObject* brick = f.field.Make(kNationBricks, testing::kPlayBrick, 100, 100);
    TGPObject* ball = f.field.Ball(100, 140);
    ASSERT_NE(ball->ClassDef, nullptr);
    // Damage 1, doubled by column 1, makes 2. The brick goes from 3 to 1 on the first call, and
    // the second takes more than is left.
    ball->ClassDef->MaxDamage = 1;
    ball->SetColumn(1);
    brick->HitPoints = 3;
    // The hitter is read from the shake's target when the shake ends, so it has to be set before
    // the call.
    brick->Shake.VibrationTarget = ball;
    f.rules.DamageOnShakeEnd(*brick);
    EXPECT_EQ(brick->HitPoints, 1);
    EXPECT_TRUE(f.field.InPlay(brick));
    f.rules.DamageOnShakeEnd(*brick);
    EXPECT_FALSE(f.field.InPlay(brick));

    // Without a hitter the damage is 1; an indestructible brick takes none.
    TGPObject* other = f.field.Make(kNationBricks, testing::kPlayBrick, 200, 100);
    other->HitPoints = 2;
    other->Shake.VibrationTarget = nullptr;
    f.rules.DamageOnShakeEnd(*other);
    EXPECT_EQ(other->HitPoints, 1);
    TGPObject* steel = f.field.Make(kNationBricks, testing::kPlaySteel, 300, 100);
    steel->Shake.VibrationTarget = ball;
    f.rules.DamageOnShakeEnd(*steel);
    EXPECT_TRUE(f.field.InPlay(steel));
    // Being indestructible is a matter of hit points at or above this value, so damage must not
    // bring them below it.
    EXPECT_GE(steel->HitPoints, kIndestructible);
}

TEST(GameRules, ABrickRestartedIntoShakingElevenTimesIsDestroyed) {
    RulesField f;
    TGPObject* brick = f.field.Make(kNationBricks, testing::kPlayBrick, 100, 100);
    // Far more than the shakes could use up, so the brick can only be destroyed by the count.
    brick->HitPoints = 50;
    // The count lives in this buffer, which the caller keeps between calls. Each brick needs its
    // own.
    std::array<std::uint8_t, 8> data{};
    f.rules.CountRepeatedShakes(*brick, 0, data, 1);  // the first shake starts
    for (int restart = 1; restart <= 10; ++restart) {
        // The shake state goes from 1 to 1, which is a restart. Ten of them are allowed.
        f.rules.CountRepeatedShakes(*brick, 1, data, 1);
        EXPECT_TRUE(f.field.InPlay(brick)) << restart;
    }
    f.rules.CountRepeatedShakes(*brick, 1, data, 1);
    EXPECT_FALSE(f.field.InPlay(brick));
    // A shake that ends restarts the count.
    std::array<std::uint8_t, 8> other{5, 0, 0, 0, 0, 0, 0, 0};
    TGPObject* second = f.field.Make(kNationBricks, testing::kPlayBrick, 200, 100);
    // The state goes from 1 to 0, so the stored 5 is cleared.
    f.rules.CountRepeatedShakes(*second, 1, other, 0);
    EXPECT_EQ(other[0], 0);
}

TEST(GameRules, AHeldBallIsLaunchedOnTheTickAfterTheDifficultysDelay) {
    struct Case {
        std::int32_t difficulty;
        std::int32_t launchTick;
    };
    // Each case gets a new field, so no ticks are carried over. Going from difficulty 1 to 3 takes
    // 100 ticks off the wait.
    for (const Case c : {Case{1, 521}, Case{3, 421}}) {
        RulesField f;
        SetValue(GameFields().fd_Difficulty, c.difficulty);
        // A brick keeps the level from ending.
        f.field.Make(kNationBricks, testing::kPlayBrick, 100, 100);
        TGPObject* paddle = f.field.Paddle(200, 490);
        f.field.Kernel().Player = paddle;
        TGPObject* ball = f.field.Ball(220, 470);
        ball->SetOwner(paddle);
        ball->SetKind(static_cast<std::int32_t>(object_kind::kRidesAnywhere));
        // Checks that the owned ball has really made the paddle a carrier. Otherwise the last
        // check would hold without any launch.
        ASSERT_NE(paddle->KindFlags & object_kind::kCarries, 0u);
        // Runs one tick fewer than the launch needs, 520 for difficulty 1; the ball must still be
        // held then.
        for (std::int32_t tick = 1; tick < c.launchTick; ++tick) {
            f.rules.GameTick();
        }
        EXPECT_NE(paddle->KindFlags & object_kind::kCarries, 0u) << c.difficulty;
        f.rules.GameTick();
        EXPECT_EQ(paddle->KindFlags & object_kind::kCarries, 0u) << c.difficulty;
    }
}

TEST(GameRules, TheLastBreakableBrickEndsTheLevel) {
    RulesField f;
    // The brick's death below reaches the rules through the kernel, so they have to be bound to it
    // first.
    f.rules.BindKernel();
    f.rules.GameRunning = true;
    TGPObject* brick = f.field.Make(kNationBricks, testing::kPlayBrick, 100, 100);
    f.field.Make(kNationBricks, testing::kPlaySteel, 200, 100);
    EXPECT_TRUE(f.rules.AnyBreakableBrickLeft(nullptr));
    // The argument is a brick to leave out, which lets the question be asked while that brick is
    // dying and still in its list. The steel one does not count as breakable.
    EXPECT_FALSE(f.rules.AnyBreakableBrickLeft(brick));
    // Drops what the setup has queued, so the counts below come from the brick's death alone.
    RulesOf(f.field.Kernel()).CommandLine().Clear();
    brick->Die(true);
    EXPECT_EQ(f.Queued(cmd_EndGames), 1);
    EXPECT_EQ(f.Queued(cmd_NextLevel), 1);
    // Steel is not of a breaker class: the level was not cleared clean.
    EXPECT_FALSE(f.rules.LevelClean);
}

TEST(GameRules, LosingLivesUntilTheGameIsOver) {
    RulesField f;
    // The height at which the next paddle is placed, checked after StartNewLife.
    f.rules.PaddleLine = 490;
    SetValue(GameFields().fd_Life, 2);
    TGPObject* paddle = f.field.Paddle(200, 490);
    f.field.Kernel().Player = paddle;
    // One life is left after this, so the game pauses for the end of the life and no hook is
    // called.
    f.rules.LoseLife();
    EXPECT_EQ(VariantToInteger(GetValue(GameFields().fd_Life)), 1);
    EXPECT_EQ(f.field.Kernel().Condition, ck_EndLife);
    EXPECT_EQ(f.field.Kernel().EndLifeDelay, 80);
    EXPECT_EQ(f.field.Kernel().Player, nullptr);
    EXPECT_TRUE(f.events.empty());

    f.rules.StartNewLife();
    EXPECT_EQ(f.field.Kernel().Condition, ck_Play);
    auto* next = dynamic_cast<TGPObject*>(f.field.Kernel().Player);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Y(), 490);
    const auto& balls = f.field.Kernel().NationByKey(kNationBalls).Objects();
    ASSERT_EQ(balls.Count(), 1);
    // The new ball belongs to the new paddle, which holds it until launch.
    EXPECT_EQ(balls.First()->Owner(), next);
    EXPECT_NE(next->KindFlags & object_kind::kCarries, 0u);

    // The last life: the count reaches 0, and the game ends instead of waiting for a new start.
    f.rules.LoseLife();
    EXPECT_EQ(VariantToInteger(GetValue(GameFields().fd_Life)), 0);
    EXPECT_EQ(f.field.Kernel().Condition, ck_EndGames);
    EXPECT_EQ(f.events, std::vector<std::string>{"game over"});
    // A new life needs the end-of-life condition.
    f.rules.StartNewLife();
    EXPECT_EQ(f.field.Kernel().Player, nullptr);
}

TEST(GameRules, TheBarrierLineOfPiecesThirtyTwoWide) {
    RulesField f;
    f.rules.BarrierDuration = 300;
    TGPMap& map = *f.field.Kernel().Map();
    // The sign chooses the action: positive puts the line up, negative takes it down.
    f.rules.RaiseBarrier(map, static_cast<std::int32_t>(kBarrierUp));
    // A set, so two pieces at the same place would count once and the total would fall short.
    std::set<std::int32_t> xs;
    for (TGPStructure* child : map.Children()->Snapshot()) {
        if (child->IDClass == kBarrierPiece) {
            if (auto* piece = dynamic_cast<TGPPhantom*>(child)) {
                xs.insert(piece->X);
            }
        }
    }
    // From 0 to 512 in steps of 32, both ends included: 512 / 32 + 1 = 17.
    EXPECT_EQ(xs.size(), 17u);
    EXPECT_EQ(*xs.begin(), 0);
    EXPECT_EQ(*xs.rbegin(), 512);
    f.rules.RaiseBarrier(map, -static_cast<std::int32_t>(kBarrierUp));
    for (TGPStructure* child : map.Children()->Snapshot()) {
        EXPECT_NE(child->IDClass, kBarrierPiece);
    }
}

TEST(GameRules, ThreeSplitBallsLeaveAt140_190And240) {
    RulesField f;
    TGPObject* ball = f.field.Ball(300, 300);
    TGPNation& balls = f.field.Kernel().NationByKey(kNationBalls);
    // One ball is made per entry. Three entries are spread 50 apart around 190.
    f.rules.SplitBall(*ball, &balls, {2, 2, 2}, {kStartingBall, kStartingBall, kStartingBall});
    std::vector<std::int32_t> directions;
    for (TGPStructure* s : balls.Objects()) {
        // The original ball stays in the nation with its own direction, so it is left out.
        if (s != ball) {
            directions.push_back(dynamic_cast<TGPObject*>(s)->DGCDirection());
        }
    }
    // Sorted so that the order in which the balls were added does not matter.
    std::sort(directions.begin(), directions.end());
    EXPECT_EQ(directions, (std::vector<std::int32_t>{140, 190, 240}));
    EXPECT_NE(balls.KindFlags & kShieldedBall, 0u);
    // One entry: step 0, no division by zero.
    f.rules.SplitBall(*ball, &balls, {2}, {kStartingBall});
}

TEST(GameRules, ScreenshotNamesNeverReplaceAFile) {
    test::TempFolder dir;
    const double t = 0.5;  // noon: "Arc50000"
    const std::filesystem::path first = ScreenshotName(dir.Path(), t);
    EXPECT_EQ(first.filename(), "Arc50000.bmp");
    // The file has to exist on disk for its name to count as taken. The first suffix is 2, since
    // the plain name stands for the first picture.
    std::ofstream(first) << "x";
    const std::filesystem::path second = ScreenshotName(dir.Path(), t);
    EXPECT_EQ(second.filename(), "Arc50000_2.bmp");
    std::ofstream(second) << "y";
    EXPECT_EQ(ScreenshotName(dir.Path(), t).filename(), "Arc50000_3.bmp");
}

TEST(GameRules, NationsSortByTheirFirstObjectsRole) {
    RulesField f;
    f.field.Ball(10, 10);
    f.field.Paddle(10, 490);
    f.field.Make(kNationBricks, testing::kPlayBrick, 10, 100);
    TListNation& nations = f.field.Kernel().Nations();
    for (std::int32_t i = 0; i < nations.Count(); ++i) {
        // A value that none of the expected keys has, so a nation whose key was never set stands
        // out in the result.
        nations.Get(i)->SortKey = 99;
    }
    f.rules.SortNations(nations);
    std::vector<std::uint32_t> keys;
    for (std::int32_t i = 0; i < nations.Count(); ++i) {
        // A nation without objects has no first object to take a role from, so its key is not
        // checked.
        if (!nations.Get(i)->Objects().Empty()) {
            keys.push_back(nations.Get(i)->SortKey);
        }
    }
    // Read in list order, so this checks the keys and the ascending sort together. The objects
    // were made in another order than ball, paddle and brick need to end up in.
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{0, 3, 4}));
}

}  // namespace
}  // namespace zorbrix
