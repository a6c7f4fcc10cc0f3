#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "busy_level.h"
#include "engine/kernel/static_layer.h"
#include "engine/level/autoplay_run.h"
#include "engine/level/level_viewer.h"
#include "engine/rules/game_rules.h"
#include "engine/rules/play_session.h"
#include "platform/video/input_journal.h"
#include "platform/video/video_backend.h"

namespace zorbrix {
namespace {

using namespace testing;

const BusyMix& MixOf(std::int64_t arg) {
    return arg == 0 ? kBusy : kCrowded;
}

void ReportLayer(benchmark::State& state, TGPKernel& kernel, const BusyMix& mix) {
    state.counters["objects"] = mix.Objects();
    state.counters["bricks"] =
        static_cast<double>(kernel.NationByKey(roles::kNationBricks).Objects().Count());
    state.counters["balls"] = static_cast<double>(kernel.NationByKey(roles::kNationBalls).Objects().Count());
    if (const TStaticLayer* layer = kernel.StaticLayer()) {
        const double frames = static_cast<double>(layer->LayeredFrames() + layer->WholeFrames());
        state.counters["layered_share"] =
            frames > 0 ? static_cast<double>(layer->LayeredFrames()) / frames : 0;
        if (frames > 0) {
            state.counters["restored_px"] = static_cast<double>(layer->RestoredPixels()) / frames;
            state.counters["composed_px"] = static_cast<double>(layer->ComposedPixels()) / frames;
        }
    }
}

// A whole tick headless: input, rules, the frame. Arguments: the busy (0) or crowded (1) level,
// and the static layer off (0) or on (1).
void FullTick(benchmark::State& state) {
    const BusyMix& mix = MixOf(state.range(0));
    BusyLevel level(mix, state.range(1) != 0);
    TGPKernel& kernel = *level.field.world.kernel;
    for (auto _ : state) {
        kernel.Tick();
        benchmark::DoNotOptimize(level.field.world.display.surface.Pixels().data());
    }
    ReportLayer(state, kernel, mix);
}
BENCHMARK(FullTick)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The frame alone (the world moved between frames, outside the measurement), with the layer
// off and on: what composing costs.
void ComposeFrame(benchmark::State& state) {
    const BusyMix& mix = MixOf(state.range(0));
    BusyLevel level(mix, state.range(1) != 0);
    TGPKernel& kernel = *level.field.world.kernel;
    for (auto _ : state) {
        state.PauseTiming();
        kernel.MoveWorld();
        state.ResumeTiming();
        kernel.Draw();
        benchmark::DoNotOptimize(level.field.world.display.surface.Pixels().data());
    }
    ReportLayer(state, kernel, mix);
}
BENCHMARK(ComposeFrame)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The moment a tick began or ended: the wall clock, this thread's processor time, its page
// faults and how often it gave up or lost the processor.
struct TickClock {
    std::chrono::steady_clock::time_point wall;
    double cpuMs = 0;
    long faults = 0;
    long switches = 0;

    static TickClock Now() {
        TickClock c;
        c.wall = std::chrono::steady_clock::now();
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        c.cpuMs = static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        c.faults = usage.ru_minflt + usage.ru_majflt;
        c.switches = usage.ru_nvcsw + usage.ru_nivcsw;
        return c;
    }
    double WallMsSince(const TickClock& start) const {
        return std::chrono::duration<double, std::milli>(wall - start.wall).count();
    }
    double CpuMsSince(const TickClock& start) const { return cpuMs - start.cpuMs; }
};

struct TickSample {
    double wallMs = 0;
    double tickMs = 0;
    double presentMs = 0;
    double cpuMs = 0;
    long faults = 0;
    long switches = 0;

