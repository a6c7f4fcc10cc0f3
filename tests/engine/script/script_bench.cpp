// What running scripts costs: one event section of a typical unit (a sound and a phantom set
// from a property), and making a scripted object (load from the archive, VAR, ONCREATE, bind).
#include <benchmark/benchmark.h>

#include "engine/rules/kernel_rules.h"
#include "script_world.h"

namespace zorbrix {
namespace {

using namespace testing;
using A = CodeAssembler;

CodeUnit TypicalUnit() {
    CodeUnitBuilder unit;
    const std::int32_t glow = unit.Declare("VAR", "Glow", kTypePhantom);
    unit.Section("VAR").PhantomBind(glow, kMap, kGlow);
    unit.Section("ONCREATE").PhantomSet(glow, A::Literal(6), A::Literal(1));
    unit.Section("ONCOLLISION")
        .PhantomSet(glow, A::Literal(2), A::Property(kSelf, "X"))
        .PhantomSet(glow, A::Literal(3), A::Property(kSelf, "y"))
        .ObjectSound(kSelf, A::Literal(0), A::Literal(0), A::Literal(1));
    return unit.Build();
}

void BM_CollisionSection(benchmark::State& state) {
    ScriptWorld s({{"First", TypicalUnit()}});
    TGPObject* object = s.Make(kScripted);
    TExecuteLine& line = RulesOf(*s.world.kernel).CommandLine();
    for (auto _ : state) {
        object->RunEvent(TCodeEvent::ONCOLLISION);
        line.Clear();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CollisionSection);

void BM_MakeScriptedObject(benchmark::State& state) {
    ScriptWorld s({{"First", TypicalUnit()}});
    for (auto _ : state) {
        // A new object each time: the pooled one keeps its unit and would not load again.
        TGPObject* object = s.Make(kScripted);
        benchmark::DoNotOptimize(object);
        state.PauseTiming();
        object->Die(true);
        s.world.Objects().Discard(*object);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MakeScriptedObject);

}  // namespace
}  // namespace zorbrix
