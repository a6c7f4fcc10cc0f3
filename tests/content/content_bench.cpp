// Compile time of content at the game's full scale: 166 classes, 60 forms, 100 levels.
#include <benchmark/benchmark.h>

#include <string>

#include "tests/tools/pack_test_tree.h"

namespace zorbrix::pack::testing {
namespace {

// Writes the source tree once, before timing starts. Names must agree across the parts: levels
// place C1 and C12 to C21, which all lie within the classes C1 to C166 written first.
void writeFullScaleTree(TestTree& t) {
    for (int id = 1; id <= 166; ++id) {
        t.File("P.ig/classes/C" + std::to_string(id) + ".zs",
               "class " + std::to_string(id) + " C" + std::to_string(id) +
                   " {\n    definition {\n        DefaultSlide 2\n        Toughness 2\n    }\n"
                   "    slide {\n        PatternWidth 48\n        PatternHeight 24\n    }\n}\n");
    }
    t.File("P.ig/pack.zs", "pack {\n    title \"Scale\"\n}\n");
    for (int l = 1; l <= 100; ++l) {
        std::string level =
            "level " + std::to_string(l) + " \"L\" {\n    group bricks {\n        grid 0 0 48 24 {\n";
        // Maps the letters A to J to the classes C12 to C21; the rows below may use only these
        // keys.
        for (int k = 0; k < 10; ++k) {
            level += "            key " + std::string(1, static_cast<char>('A' + k)) + " C" +
                     std::to_string(12 + k) + "\n";
        }
        // Twelve rows of twelve letters make 144 bricks a level; the repeated A and B at the end
        // fill the row.
        for (int r = 0; r < 12; ++r) {
            level += "            row \"ABCDEFGHIJAB\"\n";
        }
        level += "        }\n    }\n    group paddle {\n        place C1 200 470\n    }\n}\n";
        t.File("P.ig/levels/" + std::to_string(l) + ".zs", level);
    }
    for (int f = 0; f < 60; ++f) {
        std::string form = "form F" + std::to_string(f) + " {\n    Visible False\n";
        for (int w = 0; w < 12; ++w) {
            form += "    TGPButton B" + std::to_string(w) + " {\n        Left " + std::to_string(w * 10) +
                    "\n        OnGPMouseDown On_Link_OnClick_Concel\n    }\n";
        }
        t.File("D.bif/forms/F" + std::to_string(f) + ".zs", form + "}\n");
    }
}

void BM_CompileFullScaleContent(benchmark::State& state) {
    TestTree t;
    writeFullScaleTree(t);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Each pass compiles the same tree into the same output folder, so only the build and the
        // size query below are timed.
        auto errors = t.Build();
        // A failed build would give a meaningless time, so the run is marked as an error and left
        // at once.
        if (!errors.empty()) {
            state.SkipWithError(errors.front().c_str());
            return;
        }
        bytes = std::filesystem::file_size(t.Out() / "P.ig") + std::filesystem::file_size(t.Out() / "D.bif");
    }
    state.counters["archive_bytes"] = static_cast<double>(bytes);
    // For each of the 100 levels, 144 bricks and one paddle: 14500 placements. Changing the grid
    // or the paddle group means changing this too.
    state.counters["placements"] = 100.0 * (144 + 1);
}
BENCHMARK(BM_CompileFullScaleContent)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorbrix::pack::testing
