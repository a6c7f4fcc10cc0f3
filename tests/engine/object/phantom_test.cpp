/*
 * Tests phantoms, effect sprites that belong to an owner: how their strips advance and end, where
 * they attach, who draws them and how they enter and leave the pool. StepFrame drives the
 * animation and turns a finished phantom into carrion, which pools it and takes it off its owner's
 * children. Attach and SetParam fix the position, and DrawOn or the owner's Draw puts it on the
 * surface, where single pixels are checked. The last test covers the plain effect, which changes
 * class instead of ending.
 */
#include <gtest/gtest.h>

#include <vector>

#include "standard_world.h"

namespace zorbrix {
namespace {

using namespace testing;

class Phantoms : public ::testing::Test {
protected:
    // Gives null if the new sprite isn't a phantom. The owner decides which children list holds it
    // and whose Draw shows it.
    TGPPhantom* Take(TGPStructure* owner, std::int32_t idClass) {
        return dynamic_cast<TGPPhantom*>(world.kernel->NewSprite(sk_Phantom, owner, idClass, false));
    }
    // Frame indices of successive steps until the phantom dies (at most n steps).
    std::vector<std::int32_t> Play(TGPPhantom& phantom, int n) {
        std::vector<std::int32_t> frames;
        // Carrion is tested before a step, so the list includes the frame returned by the step
        // that ended the phantom.
        for (int i = 0; i < n && !phantom.Carrion; ++i) {
            frames.push_back(phantom.StepFrame());
        }
        return frames;
    }
    bool Pooled(TGPPhantom* phantom) { return world.Phantoms().IsPooled(*phantom); }

