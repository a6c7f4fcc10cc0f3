#include "platform/video/frame_loop.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/video/headless_video.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix::platform {
namespace {

struct LoopRig {
    LoopRig()
        : video(Options()),
          timer(std::make_unique<BackToBackTimerEnvironment>()),
          loop(video, journal, timer) {
        timer.SetInterval(22);
        timer.SetOnTimer([this](TGPTimer&) {
            ++ticks;
            threads.push_back(std::this_thread::get_id());
            events.push_back(journal.BeginTick(ticks));
            if (onTick) {
                onTick(ticks);
            }
        });
        timer.SetEnabled(true);
        timer.Restart();
    }
    static VideoOptions Options() {
        VideoOptions o;
        o.backend = VideoOptions::Backend::Headless;
        return o;
    }

    HeadlessVideo video;
    InputJournal journal;
    TGPTimer timer;
    FrameLoop loop;
    std::uint32_t ticks = 0;
    std::vector<std::thread::id> threads;
    std::vector<std::vector<InputEvent>> events;
    std::function<void(std::uint32_t)> onTick;
};

// A window that lost the focus gets no ticks, yet the loop still looks after what must be heard
// (another start of the game asking it to come forward).
TEST(FrameLoop, EachPassRunsAlsoWhileTheInactiveWindowGetsNoTicks) {
    LoopRig rig;
    rig.video.InjectWindowEvent(WindowEvent::Deactivated);
    int passes = 0;
    rig.loop.OnEachPass = [&] {
        if (++passes == 3) {
            rig.loop.Quit();
        }
    };
    rig.loop.Run();
    EXPECT_EQ(passes, 3);
    // At most a tick handed over before the loop heard of the deactivation.
    EXPECT_LE(rig.ticks, 1u);
}

TEST(FrameLoop, RunsTicksInTheMainThreadUntilQuit) {
    LoopRig rig;
    rig.onTick = [&](std::uint32_t tick) {
        if (tick == 5) {
            rig.loop.Quit();
        }
    };
    rig.loop.Run();
    EXPECT_EQ(rig.ticks, 5u);
    EXPECT_FALSE(rig.loop.ClosedByWindow());
    for (std::thread::id id : rig.threads) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
}

TEST(FrameLoop, DeviceInputReachesTheJournalAtTheNextTick) {
    LoopRig rig;
    rig.video.InjectInput(InputEvent::KeyDown(vk::Left));
    rig.onTick = [&](std::uint32_t tick) {
        if (tick == 2) {
            rig.video.InjectInput(InputEvent::KeyUp(vk::Left));
        }
        if (rig.journal.State().KeyHeld(vk::Left) == false && tick > 1) {
            rig.loop.Quit();
        }
    };
    rig.loop.Run();
    // The press came before the first tick; the release, raised during tick 2, took effect at
    // the first tick after the loop had taken it in.
    ASSERT_GE(rig.events.size(), 3u);
    EXPECT_EQ(rig.events[0], std::vector<InputEvent>{InputEvent::KeyDown(vk::Left)});
    EXPECT_TRUE(rig.events[1].empty());
    EXPECT_EQ(rig.events.back(), std::vector<InputEvent>{InputEvent::KeyUp(vk::Left)});
}

TEST(FrameLoop, ClosingTheWindowEndsTheLoop) {
    LoopRig rig;
    rig.onTick = [&](std::uint32_t tick) {
        if (tick == 3) {
            rig.video.InjectWindowEvent(WindowEvent::Quit);
        }
    };
    rig.loop.Run();
    EXPECT_TRUE(rig.loop.ClosedByWindow());
    EXPECT_EQ(rig.ticks, 3u);
}

TEST(FrameLoop, NoTicksWhileAnotherApplicationIsInFront) {
    LoopRig rig;
    std::uint32_t atDeactivation = 0;
    int deactivations = 0;
    std::thread comeBack;
    rig.timer.SetOnDeactivate([&](TGPTimer&) { ++deactivations; });
    rig.onTick = [&](std::uint32_t tick) {
        if (tick == 3) {
            rig.video.InjectWindowEvent(WindowEvent::Deactivated);
        }
        if (tick == 6) {
            rig.loop.Quit();
        }
    };
    rig.loop.onWindowEvent = [&](WindowEvent event) {
        if (event == WindowEvent::Deactivated) {
            atDeactivation = rig.ticks;
            EXPECT_FALSE(rig.timer.AppActive());
            // Let the loop go round a few times with the timer idle before coming back.
            comeBack = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                rig.video.InjectWindowEvent(WindowEvent::Activated);
            });
        } else if (event == WindowEvent::Activated) {
            // At most the tick that was already handed over when the loop saw the change; on
            // virtual time a timer that kept going would have run hundreds meanwhile.
            EXPECT_LE(rig.ticks, atDeactivation + 1);
        }
    };
    rig.loop.Run();
    comeBack.join();
    EXPECT_EQ(deactivations, 1);
    EXPECT_EQ(atDeactivation, 3u);
    EXPECT_EQ(rig.ticks, 6u);
}

}  // namespace
}  // namespace zorbrix::platform
