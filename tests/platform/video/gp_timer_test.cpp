/*
 * Checks when TGPTimer ticks, mostly on a fake clock that moves only when a test advances it. A
 * test changes the timer or the clock and then settles, which runs the ticks handed over by the
 * worker in the test's own thread until the worker rests in a wait again. Counts and tick times
 * are meaningful only after settling. One test uses the real clock just to see ticks arrive, and
 * the last two run the back-to-back driver on virtual time.
 */
#include "platform/video/gp_timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/back_to_back_driver.h"
#include "platform/video/fake_timer_environment.h"

namespace zorbrix {
namespace {

using testing::FakeTimerEnvironment;

struct TimerRig {
    explicit TimerRig(std::uint32_t start = 1000, int interval = 22) {
        auto environment = std::make_unique<FakeTimerEnvironment>(start);
        // The raw pointer has to be taken before the move, which leaves the local pointer null.
        // The timer then owns the environment, so env must not be used after the timer is reset.
        env = environment.get();
        timer = std::make_unique<TGPTimer>(std::move(environment));
        timer->SetInterval(interval);
        timer->SetOnTimer([this](TGPTimer&) {
            // Runs inside Settle in the test's thread, so the counters need no lock.
            ++ticks;
            tickTimes.push_back(env->Now());
        });
    }

    void Start() {
        timer->SetEnabled(true);
        // Restart comes after enabling, so the worker wakes to an enabled timer. Settling then
        // parks it in its first timed wait before the clock moves.
        timer->Restart();
        Settle();
    }
    // A failed ASSERT leaves only this function; the calling test goes on with the failure
    // recorded.
    void Settle() { ASSERT_TRUE(testing::settle(*timer, *env)); }
    // Advances the clock in one step and returns the ticks that followed.
    int TicksAfter(std::uint32_t ms) {
        const int before = ticks;
        env->Advance(ms);
        Settle();
        return ticks - before;
    }
    // Advances one millisecond at a time, as a running clock would.
    int TicksStepping(std::uint32_t ms) {
        const int before = ticks;
        for (std::uint32_t i = 0; i < ms; ++i) {
            // Settling after each millisecond lets a tick see its exact due time. After one large
            // step, late ticks would all read the end time.
            env->Advance(1);
            Settle();
        }
        return ticks - before;
    }

