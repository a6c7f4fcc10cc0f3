#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/kernel/gp_map.h"
#include "engine/rules/behaviour_table.h"
#include "rules_world.h"

namespace zorbrix {
namespace {

using namespace testing;
using namespace testing::rules_world;

// A busy level: 300 bricks, 20 balls in flight, 10 wandering monsters, the barrier up so that no
// ball is lost, and the paddle on the floor line.
ObjectWorldBuilder BusyWorld() {
    ObjectWorldBuilder b = RulesWorld();
    UnitClass brick = MakeUnit("SmallBrick", 32, 16, {0, 0, 32, 16});
    brick.definition.Toughness = 3;
    brick.definition.PriceForDeath = kBrickPrice;
    b.Unit(kBrick, brick);
    return b;
}

// Rules alone: every nation's behaviours, the move requests they post and the hits they deal,
// without drawing.
void RulesPerTick(benchmark::State& state) {
    RulesWorldFixture f{BusyWorld()};
    for (std::int32_t i = 0; i < 300; ++i) {
        f.Make(roles::kNationBricks, kBrick, (i % 18) * 32, 16 + (i / 18) * 16);
    }
    for (std::int32_t i = 0; i < 20; ++i) {
        TGPObject* ball = f.Make(roles::kNationBalls, kBall, 20 + i * 26, 320 + (i % 5) * 20);
        ball->SetOrder(behaviour::kBall, -1, 0, 0, 0);
        ball->SetDGCDirection(160 + i * 7);
        ball->SetDGCSpeed(4);
    }
    for (std::int32_t i = 0; i < 10; ++i) {
        TGPObject* monster = f.Make(roles::kNationMonsters, kMonster, 30 + i * 50, 300);
        monster->SetOrder(behaviour::kWander, -1, 0, 0, 0);
        monster->SetDGCDirection(i * 25);
        monster->SetDGCSpeed(2);
    }
    f.world.Map().KindFlags |= 0x1000;
    for (auto _ : state) {
        f.world.kernel->MoveWorld();
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = static_cast<double>(
        f.Count(roles::kNationBricks) + f.Count(roles::kNationBalls) + f.Count(roles::kNationMonsters));
    // Hits scored while the balls flew: the bricks were really being struck.
    state.counters["score"] = RulesWorldFixture::Score();
    state.counters["balls"] = f.Count(roles::kNationBalls);
    state.counters["ticks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(RulesPerTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorbrix
