/*
 * Runs a fixture kernel with the real command line and executor, from the queuing of a command to
 * its effect on sounds, forms and music. Commands wait in the line until the tick has moved and
 * drawn the world, or until a test calls RunCommands. A record may therefore name a structure that
 * an earlier record of the same run has freed. The kernel guards against this by comparing the
 * structure's serial before the pointer is used, and the tests cover both freed and merely pooled
 * sources.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/kernel/gp_kernel.h"
#include "engine/rules/kernel_rules.h"
#include "tests/engine/kernel/form_fixture.h"
#include "tests/engine/kernel/music_fixture.h"
#include "tests/engine/kernel/world_fixture.h"

// The kernel's tick, forms and level release with the real command line and executor.

namespace zorbrix {
namespace {

using testing::FixtureForm;
using testing::FixtureMusic;
using testing::FixtureObject;

// The fixture world with the rules library's command line in place of the test's.
struct RulesWorld : testing::FixtureWorld {
    RulesWorld() {
        // The fixture's own rules must go first; the RulesOf call that follows then supplies the
        // real ones, and its return value is not needed.
        kernel->SetRules(nullptr);
        RulesOf(*kernel);
    }
    // Looks the line up through the kernel on each call, so the tests append to the same line that
    // Tick and RunCommands work off.
    TExecuteLine& Line() { return RulesOf(*kernel).CommandLine(); }
};

// What the sound player was handed: the wave and the source's class (-1 without a source).
class RecordingSounds : public ISoundRequests {
public:
    // Reads the class from the source at play time and not when the sound was queued, so it
    // depends on the executor passing null or a structure that still exists.
    void PlaySoundRequest(TGPKernel&, std::span<const TCommandWord> record, TGPStructure* source) override {
        played.push_back(
            {static_cast<std::int16_t>(record[1] & 0xFFFF), source != nullptr ? source->IDClass : -1});
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> played;
};

// ---- Tick

TEST(RulesTick, CommandsQueuedWhileMovingRunAtTheEndOfTheSameTick) {
    RulesWorld w;
    std::vector<std::string> order;
    FixtureObject& object = w.Make(w.kernel->NationByKey(0), 12, 0, 0);
    w.kernel->OnDraw = [&](TGPStructure&) { order.push_back("draw"); };
    w.kernel->OnGPNextLevel = [&](TGPStructure&) { order.push_back("next level"); };
    // Queues the next level in the middle of the move phase. It must not take effect there, as the
    // other objects and the drawing still need the level.
    object.onMove = [&](FixtureObject&, std::uint8_t) {
        order.push_back("move");
        w.Line().AddNextLevel();
    };
    w.kernel->Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"move", "draw", "next level"}));
    // Tick has emptied the line, so the command cannot run a second time in the following tick.
    EXPECT_EQ(w.Line().End(), 0);
}

// ---- Handles in records

TEST(RulesHandles, ASoundWhoseSourceWasFreedEarlierInTheLineIsDropped) {
    RulesWorld w;
    auto sounds = std::make_unique<RecordingSounds>();
    RecordingSounds* seen = sounds.get();
    w.kernel->SoundRequests = std::move(sounds);
    FixtureObject& brick = w.Make(w.kernel->NationByKey(0), 12, 0, 0);
    // The next level releases this one: the brick goes to the pool and the pool is emptied.
    w.kernel->OnGPNextLevel = [&](TGPStructure&) { w.kernel->ReleaseLevel(); };
    // Order matters: the release has to run before the sounds, so that the brick's pointer is
    // already stale when its record comes up.
    w.Line().AddNextLevel();
    w.Line().AddSound(3, &brick, 10, 10, 1, 0, 1);
    w.Line().AddSound(4, nullptr, 10, 10, 1, 0, 1);
    w.kernel->RunCommands();
    // The sound without a source still plays; the one of the freed brick does not.
    EXPECT_EQ(seen->played, (std::vector<std::pair<std::int32_t, std::int32_t>>{{4, -1}}));
}

// A pooled object keeps its memory, its serial and its class, so the sound is passed on with class
// 12. This is the counterpart of the freed brick, where the whole sound is dropped.
TEST(RulesHandles, ASourceThatOnlyWentToThePoolStillNamesItsClass) {
    RulesWorld w;
    auto sounds = std::make_unique<RecordingSounds>();
    RecordingSounds* seen = sounds.get();
    w.kernel->SoundRequests = std::move(sounds);
    FixtureObject& brick = w.Make(w.kernel->NationByKey(0), 12, 0, 0);
    w.Line().AddEndGames();  // every object goes to the pool, none is freed
    w.Line().AddSound(3, &brick, 10, 10, 1, 0, 1);
    w.kernel->RunCommands();
    EXPECT_EQ(seen->played, (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 12}}));
}

// StillHolds needs both an address the kernel can find and the serial belonging to it. The serial
// guards against a new structure that was given the address of an old one: the address alone would
// match, the serial would not.
TEST(RulesHandles, TheKernelHoldsAStructureOnlyWithItsOwnSerial) {
    RulesWorld w;
    FixtureObject& brick = w.Make(w.kernel->NationByKey(0), 12, 0, 0);
    std::vector<std::string> log;
    auto& menu =
        TGPStructure::AddWidget(*w.kernel, std::make_unique<FixtureForm>(w.kernel.get(), "Menu", &log));
    // Hangs below the menu and not directly below the kernel, so finding it requires a search
    // through nested widgets.
    auto& button = TGPStructure::AddWidget(menu, std::make_unique<FixtureForm>(&menu, "Button", &log));
    // Names the kernel as its parent but is never added to it, so it is not held even with its
    // correct serial.
    TGPStructure loose(w.kernel.get(), 0);
    struct Case {
        const TGPStructure* structure;
        std::uint64_t serial;
        bool held;
    };
    const std::vector<Case> cases{
        {&brick, brick.Serial(), true},
        {&brick, brick.Serial() + 1, false},
        {w.kernel.get(), w.kernel->Serial(), true},
        {w.kernel->Map(), w.kernel->Map()->Serial(), true},
        {&menu, menu.Serial(), true},
        {&button, button.Serial(), true},
        {&loose, loose.Serial(), false},
        {nullptr, 0, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(w.kernel->StillHolds(cases[i].structure, cases[i].serial), cases[i].held) << i;
    }
    // Saved beforehand, because the brick is gone after ReleaseLevel and its serial can no longer
    // be read from it. Afterwards only its address is used, for the comparison.
    const std::uint64_t serial = brick.Serial();
    w.kernel->ReleaseLevel();
    EXPECT_EQ(w.kernel->Pool(sk_Object)->OwnedCount(), 0u);
    EXPECT_FALSE(w.kernel->StillHolds(&brick, serial));  // freed: not read
}

// The form is the subject of the record and the caller just an extra, so a freed caller is left
// out and the form still appears. A sound with a freed source is dropped altogether.
TEST(RulesHandles, AFormRecordNamingAFreedCallerShowsWithoutIt) {
    RulesWorld w;
    std::vector<std::string> log;
    TGPStructure::AddWidget(*w.kernel, std::make_unique<FixtureForm>(w.kernel.get(), "Menu", &log));
    FixtureObject& brick = w.Make(w.kernel->NationByKey(0), 12, 0, 0);
    w.kernel->OnGPNextLevel = [&](TGPStructure&) { w.kernel->ReleaseLevel(); };
    w.Line().AddNextLevel();
    w.kernel->PopupForm("Menu", &brick);
    w.kernel->RunCommands();
    EXPECT_EQ(log, (std::vector<std::string>{"show Menu"}));
}

// ---- Forms

TEST(Forms, ShowPopupAndHideQueueTheirCommands) {
    RulesWorld world;
    std::vector<std::string> log;
    auto& menu = static_cast<FixtureForm&>(TGPStructure::AddWidget(
        *world.kernel, std::make_unique<FixtureForm>(world.kernel.get(), "Menu", &log)));
    world.kernel->MouseX = 10;
    world.kernel->MouseY = 10;
    // An unknown name returns null and queues nothing. Names are matched without regard to case,
    // as the calls with "menu" and "MENU" below show.
    EXPECT_EQ(world.kernel->ShowForm("nothing", nullptr), nullptr);
    EXPECT_EQ(world.Line().End(), 0);
    EXPECT_EQ(world.kernel->ShowForm("menu", nullptr), &menu);
    // The cursor is moved inside ShowForm itself, before any command has run; only the showing of
    // the form is put off until RunCommands.
    EXPECT_EQ(world.display.cursorX, 200);  // centred on the form
    EXPECT_EQ(world.display.cursorY, 150);
    EXPECT_EQ(world.kernel->PopupForm("MENU", nullptr), &menu);
    EXPECT_EQ(world.kernel->HideForm("Menu"), &menu);
    EXPECT_TRUE(log.empty());  // nothing runs before the end of the tick
    world.kernel->RunCommands();
    EXPECT_EQ(log, (std::vector<std::string>{"showmain Menu", "show Menu", "hide Menu"}));
}

// For a main form, "continue" follows only if the player accepted the queued piece. A popup
// continues the music in both cases, so its expected log is the same for either value of accept.
// The path is put together from the resource directory, MIDI/ and the form's music name.
TEST(Forms, MusicStartsOnlyWhenThePlayerAcceptsForShowMain) {
    for (bool accept : {false, true}) {
        RulesWorld world;
        std::vector<std::string> log;
        world.kernel->SetResourceDir("/res/");
        world.kernel->CreateMusic(std::make_unique<FixtureMusic>(&log, accept));
        auto& menu = static_cast<FixtureForm&>(TGPStructure::AddWidget(
            *world.kernel, std::make_unique<FixtureForm>(world.kernel.get(), "Menu", &log)));
        menu.music = "menu.mid";
        world.kernel->ShowForm("Menu", nullptr);
        world.kernel->RunCommands();
        std::vector<std::string> expected{"showmain Menu", "queue /res/MIDI/menu.mid"};
        if (accept) {
            expected.push_back("continue");
        }
        EXPECT_EQ(log, expected);
        // Emptied so that the second comparison sees only what the popup caused.
        log.clear();
        world.kernel->PopupForm("Menu", nullptr);
        world.kernel->RunCommands();
        EXPECT_EQ(log, (std::vector<std::string>{"show Menu", "queue /res/MIDI/menu.mid", "continue"}));
    }
}

}  // namespace
}  // namespace zorbrix