    FakeTimerEnvironment* env = nullptr;
    std::unique_ptr<TGPTimer> timer;
    int ticks = 0;
    std::vector<std::uint32_t> tickTimes;
};

TEST(TGPTimer, StartsWithTheDocumentedFields) {
    TimerRig rig;
    TGPTimer& timer = *rig.timer;
    // The rig has already set its interval to 22, so the defaults are read from an untouched
    // timer.
    TGPTimer fresh(std::make_unique<FakeTimerEnvironment>());
    EXPECT_EQ(fresh.Interval(), 20);
    EXPECT_FALSE(fresh.Enabled());
    EXPECT_TRUE(fresh.AppActive());
    EXPECT_TRUE(fresh.ActiveOnly());
    EXPECT_EQ(timer.Interval(), 22);
    EXPECT_THROW(timer.SetInterval(-1), std::out_of_range);
    // A rejected value leaves the old interval in force.
    EXPECT_EQ(timer.Interval(), 22);
}

TEST(TGPTimer, DisabledSleepsWithoutTimeOutUntilRestart) {
    TimerRig rig;
    rig.Settle();
    EXPECT_TRUE(rig.env->WaitingForever());
    EXPECT_EQ(rig.TicksAfter(10000), 0);

    // Enabling by itself wakes nothing: the worker still waits without a time limit.
    rig.timer->SetEnabled(true);
    EXPECT_EQ(rig.TicksAfter(10000), 0);
    EXPECT_TRUE(rig.env->WaitingForever());

    rig.timer->Restart();
    rig.Settle();
    EXPECT_FALSE(rig.env->WaitingForever());
    // The 20000 ms that passed before Restart are not owed: the first tick comes a full 22 ms
    // after it.
    EXPECT_EQ(rig.TicksAfter(21), 0);
    EXPECT_EQ(rig.TicksAfter(1), 1);
}

TEST(TGPTimer, NoHandlerMeansNoTicks) {
    TimerRig rig;
    // Has to come before Start, which would otherwise put the worker into a timed wait.
    rig.timer->SetOnTimer(nullptr);
    rig.Start();
    EXPECT_TRUE(rig.env->WaitingForever());
    EXPECT_EQ(rig.TicksAfter(1000), 0);
}

TEST(TGPTimer, TicksOneIntervalApart) {
    TimerRig rig;
    rig.Start();
    const std::uint32_t started = rig.env->Now();
    EXPECT_EQ(rig.timer->StartTime(), started);
    EXPECT_EQ(rig.timer->NextDue(), started + 22);
    EXPECT_EQ(rig.TicksStepping(22 * 5), 5);
    ASSERT_EQ(rig.tickTimes.size(), 5u);
    for (std::size_t i = 0; i < rig.tickTimes.size(); ++i) {
        // Due times are counted from the start and do not drift: the fifth tick falls at started +
        // 110.
        EXPECT_EQ(rig.tickTimes[i], started + 22 * (i + 1));
    }
}

TEST(TGPTimer, CatchUpAfterABlockedMainThread) {
    struct Case {
        std::uint32_t blockedIntervals;
        int backToBackTicks;
        std::uint32_t nextDueAfter;  // relative to the time the main thread came back
    };
    // Up to 10 intervals late: the missed ticks follow without pause; more: one tick, then the
    // schedule restarts from the current time. The first tick was due one interval after the
    // handed-over one, so B blocked intervals leave the timer B - 1 intervals late: 11 is
    // exactly 10 intervals late (still caught up), 12 is the first that restarts.
    const Case cases[] = {{5, 5, 22},  {9, 9, 22},  {10, 10, 22}, {11, 11, 22},
                          {12, 1, 22}, {50, 1, 22}, {100, 1, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blockedIntervals);
        TimerRig rig;
        rig.Start();
        rig.env->Advance(22);
        // The first tick is handed over, but the main thread does not take it yet.
        ASSERT_TRUE(testing::settle(*rig.timer, *rig.env, false));
        ASSERT_TRUE(rig.timer->Handover().HasPending());
        // With 5 blocked intervals the clock moves 110 ms while one tick is pending. Counted from
        // the start it now shows 132, so the ticks due at 44, 66, 88, 110 and 132 follow at once
        // and the next is due at 154, which is back + 22.
        rig.env->Advance(22 * c.blockedIntervals);
        const std::uint32_t back = rig.env->Now();
        rig.Settle();
        // The extra one is the tick that was already handed over before the block.
        EXPECT_EQ(rig.ticks, 1 + c.backToBackTicks);
        EXPECT_EQ(rig.timer->NextDue(), back + c.nextDueAfter);
        EXPECT_EQ(rig.TicksStepping(22), 1);  // then the normal rhythm
    }
}

TEST(TGPTimer, DeactivationStopsTicksAndActivationRestartsWithoutBurst) {
    TimerRig rig;
    int activated = 0;
    int deactivated = 0;
    rig.timer->SetOnActivate([&](TGPTimer&) { ++activated; });
    rig.timer->SetOnDeactivate([&](TGPTimer&) { ++deactivated; });
    rig.Start();
    EXPECT_EQ(rig.TicksStepping(44), 2);

    rig.timer->ActivateApp(false);
    EXPECT_FALSE(rig.timer->AppActive());
    // Checked before settling: the handler has run by the time ActivateApp returns.
    EXPECT_EQ(deactivated, 1);
    rig.Settle();
    EXPECT_TRUE(rig.env->WaitingForever());
    // 5000 ms hold 227 intervals, none of which may be made up after activation.
    EXPECT_EQ(rig.TicksAfter(5000), 0);

    rig.timer->ActivateApp(true);
    EXPECT_EQ(activated, 1);
    const std::uint32_t back = rig.env->Now();
    EXPECT_EQ(rig.timer->NextDue(), back + 22);
    rig.Settle();
    EXPECT_EQ(rig.TicksAfter(21), 0);
    EXPECT_EQ(rig.TicksAfter(1), 1);
}

TEST(TGPTimer, ActivationFollowsOnlyWhenEnabledAndActiveOnly) {
    TimerRig rig;
    int activated = 0;
    int deactivated = 0;
    rig.timer->SetOnActivate([&](TGPTimer&) { ++activated; });
    rig.timer->SetOnDeactivate([&](TGPTimer&) { ++deactivated; });

    // Disabled: the flag stays, and the handler reports the unchanged state.
    rig.timer->ActivateApp(false);
    EXPECT_TRUE(rig.timer->AppActive());
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(deactivated, 0);

    // Not ActiveOnly: ticks go on while another application is in front.
    rig.timer->SetActiveOnly(false);
    rig.Start();
    rig.timer->ActivateApp(false);
    EXPECT_TRUE(rig.timer->AppActive());
    // ActivateApp left the flag true, so it is cleared directly to show that ticks ignore it when
    // the timer is not ActiveOnly.
    rig.timer->SetAppActive(false);
    rig.Settle();
    EXPECT_EQ(rig.TicksStepping(22), 1);
}

TEST(TGPTimer, SameIntervalDoesNotRestartTheSchedule) {
    TimerRig rig;
    rig.Start();
    rig.TicksStepping(10);
    const std::uint32_t start = rig.timer->StartTime();
    const std::uint32_t due = rig.timer->NextDue();
    rig.timer->SetInterval(22);
    EXPECT_EQ(rig.timer->StartTime(), start);
    EXPECT_EQ(rig.timer->NextDue(), due);
    // 10 ms had passed, so 12 more reach the old due time. A restarted schedule would have needed
    // 22.
    EXPECT_EQ(rig.TicksStepping(12), 1);

    rig.timer->SetInterval(30);
    EXPECT_EQ(rig.timer->StartTime(), rig.env->Now());
    EXPECT_EQ(rig.timer->NextDue(), rig.env->Now() + 30);
    rig.Settle();
    EXPECT_EQ(rig.TicksStepping(29), 0);
    EXPECT_EQ(rig.TicksStepping(1), 1);
}

TEST(TGPTimer, NewHandlerRestartsTheSchedule) {
    TimerRig rig;
    rig.Start();
    rig.TicksStepping(15);
    int other = 0;
    rig.timer->SetOnTimer([&](TGPTimer&) { ++other; });
    // The old schedule had 7 ms left; the new handler gets a full interval instead.
    EXPECT_EQ(rig.timer->NextDue(), rig.env->Now() + 22);
    rig.Settle();
    rig.TicksStepping(22);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(rig.ticks, 0);
}

TEST(TGPTimer, ScheduleSurvivesTheClockWrap) {
    // The clock starts 31 ms before it wraps to 0, so the first tick comes at 0xFFFFFFF7 and the
    // second, 44 ms after the start, at 13.
    TimerRig rig(0xFFFFFFFFu - 30);
    rig.Start();
    EXPECT_EQ(rig.TicksStepping(22 * 4), 4);
    // The sum wraps as the clock does: 88 - 31 gives 57.
    EXPECT_EQ(rig.tickTimes.back(), static_cast<std::uint32_t>(0xFFFFFFFFu - 30 + 88));
}

TEST(TGPTimer, HandlersRunOnTheirThreads) {
    TimerRig rig;
    std::thread::id mainId;
    std::thread::id workerId;
    rig.timer->SetOnTimer([&](TGPTimer&) { mainId = std::this_thread::get_id(); });
    rig.timer->SetOnTimerInThread([&](TGPTimer&) { workerId = std::this_thread::get_id(); });
    rig.Start();
    rig.TicksStepping(22);
    EXPECT_EQ(mainId, std::this_thread::get_id());
    // A default id belongs to no thread, so this shows that the worker's handler ran at all.
    EXPECT_NE(workerId, std::thread::id());
    EXPECT_NE(workerId, std::this_thread::get_id());
}

TEST(TGPTimer, HandlerErrorsGoToTheExceptionHandlerAndTicksGoOn) {
    TimerRig rig;
    std::vector<std::string> errors;
    rig.timer->SetExceptionHandler([&](std::exception_ptr error) {
        try {
            // An exception_ptr cannot be read directly; rethrowing it is the way to its text.
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors.emplace_back(e.what());
        }
    });
    int calls = 0;
    rig.timer->SetOnTimer([&](TGPTimer&) {
        if (++calls == 1) {
            throw std::runtime_error("tick failed");
        }
    });
    rig.Start();
    rig.TicksStepping(44);
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "tick failed");
}

TEST(TGPTimer, UnexpectedWaitResultEndsTheWorker) {
    TimerRig rig;
    std::string reported;
    rig.timer->SetExceptionHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reported = e.what();
        }
    });
    rig.Start();
    rig.env->FailNextWait(7);
    rig.timer->Restart();  // wakes the worker into its next wait
    // Settles through the FatalError check, because a worker that has ended no longer sits in a
    // wait.
    rig.Settle();
    EXPECT_EQ(rig.timer->FatalError(), "DXTimer: WaitResult = 7?");
    EXPECT_EQ(reported, "DXTimer: WaitResult = 7?");
    EXPECT_EQ(rig.TicksAfter(1000), 0);
}

