#include <benchmark/benchmark.h>

#include "world_fixture.h"

namespace zorbrix {
namespace {

using testing::FixtureObject;
using testing::FixtureWorld;

// A play field as a level has it: bricks that stand, objects that move and post requests
// against them, phantoms the kernel draws.
void BuildWorld(FixtureWorld& world, int bricks, int movers, int phantoms) {
    TGPKernel& k = *world.kernel;
    TGPNation& wall = k.NationByKey(0);
    TGPNation& balls = k.NationByKey(4);
    wall.SetObjectLimit(-1);
    std::vector<FixtureObject*> stand;
    for (int i = 0; i < bricks; ++i) {
        stand.push_back(&world.Make(wall, 12 + i % 20, (i % 9) * 64, (i / 9 % 9) * 64));
    }
    for (int i = 0; i < movers; ++i) {
        auto& ball = world.Make(balls, 62 + i % 8, (i * 29) % 576, (i * 53) % 576);
        ball.state = 4;
        ball.onMove = [&k, stand, i](FixtureObject& self, std::uint8_t mode) {
            self.x = (self.x + 3) % 576;
            if (mode == 0 && !stand.empty()) {
                TGPStructure* brick = stand[static_cast<std::size_t>(i) % stand.size()];
                k.MoveRequests().Add(&self, brick, brick->GameObject()->GetBox(), self.GetBox());
            }
        };
    }
    for (int i = 0; i < phantoms; ++i) {
        k.NewSprite(sk_Phantom, &k, 3 + i % 5, false);
    }
    world.log.moves.reserve(1 << 20);
}

// With Draw false the frame is drawn only every 256th tick, so the figure is the world's own work.
void TickWorld(benchmark::State& state, int bricks, int movers, int phantoms, bool draw = true) {
    FixtureWorld world;
    BuildWorld(world, bricks, movers, phantoms);
    if (!draw) {
        world.kernel->FrameSkip = 255;
    }
    for (auto _ : state) {
        world.kernel->Tick();
        if (world.log.moves.size() > (1u << 19)) {
            world.log.moves.clear();
            world.log.draws.clear();
        }
        world.log.draws.clear();
    }
    state.counters["objects"] = bricks + movers;
}

void BM_TickLevel(benchmark::State& state) {
    TickWorld(state, 300, 20, 50);
}
BENCHMARK(BM_TickLevel);

void BM_TickCrowd(benchmark::State& state) {
    TickWorld(state, 2980, 20, 0);
}
BENCHMARK(BM_TickCrowd);

void BM_TickLevelWorldOnly(benchmark::State& state) {
    TickWorld(state, 300, 20, 50, false);
}
BENCHMARK(BM_TickLevelWorldOnly);

void BM_TickCrowdWorldOnly(benchmark::State& state) {
    TickWorld(state, 2980, 20, 0, false);
}
BENCHMARK(BM_TickCrowdWorldOnly);

void BM_NationByKey(benchmark::State& state) {
    FixtureWorld world;
    for (std::uint32_t key = 0; key < 7; ++key) {
        world.kernel->NationByKey(key);
    }
    std::uint32_t key = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&world.kernel->NationByKey(key));
        key = (key + 1) % 7;
    }
}
BENCHMARK(BM_NationByKey);

void BM_ReleaseAndReuse(benchmark::State& state) {
    FixtureWorld world;
    TGPNation& nation = world.kernel->NationByKey(1);
    for (auto _ : state) {
        TGPStructure* prize = nation.NewObject(64, 64, 42, false);
        world.kernel->ReleaseSprite(sk_Object, *prize);
    }
}
BENCHMARK(BM_ReleaseAndReuse);

// A level where ten objects die each tick inside the pass and ten are made again after it: the
// cost of marking the dead and releasing them at the end of the pass.
void BM_TickWithDeaths(benchmark::State& state) {
    FixtureWorld world;
    BuildWorld(world, 300, 20, 0);
    world.kernel->FrameSkip = 255;
    TGPKernel& k = *world.kernel;
    TGPNation& wall = k.NationByKey(0);
    std::vector<std::int32_t> dead;
    std::int32_t phase = 0;
    for (TGPStructure* brick : wall.Objects().Snapshot()) {
        auto& object = *static_cast<FixtureObject*>(brick);
        object.column = phase++;  // counts the object's moves; the phases spread the deaths
        object.onMove = [&k, &dead](FixtureObject& self, std::uint8_t mode) {
            if (mode == 0 && ++self.column % 30 == 0) {
                k.ReleaseDead(sk_Object, self);
                dead.push_back(self.IDClass);
            }
        };
    }
    std::int64_t deaths = 0;
    // The dead come back from the pool after the pass, with their move counters.
    k.OnGPMove = [&](TGPStructure&) {
        deaths += static_cast<std::int64_t>(dead.size());
        for (std::int32_t idClass : dead) {
            world.Make(wall, idClass, 0, 0);
        }
        dead.clear();
    };
    for (auto _ : state) {
        k.Tick();
        world.log.moves.clear();
        world.log.draws.clear();
    }
    state.counters["deaths/tick"] =
        benchmark::Counter(static_cast<double>(deaths), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickWithDeaths);

// The check a command record's structure gets before it is used, in a world of 300 objects.
void BM_StillHolds(benchmark::State& state) {
    FixtureWorld world;
    BuildWorld(world, 300, 20, 50);
    TGPNation& wall = world.kernel->NationByKey(0);
    const TGPStructure* last = wall.Objects().Get(wall.Objects().Count() - 1);
    const std::uint64_t serial = last->Serial();
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.kernel->StillHolds(last, serial));
    }
}
BENCHMARK(BM_StillHolds);

}  // namespace
}  // namespace zorbrix
