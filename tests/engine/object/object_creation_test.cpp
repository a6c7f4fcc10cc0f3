/*
 * Checks what an object holds right after the world makes it, for sound classes and for broken
 * ones. Sizes, box and steps are read from the class; an unusable class gives an object marked
 * invalid, while a frame too many cells wide throws. The last test moves an object and follows its
 * map cell.
 */
#include <gtest/gtest.h>

#include "standard_world.h"

namespace zorbrix {
namespace {

using namespace testing;

TEST(ObjectCreation, TakesItsClass) {
    ObjectWorld world(StandardWorld());
    TGPObject* brick = world.Make(0, kBrick, 128, 64);
    ASSERT_NE(brick, nullptr);
    EXPECT_TRUE(brick->Valid);
    EXPECT_EQ(brick->CurrentState(), 2);
    EXPECT_EQ(brick->HitPoints, 3);
    EXPECT_EQ(brick->Width, 48);
    EXPECT_EQ(brick->Height, 24);
    EXPECT_EQ(brick->Box, (TGPRect{4, 6, 44, 22}));
    EXPECT_EQ(brick->LifeTicks, -1);
    EXPECT_EQ(brick->VisibleState, 1);
    EXPECT_EQ(brick->OrderPriority, 100);
    EXPECT_DOUBLE_EQ(brick->StepDX, 0.6);
    EXPECT_DOUBLE_EQ(brick->StepDY, -0.6);
    EXPECT_EQ(brick->RotateCounter, 100);
    // Three columns share the 256 directions, by whole division 85 each.
    EXPECT_EQ(brick->DirectionQuantum, 256 / 3);
    EXPECT_EQ(brick->CellsAcross(), 1);
    EXPECT_EQ(brick->CellsDown(), 1);
    EXPECT_EQ(brick->Nation(), &world.Nation(0));
    // Map cells are 64 pixels: 128 / 64 = 2, and 64 / 64 = 1 for the row.
    EXPECT_EQ(brick->MapColumn(), 2);
    EXPECT_EQ(brick->MapRow(), 1);
}

TEST(ObjectCreation, SnapPlacementLinesTheBoxUpWithTheGrid) {
    ObjectWorld world(StandardWorld());
    auto* brick = dynamic_cast<TGPObject*>(world.Nation(0).NewObject(100, 130, kBrick, true));
    ASSERT_NE(brick, nullptr);
    // The box, not the object, is lined up: its left edge goes from 100 to 64, and with Box.Left 4
    // the object stands at 60. Likewise 128 - 6 = 122.
    EXPECT_EQ(brick->X(), 60);
    EXPECT_EQ(brick->Y(), 122);
    EXPECT_EQ(brick->GetBox(), (TGPRect{64, 128, 104, 144}));
}

TEST(ObjectCreation, ClassesWithoutADefinitionOrSlidesAreInvalid) {
    ObjectWorld world(StandardWorld());
    // A class the pack does not know at all is invalid the same way.
    for (std::int32_t idClass : {kNoDefinition, kNoSlides, 99}) {
        TGPObject* object = world.Make(0, idClass);
        ASSERT_NE(object, nullptr) << idClass;
        EXPECT_FALSE(object->Valid) << idClass;
        EXPECT_EQ(object->LifeTicks, -1) << "the class defaults stand in for a missing definition";
        object->Draw();
        EXPECT_EQ(object->ResolvedPicture(), nullptr);
    }
}

TEST(ObjectCreation, DirectionQuantumOfOneColumnAndOfNone) {
    ObjectWorldBuilder b = StandardWorld();
    UnitClass none = MakeUnit("NoColumns", 16, 16, {0, 0, 16, 16});
    for (TOneSlide& s : none.slides) {
        s.LinesWidth = 0;
    }
    b.Unit(5, none);
    ObjectWorld world(b);
    // One column gives 255 instead of 256 / 1, and zero columns, which cannot divide, give the
    // same.
    EXPECT_EQ(world.Make(0, kBall)->DirectionQuantum, 255);
    EXPECT_EQ(world.Make(0, 5)->DirectionQuantum, 255);
}

TEST(ObjectCreation, FramesWiderThan255CellsAreRangeErrors) {
    ObjectWorldBuilder b = StandardWorld();
    // 64 x 256 pixels make 256 cells, one more than allowed.
    UnitClass wide = MakeUnit("Huge", 64 * 256, 16, {0, 0, 16, 16});
    wide.hasPictures = false;
    b.Unit(6, wide);
    ObjectWorld world(b);
    EXPECT_THROW(world.Make(0, 6), ERangeError);
}

TEST(ObjectCreation, PositionsAndMapCells) {
    ObjectWorld world(StandardWorld());
    TGPObject* ball = world.Make(4, kBall);
    ball->SetX(100);
    EXPECT_EQ(ball->MapColumn(), 1);
    ball->SetX(-1);
    // A position just left of the map still counts as column 0, not -1.
    EXPECT_EQ(ball->MapColumn(), 0);
    ball->SetParam(3, 130);
    EXPECT_EQ(ball->Y(), 130);
    EXPECT_EQ(ball->MapRow(), 2);
    // Positions must fit 16 signed bits, -32768 to 32767.
    EXPECT_THROW(ball->SetParam(2, 40000), ERangeError);
    EXPECT_THROW(ball->SetParam(3, -32769), ERangeError);
    EXPECT_EQ(ball->X(), -1) << "a refused position changes nothing";
    EXPECT_EQ(ball->XVisible(), -1 + 34);
    EXPECT_EQ(ball->YVisible(), 130 + 48);
}

}  // namespace
}  // namespace zorbrix
