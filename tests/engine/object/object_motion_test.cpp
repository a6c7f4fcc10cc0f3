/*
 * Tests how an object's direction, speed and velocity depend on one another, and how a step turns
 * velocity into a position and a map cell. Setting the speed recomputes both velocity components
 * from the direction, while a component set by hand stays until the next recomputation. Values are
 * held as fixed point with 65536 units to one, hence the small tolerances and the range errors. A
 * handler on the kernel's OnCheckVelocity takes the place of the speed limits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/object/direction.h"
#include "standard_world.h"

namespace zorbrix {
namespace {

using namespace testing;

// A ball with no speed limits in the way (MaxSpeed 6, MinSpeed 2 from its class).
class ObjectMotion : public ::testing::Test {
protected:
    // Declared before ball, whose initialiser calls world.Make and so needs a finished world.
    ObjectWorld world{StandardWorld()};
    TGPObject* ball = world.Make(4, kBall, 100, 100);
};

TEST_F(ObjectMotion, VelocityFollowsDirectionAndSpeed) {
    struct Case {
        std::int32_t direction;
        double vx;
        double vy;
    };
    // A full turn is 256 units, with 64 along positive y and 192 along negative y. The last case
    // wraps: 320 & 0xFF is 64.
    const Case cases[] = {{0, 2, 0}, {64, 0, 2}, {192, 0, -2}, {128, -2, 0}, {256 + 64, 0, 2}};
    for (const Case& c : cases) {
        ball->SetDGCDirection(c.direction);
        ball->SetDGCSpeed(2);
        EXPECT_NEAR(ball->DGCVelocityX(), c.vx, 1.0 / 65536) << c.direction;
        EXPECT_NEAR(ball->DGCVelocityY(), c.vy, 1.0 / 65536) << c.direction;
        EXPECT_EQ(ball->DGCDirection(), c.direction & 0xFF);
    }
}

TEST_F(ObjectMotion, AxisFactorsScaleTheComponents) {
    ball->DGCA = 0.5;
    ball->DGCB = 2;
    ball->SetDGCDirection(32);
    ball->SetDGCSpeed(2);
    EXPECT_NEAR(ball->DGCVelocityX(), Cos256(32), 1e-4);
    EXPECT_NEAR(ball->DGCVelocityY(), 4 * Sin256(32), 1e-4);
}

TEST_F(ObjectMotion, Flips) {
    // A vertical flip negates the angle modulo 256: 32 becomes 224, 192 becomes 64 and 0 stays.
    const std::pair<std::int32_t, std::int32_t> vertical[] = {{32, 224}, {0, 0}, {192, 64}};
    for (auto [from, to] : vertical) {
        ball->SetDGCDirection(from);
        ball->FlipVertical();
        EXPECT_EQ(ball->DGCDirection(), to) << from;
    }
    // A horizontal flip takes the angle from 128 modulo 256: 128 - 32 is 96, and 128 - 160 is -32,
    // stored as 224.
    const std::pair<std::int32_t, std::int32_t> horizontal[] = {{32, 96}, {160, 224}, {0, 128}};
    for (auto [from, to] : horizontal) {
        ball->SetDGCDirection(from);
        ball->FlipHorizontal();
        EXPECT_EQ(ball->DGCDirection(), to) << from;
    }
}

TEST_F(ObjectMotion, SpeedIsClampedWithoutAVelocityCheck) {
    ball->SetDGCMinSpeed(3);
    ball->SetDGCMaxSpeed(6);
    ball->SetDGCSpeed(10);
    EXPECT_DOUBLE_EQ(ball->DGCSpeed(), 6);
    ball->SetDGCSpeed(1);
    EXPECT_DOUBLE_EQ(ball->DGCSpeed(), 3);
    // A class's start speed shares its field with the class clock: a running clock is far past
    // the fixed-point range, and the new object must still be made.
    for (const double past : {32768.0, 11272692.0, 1e300}) {
        // 32768 is the first whole number a signed 16.16 value can't hold, so the limit has to act
        // before the conversion. A huge negative speed ends at the minimum 3, not at -6.
        ball->SetDGCSpeed(past);
        EXPECT_DOUBLE_EQ(ball->DGCSpeed(), 6) << past;
        ball->SetDGCSpeed(-past);
        EXPECT_DOUBLE_EQ(ball->DGCSpeed(), 3) << -past;
    }
    ball->SetSpeedOnly(4.5);
    EXPECT_DOUBLE_EQ(ball->DGCSpeed(), 4.5);
    EXPECT_DOUBLE_EQ(ball->DGCVelocityX(), 3) << "SetSpeedOnly leaves the velocity";

    ball->SetDGCMaxSpeed(4);
    ball->SetDGCVelocityX(-9);
    EXPECT_DOUBLE_EQ(ball->DGCVelocityX(), -4);
    ball->SetDGCVelocityY(3.5);
    EXPECT_DOUBLE_EQ(ball->DGCVelocityY(), 3.5);
    EXPECT_EQ(ball->DGCMaxSpeedValue(), 4 * 65536);
}

TEST_F(ObjectMotion, TheVelocityCheckDecidesInsteadOfTheLimits) {
    std::vector<std::pair<std::int32_t, double>> seen;
    // The handler gets the value by reference, and what it leaves there is what the object stores.
    // Kind 0 is the x velocity, 1 the y velocity and 4 the speed.
    world.kernel->OnCheckVelocity = [&](double& value, TGPStructure& sender, std::int32_t kind) {
        EXPECT_EQ(&sender, ball);
        seen.emplace_back(kind, value);
        value *= 2;
    };
    ball->SetDGCMaxSpeed(4);
    ball->SetDGCVelocityX(-9);
    EXPECT_DOUBLE_EQ(ball->DGCVelocityX(), -18);
    ball->SetDGCVelocityY(1);
    EXPECT_DOUBLE_EQ(ball->DGCVelocityY(), 2);
    ball->SetDGCDirection(0);
    ball->SetDGCSpeed(5);
    EXPECT_DOUBLE_EQ(ball->DGCSpeed(), 10);
    EXPECT_DOUBLE_EQ(ball->DGCVelocityX(), 10) << "the velocity from the direction is stored as it is";
    // Only three offers are expected: setting the direction makes none, nor do the components that
    // SetDGCSpeed derives.
    const std::vector<std::pair<std::int32_t, double>> expected = {{0, -9}, {1, 1}, {4, 5}};
    EXPECT_EQ(seen, expected);
}

TEST_F(ObjectMotion, AccelerateAndDecelerate) {
    world.Settings().LevelSpeedFactor = 2;
    ball->SetDGCMinSpeed(1);
    ball->SetDGCMaxSpeed(6);
    ball->SetAcceleration(0.75);
    ball->SetDGCDirection(0);
    ball->SetDGCSpeed(3);
    ball->Accelerate();
    // Accelerate adds the acceleration times LevelSpeedFactor: 3 + 0.75 x 2 is 4.5, and the next
    // call reaches 6 exactly.
    EXPECT_DOUBLE_EQ(ball->DGCSpeed(), 4.5);
    EXPECT_DOUBLE_EQ(ball->DGCVelocityX(), 4.5);
    ball->Accelerate();
    EXPECT_DOUBLE_EQ(ball->DGCSpeed(), 6) << "no more than the maximum";
    ball->SetDGCVelocityX(1);
    ball->Accelerate();
    EXPECT_DOUBLE_EQ(ball->DGCVelocityX(), 1) << "at the maximum nothing happens at all";

    ball->Decelerate();
    // Braking leaves the level factor out: 6 - 0.75 is 5.25. Further down, 1.5 - 0.75 would be
    // 0.75 and is raised to the minimum 1.
    EXPECT_DOUBLE_EQ(ball->DGCSpeed(), 5.25);
    ball->SetDGCSpeed(1.5);
    ball->Decelerate();
    EXPECT_DOUBLE_EQ(ball->DGCSpeed(), 1);
    ball->SetDGCVelocityX(0.5);
    ball->Decelerate();
    EXPECT_DOUBLE_EQ(ball->DGCVelocityX(), 0.5) << "at the minimum nothing happens";
}

TEST_F(ObjectMotion, AccelerateWithTheCheckScalesByKind) {
    std::vector<double> offered;
    world.kernel->OnCheckVelocity = [&](double& value, TGPStructure&, std::int32_t kind) {
        if (kind == 4) {
            offered.push_back(value);
        }
    };
    world.Settings().LevelSpeedFactor = 2;
    world.Settings().Difficulty = 2;
    ball->SetAcceleration(0.5);
    ball->SetSpeedOnly(1);
    // Drops the offer of the first SetSpeedOnly, so that even entries come from Accelerate and odd
    // ones from the later resets.
    offered.clear();
    ball->Accelerate();
    ball->SetSpeedOnly(1);
    ball->KindFlags = object_kind::kBallSlow;
    ball->Accelerate();
    ball->SetSpeedOnly(1);
    ball->KindFlags = object_kind::kSuperSpeed;
    ball->Accelerate();
    // Each SetSpeedOnly is offered to the check too.
    ASSERT_EQ(offered.size(), 5u);
    EXPECT_DOUBLE_EQ(offered[0], 2);    // s + a x level factor
    EXPECT_DOUBLE_EQ(offered[2], 1.1);  // s + a / 5
    EXPECT_DOUBLE_EQ(offered[4], 1 + 0.5 * 5 * 1.3);
    world.Settings().Difficulty = 4;
    EXPECT_THROW(ball->Accelerate(), ERangeError);
}

TEST_F(ObjectMotion, RangeErrorsChangeNothing) {
    ball->SetDGCMaxSpeed(30000);
    ball->SetDGCDirection(32);
    ball->SetDGCSpeed(2);
    const double vx = ball->DGCVelocityX();
    ball->DGCA = 1e6;
    // The speed 20000 is below the maximum and fits the range; the scaled x component, about
    // 1.4e10, is what overflows, and the old velocity must survive the exception.
    EXPECT_THROW(ball->SetDGCSpeed(20000), ERangeError);
    EXPECT_DOUBLE_EQ(ball->DGCVelocityX(), vx);
    EXPECT_THROW(ball->SetDGCMaxSpeed(40000), ERangeError);
    EXPECT_DOUBLE_EQ(ball->DGCMaxSpeed(), 30000);
}

TEST_F(ObjectMotion, StepsMoveTheCellsAndUndoReturns) {
    ball->SetX(60);
    ball->SetY(60);
    ball->SetDGCDirection(32);
    ball->SetDGCSpeed(6);
    const Fixed x = ball->RawX();
    const Fixed y = ball->RawY();
    ball->StepX();
    ball->StepY();
    // Each component is 6 x cos 45 degrees, about 4.24, so 60 becomes 64.24 and crosses into cell
    // 1 of the 64 pixel grid.
    EXPECT_EQ(ball->X(), 64);
    EXPECT_EQ(ball->MapColumn(), 1);
    EXPECT_EQ(ball->MapRow(), 1);
    ball->UndoStepX();
    ball->UndoStepY();
    EXPECT_EQ(ball->RawX(), x);
    EXPECT_EQ(ball->RawY(), y);
    EXPECT_EQ(ball->MapColumn(), 0);
}

TEST_F(ObjectMotion, AStepFilesTheObjectUnderTheCellOfItsRoundedPosition) {
    struct Case {
        std::int32_t start;
        double velocity;
        std::int32_t cell;
    };
    // The cell comes from the rounded position divided by 64: 63 + 0.5 rounds to 64, cell 1, while
    // 63 + 0.25 stays 63, cell 0. Moving back, 64 - 0.25 still rounds to 64 and keeps cell 1.
    const Case cases[] = {
        {63, 0.75, 1},  {127, 0.75, 2}, {63, 0.25, 0}, {63, 0.5, 1},
        {64, -0.25, 1}, {64, -0.75, 0}, {0, 0.25, 0},  {191, 0.875, 3},
    };
    ball->SetDGCMinSpeed(0);
    for (const Case& c : cases) {
        ball->SetX(c.start);
        ball->SetY(c.start);
        ball->SetDGCVelocityX(c.velocity);
        ball->SetDGCVelocityY(c.velocity);
        ball->StepX();
        ball->StepY();
        EXPECT_EQ(ball->MapColumn(), c.cell) << c.start << " + " << c.velocity;
        EXPECT_EQ(ball->MapRow(), c.cell) << c.start << " + " << c.velocity;
    }
}

TEST_F(ObjectMotion, YRoundsHalvesUpXTakesTheWholePart) {
    ball->SetY(10);
    // Under the class minimum of 2 the speed 0.5 would be raised to 2 and the fraction under test
    // lost.
    ball->SetDGCMinSpeed(0);
    ball->SetDGCDirection(64);
    ball->SetDGCSpeed(0.5);
    ball->StepY();
    EXPECT_EQ(ball->Y(), 11);
    ball->SetX(10);
    ball->SetDGCDirection(0);
    ball->SetDGCSpeed(0.75);
    ball->StepX();
    // 10.75 reads as 10 here, although the map column is chosen from the rounded x.
    EXPECT_EQ(ball->X(), 10);
}

TEST_F(ObjectMotion, DirectionPicksTheColumnOfADirectionalSlide) {
    TGPObject* animated = world.Make(2, kAnimated);
    animated->UnitSlide()->StyleAniSprite = TStyleAniSprite::swDirection;
    animated->SetDGCDirection(200);
    EXPECT_EQ(animated->Column, 3 * 200 / 256);
}

}  // namespace
}  // namespace zorbrix
