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
        env = environment.get();
        timer = std::make_unique<TGPTimer>(std::move(environment));
        timer->setInterval(interval);
        timer->setOnTimer([this](TGPTimer&) {
            ++ticks;
            tickTimes.push_back(env->now());
        });
    }

    void start() {
        timer->setEnabled(true);
        timer->restart();
        settle();
    }
    void settle() { ASSERT_TRUE(testing::settle(*timer, *env)); }
    // Advances the clock in one step and returns the ticks that followed.
    int ticksAfter(std::uint32_t ms) {
        const int before = ticks;
        env->advance(ms);
        settle();
        return ticks - before;
    }
    // Advances one millisecond at a time, as a running clock would.
    int ticksStepping(std::uint32_t ms) {
        const int before = ticks;
        for (std::uint32_t i = 0; i < ms; ++i) {
            env->advance(1);
            settle();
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
    TGPTimer fresh(std::make_unique<FakeTimerEnvironment>());
    EXPECT_EQ(fresh.interval(), 20);
    EXPECT_FALSE(fresh.enabled());
    EXPECT_TRUE(fresh.appActive());
    EXPECT_TRUE(fresh.activeOnly());
    EXPECT_EQ(timer.interval(), 22);
    EXPECT_THROW(timer.setInterval(-1), std::out_of_range);
    EXPECT_EQ(timer.interval(), 22);
}

TEST(TGPTimer, DisabledSleepsWithoutTimeOutUntilRestart) {
    TimerRig rig;
    rig.settle();
    EXPECT_TRUE(rig.env->waitingForever());
    EXPECT_EQ(rig.ticksAfter(10000), 0);

    // Enabling by itself wakes nothing: the worker still waits without a time limit.
    rig.timer->setEnabled(true);
    EXPECT_EQ(rig.ticksAfter(10000), 0);
    EXPECT_TRUE(rig.env->waitingForever());

    rig.timer->restart();
    rig.settle();
    EXPECT_FALSE(rig.env->waitingForever());
    EXPECT_EQ(rig.ticksAfter(21), 0);
    EXPECT_EQ(rig.ticksAfter(1), 1);
}

TEST(TGPTimer, NoHandlerMeansNoTicks) {
    TimerRig rig;
    rig.timer->setOnTimer(nullptr);
    rig.start();
    EXPECT_TRUE(rig.env->waitingForever());
    EXPECT_EQ(rig.ticksAfter(1000), 0);
}

TEST(TGPTimer, TicksOneIntervalApart) {
    TimerRig rig;
    rig.start();
    const std::uint32_t started = rig.env->now();
    EXPECT_EQ(rig.timer->startTime(), started);
    EXPECT_EQ(rig.timer->nextDue(), started + 22);
    EXPECT_EQ(rig.ticksStepping(22 * 5), 5);
    ASSERT_EQ(rig.tickTimes.size(), 5u);
    for (std::size_t i = 0; i < rig.tickTimes.size(); ++i) {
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
        rig.start();
        rig.env->advance(22);
        // The first tick is handed over, but the main thread does not take it yet.
        ASSERT_TRUE(testing::settle(*rig.timer, *rig.env, false));
        ASSERT_TRUE(rig.timer->handover().hasPending());
        rig.env->advance(22 * c.blockedIntervals);
        const std::uint32_t back = rig.env->now();
        rig.settle();
        EXPECT_EQ(rig.ticks, 1 + c.backToBackTicks);
        EXPECT_EQ(rig.timer->nextDue(), back + c.nextDueAfter);
        EXPECT_EQ(rig.ticksStepping(22), 1);  // then the normal rhythm
    }
}

TEST(TGPTimer, DeactivationStopsTicksAndActivationRestartsWithoutBurst) {
    TimerRig rig;
    int activated = 0;
    int deactivated = 0;
    rig.timer->setOnActivate([&](TGPTimer&) { ++activated; });
    rig.timer->setOnDeactivate([&](TGPTimer&) { ++deactivated; });
    rig.start();
    EXPECT_EQ(rig.ticksStepping(44), 2);

    rig.timer->activateApp(false);
    EXPECT_FALSE(rig.timer->appActive());
    EXPECT_EQ(deactivated, 1);
    rig.settle();
    EXPECT_TRUE(rig.env->waitingForever());
    EXPECT_EQ(rig.ticksAfter(5000), 0);

    rig.timer->activateApp(true);
    EXPECT_EQ(activated, 1);
    const std::uint32_t back = rig.env->now();
    EXPECT_EQ(rig.timer->nextDue(), back + 22);
    rig.settle();
    EXPECT_EQ(rig.ticksAfter(21), 0);
    EXPECT_EQ(rig.ticksAfter(1), 1);
}

TEST(TGPTimer, ActivationFollowsOnlyWhenEnabledAndActiveOnly) {
    TimerRig rig;
    int activated = 0;
    int deactivated = 0;
    rig.timer->setOnActivate([&](TGPTimer&) { ++activated; });
    rig.timer->setOnDeactivate([&](TGPTimer&) { ++deactivated; });

    // Disabled: the flag stays, and the handler reports the unchanged state.
    rig.timer->activateApp(false);
    EXPECT_TRUE(rig.timer->appActive());
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(deactivated, 0);

    // Not ActiveOnly: ticks go on while another application is in front.
    rig.timer->setActiveOnly(false);
    rig.start();
    rig.timer->activateApp(false);
    EXPECT_TRUE(rig.timer->appActive());
    rig.timer->setAppActive(false);
    rig.settle();
    EXPECT_EQ(rig.ticksStepping(22), 1);
}

TEST(TGPTimer, SameIntervalDoesNotRestartTheSchedule) {
    TimerRig rig;
    rig.start();
    rig.ticksStepping(10);
    const std::uint32_t start = rig.timer->startTime();
    const std::uint32_t due = rig.timer->nextDue();
    rig.timer->setInterval(22);
    EXPECT_EQ(rig.timer->startTime(), start);
    EXPECT_EQ(rig.timer->nextDue(), due);
    EXPECT_EQ(rig.ticksStepping(12), 1);

    rig.timer->setInterval(30);
    EXPECT_EQ(rig.timer->startTime(), rig.env->now());
    EXPECT_EQ(rig.timer->nextDue(), rig.env->now() + 30);
    rig.settle();
    EXPECT_EQ(rig.ticksStepping(29), 0);
    EXPECT_EQ(rig.ticksStepping(1), 1);
}

TEST(TGPTimer, NewHandlerRestartsTheSchedule) {
    TimerRig rig;
    rig.start();
    rig.ticksStepping(15);
    int other = 0;
    rig.timer->setOnTimer([&](TGPTimer&) { ++other; });
    EXPECT_EQ(rig.timer->nextDue(), rig.env->now() + 22);
    rig.settle();
    rig.ticksStepping(22);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(rig.ticks, 0);
}

TEST(TGPTimer, ScheduleSurvivesTheClockWrap) {
    TimerRig rig(0xFFFFFFFFu - 30);
    rig.start();
    EXPECT_EQ(rig.ticksStepping(22 * 4), 4);
    EXPECT_EQ(rig.tickTimes.back(), static_cast<std::uint32_t>(0xFFFFFFFFu - 30 + 88));
}

TEST(TGPTimer, HandlersRunOnTheirThreads) {
    TimerRig rig;
    std::thread::id mainId;
    std::thread::id workerId;
    rig.timer->setOnTimer([&](TGPTimer&) { mainId = std::this_thread::get_id(); });
    rig.timer->setOnTimerInThread([&](TGPTimer&) { workerId = std::this_thread::get_id(); });
    rig.start();
    rig.ticksStepping(22);
    EXPECT_EQ(mainId, std::this_thread::get_id());
    EXPECT_NE(workerId, std::thread::id());
    EXPECT_NE(workerId, std::this_thread::get_id());
}

TEST(TGPTimer, HandlerErrorsGoToTheExceptionHandlerAndTicksGoOn) {
    TimerRig rig;
    std::vector<std::string> errors;
    rig.timer->setExceptionHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors.emplace_back(e.what());
        }
    });
    int calls = 0;
    rig.timer->setOnTimer([&](TGPTimer&) {
        if (++calls == 1) {
            throw std::runtime_error("tick failed");
        }
    });
    rig.start();
    rig.ticksStepping(44);
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "tick failed");
}

