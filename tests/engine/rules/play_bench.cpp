#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/kernel/static_layer.h"
#include "engine/level/autoplay_run.h"
#include "engine/level/level_viewer.h"
#include "engine/rules/game_rules.h"
#include "engine/rules/play_session.h"
#include "platform/video/input_journal.h"
#include "platform/video/video_backend.h"
#include "play_world.h"

namespace zorbrix {
namespace {

using namespace testing;

constexpr std::int32_t kBusyBrick = 12;
constexpr std::int32_t kBusyMonster = 32;
constexpr std::int32_t kWanderType = 7;

ObjectWorldBuilder BusyWorld() {
    ObjectWorldBuilder b = PlayWorld();
    UnitClass brick = MakeUnit("Small", 32, 16, {0, 0, 32, 16});
    // Breakable, or the level would be over at once, but too hard to break while measured.
    brick.definition.Toughness = roles::kIndestructible - 1;
    b.Unit(kBusyBrick, brick);
    UnitClass monster = MakeUnit("Blob", 24, 24, {0, 0, 24, 24});
    monster.definition.DefaultSlide = 4;
    monster.definition.MinSpeed = 1;
    monster.definition.MaxSpeed = 2;
    monster.definition.Toughness = 1000;
    monster.slides[3].Ord_Default = 1;
    monster.slides[3].Type_Ord_Default = kWanderType;
    b.Unit(kBusyMonster, monster);
    return b;
}

// How many of each a busy level holds.
struct BusyMix {
    std::int32_t bricks;
    std::int32_t balls;
    std::int32_t monsters;
    std::int32_t phantoms;
    std::int32_t Objects() const { return bricks + balls + monsters + phantoms + 1; }
};
// 300 bricks, 20 balls in flight, 10 monsters and 50 phantoms.
constexpr BusyMix kBusy{300, 20, 10, 50};
// About 3 000 objects: five layers of bricks lying over each other (every pixel of the field
// drawn several times a frame), 200 balls, 100 monsters and 100 phantoms.
constexpr BusyMix kCrowded{2600, 200, 100, 100};
constexpr std::int32_t kBricksPerLayer = 18 * 30;

// The busy level, with every rule of a played level installed (the bricks are too hard to
// break while measured, so the field stays full).
struct BusyLevel {
    explicit BusyLevel(const BusyMix& mix, bool staticLayer) : field(BusyWorld(), 5, &keys) {
        TGPKernel& kernel = *field.world.kernel;
        kernel.SetStaticLayer(staticLayer);
        InstallGameRules(kernel);
        for (std::int32_t i = 0; i < mix.bricks; ++i) {
            const std::int32_t layer = i / kBricksPerLayer;
            const std::int32_t j = i % kBricksPerLayer;
            field.Make(roles::kNationBricks, kBusyBrick, (j % 18) * 32 + layer * 5,
                       20 + (j / 18) * 16 + layer * 3);
        }
        for (std::int32_t i = 0; i < mix.balls; ++i) {
            TGPObject* ball = field.Ball(20 + (i * 53) % 530, 320 + (i * 37) % 140);
            ball->SetDGCDirection(160 + (i * 11) % 64);
            ball->SetDGCSpeed(5);
        }
        for (std::int32_t i = 0; i < mix.monsters; ++i) {
            field.Make(roles::kNationMonsters, kBusyMonster, 30 + (i * 50) % 500, 300 + (i / 10) * 7);
        }
        for (std::int32_t i = 0; i < mix.phantoms; ++i) {
            auto* phantom = dynamic_cast<TGPPhantom*>(kernel.NewSprite(sk_Phantom, &kernel, 1, false));
            phantom->SetParam(2, (i * 61) % 780);
            phantom->SetParam(3, (i * 43) % 580);
            phantom->SetParam(6, 1);
            phantom->SetParam(7, 255);
        }
        kernel.Player = field.Paddle(240, TGameValues::kDefaultFloorLine);
        // The barrier keeps every ball in play for the whole measurement.
        field.Values().BarrierTicks = 1 << 30;
        field.world.Map().KindFlags |= kBarrierUp;
        session = std::make_unique<TPlaySession>(kernel, keys, journal);
        session->Begin();
    }
    platform::InputState keys;
    platform::InputJournal journal;
    PlayField field;
    std::unique_ptr<TPlaySession> session;
};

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
