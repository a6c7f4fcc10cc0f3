/*
 * Checks how an object picks its animation frame and where its picture lands on the back surface.
 * ObjectAnimation reshapes the object's current slide, calls AnimationStep and reads the grid
 * index that comes back, then goes on to what a change of column, state or class does to the
 * object. ObjectDrawing fills the surface with 0, draws, and probes pixels at the edges of the
 * expected place, so a nonzero pixel means that the picture reached it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "standard_world.h"

namespace zorbrix {
namespace {

using namespace testing;

// An object of a 3-column, 4-row grid whose slide the tests shape.
class ObjectAnimation : public ::testing::Test {
protected:
    // Looked up again on each call, because the slide belongs to the object's current state and
    // class and changes with them.
    TOneSlide& Slide() { return *object->UnitSlide(); }
    std::vector<std::int32_t> Steps(int n) {
        std::vector<std::int32_t> indices;
        for (int i = 0; i < n; ++i) {
            indices.push_back(object->AnimationStep());
        }
        return indices;
    }

    // Declared before object, whose initializer already calls into it; members are built in
    // declaration order.
    ObjectWorld world{StandardWorld()};
    TGPObject* object = world.Make(2, kAnimated);
};

TEST_F(ObjectAnimation, GridWalksByStyle) {
    struct Case {
        TStyleAniSprite style;
        std::vector<std::int32_t> indices;  // column 1, a frame change every step
    };
    // An index is row x 3 + column. From row 0 and column 1 the first step already moves on, to 1
    // x 3 + 1 = 4, then 7 and 10; a wrap goes on at 0 x 3 + 1 = 1.
    const Case cases[] = {
        {TStyleAniSprite::swNo, {4, 7, 10, 10, 10}},         // stops on the last row
        {TStyleAniSprite::swDirection, {4, 7, 10, 1, 4}},    // wraps
        {TStyleAniSprite::swAll, {4, 7, 10, 1, 4}},          // wraps
        {TStyleAniSprite::swOnce, {4, 7, 10, 10, 10}},       // plays once
        {TStyleAniSprite::swSize, {1, 1, 1, 1, 1}},          // the column alone
        {static_cast<TStyleAniSprite>(9), {0, 0, 0, 0, 0}},  // unknown style
    };
    for (const Case& c : cases) {
        Slide().StyleAniSprite = c.style;
        object->Row = 0;
        object->Column = 1;
        EXPECT_EQ(Steps(5), c.indices) << static_cast<int>(c.style);
    }
}

TEST_F(ObjectAnimation, FramePeriodFollowsHTicksPerChange) {
    Slide().StyleAniSprite = TStyleAniSprite::swAll;
    struct Case {
        std::uint8_t hTicks;
        std::vector<std::int32_t> rows;
    };
    // A frame lasts P / 2 + 1 steps with P = 1.5 x HTicksPerChange.
    const Case cases[] = {
        {0, {1, 2, 3, 0, 1, 2}}, {1, {1, 2, 3, 0, 1, 2}}, {2, {0, 1, 1, 2, 2, 3}},
        {3, {0, 0, 1, 1, 1, 2}}, {4, {0, 0, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        Slide().HTicksPerChange = c.hTicks;
        // Restarts the clock for the new period. With 3 ticks P is 4.5, cut to 4, and a frame
        // lasts 4 / 2 + 1 = 3 steps: row 0 is returned twice, and the third step brings row 1.
        object->Clock().Reset(c.hTicks);
        object->Row = 0;
        object->Column = 0;
        std::vector<std::int32_t> rows;
        for (int i = 0; i < 6; ++i) {
            rows.push_back(object->AnimationStep() / 3);
        }
        EXPECT_EQ(rows, c.rows) << int{c.hTicks};
    }
}

TEST_F(ObjectAnimation, RowsOutOfRangeAndTheLastRowOfOnce) {
    Slide().StyleAniSprite = TStyleAniSprite::swNo;
    // The grid has rows 0 to 3. A row beyond them is set to 0 within the step and shown as it is,
    // without moving on to row 1.
    object->Row = 7;
    object->Column = 2;
    EXPECT_EQ(object->AnimationStep(), 2) << "the row goes back to 0 and the column is shown";
    EXPECT_EQ(object->Row, 0);

    Slide().StyleAniSprite = TStyleAniSprite::swOnce;
    Slide().HTicksPerChange = 2;
    object->Clock().Reset(2);
    object->Row = 3;
    const std::uint8_t counter = object->Clock().Counter();
    EXPECT_EQ(Steps(3), (std::vector<std::int32_t>{11, 11, 11}));
    EXPECT_EQ(object->Clock().Counter(), counter) << "the clock rests";
}

TEST_F(ObjectAnimation, FixedColumnShowsTheColumnAlone) {
    object->SetFixedColumn(true);
    object->Column = 2;
    object->Row = 3;
    // With the column fixed the row has no part in the index: row 3 would otherwise give 11, and
    // the row itself stays put.
    EXPECT_EQ(Steps(3), (std::vector<std::int32_t>{2, 2, 2}));
    EXPECT_EQ(object->Row, 3);
}

TEST_F(ObjectAnimation, SetColumnGuardsAndTheGrowingBox) {
    Slide().StyleAniSprite = TStyleAniSprite::swSize;
    object->SetColumn(2);
    EXPECT_EQ(object->Column, 2);
    EXPECT_EQ(object->Box, (TGPRect{-4, -2, 14, 12}));
    const TGPRect box = object->Box;
    // Below the range, one past the last column, and the column already set. The box is emptied
    // first so that a recomputation would show.
    for (std::int32_t c : {-1, 3, 2}) {
        object->Box = TGPRect{};
        object->SetColumn(c);
        EXPECT_EQ(object->Column, 2) << c;
        EXPECT_EQ(object->Box, TGPRect{}) << "nothing is recomputed for " << c;
    }
    object->Box = box;
    object->SetColumn(0);
    EXPECT_EQ(object->Box, (TGPRect{0, 0, 10, 10}));

    // IncSize 2 at column 3 widens the box by 6 pixels on each side.
    Slide().LinesWidth = 4;
    object->SetColumn(3);
    EXPECT_EQ(object->Box.Left, -6);
    EXPECT_EQ(object->Box.Right, 16);
    // A single-row grid that is not sized keeps the base box.
    Slide().StyleAniSprite = TStyleAniSprite::swNo;
    Slide().LinesHeight = 1;
    // The box still has the width from column 3, so the base box here comes from a fresh
    // computation.
    object->SetColumn(1);
    EXPECT_EQ(object->Box, (TGPRect{0, 0, 10, 10}));
}

TEST_F(ObjectAnimation, LoadingTheStateAlreadyShownChangesNothing) {
    object->Row = 2;
    object->Column = 1;
    const TOrder* order = object->CurrentOrder();
    object->LoadOneSlide(2);
    EXPECT_EQ(object->Row, 2);
    EXPECT_EQ(object->Column, 1);
    EXPECT_EQ(object->CurrentOrder(), order);

    object->LoadOneSlide(4);
    EXPECT_EQ(object->CurrentState(), 4);
    EXPECT_EQ(object->Row, 0);
    EXPECT_EQ(object->Column, 0);
    EXPECT_THROW(object->LoadOneSlide(8), EDebug);
    EXPECT_THROW(object->LoadOneSlide(0), EDebug);
    try {
        object->LoadOneSlide(9);
    } catch (const EDebug& e) {
        EXPECT_STREQ(e.what(),
                     "An attempt to load a nonexisting state 9 for the object 50. Caller: LoadOneSlide");
    }
}

TEST_F(ObjectAnimation, SetIDClassKeepsTheFirstClassDefinition) {
    // After SetIDClass the size and slides come from the new class, while the definition and the
    // hit points stay those of the first.
    TGPGeneralObject* definition = object->ClassDef;
    object->HitPoints = 7;
    object->SetIDClass(kBall);
    EXPECT_EQ(object->IDClass, kBall);
    EXPECT_EQ(object->ClassDef, definition);
    EXPECT_EQ(object->HitPoints, 7);
    EXPECT_EQ(object->Width, 16);
    EXPECT_EQ(object->CurrentState(), 2) << "the first class's start state, taken from the new slides";
    EXPECT_EQ(object->UnitSlide()->IDName, kBall);
    object->SetIDClass(99);
    EXPECT_FALSE(object->Valid);
}

TEST_F(ObjectAnimation, OrdDefaultReadsTheSlideAndRefreshes) {
    TGPObject* ball = world.Make(4, kBall);
    ball->Refresh = false;
    EXPECT_EQ(ball->Ord_Default(), 4);
    EXPECT_TRUE(ball->Refresh);
}

// The object's picture on the back surface.
class ObjectDrawing : public ::testing::Test {
protected:
    platform::Pixel16 At(int x, int y) { return world.display.surface.Pixel(x, y); }

    ObjectWorld world{StandardWorld()};
};

TEST_F(ObjectDrawing, DrawsAtItsScreenPosition) {
    TGPObject* ball = world.Make(4, kBall, 100, 50);
    world.display.surface.Fill(0);
    ball->Draw();
    ASSERT_NE(ball->ResolvedPicture(), nullptr);
    // The field starts at 34, 48 on the screen, so 100, 50 lands on 134, 98. The ball is 16 pixels
    // wide and high; the probes touch its first and last pixel and those just outside.
    const platform::Pixel16 colour = At(134, 98);
    EXPECT_NE(colour, 0);
    EXPECT_EQ(At(134 + 15, 98 + 15), colour);
    EXPECT_EQ(At(133, 98), 0);
    EXPECT_EQ(At(134 + 16, 98), 0);
    EXPECT_EQ(At(134, 97), 0);
}

TEST_F(ObjectDrawing, BirthAndWorkStatesCentreOnTheBox) {
    TGPObject* brick = world.Make(0, kBrick, 100, 100);
    brick->LoadOneSlide(3);
    // The picture is larger than this box and so starts 14 pixels left of and 7 above the object's
    // position, at 120, 141 on the screen.
    brick->Box = TGPRect{0, 0, 20, 10};
    world.display.surface.Fill(0);
    brick->Draw();
    // x += 20 / 2 - 48 / 2, y += 10 / 2 - 24 / 2
    EXPECT_NE(At(100 + 34 - 14, 100 + 48 - 7), 0);
    EXPECT_EQ(At(100 + 34 - 15, 100 + 48 - 7), 0);
}

TEST_F(ObjectDrawing, HiddenAndInvalidObjectsAreNotDrawn) {
    TGPObject* ball = world.Make(4, kBall, 100, 50);
    ball->KindFlags |= object_kind::kHidden;
    world.display.surface.Fill(0);
    ball->Draw();
    EXPECT_EQ(At(134, 98), 0);
    EXPECT_EQ(ball->ResolvedPicture(), nullptr);
}

TEST_F(ObjectDrawing, TheShakeAndTheMapShiftThePicture) {
    TGPObject* ball = world.Make(4, kBall, 100, 50);
    ball->Shake.ShakeX = 3;
    world.Map().Shake.ShakeY = -2;
    world.display.surface.Fill(0);
    ball->Draw();
    // The object's shake is added, 134 + 3 = 137, while the map's is subtracted, 98 - (-2) = 100.
    EXPECT_NE(At(137, 100), 0);
    EXPECT_EQ(At(136, 100), 0);
    EXPECT_EQ(At(137, 99), 0);
}

TEST_F(ObjectDrawing, PassengersAndPhantomsAreDrawnByTheirHost) {
    TGPObject* paddle = world.Make(3, kPaddle, 200, 400);
    TGPObject* ball = world.Make(4, kBall, 220, 300);
    ball->SetOwner(paddle);
    ball->SetKind(static_cast<std::int32_t>(object_kind::kRidesOnTop));
    ASSERT_EQ(paddle->Passengers().size(), 1u);
    auto* halo = dynamic_cast<TGPPhantom*>(world.kernel->NewSprite(sk_Phantom, paddle, kGlow, false));
    ASSERT_NE(halo, nullptr);
    halo->SetParam(2, 300);
    halo->SetParam(3, 10);
    world.display.surface.Fill(0);
    world.Nation(4).Draw();
    EXPECT_EQ(At(220 + 34, 400 - 16 + 48), 0) << "the nation leaves a rider to its host";
    paddle->Draw();
    EXPECT_NE(At(220 + 34, 400 - 16 + 48), 0);
    // Unlike the rider, the phantom shows at 300, 10 itself, without the 34 and 48 added.
    EXPECT_NE(At(300, 10), 0) << "the phantom with its own coordinates";
}

}  // namespace
}  // namespace zorbrix
