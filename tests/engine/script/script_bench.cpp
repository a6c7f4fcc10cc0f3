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
    const std::int32_t glow = unit.declare("VAR", "Glow", kTypePhantom);
    unit.section("VAR").phantomBind(glow, kMap, kGlow);
    unit.section("ONCREATE").phantomSet(glow, A::literal(6), A::literal(1));
    unit.section("ONCOLLISION")
        .phantomSet(glow, A::literal(2), A::property(kSelf, "X"))
        .phantomSet(glow, A::literal(3), A::property(kSelf, "y"))
        .objectSound(kSelf, A::literal(0), A::literal(0), A::literal(1));
    return unit.build();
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
