/*
 * Tests what every structure can do without being a full game object: shaking, kind flags, named
 * widgets, class event bindings and the link to its owner and kernel. The shake tests come first
 * and rest on SignedRandom, which draws each offset. A shake is set up through numbered SetParam
 * codes, started by code 100 and then advanced by calls of Move, while ShakeEvents counts the
 * events fired on the way. Structures that need no kernel are built with a null owner.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/kernel/gp_random.h"
#include "engine/kernel/gp_structure.h"
#include "engine/stream/framework_errors.h"
#include "engine/stream/stream_errors.h"
#include "world_fixture.h"

namespace zorbrix {
namespace {

using testing::FixtureWorld;

// The results fit a draw from 0 to A - 1 in which values below A / 2 stay and the others turn
// negative. For 10 that keeps 0 to 4 and turns 5 to 9 into -5 to -9; for 3 the half is 1, so only
// 0 stays. The range is therefore lopsided, and amplitudes of 1 or less give 0.
TEST(SignedRandom, RangesFollowTheHalvedAmplitude) {
    struct Case {
        std::int32_t amplitude;
        std::set<std::int32_t> allowed;
    };
    const std::vector<Case> cases = {
        {10, {0, 1, 2, 3, 4, -5, -6, -7, -8, -9}}, {1, {0}}, {0, {0}}, {-7, {0}}, {3, {0, -1, -2}},
    };
    for (const Case& c : cases) {
        TGPRandom random(12345);
        std::set<std::int32_t> seen;
        // Enough draws for each allowed value to turn up, so the sets can be compared for equality
        // and not just for strays. The fixed seed makes the outcome the same in each run.
        for (int i = 0; i < 2000; ++i) {
            const std::int32_t r = SignedRandom(random, c.amplitude);
            EXPECT_TRUE(c.allowed.count(r)) << "A=" << c.amplitude << " gave " << r;
            seen.insert(r);
        }
        EXPECT_EQ(seen, c.allowed) << "A=" << c.amplitude;
    }
}

// An empty range yields 0 without using up a draw. If it did advance the state, later draws would
// differ and a seeded run would no longer repeat.
TEST(SignedRandom, EmptyRangeLeavesTheGeneratorAlone) {
    TGPRandom random(99);
    const std::uint32_t before = random.State();
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Next(-4), 0);
    EXPECT_EQ(random.State(), before);
}

TEST(SignedRandom, SameSeedSameSequence) {
    TGPRandom a(7), b(7);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.Next(1000), b.Next(1000));
    }
}

// Counts the shake events of one structure. The handlers hold a pointer to this object, so it must
// stay in place for as long as the structure can fire.
struct ShakeEvents {
    int begin = 0;
    int step = 0;
    int end = 0;
    int change = 0;
    void Bind(TGPStructure& s) {
        s.OnGPBeginVibration = [this](TGPStructure&) { ++begin; };
        s.OnGPVibration = [this](TGPStructure&) { ++step; };
        s.OnGPEndVibration = [this](TGPStructure&) { ++end; };
        s.OnVibrationChange = [this](TGPStructure&, std::uint8_t, std::array<std::uint8_t, 8>&,
                                     std::int32_t) { ++change; };
    }
};

// Sets the parameters before code 100, which starts the shake. The order matters: the parameter
// codes reset the step state, so setting one later would disturb a shake already under way.
void StartShake(TGPStructure& s, std::int32_t ticksPerStep, std::int32_t ax, std::int32_t ay,
                std::int32_t decayX, std::int32_t decayY, std::int32_t maxSteps, std::int32_t style) {
    s.SetParam(101, ticksPerStep);
    s.SetParam(102, ax);
    s.SetParam(103, ay);
    s.SetParam(104, decayX);
    s.SetParam(105, decayY);
    s.SetParam(107, maxSteps);
    s.SetParam(108, style);
    s.SetParam(100, 1);
}

// One Move call is one tick of the shake clock; the mode, area and data do not matter here.
void Tick(TGPStructure& s) {
    s.Move(0, TGPRect{}, nullptr);
}

TEST(Shake, ZeroTicksPerStepStepsEverySecondTick) {
    FixtureWorld world;
    TGPStructure s(world.kernel.get(), 5);
    ShakeEvents events;
    events.Bind(s);
    StartShake(s, 0, 10, 10, 0, 0, 0, 1);
    EXPECT_EQ(events.begin, 1);
    // Even with 0 ticks per step the first tick only counts and the second one steps, so six ticks
    // give three steps.
    std::vector<int> stepsAfter;
    for (int t = 0; t < 6; ++t) {
        Tick(s);
        stepsAfter.push_back(events.step);
    }
    EXPECT_EQ(stepsAfter, (std::vector<int>{0, 1, 1, 2, 2, 3}));
}

TEST(Shake, ConstantStyleStaysWithinTheAmplitudes) {
    FixtureWorld world;
    TGPStructure s(world.kernel.get(), 5);
    StartShake(s, 0, 10, 4, 0, 0, 0, 1);
    for (int t = 0; t < 400; ++t) {
        Tick(s);
        // The bounds follow from the lopsided draw: amplitude 10 gives -9 to 4, and amplitude 4
        // gives -3 to 1.
        EXPECT_GE(s.Shake.ShakeX, -9);
        EXPECT_LE(s.Shake.ShakeX, 4);
        EXPECT_GE(s.Shake.ShakeY, -3);
        EXPECT_LE(s.Shake.ShakeY, 1);
    }
    // Style 1 has no end of its own; after 400 ticks it still runs.
    EXPECT_NE(s.Shake.VibrationMode, 0);
}

TEST(Shake, DecayingStyleWithNoStepsStopsAtItsFirstStep) {
    FixtureWorld world;
    TGPStructure s(world.kernel.get(), 5);
    ShakeEvents events;
    events.Bind(s);
    // With a step limit of 0 the first step already exceeds it. That step is still counted, then
    // the shake ends and its offset returns to 0.
    StartShake(s, 0, 10, 10, 1, 1, 0, 2);
    Tick(s);  // only counts
    EXPECT_EQ(s.Shake.VibrationMode, 1);
    Tick(s);
    EXPECT_EQ(events.step, 1);
    EXPECT_EQ(events.end, 1);
    EXPECT_EQ(s.Shake.VibrationMode, 0);
    EXPECT_EQ(s.Shake.ShakeX, 0);
}

TEST(Shake, DecayingStyleEndsAfterMaxSteps) {
    FixtureWorld world;
    TGPStructure s(world.kernel.get(), 5);
    ShakeEvents events;
    events.Bind(s);
    StartShake(s, 0, 20, 20, 1, 1, 3, 2);
    // Steps fall on every second tick, so the fourth comes at tick 8. The bound of 20 keeps a
    // shake that never ends from hanging the test.
    for (int t = 0; t < 20 && s.Shake.VibrationMode != 0; ++t) {
        Tick(s);
    }
    EXPECT_EQ(events.step, 4);  // three decaying steps, the fourth ends it
    EXPECT_EQ(events.end, 1);
    EXPECT_DOUBLE_EQ(s.Shake.CurrentAmplitudeX, 20.0);  // the stop resets it to the amplitude
}

TEST(Shake, UsedUpStyleStopsWhenBothAmplitudesAreSpent) {
    FixtureWorld world;
    TGPStructure s(world.kernel.get(), 5);
    ShakeEvents events;
    events.Bind(s);
    // The step limit is 0 here too, but it does not cut style 3 short: this style runs until both
    // amplitudes are used up.
    StartShake(s, 0, 3, 2, 1, 1, 0, 3);
    int steps = 0;
    for (int t = 0; t < 50 && s.Shake.VibrationMode != 0; ++t) {
        Tick(s);
        steps = events.step;
    }
    // X: 3 -> 2 -> 1, Y: 2 -> 1; the third step finds nothing left.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(events.end, 1);
}

TEST(Shake, LockedObjectsKeepTheirOffsets) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(0);
    auto& object = world.Make(nation, 12, 0, 0);
    // The shake itself starts and ticks as usual, with amplitudes of 30, but a locked object must
    // not be displaced by it.
    object.shakeLocked = true;
    StartShake(object, 0, 30, 30, 0, 0, 0, 1);
    for (int t = 0; t < 10; ++t) {
        Tick(object);
        EXPECT_EQ(object.Shake.ShakeX, 0);
        EXPECT_EQ(object.Shake.ShakeY, 0);
    }
}

TEST(Shake, RestartFiresEndWithoutBegin) {
    TGPStructure s(nullptr, 0);
    ShakeEvents events;
    events.Bind(s);
    s.SetParam(100, 1);
    // Starting a running shake again ends the old one, which fires the end event, but fires no
    // second begin. The change event comes with each start.
    s.SetParam(100, 2);
    EXPECT_EQ(events.begin, 1);
    EXPECT_EQ(events.end, 1);
    EXPECT_EQ(events.change, 2);
    s.SetParam(100, 0);
    EXPECT_EQ(events.end, 2);
}

TEST(Shake, SilentStopFiresNoEndAndKeepsTheOffsets) {
    TGPStructure s(nullptr, 0);
    ShakeEvents events;
    events.Bind(s);
    s.SetParam(100, 1);
    s.Shake.ShakeX = 3;
    // Code 111 ends the shake without the end event, though the change event still fires. Unlike a
    // stop by code 100, it leaves the last offset where it was.
    s.SetParam(111, 0);
    EXPECT_EQ(events.end, 0);
    EXPECT_EQ(events.change, 2);
    EXPECT_EQ(s.Shake.VibrationMode, 0);
    EXPECT_EQ(s.Shake.ShakeX, 3);
}

TEST(Shake, ParameterCodesResetTheStepState) {
    TGPStructure s(nullptr, 0);
    // 300 wraps to 300 - 256 = 44, and the current amplitude is refilled from the wrapped value.
    s.SetParam(102, 300);  // mod 256
    EXPECT_EQ(s.Shake.AmplitudeX, 44);
    EXPECT_DOUBLE_EQ(s.Shake.CurrentAmplitudeX, 44.0);
    s.Shake.StepCount = 5;
    s.Shake.VibrationTick = 2;
    s.SetParam(106, 9);  // the reset after the code wins
    EXPECT_EQ(s.Shake.StepCount, 0);
    EXPECT_EQ(s.Shake.VibrationTick, 0);
    // The style does not wrap as the amplitude does: a value above 255 is refused.
    EXPECT_THROW(s.SetParam(108, 256), ERangeError);
    TGPStructure target(nullptr, 0);
    // A target set beforehand survives the start and is dropped by the stop, so it has to be set
    // anew for a later shake.
    s.SetVibrationTarget(&target);
    s.SetParam(100, 1);
    EXPECT_EQ(s.Shake.VibrationTarget, &target);
    s.SetParam(100, 0);
    EXPECT_EQ(s.Shake.VibrationTarget, nullptr);
}

TEST(Shake, MakeShakeBlockStartsWithFullAmplitudes) {
    TShakeBlock block;
    block.ShakeX = 9;
    // The third argument is the X amplitude and the last the Y amplitude, with the style between
    // them. The old offset of 9 shows that the block is cleared and not just added to.
    MakeShakeBlock(0, 0, 30, block, 3, 0, 0.3, 0.3, 35);
    EXPECT_EQ(block.ShakeX, 0);
    EXPECT_EQ(block.AmplitudeX, 30);
    EXPECT_EQ(block.AmplitudeY, 35);
    EXPECT_DOUBLE_EQ(block.CurrentAmplitudeY, 35.0);
    EXPECT_EQ(block.VibrationStyle, 3);
}

TEST(SetKind, SetsClearsAndAlwaysFires) {
    TGPStructure s(nullptr, 0);
    std::vector<std::int32_t> fired;
    std::vector<std::uint32_t> flagsWhenFired;
    // Records the flags as they are when the event fires. The first entry is 0, which shows that
    // the event comes before the change, so a handler sees the old flags.
    s.OnGPSetKind = [&](TGPStructure&, std::int32_t v) {
        fired.push_back(v);
        flagsWhenFired.push_back(s.KindFlags);
    };
    s.SetKind(0x400000 | 0x10);
    EXPECT_EQ(s.KindFlags, 0x400010u);
    // Zero changes no bits but still fires the event.
    s.SetKind(0);
    EXPECT_EQ(s.KindFlags, 0x400010u);
    // As a signed number this is -0x400000. A negative value clears the bits of its absolute
    // value, so 0x400010 becomes 0x10.
    s.SetKind(static_cast<std::int32_t>(0xFFC00000u));  // clears 400000 hexadecimal
    EXPECT_EQ(s.KindFlags, 0x10u);
    EXPECT_EQ(fired, (std::vector<std::int32_t>{0x400010, 0, static_cast<std::int32_t>(0xFFC00000u)}));
    EXPECT_EQ(flagsWhenFired, (std::vector<std::uint32_t>{0, 0x400010, 0x400010}));
}

TEST(Widgets, DuplicateNamesAndLookups) {
    TGPStructure root(nullptr, 0);
    auto a = std::make_unique<TGPStructure>(&root, 0);
    a->Name = "MainMenu";
    TGPStructure::AddWidget(root, std::move(a));
    auto b = std::make_unique<TGPStructure>(&root, 0);
    // Differs from the first name only in case, which counts as a duplicate. The message gives the
    // spelling of the refused widget, and that widget is not added, so the count below stays 1.
    b->Name = "MAINMENU";
    try {
        TGPStructure::AddWidget(root, std::move(b));
        FAIL() << "duplicate accepted";
    } catch (const EComponentError& e) {
        EXPECT_STREQ(e.what(), "A component named MAINMENU already exists");
    }
    // With false as the first argument a name that is already taken passes.
    EXPECT_NO_THROW(root.ValidateName(false, "x", "MainMenu"));
    EXPECT_NO_THROW(root.ValidateName(true, "mainmenu", "MainMenu"));  // a rename to itself
    EXPECT_EQ(root.FindWidget(""), nullptr);
    EXPECT_NE(root.FindWidget("mainMENU"), nullptr);
    EXPECT_EQ(root.WidgetCount(), 1);
    try {
        root.WidgetAt(1);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (1)");
    }
}

TEST(ClassEvents, FirstBindingWinsAndMatchSelectsClasses) {
    TGPStructure nation(nullptr, 1);
    // Fires only for class 12: match 0 compares the class exactly.
    int first = 0, second = 0, moved = 0;
    nation.BindClassEvent(
        2, 12, [&](TGPStructure&) { ++first; }, 0, ce_BeginVibration);
    // Same scope and event as the binding above, so it is dropped although its class differs. That
    // leaves three of the four bindings stored, and second stays 0.
    nation.BindClassEvent(
        2, 13, [&](TGPStructure&) { ++second; }, 2, ce_BeginVibration);
    // Match 2 with class 0 takes in any class, which is how the structure of class 40 gets its
    // move handler.
    nation.BindClassEvent(
        2, 0, [&](TGPStructure&) { ++moved; }, 2, ce_Move);
    nation.BindClassEvent(
        2, 0, [&](TGPStructure&) {}, 2, 9);  // skipped when applied
    ASSERT_EQ(nation.ClassEventBindings()->size(), 3u);

    TGPStructure brick(nullptr, 12), other(nullptr, 40);
    nation.ApplyClassEvents(2, brick);
    nation.ApplyClassEvents(2, other);
    nation.ApplyClassEvents(1, other);  // only scope 2 acts
    ASSERT_TRUE(brick.OnGPBeginVibration);
    brick.OnGPBeginVibration(brick);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(other.OnGPBeginVibration);
    ASSERT_TRUE(other.OnGPMove);
    other.OnGPMove(other);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(second, 0);
}

TEST(Owner, KernelComesFromTheOwnerChain) {
    FixtureWorld world;
    // Only the map is passed in; the kernel is found through it.
    TGPStructure child(world.kernel->Map(), 0);
    EXPECT_EQ(child.Kernel(), world.kernel.get());
    EXPECT_EQ(child.Owner(), world.kernel->Map());
    child.SetOwner(nullptr);
    EXPECT_EQ(child.Kernel(), world.kernel.get());  // left as it was
    EXPECT_EQ(child.Owner(), nullptr);
    EXPECT_TRUE(child.Visible);
}

}  // namespace
}  // namespace zorbrix
