#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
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
    double slowest = 0;
    double total = 0;
    std::int64_t late = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        kernel.Tick();
        if (kernel.LastFrameLayered()) {
            video->PresentChanged(surface, kernel.StaticLayer()->Changed());
        } else {
            video->Present(surface);
        }
        video->PollEvents(events);
        events.clear();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, ms);
        total += ms;
        late += ms > 22.0 ? 1 : 0;
    }
    ReportLayer(state, kernel, mix);
    // Back to back on the wall clock: what the game's 45 per second leave to spare.
    state.counters["ticks_per_second"] =
        total > 0 ? static_cast<double>(state.iterations()) * 1000 / total : 0;
    state.counters["slowest_ms"] = slowest;
    state.counters["over_22ms"] = static_cast<double>(late);
}
BENCHMARK(CrowdedWindowTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(450);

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
