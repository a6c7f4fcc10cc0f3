/*
 * Drives a kernel built on fixture devices through its public calls and compares the logs that
 * fixture objects, forms, rules and display leave behind. Most tests make their own FixtureWorld,
 * place objects through nations, then call Tick, ProcessMoveRequests or a form or key method
 * directly. RequestWorld and TickWorld add recording hooks for the collision and tick tests. The
 * order of the log entries is often the very thing under test: moving comes before drawing, and
 * queued commands run last. Because the kernel is process-wide, a world lives only as long as its
 * test's scope.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/move_requests.h"
#include "engine/stream/framework_errors.h"
#include "form_fixture.h"
#include "music_fixture.h"
#include "platform/video/back_to_back_driver.h"
#include "platform/video/input_state.h"
#include "world_fixture.h"

namespace zorbrix {
namespace {

using testing::FixtureForm;
using testing::FixtureMusic;
using testing::FixtureObject;
using testing::FixtureWorld;

// A text field that can hold the focus. It records the keys it is handed and lends out its text
// for the kernel to edit.
class FixtureEdit : public TGPStructure, public IFocusControl {
public:
    FixtureEdit() : TGPStructure(nullptr, 0) {}
    bool KeyDown(std::int32_t& key, std::uint32_t) override {
        keys.push_back(key);
        if (key == 27) {
            // Rewriting the key through the reference tells the kernel that the control has dealt
            // with it, so no text editing follows.
            key = kKeyUsed;
        }
        return true;
    }
    std::string* EditText() override { return &text; }
    void EndEditing() override { editing = false; }
    std::string text;
    bool editing = true;
    std::vector<std::int32_t> keys;
};

// ---- Start and nations

TEST(KernelStart, SortsNationsByTheirFirstObjects) {
    FixtureWorld world;
    TGPKernel& k = *world.kernel;
    // The keys 40 to 42 match none of the sort keys expected below, so those values can only come
    // from the objects. The nation without objects keeps its own key, 7.
    TGPNation& balls = k.NationByKey(40);
    TGPNation& bricks = k.NationByKey(41);
    TGPNation& paddle = k.NationByKey(42);
    TGPNation& empty = k.NationByKey(7);
    world.Make(balls, 62, 0, 0);
    world.Make(bricks, 140, 0, 0);
    world.Make(paddle, 2, 0, 0);
    k.Start();
    EXPECT_EQ(balls.SortKey, 4u);
    EXPECT_EQ(bricks.SortKey, 0u);
    EXPECT_EQ(paddle.SortKey, 3u);
    EXPECT_EQ(empty.SortKey, 7u);
    std::vector<TGPNation*> order;
    for (const auto& n : k.Nations()) {
        order.push_back(n.get());
    }
    // Iteration follows the sort keys 0, 3, 4, 7 and not the order in which the nations were made.
    EXPECT_EQ(order, (std::vector<TGPNation*>{&bricks, &paddle, &balls, &empty}));
    EXPECT_TRUE(k.Timer().Enabled());
}

TEST(Kernel, NegativeTimerIntervalIsARangeError) {
    TKernelDevices devices;
    devices.IntervalTimer = -1;
    EXPECT_THROW(TGPKernel{std::move(devices)}, ERangeError);
}

TEST(Kernel, OneProcessWideKernel) {
    {
        // The inner scope destroys the world before the last check, which shows that a dying
        // kernel clears the process-wide pointer.
        FixtureWorld world;
        EXPECT_EQ(TGPKernel::Current(), world.kernel.get());
        EXPECT_EQ(world.kernel->IDClass, -1);
        EXPECT_EQ(world.kernel->MouseTracking, 2);
    }
    EXPECT_EQ(TGPKernel::Current(), nullptr);
}

// ---- Move requests

struct RequestWorld : FixtureWorld {
    // Nation 0 holds the bricks and nation 4 the balls. HitRule is replaced by a recorder, so a
    // direct hit leaves a pair in hits and changes nothing else.
    RequestWorld() {
        bricks = &kernel->NationByKey(0);
        balls = &kernel->NationByKey(4);
        kernel->HitRule = [this](TGPStructure& obstacle, TGPStructure& mover) {
            hits.push_back({&obstacle, &mover});
        };
    }
    // The mover comes first and the obstacle second, while hits stores obstacle first. Both boxes
    // are left empty, so the areas expected in the replies must come from the objects' own boxes.
    void Request(TGPStructure& a, TGPStructure& b) {
        kernel->MoveRequests().Add(&a, &b, TGPRect{}, TGPRect{});
    }
    // Keeps the logged moves with mode 1, which are the answers to requests. The ordinary moves of
    // a tick have mode 0.
    std::vector<testing::MoveCall> Replies() const {
        std::vector<testing::MoveCall> replies;
        for (const auto& call : log.moves) {
            if (call.mode == 1) {
                replies.push_back(call);
            }
        }
        return replies;
    }
    TGPNation* bricks;
    TGPNation* balls;
    std::vector<std::pair<TGPStructure*, TGPStructure*>> hits;
};

// Requests of one ball against standing bricks are merged into one reply. The first brick goes
// into the reply's data, and the later ones are struck through HitRule.
TEST(ProcessMoveRequests, BallAgainstThreeStaticBricksGetsOneReply) {
    RequestWorld w;
    auto& ball = w.Make(*w.balls, 62, 100, 100);
    auto& b1 = w.Make(*w.bricks, 12, 0, 0);
    auto& b2 = w.Make(*w.bricks, 12, 64, 0);
    auto& b3 = w.Make(*w.bricks, 12, 64, 32);
    w.Request(ball, b1);
    w.Request(ball, b2);
    w.Request(ball, b3);
    w.kernel->ProcessMoveRequests();
    const auto replies = w.Replies();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].object, &ball);
    // The union of the three brick boxes, each 64 by 32: they reach from 0,0 to the right edge of
    // the second brick at 128 and the bottom edge of the third at 64.
    EXPECT_EQ(replies[0].area, (TGPRect{0, 0, 128, 64}));
    EXPECT_EQ(replies[0].data, (std::vector<TGPStructure*>{&b1}));
    EXPECT_EQ(w.hits, (std::vector<std::pair<TGPStructure*, TGPStructure*>>{{&b2, &ball}, {&b3, &ball}}));
    // Processing empties the list, so the next pass starts without old requests.
    EXPECT_EQ(w.kernel->MoveRequests().Used(), 0);
}

// The same set-up with a mover from nation 2: the later brick gets no direct hit, yet the requests
// still merge into one reply.
TEST(ProcessMoveRequests, OnlyBallsHitTheLaterBricksDirectly) {
    RequestWorld w;
    TGPNation& monsters = w.kernel->NationByKey(2);
    auto& monster = w.Make(monsters, 32, 100, 100);
    auto& b1 = w.Make(*w.bricks, 12, 0, 0);
    auto& b2 = w.Make(*w.bricks, 12, 64, 0);
    w.Request(monster, b1);
    w.Request(monster, b2);
    w.kernel->ProcessMoveRequests();
    EXPECT_TRUE(w.hits.empty());
    ASSERT_EQ(w.Replies().size(), 1u);
}

TEST(ProcessMoveRequests, TwoMovingObjectsGetOneReplyEach) {
    RequestWorld w;
    TGPNation& monsters = w.kernel->NationByKey(2);
    auto& a = w.Make(monsters, 32, 0, 0);
    auto& b = w.Make(monsters, 33, 200, 0);
    // State 4 on the obstacle is what earns it a reply of its own; the bricks above are left in
    // their initial state and get none.
    a.state = 4;
    b.state = 4;
    w.Request(a, b);
    // The mirrored request adds nothing: handling the first pair answers both objects, so there
    // are two replies and not four.
    w.Request(b, a);
    w.kernel->ProcessMoveRequests();
    const auto replies = w.Replies();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].object, &a);
    EXPECT_EQ(replies[0].area, b.GetBox());
    EXPECT_EQ(replies[0].data, (std::vector<TGPStructure*>{&b}));
    EXPECT_EQ(replies[1].object, &b);
    EXPECT_EQ(replies[1].data, (std::vector<TGPStructure*>{&a}));
}

TEST(ProcessMoveRequests, MoverBoxIsTakenBeforeTheMoversReply) {
    RequestWorld w;
    TGPNation& monsters = w.kernel->NationByKey(2);
    auto& a = w.Make(monsters, 32, 0, 0);
    auto& b = w.Make(monsters, 33, 200, 0);
    b.state = 4;
    a.vx = 50;  // its reply moves it
    // Taken before processing, because the reply to a shifts it by its velocity. If the kernel
    // read a's box only when answering b, the area would lie 50 further right.
    const TGPRect before = a.GetBox();
    w.Request(a, b);
    w.kernel->ProcessMoveRequests();
    const auto replies = w.Replies();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[1].object, &b);
    EXPECT_EQ(replies[1].area, before);
}

TEST(ProcessMoveRequests, AHandledPairReactivatesTheOtherLaterRequests) {
    RequestWorld w;
    TGPNation& monsters = w.kernel->NationByKey(2);
    auto& a = w.Make(monsters, 32, 0, 0);
    auto& b = w.Make(monsters, 33, 200, 0);
    auto& c = w.Make(monsters, 34, 400, 0);
    auto& d = w.Make(monsters, 35, 400, 200);
    a.state = b.state = c.state = d.state = 4;
    w.Request(a, b);
    w.Request(c, d);
    w.Request(a, b);  // switched off by the first pair, switched on again by the second
    w.kernel->ProcessMoveRequests();
    std::vector<TGPStructure*> replied;
    for (const auto& call : w.Replies()) {
        replied.push_back(call.object);
    }
    // The last two entries exist only because the second pair switched the third request on again;
    // without that the list would end at d.
    EXPECT_EQ(replied, (std::vector<TGPStructure*>{&a, &b, &c, &d, &a, &b}));
}

TEST(ProcessMoveRequests, NothingWithoutRequestsAndRequestsWithoutObstacleAreSkipped) {
    RequestWorld w;
    // The first call meets an empty list, the second a request whose obstacle is null. Both must
    // return without a reply.
    w.kernel->ProcessMoveRequests();
    auto& ball = w.Make(*w.balls, 62, 100, 100);
    w.kernel->MoveRequests().Add(&ball, nullptr, TGPRect{}, TGPRect{});
    w.kernel->ProcessMoveRequests();
    EXPECT_TRUE(w.Replies().empty());
}

// ---- Tick

struct TickWorld : FixtureWorld {
    // Records the order of events within a tick. The hooks capture this, so the struct must stay
    // where it was built and must not be copied or moved.
    TickWorld() {
        nation = &kernel->NationByKey(0);
        object = &Make(*nation, 12, 0, 0);
        object->vx = 1;
        kernel->OnDraw = [this](TGPStructure&) { order.push_back("draw"); };
        kernel->OnGPNextLevel = [this](TGPStructure&) { order.push_back("next level"); };
        object->onMove = [this](FixtureObject&, std::uint8_t) {
            order.push_back("move");
            // Raising the counter is how a next-level command is queued. It happens inside the
            // move, so the tests can see when a command queued in mid-tick is run.
            ++rules->nextLevels;
        };
    }
    TGPNation* nation;
    FixtureObject* object;
    std::vector<std::string> order;
};

TEST(Tick, CommandsQueuedWhileMovingRunAtTheEndOfTheSameTick) {
    TickWorld w;
    w.kernel->Tick();
    EXPECT_EQ(w.order, (std::vector<std::string>{"move", "draw", "next level"}));
    EXPECT_EQ(w.display.flips, 1);
    // Back at 0, because the command was used up in the tick that queued it.
    EXPECT_EQ(w.rules->nextLevels, 0);
}

TEST(Tick, PausedDoesNothingAtAll) {
    TickWorld w;
    // A command is already waiting before the pause. It must still be there after the tick, with
    // the rules not run once.
    ++w.rules->nextLevels;
    w.kernel->Paused = true;
    w.kernel->Tick();
    EXPECT_TRUE(w.order.empty());
    EXPECT_EQ(w.display.flips, 0);
    EXPECT_EQ(w.rules->nextLevels, 1);
    EXPECT_EQ(w.rules->runs, 0);
}

TEST(Tick, InactiveApplicationStillRunsCommandsAndCountsDownALostLife) {
    TickWorld w;
    w.display.active = false;
    ++w.rules->nextLevels;
    w.kernel->Condition = ck_EndLife;
    // The first tick takes the delay from 1 to 0. After the second one OnGPNewLife has fired once
    // in all.
    w.kernel->EndLifeDelay = 1;
    int newLives = 0;
    w.kernel->OnGPNewLife = [&](TGPStructure&) { ++newLives; };
    w.kernel->Tick();
    EXPECT_EQ(w.order, (std::vector<std::string>{"next level"}));
    EXPECT_EQ(w.kernel->EndLifeDelay, 0);
    w.kernel->Tick();
    EXPECT_EQ(newLives, 1);
    // Neither tick moves or draws anything while the application is inactive; only the commands
    // and the countdown go on.
    EXPECT_EQ(w.display.flips, 0);
}

TEST(Tick, OnlyPlayMovesTheWorld) {
    for (TConditionKernel c : {ck_EndLife, ck_Designer, ck_Interface, ck_MainInterface, ck_EndGames}) {
        TickWorld w;
        w.kernel->Condition = c;
        // A delay of 10 keeps the ck_EndLife case within its countdown for the one tick run here.
        // The object has velocity 1, so a world step would show in x.
        w.kernel->EndLifeDelay = 10;
        w.kernel->Tick();
        EXPECT_EQ(w.object->x, 0) << int(c);
    }
}

TEST(Tick, AnErrorInTheWorldStillRunsTheCommandLine) {
    TickWorld w;
    bool fail = true;
    w.object->onMove = [&](FixtureObject&, std::uint8_t) {
        // The command is queued before the throw, so it is waiting when the error leaves the move.
        // Tick must run it and still pass the error on to the caller, with no frame shown.
        ++w.rules->nextLevels;
        if (fail) {
            fail = false;
            throw std::runtime_error("boom");
        }
    };
    EXPECT_THROW(w.kernel->Tick(), std::runtime_error);
    EXPECT_EQ(w.order, (std::vector<std::string>{"next level"}));
    EXPECT_EQ(w.display.flips, 0);
    w.kernel->Tick();  // the next tick runs normally
    EXPECT_EQ(w.display.flips, 1);
}

TEST(Tick, FrameSkipDrawsEveryOtherTick) {
    TickWorld w;
    // A skip of n draws one tick in n + 1, so 1 gives two frames in four ticks.
    w.kernel->FrameSkip = 1;
    w.object->onMove = nullptr;
    for (int i = 0; i < 4; ++i) {
        w.kernel->Tick();
    }
    EXPECT_EQ(w.display.flips, 2);
}

TEST(Tick, PollInputFiresTheKeyPollOnlyWithAnInputComponent) {
    platform::InputState input;
    TKernelDevices devices;
    devices.Input = &input;
    TGPKernel kernel(std::move(devices));
    int polls = 0;
    kernel.OnDXKeyDown = [&](TGPStructure&, std::uint32_t& keys) {
        // The handler gets the key mask by reference, and with nothing pressed it starts at 0.
        EXPECT_EQ(keys, 0u);
        ++polls;
    };
    kernel.Tick();
    EXPECT_EQ(polls, 1);

    TGPKernel noInput{TKernelDevices{}};
    noInput.OnDXKeyDown = [&](TGPStructure&, std::uint32_t&) { ++polls; };
    noInput.Tick();
    // Still 1, so the kernel without an input device did not call its handler.
    EXPECT_EQ(polls, 1);
}

TEST(Tick, AKeyThatChangesAVelocityMovesTheObjectInTheSameTick) {
    platform::InputState input;
    testing::FixtureDisplay display;
    TKernelDevices devices;
    devices.Display = &display;
    devices.Input = &input;
    testing::WorldLog log;
    TGPKernel kernel(std::move(devices));
    // The pool and the factory must be in place before NewObject is called, since this kernel is
    // built without the help of FixtureWorld.
    kernel.SetPool(sk_Object, std::make_unique<testing::FixtureObjectPool>());
    kernel.SetObjectFactory([&log](TGPNation& nation, std::int32_t idClass) -> std::unique_ptr<TGPStructure> {
        return std::make_unique<FixtureObject>(nation, idClass, &log);
    });
    auto& paddle = *static_cast<FixtureObject*>(kernel.NationByKey(3).NewObject(100, 0, 1, false));
    kernel.OnDXKeyDown = [&](TGPStructure&, std::uint32_t&) { paddle.vx = 7; };
    kernel.Tick();
    // The key poll runs before the movement pass: 100 + 7. Polled after it, the paddle would still
    // stand at 100 when the tick ends.
    EXPECT_EQ(paddle.x, 107);
}

TEST(Tick, TheTimerDrivesTicksBackToBack) {
    auto environment = std::make_unique<platform::BackToBackTimerEnvironment>();
    platform::BackToBackTimerEnvironment* clock = environment.get();
    testing::FixtureDisplay display;
    TKernelDevices devices;
    devices.Display = &display;
    devices.TimerEnvironment = std::move(environment);
    TGPKernel kernel(std::move(devices));
    kernel.Start();
    platform::MainThreadHandover& handover = kernel.Timer().Handover();
    std::uint64_t ran = 0;
    // The timer only hands ticks over; they run here, inside RunPending. Counting just the calls
    // that ran something makes the five match TickCount and the flips exactly.
    while (ran < 5) {
        if (handover.RunPending()) {
            ++ran;
        } else {
            handover.WaitPending(std::chrono::milliseconds(1));
        }
    }
    EXPECT_EQ(kernel.TickCount(), 5u);
    EXPECT_EQ(display.flips, 5);
    (void)clock;
}

// ---- Pools

TEST(Pools, AReleasedObjectIsHandedOutAgain) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(0);
    TGPStructure* first = nation.NewObject(0, 0, 12, false);
    std::vector<TGPStructure*> pushed;
    world.kernel->OnPUSH = [&](TGPStructure& s) { pushed.push_back(&s); };
    world.kernel->ReleaseSprite(sk_Object, *first);
    EXPECT_EQ(pushed, (std::vector<TGPStructure*>{first}));
    EXPECT_EQ(nation.Objects().Count(), 0);
    // Asked for first, while the released object is still free, to show that the pool matches by
    // class and does not hand out whatever it has.
    EXPECT_EQ(nation.NewObject(0, 0, 13, false) == first, false);  // another class: a new one
    EXPECT_EQ(nation.NewObject(64, 0, 12, false), first);
    // Two objects for three NewObject calls, since the last one reused the first object.
    EXPECT_EQ(world.kernel->Pool(sk_Object)->OwnedCount(), 2u);
}

TEST(Pools, OtherKindsGiveNothingButStillAnnounceTheRelease) {
    FixtureWorld world;
    EXPECT_EQ(world.kernel->NewSprite(0, nullptr, 1, false), nullptr);
    EXPECT_EQ(world.kernel->NewSprite(sk_Weapon, nullptr, 1, false), nullptr);  // no weapon pool here
    TGPStructure loose(world.kernel.get(), 0);
    int pushed = 0;
    world.kernel->OnPUSH = [&](TGPStructure&) { ++pushed; };
    // No pool is needed for the announcement: OnPUSH fires even for a kind the kernel cannot
    // create.
    world.kernel->ReleaseSprite(7, loose);
    EXPECT_EQ(pushed, 1);
}

TEST(Pools, ReleaseLevelEmptiesNationsPoolsAndTheMap) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(0);
    world.Make(nation, 12, 64, 64);
    world.kernel->NewSprite(sk_Phantom, world.kernel.get(), 3, false);
    // Player points at an object that ReleaseLevel is about to free, so the kernel has to reset it
    // to null or it would dangle.
    world.kernel->Player = nation.Objects().First();
    world.kernel->ReleaseLevel();
    // The nations are gone as well, so the reference taken above must not be used from here on.
    EXPECT_EQ(world.kernel->Nations().Count(), 0);
    EXPECT_EQ(world.kernel->Pool(sk_Object)->OwnedCount(), 0u);
    EXPECT_EQ(world.kernel->Pool(sk_Phantom)->OwnedCount(), 0u);
    EXPECT_TRUE(world.kernel->Children()->Empty());
    // The brick was placed at 64,64, which is cell 1,1 of a grid of 64-pixel cells. Its lock must
    // go with it.
    EXPECT_FALSE(world.kernel->Map()->Cell(1, 1)->LandLocked());
    EXPECT_EQ(world.kernel->Map()->Element(0)->IDClass, -1);
    EXPECT_EQ(world.kernel->Player, nullptr);
}

TEST(Pools, EndGamesReleasesEverythingWithoutAnnouncing) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(0);
    world.Make(nation, 12, 0, 0);
    int pushed = 0;
    int conditionEvents = 0;
    world.kernel->OnPUSH = [&](TGPStructure&) { ++pushed; };
    world.kernel->OnConditionEvent = [&](TGPKernel&, TConditionKernel) { ++conditionEvents; };
    world.kernel->EndGames();
    EXPECT_EQ(world.kernel->Condition, ck_EndGames);
    // Unlike ReleaseLevel, EndGames leaves the nation itself in place and only empties it, so the
    // reference is still good.
    EXPECT_EQ(nation.Objects().Count(), 0);
    EXPECT_EQ(pushed, 0);
    // Condition changes to ck_EndGames without the event being raised.
    EXPECT_EQ(conditionEvents, 0);
    TGPStructure loose(world.kernel.get(), 0);
    world.kernel->ReleaseSprite(1, loose);
    EXPECT_EQ(pushed, 1);  // announcing is back
}

// ---- Forms, focus and keys

TEST(Forms, ShowPopupAndHideQueueTheirCommands) {
    FixtureWorld world;
    std::vector<std::string> log;
    auto& menu = static_cast<FixtureForm&>(TGPStructure::AddWidget(
        *world.kernel, std::make_unique<FixtureForm>(world.kernel.get(), "Menu", &log)));
    world.kernel->MouseX = 10;
    world.kernel->MouseY = 10;
    EXPECT_EQ(world.kernel->ShowForm("nothing", nullptr), nullptr);
    EXPECT_TRUE(world.rules->queued.empty());
    // Form names are matched without regard to case. An unknown name gives null and queues
    // nothing.
    EXPECT_EQ(world.kernel->ShowForm("menu", nullptr), &menu);
    // The form spans 100 to 300 across and 100 to 200 down, so its centre is 200,150.
    EXPECT_EQ(world.display.cursorX, 200);  // centred on the form
    EXPECT_EQ(world.display.cursorY, 150);
    EXPECT_EQ(world.kernel->PopupForm("MENU", nullptr), &menu);
    EXPECT_EQ(world.kernel->HideForm("Menu"), &menu);
    EXPECT_TRUE(log.empty());  // nothing runs before the end of the tick
    EXPECT_EQ(world.rules->queued, (std::vector<std::string>{"showmain Menu", "show Menu", "hide Menu"}));
}

TEST(Forms, FreedWidgetsGoFirstToLastAndLeaveTheirNamesFree) {
    FixtureWorld world;
    std::vector<std::string> log;
    // Logs its going, so the order of the frees shows.
    struct Logged : TGPStructure {
        Logged(TGPStructure* owner, std::string name, std::vector<std::string>& log)
            : TGPStructure(owner, 0), log_(log) {
            Name = std::move(name);
        }
        // The base part, with Name in it, is still alive here, so the name can be logged.
        ~Logged() override { log_.push_back(Name); }
        std::vector<std::string>& log_;
    };
    TGPStructure& a =
        TGPStructure::AddWidget(*world.kernel, std::make_unique<Logged>(world.kernel.get(), "A", log));
    TGPStructure::AddWidget(a, std::make_unique<Logged>(&a, "A1", log));
    TGPStructure::AddWidget(*world.kernel, std::make_unique<Logged>(world.kernel.get(), "B", log));
    world.kernel->FreeWidgets();
    // A parent goes before its child, and the child before the parent's next sibling.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "A1", "B"}));
    EXPECT_EQ(world.kernel->WidgetCount(), 0);
    EXPECT_EQ(world.kernel->FindWidget("A"), nullptr);
    // The new name differs from the freed "A" only in case, and adding it must not throw.
    EXPECT_NO_THROW(
        TGPStructure::AddWidget(*world.kernel, std::make_unique<Logged>(world.kernel.get(), "a", log)));
    EXPECT_EQ(world.kernel->WidgetCount(), 1);
    // Frees the last widget while log is still alive. log is declared after world and so is
    // destroyed first, and a Logged left in the kernel would then write to a dead vector.
    world.kernel->FreeWidgets();
    world.kernel->FreeWidgets();  // nothing left to free
    EXPECT_EQ(log.back(), "a");
}

TEST(Forms, WithoutRulesNothingIsQueuedOrRun) {
    FixtureWorld world;
    world.kernel->SetRules(nullptr);
    std::vector<std::string> log;
    TGPStructure::AddWidget(*world.kernel, std::make_unique<FixtureForm>(world.kernel.get(), "Menu", &log));
    // The form is still found and returned without rules; only the queueing falls away.
    EXPECT_NE(world.kernel->ShowForm("Menu", nullptr), nullptr);
    EXPECT_NO_THROW(world.kernel->Tick());
    EXPECT_TRUE(log.empty());
}

TEST(Forms, MusicNamesMustStayInTheMusicFolder) {
    FixtureWorld world;
    std::vector<std::string> log;
    world.kernel->CreateMusic(std::make_unique<FixtureMusic>(&log, true));
    // Any path part is refused, even "a/b.mid", which leads down and not out. The empty log shows
    // that the music component was not called for any of them.
    for (const char* name : {"", "../x.mid", "a/b.mid", "/etc/x", "C:x.mid", ".."}) {
        EXPECT_FALSE(world.kernel->PlayMusicFile(name, true, 0)) << name;
    }
    EXPECT_TRUE(log.empty());
}

TEST(Forms, InterfaceMovesAndDrawsVisibleFormsWithTheActiveOneLast) {
    FixtureWorld world;
    std::vector<std::string> log;
    auto& a = static_cast<FixtureForm&>(
        TGPStructure::AddWidget(*world.kernel, std::make_unique<FixtureForm>(world.kernel.get(), "A", &log)));
    auto& b = static_cast<FixtureForm&>(
        TGPStructure::AddWidget(*world.kernel, std::make_unique<FixtureForm>(world.kernel.get(), "B", &log)));
    b.Visible = false;
    world.kernel->ActiveForm = &a;
    world.kernel->Condition = ck_MainInterface;
    world.kernel->Tick();
    // B is hidden, so it is not moved, but its Draw is still called. A was added first and is
    // drawn last because it is the active form.
    EXPECT_EQ(log, (std::vector<std::string>{"move A", "draw B", "draw A"}));
}

// Writes its calls into the same log as the forms, so their order relative to the form draws can
// be compared.
class FixtureMouse : public TGPStructure, public IKernelMouse {
public:
    FixtureMouse(TGPKernel& kernel, std::vector<std::string>* log) : TGPStructure(&kernel, 1), log_(log) {}
    void SuspendHover() override { log_->push_back("suspend"); }
    void ResumeHover() override { log_->push_back("resume"); }
    TGPStructure* HotWidget() const override { return hot; }
    void SetIDClass(std::int32_t id) override { log_->push_back("cursor " + std::to_string(id)); }
    void Draw() override { log_->push_back("mouse"); }
    TGPStructure* hot = nullptr;

private:
    std::vector<std::string>* log_;
};

class CursorForm : public FixtureForm {
public:
    using FixtureForm::FixtureForm;
    std::int32_t Cursor() const override { return 5; }
};

TEST(Forms, InactiveFormsDrawWithoutHoverAndTheHotWidgetPicksTheCursor) {
    FixtureWorld world;
    std::vector<std::string> log;
    auto& a = static_cast<FixtureForm&>(
        TGPStructure::AddWidget(*world.kernel, std::make_unique<FixtureForm>(world.kernel.get(), "A", &log)));
    auto& b = static_cast<CursorForm&>(
        TGPStructure::AddWidget(*world.kernel, std::make_unique<CursorForm>(world.kernel.get(), "B", &log)));
    auto mouse = std::make_unique<FixtureMouse>(*world.kernel, &log);
    // Set before the move into the kernel, which owns the mouse from then on.
    mouse->hot = &b;
    world.kernel->SetMouse(std::move(mouse));
    world.kernel->ActiveForm = &a;
    world.kernel->Condition = ck_Interface;
    // Calling Draw directly keeps the moves of a tick out of the log.
    world.kernel->Draw();
    // Hover is off only while the inactive form draws and is back before the active one. The
    // cursor is taken from the hot widget even though that form is inactive, and the mouse comes
    // last, on top of the forms.
    EXPECT_EQ(log, (std::vector<std::string>{"suspend", "draw B", "resume", "draw A", "cursor 5", "mouse"}));
}

TEST(Keys, TypedKeysEditTheFocusedField) {
    FixtureWorld world;
    FixtureEdit edit;
    world.kernel->Condition = ck_Interface;
    world.kernel->SetFocusControl(&edit);
    ASSERT_EQ(world.kernel->FocusControl, &edit);
    struct Press {
        std::int32_t key;
        std::uint32_t shift;
    };
    const std::uint32_t ctrl = 4;
    for (Press p : std::vector<Press>{{'A', 0},
                                      {'B', kShiftState},
                                      {'C', kShiftState | ctrl},
                                      {'7', 0},
                                      {9, 0},
                                      {31, 0},
                                      {27, 0},
                                      {8, 0}}) {
        // KeyDown takes the key by reference and may overwrite it, so it gets a copy that can be
        // changed.
        std::int32_t key = p.key;
        world.kernel->KeyDown(nullptr, key, p.shift);
    }
    // Step by step: 'A' without Shift gives a, 'B' with Shift gives B, and Shift together with
    // Ctrl leaves c in lower case. Keys 9 and 31 add no character.
    EXPECT_EQ(edit.text, "aBc");  // 7 typed, then Backspace took it; Escape was used up
    std::int32_t enter = 13;
    // Enter ends the editing and also drops the focus.
    world.kernel->KeyDown(nullptr, enter, 0);
    EXPECT_FALSE(edit.editing);
    EXPECT_EQ(world.kernel->FocusControl, nullptr);
}

TEST(Keys, OnlyMenusTypeAndAUsedKeyStops) {
    FixtureWorld world;
    FixtureEdit edit;
    world.kernel->SetFocusControl(&edit);
    std::int32_t key = 'A';
    world.kernel->KeyDown(nullptr, key, 0);  // ck_Play
    EXPECT_TRUE(edit.text.empty());
    world.kernel->Condition = ck_MainInterface;
    // The kernel's own handler sees the key first. Once it marks the key as used, neither the text
    // nor the control's KeyDown gets it.
    world.kernel->OnGPKeyDown = [](TGPStructure*, std::int32_t& k, std::uint32_t) { k = kKeyUsed; };
    key = 'A';
    world.kernel->KeyDown(nullptr, key, 0);
    EXPECT_TRUE(edit.text.empty());
    EXPECT_TRUE(edit.keys.empty());
}

TEST(Keys, FocusTakesOnlyControls) {
    FixtureWorld world;
    TGPStructure plain(nullptr, 0);
    FixtureEdit edit;
    // A plain structure does not implement IFocusControl, so the request is ignored and the focus
    // stays empty.
    world.kernel->SetFocusControl(&plain);
    EXPECT_EQ(world.kernel->FocusControl, nullptr);
    world.kernel->SetFocusControl(&edit);
    world.kernel->SetFocusControl(nullptr);
    EXPECT_EQ(world.kernel->FocusControl, nullptr);
}

TEST(Mouse, MapMouseAddsTheViewAndTheShake) {
    FixtureWorld world;
    world.kernel->Map()->Shake.ShakeX = 2;
    world.display.cursorX = 150;
    world.display.cursorY = 90;
    world.kernel->ScreenOriginX = 50;
    world.kernel->PollCursor();
    EXPECT_EQ(world.kernel->MouseX, 100);
    // The screen origin is taken off first: 150 - 50 = 100. Then the field margin goes and the
    // shake is added: 100 - 34 + 2 = 68.
    EXPECT_EQ(world.kernel->MapMouseX, 100 - 34 + 2);
    EXPECT_EQ(world.kernel->MapMouseY, 90 - 48);
    world.display.cursorX = 140;
    world.kernel->PollCursor();
    // The cursor went from 150 to 140, so MouseX went from 100 to 90. The old value is kept as
    // PreviousMouseX.
    EXPECT_EQ(world.kernel->MouseDeltaX, -10);
    EXPECT_EQ(world.kernel->PreviousMouseX, 100);
}

TEST(Mouse, CentreOnAnObjectAddsTheFieldMargins) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(0);
    auto& o = world.Make(nation, 12, 100, 40);
    world.kernel->ScreenOriginX = 10;
    world.kernel->CenterCursorOn(o);
    // The opposite way to MapMouse: origin and margin are added to the object's centre. For a 64
    // by 32 brick at 100,40 this gives 176 across and 104 down.
    EXPECT_EQ(world.display.cursorX, 100 + 10 + 32 + 34);
    EXPECT_EQ(world.display.cursorY, 40 + 16 + 48);
}

// ---- Digest

TEST(Digest, SameSeedSameWorldSameDigest) {
    // Every run builds a fresh world and destroys it before returning, so the runs share no state
    // and only the seed can tell them apart.
    auto run = [](std::uint32_t seed) {
        FixtureWorld world(seed);
        TGPNation& nation = world.kernel->NationByKey(0);
        for (int i = 0; i < 5; ++i) {
            auto& o = world.Make(nation, 12, 64 * i, 0);
            o.vx = i;
            o.SetParam(102, 10);
            o.SetParam(103, 10);
            o.SetParam(108, 1);
            o.SetParam(100, 1);
        }
        for (int t = 0; t < 50; ++t) {
            world.kernel->Tick();
        }
        return world.kernel->StateDigest();
    };
    EXPECT_EQ(run(3), run(3));
    // Different seeds must give different digests, which shows that the random numbers drawn
    // during the ticks reach the digested state.
    EXPECT_NE(run(3), run(4));
}

TEST(Digest, LineNamesTickAndObjects) {
    FixtureWorld world;
    world.Make(world.kernel->NationByKey(0), 12, 0, 0);
    world.kernel->Tick();
    const std::string line = world.kernel->DigestLine();
    // rfind with position 0 matches only at the start of the line, so this is a starts-with check.
    EXPECT_EQ(line.rfind("tick 1 digest ", 0), 0u) << line;
    EXPECT_NE(line.find("objects 1"), std::string::npos) << line;
}

// Each request leads to the next of the same mover, also across requests added after the first
// walk and after the list was cleared.
TEST(MoveRequests, EachMoversRequestsLinkInOrder) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(0);
    TGPStructure* a = &world.Make(nation, 12, 0, 0);
    TGPStructure* b = &world.Make(nation, 12, 100, 0);
    TGPStructure* c = &world.Make(nation, 12, 200, 0);
    TListAskMove requests;
    const TGPRect box{0, 0, 8, 8};
    auto post = [&](std::vector<TGPStructure*> movers) {
        for (TGPStructure* m : movers) {
            requests.Add(m, c, box, box);
        }
    };
    auto links = [&] {
        std::vector<std::int32_t> next;
        for (std::int32_t i = 0; i < requests.Used(); ++i) {
            next.push_back(requests.NextOfMover(i));
        }
        return next;
    };
    post({a, b, a, c, b, a});
    // Mover a posted requests 0, 2 and 5, b posted 1 and 4, c only 3. So 0 leads to 2, 2 to 5 and
    // 1 to 4, and -1 marks the last request of a mover.
    EXPECT_EQ(links(), (std::vector<std::int32_t>{2, 4, 5, -1, -1, -1}));
    post({b, c});
    // The new requests 6 and 7 extend chains that had already been walked: 4 now leads to 6 and 3
    // to 7, where both held -1 before.
    EXPECT_EQ(links(), (std::vector<std::int32_t>{2, 4, 5, 7, 6, -1, -1, -1}));
    // An index at or past Used gives -1, and so does index 0 once the list is cleared.
    EXPECT_EQ(requests.NextOfMover(8), -1);
    requests.Clear();
    EXPECT_EQ(requests.NextOfMover(0), -1);
    post({c, c});
    // The chain of c starts afresh at 0 after Clear; nothing links back to its earlier requests 3
    // and 7.
    EXPECT_EQ(links(), (std::vector<std::int32_t>{1, -1}));
}

}  // namespace
}  // namespace zorbrix
