/*
 * Checks how the ball leaves the paddle, walls, bricks and floor, and how its timed effects end.
 * Directions divide a turn into 256: 0 is right, 64 down, 128 left and 192 up. Some tests call one
 * rule directly, such as PaddleBounce or BallBehaviour, while others let MoveWorld find the
 * collision and answer it. PlayField supplies the objects and collects the hits, lost lives and
 * queued sounds that the tests read afterwards.
 */
#include <gtest/gtest.h>
#include <set>

#include "play_world.h"

namespace zorbrix {
namespace {

using namespace testing;

constexpr std::int32_t kFloor = TGameValues::kDefaultFloorLine;

// A paddle on the floor line at x 200 (box 200..296, centre 248) and a ball whose centre is at
// bx, as they meet when the ball comes down on the paddle's top.
struct AngleCase {
    const char* name;
    // The ball is 16 wide, so the test puts its left edge 8 to the left of this.
    std::int32_t ballCentre;
    std::uint32_t ballFlags;
    // The direction in which the paddle pushes: 192 from its top, 64 from its underside.
    std::int32_t push;
    // The ball's direction before the bounce.
    std::int32_t direction;
    std::int32_t expected;
};

class PaddleAngle : public ::testing::TestWithParam<AngleCase> {};

// The ball rests exactly on the paddle's top, and the bounce is called by hand, so the push comes
// from the case and not from a measured overlap.
TEST_P(PaddleAngle, LeavesByTheAngleRule) {
    const AngleCase& c = GetParam();
    PlayField field;
    TGPObject* paddle = field.Paddle(200, kFloor);
    TGPObject* ball = field.Ball(c.ballCentre - 8, kFloor - 16);
    ball->KindFlags |= c.ballFlags;
    ball->SetDGCDirection(c.direction);
    PaddleBounce(*ball, *paddle, c.push);
    EXPECT_EQ(ball->DGCDirection(), c.expected);
    EXPECT_EQ(field.Values().PaddleHits, 1);
}

// On top, the centre sends the ball straight up at 192, and an end, 48 from the centre, turns it
// by 50: 142 on the left, 242 on the right. The reversed flag swaps the two. On the underside, 24
// left of the centre turns 64 into 48, towards the right. A push of 170 at the centre is taken
// over as it is. The names become parts of test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaddleAngle,
    ::testing::Values(AngleCase{"Centre", 248, 0, 192, 64, 192}, AngleCase{"LeftEnd", 200, 0, 192, 64, 142},
                      AngleCase{"RightEnd", 296, 0, 192, 64, 242},
                      AngleCase{"LeftEndReversed", 200, ball_kind::kReversedAngle, 192, 64, 242},
                      AngleCase{"RightEndReversed", 296, ball_kind::kReversedAngle, 192, 64, 142},
                      AngleCase{"Underside", 224, 0, 64, 192, 48},
                      AngleCase{"OtherPushTakesIt", 248, 0, 170, 64, 170}),
    [](const ::testing::TestParamInfo<AngleCase>& p) { return std::string(p.param.name); });

TEST(PaddleBounceRules, AFlyingPaddleAboveTheFloorSendsTheBallFastAndAimed) {
    PlayField field;
    TGPObject* paddle = field.Paddle(200, 300);
    paddle->KindFlags |= paddle_kind::kFlies;
    // The ball's centre is over the paddle's left end. In flight the turn there is 40, where a
    // paddle on the floor line would give 50.
    TGPObject* ball = field.Ball(200 - 8, 284);
    PaddleBounce(*ball, *paddle, 192);
    EXPECT_EQ(ball->DGCDirection(), 192 - 40);
    EXPECT_NE(ball->KindFlags & ball_kind::kSuperSpeed, 0u);
}

TEST(PaddleBounceRules, AFastPaddleSpinsTheBall) {
    PlayField field;
    TGPObject* paddle = field.Paddle(200, kFloor);
    paddle->SetDGCVelocityX(25);
    // The ball's centre is at 238, ten to the left of the paddle's centre at 248.
    TGPObject* ball = field.Ball(230, kFloor - 16);
    PaddleBounce(*ball, *paddle, 192);
    EXPECT_NE(ball->KindFlags & ball_kind::kPaddleSpin, 0u);
    EXPECT_EQ(ball->EffectLimit, 30);
    EXPECT_EQ(ball->UnitSlide()->OrderParam, 2) << "ball left of the centre spins one way";
    EXPECT_EQ(field.QueuedSounds(), std::vector<std::int32_t>{1});
}

TEST(PaddleBounceRules, ACatchingPaddleHoldsTheBall) {
    PlayField field;
    TGPObject* paddle = field.Paddle(200, kFloor);
    // This bit makes the paddle catch the ball instead of bouncing it.
    paddle->KindFlags |= 0x8;
    TGPObject* ball = field.Ball(240, kFloor - 14);
    // The list is filled beforehand to show that a catch empties it, which drops the remaining
    // hits of the tick.
    SharedHitList().assign(3, paddle);
    PaddleBounce(*ball, *paddle, 192);
    EXPECT_NE(ball->KindFlags & ball_kind::kRiding, 0u);
    EXPECT_EQ(ball->Owner(), paddle);
    EXPECT_EQ(ball->CurrentState(), 2);
    EXPECT_TRUE(SharedHitList().empty());
    // A catch does not count as a paddle hit.
    EXPECT_EQ(field.Values().PaddleHits, 0);
}

struct PushCase {
    // The direction in which the obstacle pushes the ball.
    std::int32_t push;
    std::int32_t current;
    std::int32_t expected;
};

TEST(BallGeometry, MirrorsExceptAtCorners) {
    // Away from corners the result is 2 * push + 128 - current, modulo 256: push 192 and current
    // 80 give 432, which is 176. Near a diagonal (32, 96, 160 or 224) the ball takes the push
    // itself. The border lies between 9 and 10 steps: push 105 is 9 from 96 and stays 105, while
    // 106 is 10 away and mirrors 0 to 84.
    const PushCase cases[] = {{192, 64, 192}, {0, 128, 0},    {64, 192, 64},    {128, 0, 128},
                              {224, 64, 224}, {33, 100, 33},  {160, 10, 160},   {192, 80, 176},
                              {0, 160, 224},  {42, 100, 112}, {96 + 9, 0, 105}, {96 + 10, 0, 84}};
    for (const PushCase& c : cases) {
        EXPECT_EQ(MirrorOrPush(c.push, c.current), c.expected) << c.push << " from " << c.current;
    }
}

TEST(BallGeometry, PushesAwayFromTheMiddleOfTheOverlap) {
    // The middle of the ball is (108, 108). An overlap along its top has its middle at (108, 102),
    // and from there to the ball's middle is straight down. When both middles coincide there is no
    // direction to take, which -1 reports.
    const TGPRect ball{100, 100, 116, 116};
    EXPECT_EQ(ReflectDirection({100, 100, 116, 104}, ball), 64) << "overlap on top: pushed down";
    EXPECT_EQ(ReflectDirection({100, 112, 116, 116}, ball), 192);
    EXPECT_EQ(ReflectDirection({112, 100, 116, 116}, ball), 128);
    EXPECT_EQ(ReflectDirection({100, 100, 116, 116}, ball), -1) << "the middles coincide";
}

TEST(BallGeometry, TheClassClockKeepsTwoHalves) {
    // The upper half, 3, is the counter and the lower half, FFFE, is the signed duration -2.
    // Packing them again must not let the sign of the lower half spill into the upper one.
    const TClassClock clock = TClassClock::Of(static_cast<std::int32_t>(0x0003FFFEu));
    EXPECT_EQ(clock.Duration, -2);
    EXPECT_EQ(clock.Counter, 3);
    EXPECT_EQ(clock.Value(), static_cast<std::int32_t>(0x0003FFFEu));
}

// The floor line: a ball whose depth passes floor + 19 is lost.
class Floor : public ::testing::Test {
protected:
    // Runs the behaviour of this one ball without a kernel tick, so no movement or collision mixes
    // into the result.
    void Tick(TGPObject& ball) { BallBehaviour(ball, *ball.CurrentOrder(), 0, {}, nullptr); }
    PlayField field;
};

TEST_F(Floor, TheLastBallRaisesTheEndOfLifeAndStays) {
    // With a height of 16 the ball's lower edge is at floor + 26, past the limit of floor + 19.
    TGPObject* ball = field.Ball(100, kFloor + 10);
    ball->SetDGCDirection(64);
    Tick(*ball);
    EXPECT_EQ(field.endLives, 1);
    // The ball is not removed here; the raised end of life is the sole outcome.
    EXPECT_TRUE(field.InPlay(ball));
    EXPECT_EQ(ball->KindFlags, 0u);
}

TEST_F(Floor, ABallWithAnotherInPlayJustDies) {
    TGPObject* other = field.Ball(100, 100);
    TGPObject* ball = field.Ball(300, kFloor + 10);
    ball->SetDGCDirection(64);
    Tick(*ball);
    EXPECT_EQ(field.endLives, 0);
    EXPECT_FALSE(field.InPlay(ball));
    EXPECT_TRUE(field.InPlay(other));
    ASSERT_EQ(field.hits.size(), 1u);
    EXPECT_EQ(field.hits[0].object, ball) << "the lost ball registers a hit on itself";
}

TEST_F(Floor, ExitBallsDoNotCountAmongTheBallsInPlay) {
    // Were the exit ball counted, the lost ball would have a companion and simply die, as in the
    // test before.
    field.Ball(100, 100, kPlayExitBall);
    TGPObject* ball = field.Ball(300, kFloor + 10);
    ball->SetDGCDirection(64);
    Tick(*ball);
    EXPECT_EQ(field.endLives, 1);
}

TEST_F(Floor, ALostExitBallGoesWhileARegularBallIsLeft) {
    TGPObject* regular = field.Ball(100, 100);
    // The mirror case: the exit ball is the one lost, and the regular ball keeps the life going.
    TGPObject* exit = field.Ball(300, kFloor + 10, kPlayExitBall);
    exit->SetDGCDirection(64);
    Tick(*exit);
    EXPECT_EQ(field.endLives, 0) << "one regular ball is still in play";
    EXPECT_FALSE(field.InPlay(exit));
    EXPECT_TRUE(field.InPlay(regular));
}

TEST_F(Floor, ALostExitBallAloneEndsTheLife) {
    TGPObject* exit = field.Ball(300, kFloor + 10, kPlayExitBall);
    exit->SetDGCDirection(64);
    Tick(*exit);
    EXPECT_EQ(field.endLives, 1);
}

TEST_F(Floor, TheBarrierBouncesTheBallTenPixelsAboveTheFloorLine) {
    field.world.Map().KindFlags |= kBarrierUp;
    // The lower edge starts at floor + 6, below the barrier's line at floor - 10. The ball is set
    // back so that its edge lies on the line, which puts its top at floor - 26.
    TGPObject* ball = field.Ball(100, kFloor - 10);
    ball->SetDGCDirection(64);
    ball->SetDGCSpeed(6);
    Tick(*ball);
    EXPECT_EQ(ball->Y(), kFloor - 16 - 10);
    EXPECT_GT(ball->DGCDirection(), 128) << "now going up";
    EXPECT_EQ(field.endLives, 0);
    EXPECT_TRUE(field.InPlay(ball));
    ASSERT_EQ(field.hits.size(), 1u);
    EXPECT_TRUE(field.QueuedSounds().empty()) << "the barrier bounce makes no sound";
}

TEST_F(Floor, BelowTheLineWithTheBarrierNothingIsLost) {
    field.world.Map().KindFlags |= kBarrierUp;
    TGPObject* ball = field.Ball(100, kFloor + 30);
    // The ball is already moving up, so it needs no bounce; the depth that would otherwise cost
    // the life must not count with the barrier up.
    ball->SetDGCDirection(192);
    Tick(*ball);
    EXPECT_EQ(field.endLives, 0);
}

TEST(BallWallsRules, SideWallsFlipAndSound) {
    PlayField field;
    // The right edge is at 586 and the wall at 576, so the ball is set back to 560 and its
    // direction turns from 0 to 128.
    TGPObject* ball = field.Ball(570, 200);
    ball->SetDGCDirection(0);
    EXPECT_TRUE(BallWalls(*ball));
    EXPECT_EQ(ball->X(), 576 - 16);
    EXPECT_EQ(ball->DGCDirection(), 128);
    EXPECT_EQ(field.QueuedSounds(), std::vector<std::int32_t>{1});
}

// Collisions through the kernel: the ball posts its requests and replies once all have moved.
class Collisions : public ::testing::Test {
protected:
    PlayField field;
};

TEST_F(Collisions, TwoBricksInOneTickGiveOneBounceAndTwoHits) {
    TGPObject* left = field.Make(roles::kNationBricks, kPlayBrick, 100, 100);
    TGPObject* right = field.Make(roles::kNationBricks, kPlayBrick, 148, 100);
    // The ball spans x 140 to 156, across the seam at 148 where the second brick begins, so it
    // meets both at once.
    TGPObject* ball = field.Ball(140, 122);
    ball->SetDGCDirection(192);
    ball->SetDGCSpeed(4);
    field.Kernel().MoveWorld();
    EXPECT_EQ(field.hits.size(), 2u);
    // A set tells one hit on each brick from two hits on the same one.
    std::set<TGPStructure*> hit;
    for (const auto& h : field.hits) {
        hit.insert(h.object);
    }
    EXPECT_EQ(hit, (std::set<TGPStructure*>{left, right}));
    // Answering both bricks with a bounce would mirror the direction twice and leave the ball
    // going up.
    EXPECT_LT(ball->DGCDirection(), 128) << "bounced down once";
}

TEST_F(Collisions, APassBallGoesThroughADestructibleBrick) {
    TGPObject* brick = field.Make(roles::kNationBricks, kPlayBrick, 100, 100);
    TGPObject* ball = field.Ball(116, 122, kPlayPassBall);
    ball->SetDGCDirection(192);
    ball->SetDGCSpeed(4);
    const double speed = ball->DGCSpeed();
    field.Kernel().MoveWorld();
    ASSERT_EQ(field.hits.size(), 1u);
    EXPECT_EQ(field.hits[0].object, brick);
    // Straight up is 192, and the nudge may turn it by up to 4 either way.
    EXPECT_GE(ball->DGCDirection(), 188);
    EXPECT_LE(ball->DGCDirection(), 196) << "only the random nudge turns it";
    EXPECT_EQ(ball->DGCSpeed(), speed) << "no acceleration";
}

TEST_F(Collisions, APassBallBouncesOffSteel) {
    field.Make(roles::kNationBricks, kPlaySteel, 100, 100);
    // The same ball and place as with the soft brick, so the different outcome comes from the
    // obstacle.
    TGPObject* ball = field.Ball(116, 122, kPlayPassBall);
    ball->SetDGCDirection(192);
    field.Kernel().MoveWorld();
    EXPECT_LT(ball->DGCDirection(), 128);
}

TEST_F(Collisions, DifficultyOneBallsNeverMeet) {
    TGPObject* a = field.Ball(100, 100);
    // The balls overlap by 8 and head for each other, so just the difficulty and the flag decide
    // whether they meet.
    TGPObject* b = field.Ball(108, 100);
    a->SetDGCDirection(0);
    b->SetDGCDirection(128);
    field.world.Settings().Difficulty = 1;
    EXPECT_FALSE(BallTest(*a, false));
    field.world.Settings().Difficulty = 2;
    EXPECT_TRUE(BallTest(*a, false));
    // The flag is set on the other ball, not on the one that is tested.
    b->KindFlags |= ball_kind::kUntouchable;
    EXPECT_FALSE(BallTest(*a, false));
}

TEST_F(Collisions, ABallOnThePaddleLeavesUpward) {
    TGPObject* paddle = field.Paddle(200, kFloor);
    // The ball starts 2 deep in the paddle, so they touch in the first tick.
    TGPObject* ball = field.Ball(240, kFloor - 14);
    ball->SetDGCDirection(64);
    ball->SetDGCSpeed(4);
    field.Kernel().MoveWorld();
    EXPECT_GT(ball->DGCDirection(), 128);
    EXPECT_EQ(field.Values().PaddleHits, 1);
    ASSERT_FALSE(field.hits.empty());
    EXPECT_EQ(field.hits[0].object, paddle);
}

TEST_F(Collisions, ACatchOnThePaddleEndsTheReplyWalk) {
    TGPObject* paddle = field.Paddle(200, kFloor);
    paddle->KindFlags |= 0x8;
    TGPObject* brick = field.Make(roles::kNationBricks, kPlayBrick, 400, 300);
    TGPObject* ball = field.Ball(240, kFloor - 14);
    ball->SetDGCDirection(64);
    // The paddle must come first, for the test is about what happens to the entries after a catch.
    TMoveData hits{paddle, brick};
    BallCollisionReply(*ball, paddle->GetBox(), hits);
    EXPECT_TRUE(hits.empty());
    ASSERT_EQ(field.hits.size(), 1u) << "the brick after the catch is not reached";
    EXPECT_EQ(field.hits[0].object, paddle);
    EXPECT_NE(ball->KindFlags & ball_kind::kRiding, 0u);
}

TEST(BallTimers, TheUntouchableFlagEndsAtItsLimit) {
    PlayField field;
    TGPObject* ball = field.Ball(100, 100);
    ball->KindFlags |= ball_kind::kUntouchable;
    ball->EffectLimit = 3;
    ball->EffectCounter = 0;
    // With a limit of 3 the flag survives three calls and is cleared by the fourth, so the limit
    // is the number of ticks the effect lasts.
    for (int i = 0; i < 3; ++i) {
        BallBehaviour(*ball, *ball->CurrentOrder(), 0, {}, nullptr);
        EXPECT_NE(ball->KindFlags & ball_kind::kUntouchable, 0u) << i;
    }
    BallBehaviour(*ball, *ball->CurrentOrder(), 0, {}, nullptr);
    EXPECT_EQ(ball->KindFlags & ball_kind::kUntouchable, 0u);
}

TEST(BallTimers, TheEffectCounterStopsAtItsMaximum) {
    PlayField field;
    TGPObject* ball = field.Ball(100, 100);
    // One more step would wrap a 16-bit counter to 0 and make an old effect look new.
    ball->EffectCounter = 0xFFFF;
    BallBehaviour(*ball, *ball->CurrentOrder(), 0, {}, nullptr);
    EXPECT_EQ(ball->EffectCounter, 0xFFFF);
}

}  // namespace
}  // namespace zorbrix
