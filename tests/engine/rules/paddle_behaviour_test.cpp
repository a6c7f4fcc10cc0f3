/*
 * Tests the paddle's behaviour routine step by step: input, speed, walls, flight and obstacles.
 * Input installs one frame of player input as an order, and Step runs one move on it. The velocity
 * is kept on the paddle between steps, so results depend on how many steps went before and on
 * whether each had fresh input. A counting script records the events raised, and some tests call
 * PaddleTest directly to look at collisions alone.
 */
#include <gtest/gtest.h>

#include "play_world.h"

namespace zorbrix {
namespace {

using namespace testing;

constexpr std::int32_t kFloor = TGameValues::kDefaultFloorLine;

class Paddle : public ::testing::Test {
protected:
    void SetUp() override {
        paddle = field.Paddle(200, kFloor);
        // The script writes into the fixture's event map, so the tests can count events without a
        // real script.
        paddle->ScriptUnit = std::make_unique<CountingScript>(events);
    }
    // One frame of the player's input, as the game's input routine installs it.
    void Input(std::int32_t dx, std::int32_t dy = 0, std::int32_t source = kInputKeys) {
        // Both axis words are built together with the input source, because keys add to the
        // velocity while the mouse sets it.
        paddle->SetOrder(kPaddleBehaviour, source, PaddleInputWord(dx, source), PaddleInputWord(dy, source),
                         128);
    }
    void Step() { paddle->Move(0, {}, nullptr); }

