#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/rules/kernel_rules.h"
#include "standard_world.h"

namespace zorbrix {
namespace {

using namespace testing;

// A ball's straight flight bouncing inside the field, standing in for the ball rules so that a
// tick moves every object by its velocity through the motion primitives.
void Bounce(TGPStructure& structure, TOrder&, std::uint8_t, const TGPRect&, TMoveData*) {
    auto& ball = static_cast<TGPObject&>(structure);
    ball.StepX();
    ball.StepY();
    if (ball.X() < 0 || ball.X() > 560) {
        ball.UndoStepX();
        ball.FlipHorizontal();
    }
    if (ball.Y() < 0 || ball.Y() > 560) {
        ball.UndoStepY();
        ball.FlipVertical();
    }
}

// N balls in flight in the world, each its own way and speed.
void LaunchBouncingBalls(ObjectWorld& world, std::int32_t count) {
    RulesOf(*world.kernel).Behaviours().Register(4, Bounce);
    for (std::int32_t i = 0; i < count; ++i) {
        TGPObject* ball = world.Make(4, kBall, (i * 37) % 560, (i * 53) % 560);
        ball->SetDGCDirection(i * 7);
        ball->SetDGCSpeed(2 + i % 4);
    }
}

// One world of N balls in flight and 50 phantoms on the kernel, moved and drawn once a tick.
void MoveAndDraw(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    ObjectWorld world(StandardWorld());
    LaunchBouncingBalls(world, count);
    for (std::int32_t i = 0; i < 50; ++i) {
        auto* phantom =
            dynamic_cast<TGPPhantom*>(world.kernel->NewSprite(sk_Phantom, world.kernel.get(), kGlow, false));
        phantom->SetParam(2, (i * 61) % 780);
        phantom->SetParam(3, (i * 43) % 580);
    }
    for (auto _ : state) {
        world.kernel->MoveWorld();
        world.kernel->Draw();
        benchmark::DoNotOptimize(world.display.surface.Pixels().data());
    }
    state.counters["objects"] = count;
    state.counters["ticks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(MoveAndDraw)->Arg(20)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

// Motion alone: N objects stepped and re-aimed, no drawing.
void MoveOnly(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    ObjectWorld world(StandardWorld());
    LaunchBouncingBalls(world, count);
    for (auto _ : state) {
        world.kernel->MoveWorld();
    }
    state.counters["objects"] = count;
}
BENCHMARK(MoveOnly)->Arg(20)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorbrix
