/*
 * Plays small levels through a TPlaySession, with and without the autopilot, and checks the
 * outcome, the replay and some rules of play. AutoplayField ties together the key state, the
 * journal, the field and the session. Its Run begins the session and ticks the kernel until the
 * level ends or a tick limit is reached, then returns the digest line by which two runs are
 * compared. The autopilot plays by producing key events, which the journal can record and later
 * replay in its place. The PlayRules tests skip Run and call Begin themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "engine/rules/autopilot.h"
#include "engine/rules/play_session.h"
#include "platform/video/input_journal.h"
#include "platform/video/input_script.h"
#include "play_world.h"

namespace zorbrix {
namespace {

using namespace testing;

constexpr std::int32_t kFloor = TGameValues::kDefaultFloorLine;

// A field of soft bricks, the paddle on the floor line and the ball held on it; the hits start
// the bricks' shakes, whose end the session turns into damage.
struct AutoplayField {
    explicit AutoplayField(std::uint32_t seed = 7, std::int32_t bricks = 8) : field(Builder(), seed, &keys) {
        // The rule does no damage itself. It marks the target and names the hitter, and the damage
        // follows when the shake ends.
        field.world.kernel->HitRule = [](TGPStructure& target, TGPStructure& hitter) {
            target.SetParam(100, 1);
            target.SetVibrationTarget(&hitter);
        };
        // Bricks stand 60 apart in three staggered rows: the last, i = 7, is at x 468, y 130.
        for (std::int32_t i = 0; i < bricks; ++i) {
            field.Make(roles::kNationBricks, kPlayBrick, 48 + 60 * i, 100 + 30 * (i % 3));
        }
        field.Make(roles::kNationBricks, kPlaySteel, 250, 200);
        paddle = field.Paddle(240, kFloor);
        // The ball is 16 high, so at kFloor - 16 it rests on the paddle's top. Its centre, 288, is
        // also that of the 96 wide paddle at 240.
        TGPObject* ball = field.Ball(280, kFloor - 16);
        ball->SetOwner(paddle);
        ball->SetKind(static_cast<std::int32_t>(object_kind::kRidesAnywhere));
        field.world.kernel->Player = paddle;
        session = std::make_unique<TPlaySession>(*field.world.kernel, keys, journal);
    }
    // Static because it runs in the constructor's initialiser list, before the field exists. A
    // toughness of 1 lets a single hit break a brick.
    static ObjectWorldBuilder Builder() {
        ObjectWorldBuilder b = PlayWorld();
        UnitClass brick = MakeUnit("Brick", 48, 24, {0, 0, 48, 24});
        brick.definition.Toughness = 1;
        b.Unit(kPlayBrick, brick);
        return b;
    }
    // Ticks until the level ends or the limit; returns the digest line.
    std::string Run(std::uint64_t limit) {
        session->Begin();
        while (!session->Finished() && field.world.kernel->TickCount() < limit) {
            field.world.kernel->Tick();
        }
        if (!session->Finished()) {
            // A run cut off by the limit still gets an end reason, so the summary can be told
            // apart from a cleared or lost level.
            session->Stop(TLevelEnd::TickLimit);
        }
        return field.world.kernel->DigestLine();
    }

    // The order matters: the field is built with the address of the keys, and the session refers
    // to the three members before it, so it is destroyed first.
    platform::InputState keys;
    platform::InputJournal journal;
    PlayField field;
    TGPObject* paddle = nullptr;
    std::unique_ptr<TPlaySession> session;
};

TEST(Autoplay, TheAutopilotClearsASmallField) {
    AutoplayField f;
    TAutopilot pilot;
    pilot.Attach(*f.field.world.kernel);
    f.session->SetAutopilot(&pilot);
    f.Run(30000);
    const TLevelSummary& s = f.session->Summary();
    EXPECT_EQ(s.End, TLevelEnd::Cleared) << s.Line();
    // The steel brick is not counted, so the eight soft ones make up the whole number.
    EXPECT_EQ(s.BricksBroken, 8) << s.Line();
    EXPECT_EQ(s.BallsLost, 0) << s.Line();
}

TEST(Autoplay, TheSameSeedGivesTheSameRunAndTheRecordingReplaysIt) {
    std::string script;
    std::string first;
    {
        AutoplayField f(11);
        TAutopilot pilot;
        pilot.Attach(*f.field.world.kernel);
        f.session->SetAutopilot(&pilot);
        auto out = std::make_unique<std::ostringstream>();
        // The journal takes ownership of the stream, so this plain pointer is valid only as long
        // as the journal keeps it; the text is copied out before the block ends.
        std::ostringstream* text = out.get();
        f.journal.StartRecording(std::move(out));
        first = f.Run(30000);
        script = text->str();
        // Two runs that merely hit the limit could agree without having played to an end.
        EXPECT_NE(f.session->Summary().End, TLevelEnd::TickLimit);
    }
    {
        AutoplayField f(11);
        TAutopilot pilot;
        pilot.Attach(*f.field.world.kernel);
        f.session->SetAutopilot(&pilot);
        EXPECT_EQ(f.Run(30000), first);
    }
    {
        // The seed must be the recorded one, since the script holds the input and not the random
        // draws.
        AutoplayField f(11);
        f.journal.StartReplay(platform::parseInputScript(script));
        EXPECT_EQ(f.Run(30000), first) << "replayed without the autopilot";
    }
    // The codes are the usual virtual keys: 32 is space, 37 left and 39 right.
    EXPECT_NE(script.find("key-down 32"), std::string::npos) << "the ball was launched with fire";
    EXPECT_NE(script.find("key-down 37"), std::string::npos);
    EXPECT_NE(script.find("key-down 39"), std::string::npos);
}

TEST(Autoplay, LosingTheLastBallEndsTheRun) {
    AutoplayField f;
    // Nobody steers: the launched ball comes down beside the paddle sooner or later.
    f.field.world.kernel->Player->GameObject()->AsObject()->Fire(false);
    f.Run(30000);
    EXPECT_EQ(f.session->Summary().End, TLevelEnd::BallLost) << f.session->Summary().Line();
    EXPECT_EQ(f.session->Summary().BallsLost, 1);
}

TEST(Autopilot, PressesOnlyTheKeysOfTheKeyTable) {
    AutoplayField f;
    platform::KeyAssignment keys{};
    keys[2] = {65, 0, 0};
    keys[3] = {68, 0, 0};
    keys[4] = {70, 0, 0};
    // The session and the autopilot need the same table, or the pilot would press keys that the
    // session does not read.
    f.session->Input().Keys() = keys;
    TAutopilot pilot(keys);
    pilot.Attach(*f.field.world.kernel);
    f.session->SetAutopilot(&pilot);
    auto out = std::make_unique<std::ostringstream>();
    std::ostringstream* text = out.get();
    f.journal.StartRecording(std::move(out));
    f.Run(3000);
    for (const platform::TimedInputEvent& e : platform::parseInputScript(text->str())) {
        EXPECT_TRUE(e.event.code == 65 || e.event.code == 68 || e.event.code == 70) << e.event.code;
    }
    // Also shows that the pilot did play, because the loop above passes on an empty recording.
    EXPECT_GT(f.session->Summary().BricksBroken, 0);
}

TEST(Autopilot, FollowsTheBallThatComesDownFirst) {
    AutoplayField f;
    TAutopilot pilot;
    pilot.Attach(*f.field.world.kernel);
    f.paddle->SetKind(object_kind::Clear(object_kind::kCarries));
    TGPObject* ball = f.field.Ball(100, 300);
    // Straight down from x 100, a ball 16 wide lands with its centre at 108. The pilot may aim off
    // centre, so the tolerance is 0.3 of the paddle's width of 96, plus 1.
    ball->SetDGCDirection(64);
    ball->SetDGCSpeed(5);
    pilot.Produce();
    EXPECT_NEAR(pilot.TargetX(), 108, 96 * 0.3 + 1);
    // Produce reports changes of the keys, so a second call in the same situation has nothing to
    // add.
    const std::vector<platform::InputEvent> events = pilot.Produce();
    EXPECT_TRUE(events.empty()) << "keys already held";
}

TEST(PlayRules, SpeedsAreCappedByRoleAndAMousePaddleIsNot) {
    AutoplayField f;
    f.field.Values().SpeedDifficulty = 8;
    f.field.Values().PaddleSpeedLimit = 20;
    f.session->Begin();
    TGPObject* ball = f.field.Ball(100, 100);
    // The cap keeps the sign: -15 becomes -8. Super speed raises the limit by a tenth, to 8.8.
    ball->SetDGCVelocityX(-15);
    EXPECT_DOUBLE_EQ(ball->DGCVelocityX(), -8);
    ball->KindFlags |= ball_kind::kSuperSpeed;
    ball->SetDGCVelocityX(15);
    EXPECT_NEAR(ball->DGCVelocityX(), 8 * 1.1, 1e-4) << "difficulty 1 super speed";
    f.paddle->SetDGCVelocityX(25);
    EXPECT_DOUBLE_EQ(f.paddle->DGCVelocityX(), 20);
    f.field.Values().MouseControl = true;
    // The horizontal cap is lifted with mouse control on and the mouse as the source of the
    // paddle's order.
    f.paddle->SetOrder(kPaddleBehaviour, kInputMouse, PaddleInputWord(40, kInputMouse), 0, 128);
    f.paddle->SetDGCVelocityX(40);
    EXPECT_DOUBLE_EQ(f.paddle->DGCVelocityX(), 40);
    f.paddle->SetDGCVelocityY(40);
    EXPECT_DOUBLE_EQ(f.paddle->DGCVelocityY(), 20) << "only the horizontal mouse input is free";
}

TEST(PlayRules, AHeldBallSlidesTowardThePaddlesLeadingEdge) {
    AutoplayField f;
    f.session->Begin();
    TGPObject* ball = f.paddle->Passengers().front();
    // The orbit radius is the ball's offset from the paddle's corner. A paddle moving right makes
    // it grow, and the ball's position is the paddle's plus the offset rounded half to even.
    const double start = ball->OrbitRadiusX;
    f.paddle->SetDGCVelocityX(5);
    f.field.world.kernel->MoveWorld();
    EXPECT_GT(ball->OrbitRadiusX, start);
    EXPECT_EQ(ball->X(), f.paddle->X() + static_cast<std::int32_t>(RoundHalfEven(ball->OrbitRadiusX)));
    EXPECT_EQ(ball->Y(), f.paddle->Y() + static_cast<std::int32_t>(RoundHalfEven(ball->OrbitRadiusY)));
}

TEST(PlayRules, AHitEndsInDamageWhenTheShakeEnds) {
    AutoplayField f(7, 0);
    f.session->Begin();
    TGPObject* brick = f.field.Make(roles::kNationBricks, kPlayBrick, 100, 100);
    TGPObject* ball = f.field.Ball(300, 300);
    // These are the two calls of the fixture's HitRule, made by hand so that no collision is
    // needed.
    brick->SetParam(100, 1);
    brick->SetVibrationTarget(ball);
    // The bound of 200 turns a shake that never ends into a failed test instead of a hang.
    for (int i = 0; i < 200 && f.field.InPlay(brick); ++i) {
        f.field.world.kernel->MoveWorld();
    }
    EXPECT_FALSE(f.field.InPlay(brick)) << "one hit point, one hit";
    EXPECT_EQ(f.session->Summary().BricksBroken, 1);
}

}  // namespace
}  // namespace zorbrix