    // A tick from its start to its end; how it splits into the tick and the present is the
    // caller's to say.
    static TickSample Between(const TickClock& start, const TickClock& done) {
        TickSample s;
        s.wallMs = done.WallMsSince(start);
        s.cpuMs = done.CpuMsSince(start);
        s.faults = done.faults - start.faults;
        s.switches = done.switches - start.switches;
        return s;
    }
};

// Wall time per tick in bands around the game's 22 ms interval, and what the slow ticks spent
// their time on: the tick itself or the present, the processor or waiting.
class TickHistogram {
public:
    void Add(const TickSample& s) {
        ++count_;
        total_ += s.wallMs;
        cpuTotal_ += s.cpuMs;
        for (std::size_t i = 0; i < kBandTops.size(); ++i) {
            if (s.wallMs <= kBandTops[i] || i + 1 == kBandTops.size()) {
                ++bands_[i];
                break;
            }
        }
        if (s.wallMs > kIntervalMs) {
            ++late_;
            lateCpu_ += s.cpuMs;
            lateWall_ += s.wallMs;
            latePresent_ += s.presentMs;
            lateFaults_ += s.faults;
            lateSwitches_ += s.switches;
        }
        if (s.wallMs > slowest_.wallMs) {
            slowest_ = s;
            slowestAt_ = count_ - 1;
        }
        if (s.cpuMs > busiest_.cpuMs) {
            busiest_ = s;
            busiestAt_ = count_ - 1;
        }
        faults_ += s.faults;
    }
    void Report(benchmark::State& state) const {
        static constexpr const char* kBandNames[] = {"ms_0_5",   "ms_5_10",  "ms_10_16",
                                                     "ms_16_22", "ms_22_33", "ms_33_up"};
        for (std::size_t i = 0; i < kBandTops.size(); ++i) {
            state.counters[kBandNames[i]] = static_cast<double>(bands_[i]);
        }
        // Back to back on the wall clock: what the game's 45 per second leave to spare.
        state.counters["ticks_per_second"] = total_ > 0 ? static_cast<double>(count_) * 1000 / total_ : 0;
        state.counters["cpu_ms_per_tick"] = count_ > 0 ? cpuTotal_ / static_cast<double>(count_) : 0;
        state.counters["faults_per_tick"] = count_ > 0 ? static_cast<double>(faults_) / count_ : 0;
        state.counters["over_22ms"] = static_cast<double>(late_);
        state.counters["slowest_ms"] = slowest_.wallMs;
        state.counters["slowest_tick_ms"] = slowest_.tickMs;
        state.counters["slowest_present_ms"] = slowest_.presentMs;
        state.counters["slowest_cpu_ms"] = slowest_.cpuMs;
        state.counters["slowest_switches"] = static_cast<double>(slowest_.switches);
        state.counters["slowest_faults"] = static_cast<double>(slowest_.faults);
        state.counters["slowest_at"] = static_cast<double>(slowestAt_);
        // The tick that took the most processor time, wherever it fell.
        state.counters["busiest_cpu_ms"] = busiest_.cpuMs;
        state.counters["busiest_at"] = static_cast<double>(busiestAt_);
        if (late_ > 0) {
            // Of the late ticks' wall time: the share the thread ran, and the share the present took.
            state.counters["late_cpu_share"] = lateCpu_ / lateWall_;
            state.counters["late_present_share"] = latePresent_ / lateWall_;
            state.counters["late_faults"] = static_cast<double>(lateFaults_) / late_;
            state.counters["late_switches"] = static_cast<double>(lateSwitches_) / late_;
        }
    }

private:
    static constexpr double kIntervalMs = 22.0;
    static constexpr std::array<double, 6> kBandTops = {5, 10, 16, kIntervalMs, 33, 1e9};
    std::array<std::int64_t, 6> bands_{};
    std::int64_t count_ = 0;
    std::int64_t late_ = 0;
    double total_ = 0;
    double cpuTotal_ = 0;
    double lateCpu_ = 0;
    double lateWall_ = 0;
    double latePresent_ = 0;
    long lateFaults_ = 0;
    long lateSwitches_ = 0;
    long faults_ = 0;
    TickSample slowest_;
    std::int64_t slowestAt_ = 0;
    TickSample busiest_;
    std::int64_t busiestAt_ = 0;
};

// The crowded level in a real window (needs $DISPLAY, an Xvfb for instance): tick and present
// back to back, through the software path. The game ticks every 22 ms (45 Hz): the slowest
// tick says whether one would be dropped.
void CrowdedWindowTick(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs $DISPLAY (run it under Xvfb)");
        return;
    }
    const BusyMix& mix = kCrowded;
    BusyLevel level(mix, state.range(0) != 0);
    TGPKernel& kernel = *level.field.world.kernel;
    platform::VideoOptions options;
    options.fullScreen = false;
    options.present = platform::PresentChoice::Software;
    options.title = "zorbrix-bench";
    std::unique_ptr<platform::VideoBackend> video;
    try {
        video = platform::createVideoBackend(options);
    } catch (const platform::VideoError& e) {
        state.SkipWithError(e.what());
        return;
    }
    platform::PlatformEvents events;
    const platform::Surface16& surface = level.field.world.display.surface;
    TickHistogram histogram;
    for (auto _ : state) {
        const TickClock start = TickClock::Now();
        kernel.Tick();
        const TickClock ticked = TickClock::Now();
        if (kernel.LastFrameLayered()) {
            video->PresentChanged(surface, kernel.StaticLayer()->Changed());
        } else {
            video->Present(surface);
        }
        video->PollEvents(events);
        events.clear();
        const TickClock done = TickClock::Now();
        TickSample sample = TickSample::Between(start, done);
        sample.tickMs = ticked.WallMsSince(start);
        sample.presentMs = done.WallMsSince(ticked);
        histogram.Add(sample);
    }
    ReportLayer(state, kernel, mix);
    histogram.Report(state);
}
BENCHMARK(CrowdedWindowTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(450);

// The crowded level's first ticks, the same ones on every run (the bricks break as it plays,
// so a run of its own length would measure an emptier field): whole ticks, or the rules alone
// (argument 1). For comparing builds.
void CrowdedOpening(benchmark::State& state) {
    BusyLevel level(kCrowded, true);
    TGPKernel& kernel = *level.field.world.kernel;
    const bool rulesOnly = state.range(0) != 0;
    for (auto _ : state) {
        if (rulesOnly) {
            kernel.MoveWorld();
        } else {
            kernel.Tick();
        }
        benchmark::DoNotOptimize(level.field.world.display.surface.Pixels().data());
    }
    ReportLayer(state, kernel, kCrowded);
}
BENCHMARK(CrowdedOpening)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(150);

// The window benchmark's ticks without the window: what the ticks themselves cost, one by one,
// with the layer off (0) and on (1).
void CrowdedHeadlessTick(benchmark::State& state) {
    BusyLevel level(kCrowded, state.range(0) != 0);
    TGPKernel& kernel = *level.field.world.kernel;
    TickHistogram histogram;
    for (auto _ : state) {
        const TickClock start = TickClock::Now();
        kernel.Tick();
        TickSample sample = TickSample::Between(start, TickClock::Now());
        sample.tickMs = sample.wallMs;
        histogram.Add(sample);
    }
    ReportLayer(state, kernel, kCrowded);
    histogram.Report(state);
}
BENCHMARK(CrowdedHeadlessTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(450);

void RulesOnly(benchmark::State& state) {
    BusyLevel level(kBusy, true);
    TGPKernel& kernel = *level.field.world.kernel;
    for (auto _ : state) {
        kernel.MoveWorld();
    }
    state.counters["balls"] = static_cast<double>(kernel.NationByKey(roles::kNationBalls).Objects().Count());
}
BENCHMARK(RulesOnly)->Unit(benchmark::kMicrosecond);

// Whole autoplayed runs of the starter pack's first level, headless, through the viewer's run.
void AutoplayTicksPerSecond(benchmark::State& state) {
    const char* bin = std::getenv("ZORBRIX_BIN_DIR");
    const std::string pack = bin != nullptr ? std::string(bin) + "/Resource/Starter.ig" : "";
    if (pack.empty() || !std::filesystem::exists(pack)) {
        state.SkipWithError("needs the starter pack in $ZORBRIX_BIN_DIR");
        return;
    }
    ViewerOptions options;
    options.pack = pack;
    options.levelKey = 1;
    options.autoplay = true;
    options.headless = true;
    options.ticks = 3000;
    options.ticksGiven = true;
    std::uint64_t ticks = 0;
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        RunAutoplay(options, out, err);
        ticks += options.ticks;
    }
    state.counters["ticks_per_second"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(AutoplayTicksPerSecond)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zorbrix
