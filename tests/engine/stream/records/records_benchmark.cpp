/*
 * Times the encoding and decoding of two kinds of data: a widget stream for menus and a name set
 * with full tables. The input is built, and for the read cases serialised, before the timed loop,
 * so the loops hold little more than the call under test. Results go through DoNotOptimize,
 * because the compiler could otherwise drop work whose result is unused.
 */
#include <benchmark/benchmark.h>

#include "engine/stream/interface_stream.h"
#include "engine/stream/pixset_names.h"

namespace zorbrix {
namespace {

// A menu set about the size of the game's: 12 forms of 30 widgets each.
InterfaceStream menus() {
    InterfaceStream s;
    for (int f = 0; f < 12; ++f) {
        InterfaceWidget form;
        form.className = "TGPForm";
        form.Set(PropertySetting::Text("Name", "Form" + std::to_string(f)))
            .Set(PropertySetting::Text("Paint", "Arc_Form"))
            .Set(PropertySetting::Integer("PatternWidth", 800))
            .Bind("OnGPShow", "On_Link_Show");
        for (int w = 0; w < 30; ++w) {
            InterfaceWidget child;
            child.className = w % 3 == 0 ? "TGPLabel" : (w % 3 == 1 ? "TGPButton" : "TGPCustomGrid");
            child.Set(PropertySetting::Text("Name", "W" + std::to_string(w)))
                .Set(PropertySetting::Integer("Left", 10 * w))
                .Set(PropertySetting::Integer("Top", 5 * w))
                .Bind("OnGPEnter", "On_Link_Enter_Button");
            form.children.push_back(child);
        }
        s.widgets.push_back(form);
    }
    return s;
}

void ReadMenus(benchmark::State& state) {
    const auto bytes = WriteInterfaceStream(menus());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadInterfaceStream(bytes));
    }
    // The iteration count covers the whole run only after the loop, so the total is formed here.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    // 372 widgets: 12 forms plus 12 * 30 children. It is a plain count, not a rate.
    state.counters["widgets"] = 12 * 31;
}
BENCHMARK(ReadMenus);

void WriteMenus(benchmark::State& state) {
    const InterfaceStream s = menus();
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteInterfaceStream(s));
    }
}
BENCHMARK(WriteMenus);

void ReadFullPixSet(benchmark::State& state) {
    PixSetFile f;
    for (std::size_t t = 0; t < kPixSetTableCount; ++t) {
        for (std::size_t i = 0; i < kPixSetTableSizes[t]; ++i) {
            f.runs[t].push_back("Name_" + std::to_string(t) + "_" + std::to_string(i));
        }
    }
    const auto bytes = WritePixSet(f);
    PixSetNames names;
    for (auto _ : state) {
        // Reading moves the reader's position, so each pass needs a new one at the start of the
        // same bytes.
        ByteReader in(bytes);
        benchmark::DoNotOptimize(ReadPixSet(in, kPixSetMaskLevelPack, names));
    }
}
BENCHMARK(ReadFullPixSet);

}  // namespace
}  // namespace zorbrix