TEST(TGPTimer, UnexpectedWaitResultEndsTheWorker) {
    TimerRig rig;
    std::string reported;
    rig.timer->setExceptionHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reported = e.what();
        }
    });
    rig.start();
    rig.env->failNextWait(7);
    rig.timer->restart();  // wakes the worker into its next wait
    rig.settle();
    EXPECT_EQ(rig.timer->fatalError(), "DXTimer: WaitResult = 7?");
    EXPECT_EQ(reported, "DXTimer: WaitResult = 7?");
    EXPECT_EQ(rig.ticksAfter(1000), 0);
}

TEST(TGPTimer, DestructionDropsAPendingTickAndJoins) {
    TimerRig rig;
    rig.start();
    rig.env->advance(22);
    ASSERT_TRUE(testing::settle(*rig.timer, *rig.env, false));
    ASSERT_TRUE(rig.timer->handover().hasPending());
    rig.timer.reset();  // must not hang, must not run the tick
    EXPECT_EQ(rig.ticks, 0);
}

TEST(TGPTimer, DestructionWhileWaitingForever) {
    TimerRig rig;
    rig.settle();
    rig.timer.reset();
    SUCCEED();
}

TEST(TGPTimer, SteadyClockTicksForReal) {
    // Only that ticks arrive in the main thread; how fast is for the benchmarks.
    TGPTimer timer;
    int ticks = 0;
    timer.setInterval(1);
    timer.setOnTimer([&](TGPTimer&) { ++ticks; });
    timer.setEnabled(true);
    timer.restart();
    while (ticks < 3) {
        if (timer.handover().waitPending(std::chrono::seconds(10))) {
            timer.handover().runPending();
        } else {
            break;
        }
    }
    EXPECT_EQ(ticks, 3);
}

TEST(BackToBackDriver, RunsTicksOneIntervalApartOnVirtualTime) {
    platform::BackToBackDriver driver(500);
    std::vector<std::uint32_t> times;
    driver.timer().setInterval(22);
    driver.timer().setOnTimer([&](TGPTimer& t) { times.push_back(t.environment().now()); });
    driver.timer().setEnabled(true);
    driver.timer().restart();
    EXPECT_EQ(driver.run(100), 100u);
    ASSERT_EQ(times.size(), 100u);
    EXPECT_EQ(times.front(), 522u);
    EXPECT_EQ(times.back(), 500u + 22u * 100u);
}

TEST(BackToBackDriver, StopsWhenNoTickCanCome) {
    platform::BackToBackDriver driver;
    int ticks = 0;
    driver.timer().setOnTimer([&](TGPTimer&) {
        if (++ticks == 3) {
            driver.timer().setEnabled(false);
        }
    });
    driver.timer().setEnabled(true);
    driver.timer().restart();
    EXPECT_EQ(driver.run(50), 3u);
    EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace zorbrix
