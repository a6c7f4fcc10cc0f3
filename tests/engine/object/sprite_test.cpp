/*
 * Checks how a sprite starts, takes slides and reports a bad state, then how a whole world replays
 * from its seed. Each test builds its own ObjectWorld from StandardWorld and creates sprites on
 * that world's kernel, so the world has to outlive them. The slide test carries one sprite through
 * a chain of slides, and each step relies on the slide left by the step before.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "standard_world.h"

namespace zorbrix {
namespace {

using namespace testing;

// A sprite kind that keeps the generic slide rule (as map elements and widgets do).
class PlainSprite : public TGPSprite {
public:
    using TGPSprite::TGPSprite;
    void LoadImages() override {}
};

TEST(Sprite, StartsLoadedWithAShakeReadyButOff) {
    ObjectWorld world(StandardWorld());
    std::set<std::int32_t> amplitudes;
    // Forty sprites give eighty amplitudes, enough for each value from 3 to 7 to turn up. The set
    // comparison fails on a value outside that range as well as on one that never appears.
    for (int i = 0; i < 40; ++i) {
        PlainSprite sprite(world.kernel.get(), 5);
        EXPECT_TRUE(sprite.Loaded);
        EXPECT_TRUE(sprite.Refresh);
        EXPECT_EQ(sprite.FrameRow, 0);
        EXPECT_EQ(sprite.IDClass, 5);
        EXPECT_EQ(sprite.Shake.VibrationMode, 0);
        EXPECT_EQ(sprite.Shake.VibrationStyle, 3);
        EXPECT_DOUBLE_EQ(sprite.Shake.DecayX, 0.8);
        EXPECT_DOUBLE_EQ(sprite.Shake.CurrentAmplitudeY, sprite.Shake.AmplitudeY);
        amplitudes.insert(sprite.Shake.AmplitudeX);
        amplitudes.insert(sprite.Shake.AmplitudeY);
    }
    EXPECT_EQ(amplitudes, (std::set<std::int32_t>{3, 4, 5, 6, 7}));
}

TEST(Sprite, GenericSlideRuleWithARandomStartRow) {
    ObjectWorld world(StandardWorld());
    PlainSprite sprite(world.kernel.get(), 5);
    TOneSlide slide;
    slide.LinesHeight = 4;
    slide.HTicksPerChange = 4;
    slide.StyleHTicks = TStyleHTicks::sh_RandomAnimation;
    std::set<std::int32_t> rows;
    // Sixty separate copies give SetSlide a new address each round, because a slide that is
    // already shown is ignored and would draw no new row.
    std::vector<TOneSlide> slides(60, slide);
    for (TOneSlide& s : slides) {
        sprite.SetSlide(&s);
        rows.insert(sprite.FrameRow);
        EXPECT_EQ(sprite.Clock().Period(), 6);
        EXPECT_EQ(sprite.Clock().Counter(), 0);
        // One step takes the counter from 0 to 2, so a restart by the second SetSlide would show
        // up as 0.
        sprite.Clock().Step();
        sprite.SetSlide(&s);
        EXPECT_EQ(sprite.Clock().Counter(), 2) << "taking the slide shown changes nothing";
        sprite.SetSlide(std::monostate{});
        sprite.SetSlide(static_cast<TOneSlide*>(nullptr));
        EXPECT_EQ(sprite.UnitSlide(), &s) << "nothing replaces the slide with none";
    }
    EXPECT_EQ(rows, (std::set<std::int32_t>{0, 1, 2})) << "0 .. LinesHeight - 2";

    TOneSlide single;
    // With one row the range 0 .. LinesHeight - 2 is empty, and the row has to be 0.
    single.LinesHeight = 1;
    single.StyleHTicks = TStyleHTicks::sh_RandomAnimation;
    sprite.SetSlide(&single);
    EXPECT_EQ(sprite.FrameRow, 0);

    TOneSlide shorter;
    shorter.LinesHeight = 2;
    sprite.FrameRow = 5;
    sprite.SetSlide(&shorter);
    EXPECT_EQ(sprite.FrameRow, 0) << "a row past the grid starts over";

    TOneSlide tooSlow;
    // The rejected slide must leave the former one in place, so the error has to come before the
    // sprite changes.
    tooSlow.HTicksPerChange = 171;
    EXPECT_THROW(sprite.SetSlide(&tooSlow), ERangeError);
    EXPECT_EQ(sprite.UnitSlide(), &shorter);
}

TEST(Sprite, LoadOneSlideOutsideTheClass) {
    ObjectWorld world(StandardWorld());
    PlainSprite sprite(world.kernel.get(), 5);
    try {
        sprite.LoadOneSlide(1);
        ADD_FAILURE() << "no slides, no state";
    } catch (const EDebug& e) {
        EXPECT_STREQ(e.what(),
                     "An attempt to load a nonexisting state 1 for the object 5. Caller: LoadOneSlide");
    }
    EXPECT_TRUE(sprite.Attach(nullptr, 7));
    EXPECT_EQ(sprite.AttachMode, 7);
}

// Everything random comes from the kernel's generator: the same seed replays the same run.
TEST(Sprite, RunsReplayFromTheirSeed) {
    auto run = [](std::uint32_t seed) {
        ObjectWorld world(StandardWorld(), seed);
        // Nine bricks fill a row at a pitch of 64; the tenth, i = 9, lands at x 0, y 64.
        for (int i = 0; i < 10; ++i) {
            TGPObject* brick = world.Make(0, kBrick, 64 * (i % 9), 64 * (i / 9));
            brick->Splinter(brick, 1, {kFragment});
        }
        world.Make(4, kBall);
        for (int tick = 0; tick < 100; ++tick) {
            world.kernel->MoveWorld();
            for (TGPStructure* s : world.Nation(6).Objects().Snapshot()) {
                auto* piece = static_cast<TGPObject*>(s);
                piece->StepX();
                piece->StepY();
            }
        }
        return world.kernel->StateDigest();
    };
    EXPECT_EQ(run(11), run(11));
    // Without this check a digest that ignored the random draws would pass.
    EXPECT_NE(run(11), run(12));
}

}  // namespace
}  // namespace zorbrix