TEST(TGPTimer, DestructionDropsAPendingTickAndJoins) {
    TimerRig rig;
    rig.Start();
    rig.env->Advance(22);
    ASSERT_TRUE(testing::settle(*rig.timer, *rig.env, false));
    ASSERT_TRUE(rig.timer->Handover().HasPending());
    rig.timer.reset();  // must not hang, must not run the tick
    // The counter belongs to the rig and outlives the timer.
    EXPECT_EQ(rig.ticks, 0);
}

TEST(TGPTimer, DestructionWhileWaitingForever) {
    TimerRig rig;
    rig.Settle();
    // The worker waits without a limit and the clock stands still, so the destructor itself has to
    // wake it.
    rig.timer.reset();
    SUCCEED();
}

TEST(TGPTimer, SteadyClockTicksForReal) {
    // Only that ticks arrive in the main thread; how fast is for the benchmarks.
    TGPTimer timer;
    int ticks = 0;
    timer.SetInterval(1);
    timer.SetOnTimer([&](TGPTimer&) { ++ticks; });
    timer.SetEnabled(true);
    timer.Restart();
    while (ticks < 3) {
        // Gives up after ten seconds without a hand-over, so a dead timer fails the count below
        // instead of hanging the suite.
        if (timer.Handover().WaitPending(std::chrono::seconds(10))) {
            timer.Handover().RunPending();
        } else {
            break;
        }
    }
    EXPECT_EQ(ticks, 3);
}

