/*
 * Measures one write, one read and one parse of a registry store at different sizes. The write and
 * read benchmarks fill a store in a temporary folder before their timed loop, while the parse
 * benchmark works on text in memory.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/system/registry.h"
#include "platform/system/temp_folder.h"

namespace zorbrix::platform {
namespace {

// A store the size of a long-used one: the product options, a full local top list and some
// component classes, `values` values in all.
void Fill(Registry& r, int values) {
    // One Update covers the whole fill, so the setup makes a single change instead of one for each
    // value.
    r.Update([&](RegistryTree& t) {
        for (int i = 0; i < values; ++i) {
            // The values are spread over twenty keys: with 20 values each key gets one, with 1000
            // each gets fifty.
            t.FindOrCreate("Software\\Orvane\\Zorbrix2\\Key" + std::to_string(i % 20))
                ->SetValue("Value" + std::to_string(i),
                           RegistryValue::String("a text of some forty characters ....."));
        }
        return true;
    });
}

void BM_WriteOneValue(benchmark::State& state) {
    test::TempFolder dir;
    Registry r(dir.Path());
    Fill(r, static_cast<int>(state.range(0)));
    // The counter rises on each pass, so every write really changes the stored value.
    int i = 0;
    for (auto _ : state)
        r.WriteInteger("Software\\Orvane\\Zorbrix2", "Counter", ++i);
    state.counters["store_bytes"] = static_cast<double>(std::filesystem::file_size(r.FilePath()));
}
BENCHMARK(BM_WriteOneValue)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ReadOneValue(benchmark::State& state) {
    test::TempFolder dir;
    Registry r(dir.Path());
    Fill(r, static_cast<int>(state.range(0)));
    // Value 3 lands in Key3 because 3 % 20 is 3, so the lookup finds it at both store sizes.
    for (auto _ : state)
        benchmark::DoNotOptimize(r.ReadString("Software\\Orvane\\Zorbrix2\\Key3", "Value3"));
}
BENCHMARK(BM_ReadOneValue)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ParseStore(benchmark::State& state) {
    RegistryTree t;
    for (int i = 0; i < state.range(0); ++i) {
        t.FindOrCreate("Software\\Key" + std::to_string(i % 20))
            ->SetValue("Value" + std::to_string(i), RegistryValue::Integer(i));
    }
    // Serialized once outside the timed loop, so only parsing is measured.
    const std::string text = t.Serialize();
    for (auto _ : state)
        benchmark::DoNotOptimize(RegistryTree::Parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseStore)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorbrix::platform
