#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/level/autoplay_run.h"
#include "engine/level/level_viewer.h"
#include "engine/rules/game_rules.h"
#include "engine/rules/play_session.h"
#include "platform/video/input_journal.h"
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
    brick.definition.Toughness = 1000;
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

// The busy level: 300 bricks, 20 balls in flight, 10 monsters and 50 phantoms, with every rule
// of a played level installed (the bricks are too hard to break, so the field stays full).
struct BusyLevel {
    BusyLevel() : field(BusyWorld(), 5, &keys) {
        TGPKernel& kernel = *field.world.kernel;
        InstallGameRules(kernel);
        for (std::int32_t i = 0; i < 300; ++i) {
            field.Make(roles::kNationBricks, kBusyBrick, (i % 18) * 32, 20 + (i / 18) * 16);
        }
        for (std::int32_t i = 0; i < 20; ++i) {
            TGPObject* ball = field.Ball(20 + (i * 53) % 530, 320 + (i * 37) % 140);
            ball->SetDGCDirection(160 + (i * 11) % 64);
            ball->SetDGCSpeed(5);
        }
        for (std::int32_t i = 0; i < 10; ++i) {
            field.Make(roles::kNationMonsters, kBusyMonster, 30 + i * 50, 300);
        }
        for (std::int32_t i = 0; i < 50; ++i) {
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

void FullTick(benchmark::State& state) {
    BusyLevel level;
    TGPKernel& kernel = *level.field.world.kernel;
    for (auto _ : state) {
        kernel.Tick();
        benchmark::DoNotOptimize(level.field.world.display.surface.Pixels().data());
    }
    state.counters["objects"] = 341;
}
BENCHMARK(FullTick)->Unit(benchmark::kMicrosecond);

void RulesOnly(benchmark::State& state) {
    BusyLevel level;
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