    ObjectWorld world{StandardWorld()};
};

TEST_F(Phantoms, AStandardStripWithoutLifeLimitPlaysOnceAndDies) {
    TGPPhantom* spark = Take(world.kernel.get(), kSpark);
    ASSERT_NE(spark, nullptr);
    // After the first step each frame lasts two steps; the eighth step finds the strip at its end,
    // returns 3 once more and ends the phantom.
    EXPECT_EQ(Play(*spark, 20), (std::vector<std::int32_t>{0, 1, 1, 2, 2, 3, 3, 3}));
    EXPECT_TRUE(spark->Carrion);
    EXPECT_TRUE(Pooled(spark));
    EXPECT_FALSE(world.kernel->Children()->Contains(spark));
}

TEST_F(Phantoms, ALifeLimitEndsTheStripEarly) {
    TGPPhantom* phantom = Take(world.kernel.get(), kTenTicks);
    // One frame per step; at the strip's end with fewer than 3 steps of life left it dies.
    EXPECT_EQ(Play(*phantom, 20), (std::vector<std::int32_t>{1, 2, 3, 0, 1, 2, 3, 3}));
    EXPECT_TRUE(Pooled(phantom));
    EXPECT_EQ(phantom->LifeCounter, 0);

    TGPPhantom* counted = Take(world.kernel.get(), kTenTicks);
    EXPECT_EQ(counted, phantom) << "the pooled phantom is taken again";
    // The earlier run may have stopped on another frame, and the expected list assumes a start at
    // 0.
    counted->FrameIndex = 0;
    counted->LifeLimit = 3;
    // With a limit of 3 too little life is left at the first strip end, so it doesn't wrap to 0 as
    // the first run did.
    EXPECT_EQ(Play(*counted, 20), (std::vector<std::int32_t>{1, 2, 3, 3}));
}

TEST_F(Phantoms, WithoutAPeriodAPlainStripNeverMoves) {
    TGPPhantom* glow = Take(world.kernel.get(), kGlow);
    // Parentheses make ten zeros; braces would make the two elements 10 and 0.
    EXPECT_EQ(Play(*glow, 10), std::vector<std::int32_t>(10, 0));
    EXPECT_FALSE(glow->Carrion);
}

TEST_F(Phantoms, AttachPlacesOverTheTarget) {
    TGPObject* paddle = world.Make(3, kPaddle, 200, 400);
    TGPPhantom* phantom = Take(paddle, kGlow);
    EXPECT_TRUE(phantom->Attach(paddle, 4));
    // Centred on x: half the paddle's 96 less half the phantom's 8 gives 200 + 48 - 4 = 244. Mode
    // 3 centres y the same way, 400 + 8 - 4 = 404.
    EXPECT_EQ(phantom->X, 200 + 48 - 4);
    EXPECT_EQ(phantom->Y, 400 + 16) << "its top edge on the target's bottom edge";
    EXPECT_TRUE(phantom->Attach(paddle, 3));
    EXPECT_EQ(phantom->Y, 400 + 8 - 4);
    EXPECT_TRUE(phantom->Attach(&world.Map(), 5));
    // The map is 9 x 64 = 576 pixels wide and high, so its middle is 288; less the origin and half
    // the phantom this gives 250 and, on y, 236.
    EXPECT_EQ(phantom->X, -34 + 288 - 4);
    EXPECT_EQ(phantom->Y, -48 + 288 - 4);
    EXPECT_FALSE(phantom->Attach(paddle, -1));
    EXPECT_FALSE(phantom->Attach(world.kernel.get(), 3));
    EXPECT_FALSE(phantom->Attach(paddle, 7));
    // A refused call still stores the mode, so AttachMode alone doesn't tell whether a phantom is
    // attached.
    EXPECT_EQ(phantom->AttachMode, 7);
}

TEST_F(Phantoms, OwnersKeepAndDrawTheirPhantoms) {
    TGPObject* paddle = world.Make(3, kPaddle, 200, 400);
    TGPPhantom* onKernel = Take(world.kernel.get(), kGlow);
    TGPPhantom* onMap = Take(&world.Map(), kGlow);
    TGPPhantom* onObject = Take(paddle, kGlow);
    EXPECT_TRUE(world.kernel->Children()->Contains(onKernel));
    EXPECT_TRUE(world.Map().Children()->Contains(onMap));
    EXPECT_TRUE(paddle->Children()->Contains(onObject));
    EXPECT_FALSE(world.kernel->Children()->Contains(onObject));

    // Codes 2 and 3 set x and y. The phantoms are 20 pixels apart and 8 wide, so each pixel tested
    // below belongs to one of them.
    onKernel->SetParam(2, 10);
    onKernel->SetParam(3, 10);
    onMap->SetParam(2, 30);
    onMap->SetParam(3, 10);
    onObject->SetParam(2, 50);
    onObject->SetParam(3, 10);
    auto& surface = world.display.surface;
    surface.Fill(0);
    world.Map().Draw();
    EXPECT_EQ(surface.Pixel(10, 10), 0);
    EXPECT_NE(surface.Pixel(30, 10), 0) << "the map draws its own";
    EXPECT_EQ(surface.Pixel(50, 10), 0);
    paddle->Draw();
    EXPECT_NE(surface.Pixel(50, 10), 0) << "right after the object";
    EXPECT_EQ(surface.Pixel(10, 10), 0);
}

TEST_F(Phantoms, OffsetPhantomsFollowTheirHost) {
    TGPObject* paddle = world.Make(3, kPaddle, 200, 400);
    TGPPhantom* halo = Take(paddle, kHalo);
    halo->OffX = 5;
    halo->OffY = -8;
    auto& surface = world.display.surface;
    surface.Fill(0);
    halo->DrawOn(paddle);
    EXPECT_NE(surface.Pixel(200 + 5 + 34, 400 - 8 + 48), 0);
    // The neighbour to the left must stay empty, which pins the edge and not just the coverage.
    EXPECT_EQ(surface.Pixel(200 + 4 + 34, 400 - 8 + 48), 0);
}

TEST_F(Phantoms, OrbitAroundAnObject) {
    TGPObject* paddle = world.Make(3, kPaddle, 200, 400);
    TGPPhantom* orbit = Take(paddle, kGlow);
    orbit->SetParam(8, 1);
    orbit->SetParam(1, 32);  // with column 0 the angle is 0
    orbit->SetParam(4, 10);
    orbit->SetParam(5, 10);
    auto& surface = world.display.surface;
    surface.Fill(0);
    orbit->DrawOn(paddle);
    // (96 / 2 - 4) + (200 + 34 - 10), (16 / 2 - 4) + (400 + 48 - 10)
    EXPECT_NE(surface.Pixel(44 + 224, 4 + 438), 0);
    EXPECT_EQ(surface.Pixel(43 + 224, 4 + 438), 0);
}

TEST_F(Phantoms, CarrionAndVisibility) {
    TGPPhantom* phantom = Take(world.kernel.get(), kGlow);
    phantom->SetParam(6, 0);
    EXPECT_FALSE(phantom->Visible);
    EXPECT_TRUE(world.kernel->Children()->Contains(phantom)) << "only invisible, still listed";
    phantom->SetCarrion(true);
    EXPECT_TRUE(Pooled(phantom));
    // A frame other than 0 makes the reset visible when the phantom is revived.
    phantom->FrameIndex = 3;
    phantom->SetParam(6, 1);
    EXPECT_FALSE(Pooled(phantom)) << "made visible again it leaves the pool";
    EXPECT_FALSE(phantom->Carrion);
    EXPECT_EQ(phantom->FrameIndex, 0);
    EXPECT_TRUE(world.kernel->Children()->Contains(phantom));
    phantom->SetCarrion(true);
    // Restore is a second way back from the pool; like code 6 it puts the phantom on its owner's
    // list again.
    world.Phantoms().Restore(*phantom);
    EXPECT_FALSE(Pooled(phantom));
    EXPECT_TRUE(world.kernel->Children()->Contains(phantom));
}

TEST_F(Phantoms, ShakeCodesAreIgnored) {
    TGPPhantom* phantom = Take(world.kernel.get(), kGlow);
    phantom->SetParam(102, 9);
    phantom->SetParam(100, 1);
    EXPECT_EQ(phantom->Shake.VibrationMode, 0);
}

TEST_F(Phantoms, ThePointerOverAPhantomThatShowsForTheCursor) {
    TGPPhantom* phantom = Take(world.kernel.get(), kGlow);
    phantom->Definition()->VisibleForCursor = 1;
    phantom->SetParam(2, 100);
    phantom->SetParam(3, 100);
    TGPStructure* hot = nullptr;
    world.Settings().PointerOver = [&hot](TGPStructure& s) { hot = &s; };
    // The phantom covers 100 to 107 on both axes, so 103, 107 is on its last row and x 108 is the
    // first column outside.
    world.kernel->MouseX = 103;
    world.kernel->MouseY = 107;
    phantom->DrawOn(world.kernel.get());
    EXPECT_EQ(hot, phantom);
    hot = nullptr;
    world.kernel->MouseX = 108;
    phantom->DrawOn(world.kernel.get());
    EXPECT_EQ(hot, nullptr);
}

TEST_F(Phantoms, ObjectsReleaseTheirPhantomsWhenPooled) {
    TGPObject* paddle = world.Make(3, kPaddle, 200, 400);
    TGPPhantom* phantom = Take(paddle, kGlow);
    paddle->Die(true);
    EXPECT_TRUE(Pooled(phantom));
    EXPECT_TRUE(paddle->Children()->Empty());
}

TEST_F(Phantoms, StripWalkOfPlainEffectsTurnsIntoTheirReturnClass) {
    TOneEffects* definition = TheAnimationCaches().Effects.FindOrLoad(world.kernel->Definitions(), kGlow);
    ASSERT_NE(definition, nullptr);
    // The cached definition is edited before the effect is made. The change ends with this world,
    // whose destructor clears the caches.
    definition->TimeLifes = 2;
    definition->RetIDName = kSpark;
    TGPEffects effect(world.kernel.get(), kGlow);
    std::vector<std::int32_t> frames;
    for (int i = 0; i < 3; ++i) {
        frames.push_back(effect.StepFrame());
    }
    // Two frame changes use up TimeLifes; the third step gives 1 again, not a frame after 2,
    // because the class has changed.
    EXPECT_EQ(frames, (std::vector<std::int32_t>{1, 2, 1}));
    EXPECT_EQ(effect.IDClass, kSpark) << "after TimeLifes frame changes";
    effect.SetIDClass(kSpark);
    EXPECT_EQ(effect.LifeCounter, 0);
}

}  // namespace
}  // namespace zorbrix