    PlayField field;
    TGPObject* paddle = nullptr;
    std::map<TCodeEvent, int> events;
};

// Each key frame adds 1.5. The step without a new frame ends at rest, drops the order and sets
// mode 5. Two gains in speed raise ONENLARGEVELOCITY only once.
TEST_F(Paddle, KeysKeepTheVelocityOneStepAfterTheLastKeyFrameThenStop) {
    Input(1);
    Step();
    EXPECT_DOUBLE_EQ(paddle->DGCVelocityX(), 1.5);
    EXPECT_EQ(paddle->X(), 201);
    Input(1);
    Step();
    EXPECT_DOUBLE_EQ(paddle->DGCVelocityX(), 3.0);
    Step();
    EXPECT_DOUBLE_EQ(paddle->DGCVelocityX(), 0.0) << "stopped after the coasting step";
    EXPECT_EQ(paddle->ObjectMode, 5);
    EXPECT_EQ(paddle->CurrentOrder(), nullptr);
    EXPECT_EQ(events[TCodeEvent::ONENLARGEVELOCITY], 1);
}

TEST_F(Paddle, TheMouseStopsThePaddleInTheFirstStepWithoutMovement) {
    field.Values().MouseControl = true;
    Input(7, 0, kInputMouse);
    Step();
    EXPECT_DOUBLE_EQ(paddle->DGCVelocityX(), 7.0);
    EXPECT_EQ(paddle->X(), 207);
    Step();
    EXPECT_DOUBLE_EQ(paddle->DGCVelocityX(), 0.0);
    EXPECT_EQ(paddle->X(), 207);
}

// kFast triples the mouse distance: a movement of 4 gives a velocity of 12.
TEST_F(Paddle, SlowAndFastScaleTheMouseMovement) {
    field.Values().MouseControl = true;
    paddle->KindFlags |= paddle_kind::kFast;
    Input(4, 0, kInputMouse);
    Step();
    EXPECT_DOUBLE_EQ(paddle->DGCVelocityX(), 12.0);
}

// With a limit of 5, five steps with input leave the paddle at 200. The sixth clears the flag and
// already moves it to 201.
TEST_F(Paddle, AFrozenPaddleIgnoresInputForTheHoldLimit) {
    field.Values().HoldLimit = 5;
    paddle->SetKind(static_cast<std::int32_t>(paddle_kind::kFrozen));
    for (int i = 0; i < 5; ++i) {
        Input(1);
        Step();
        EXPECT_EQ(paddle->X(), 200) << i;
    }
    EXPECT_NE(paddle->Shake.VibrationMode, 0) << "input during the freeze shakes it";
    Input(1);
    Step();
    EXPECT_EQ(paddle->X(), 201);
    EXPECT_EQ(paddle->KindFlags & paddle_kind::kFrozen, 0u);
}

TEST_F(Paddle, ReversedControlSendsARightKeyLeftUntilTheClassClockEnds) {
    paddle->ClassDef->AddParamInt1 = 3;  // duration 3, counter 0
    paddle->KindFlags |= paddle_kind::kReversedX;
    Input(1);
    Step();
    EXPECT_LT(paddle->DGCVelocityX(), 0);
    // The counter has to reach 3 / 1.1, about 2.7, so it takes a count of 3. The bound of 4 keeps
    // the loop finite should the flag never clear. The clock is stored in the class definition,
    // not in the paddle.
    for (int i = 0; i < 4 && (paddle->KindFlags & paddle_kind::kReversedX) != 0; ++i) {
        Input(1);
        Step();
    }
    EXPECT_EQ(paddle->KindFlags & paddle_kind::kReversedX, 0u) << "ends when C reaches D / 1.1";
    EXPECT_EQ(TClassClock::Of(paddle->ClassDef->AddParamInt1).Counter, 0);
}

TEST_F(Paddle, StopsAtTheRightWallWithAKnock) {
    // The last free position is 576 - 96 = 480. From 475 a velocity of 20 would overshoot it, so
    // the paddle is set to 480 and its speed is lost.
    paddle->SetX(576 - 96 - 5);
    paddle->SetDGCVelocityX(20);
    Input(1);
    Step();
    EXPECT_EQ(paddle->X(), 576 - 96);
    EXPECT_DOUBLE_EQ(paddle->DGCVelocityX(), 0.0);
    EXPECT_EQ(field.QueuedSounds(), std::vector<std::int32_t>{7});
    EXPECT_NE(paddle->Shake.VibrationMode, 0);
}

TEST_F(Paddle, StopsAtTheLeftWall) {
    paddle->SetX(1);
    Input(-1);
    Step();
    Input(-1);
    Step();
    EXPECT_EQ(paddle->X(), 0);
}

TEST_F(Paddle, AFlyingPaddleSinksAndRisesOnlyBelowTheTopLimit) {
    paddle->KindFlags |= paddle_kind::kFlies;
    paddle->SetY(300);
    Input(0, 1);
    Step();
    EXPECT_GT(paddle->Y(), 300) << "no up input: it sinks";
    for (int i = 0; i < 40; ++i) {
        Input(0, -1);
        Step();
        // The bound is 8 plus one more gain of 1.5, since the speed may pass 8 by a single step
        // before it is held.
        EXPECT_GE(paddle->DGCVelocityY(), -9.5) << "held below 8 upward";
        EXPECT_GE(paddle->Y(), kPaddleTopLimit);
    }
    EXPECT_EQ(paddle->Y(), kPaddleTopLimit);
    EXPECT_GT(events[TCodeEvent::ONREDUCEVELOCITY], 0);
}

TEST_F(Paddle, APaddleAboveTheFloorWithoutFlightFallsToIt) {
    paddle->SetY(450);
    for (int i = 0; i < 20; ++i) {
        // Renewed for each step, as an order without fresh input ends and the fall would stop with
        // it.
        Input(1);
        Step();
    }
    EXPECT_EQ(paddle->Y(), kFloor);
}

// The right edge starts at 296. One key frame raises 6 to 7.5, which would carry the edge past the
// brick at 300, so the move is taken back and the speed halved to 3.75.
TEST_F(Paddle, MovingIntoABrickIsUndoneAndSlowed) {
    field.Make(roles::kNationBricks, kPlayBrick, 300, kFloor - 4);
    paddle->SetX(200);
    paddle->SetDGCVelocityX(6);
    Input(1);
    Step();
    EXPECT_LE(paddle->X() + 96, 300 + 1) << "stepped back out of the brick";
    EXPECT_DOUBLE_EQ(paddle->DGCVelocityX(), 7.5 / 2);
}

// The exit ball at 300 lies within the paddle's 210 to 306. It is taken out of play and reported
// as no obstacle, and the end of the games is queued ahead of the next level.
TEST_F(Paddle, TouchingTheLevelExitEndsTheLevel) {
    TGPObject* exit = field.Ball(300, kFloor + 2, kPlayExitBall);
    exit->TakeOffMap();
    exit->PutOnMap();
    paddle->SetX(210);
    EXPECT_FALSE(PaddleTest(*paddle));
    EXPECT_FALSE(field.InPlay(exit));
    EXPECT_EQ(field.QueuedKinds(), (std::vector<std::int32_t>{cmd_EndGames, cmd_NextLevel}));
}

TEST_F(Paddle, PrizesMonstersAndRidersAreNoObstacles) {
    TGPObject* ball = field.Ball(220, kFloor + 2);
    ball->KindFlags |= object_kind::kRidesOnTop;
    EXPECT_FALSE(PaddleTest(*paddle));
    field.Make(roles::kNationBricks, kPlayBrick, 250, kFloor);
    EXPECT_TRUE(PaddleTest(*paddle));
    // The one entry is the brick; the riding ball overlaps the paddle too but is not listed.
    EXPECT_EQ(SharedHitList().size(), 1u);
}

// Negating -32768 gives 32768, which does not fit 16 bits, so the step throws instead of wrapping
// round.
TEST_F(Paddle, ReversingTheLowestInputIsARangeError) {
    paddle->KindFlags |= paddle_kind::kReversedX;
    paddle->ClassDef->AddParamInt1 = 1000;
    Input(-32768);
    EXPECT_THROW(Step(), ERangeError);
}

}  // namespace
}  // namespace zorbrix