TEST(BackToBackDriver, RunsTicksOneIntervalApartOnVirtualTime) {
    platform::BackToBackDriver driver(500);
    std::vector<std::uint32_t> times;
    driver.Timer().SetInterval(22);
    driver.Timer().SetOnTimer([&](TGPTimer& t) { times.push_back(t.Environment().Now()); });
    driver.Timer().SetEnabled(true);
    driver.Timer().Restart();
    EXPECT_EQ(driver.Run(100), 100u);
    ASSERT_EQ(times.size(), 100u);
    EXPECT_EQ(times.front(), 522u);
    // The last tick falls at 2700, with no gap or drift over 100 ticks.
    EXPECT_EQ(times.back(), 500u + 22u * 100u);
}

TEST(BackToBackDriver, StopsWhenNoTickCanCome) {
    platform::BackToBackDriver driver;
    int ticks = 0;
    driver.Timer().SetOnTimer([&](TGPTimer&) {
        if (++ticks == 3) {
            // Disabling from inside the handler leaves no tick to come, so Run has to return early
            // with 3 instead of waiting for the other 47.
            driver.Timer().SetEnabled(false);
        }
    });
    driver.Timer().SetEnabled(true);
    driver.Timer().Restart();
    EXPECT_EQ(driver.Run(50), 3u);
    EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace zorbrix
