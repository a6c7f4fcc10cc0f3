// Start-up of the game, headless: from the main window's creation to the first frame (the intro)
// and to the main menu drawn (an archive whose forms have no intro), shutdown included.

#include <benchmark/benchmark.h>

#include "engine/stream/archive_builder.h"
#include "engine/stream/interface_stream.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "game/app/game_harness.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;

void BM_StartToFirstFrame(benchmark::State& state) {
    test::GameHarness game;
    GameArguments args;
    args.ticks = 1;
    for (auto _ : state) {
        game.Run(args, [](TDlg_Zorbrix&, GameFlow&, test::KeyPresser&) {});
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_StartToMainMenuDrawn(benchmark::State& state) {
    test::GameHarness game;
    std::optional<InterfaceStream> forms;
    {
        TGPResource content((test::BuildBinDir() / "Resource/Demo2.bif").string(), FileMode::fmShareDenyNone);
        forms = LoadInterfaceStream(content, TStreamHeader::Make(kInterfaceStreamVersion));
    }
    std::erase_if(forms->widgets, [](const InterfaceWidget& w) { return w.Name() == "Zorbrix_Logo"; });
    const fs::path program = game.Dir() / "program";
    fs::create_directories(program / "Resource");
    ArchiveBuilder b;
    b.AddItem("Forms", "GPInterface", WriteInterfaceStream(*forms));
    b.WriteFile((program / "Resource/Demo2.bif").string());
    GameArguments args;
    args.ticks = 100;
    std::uint64_t ticks = 0;
    for (auto _ : state) {
        std::uint64_t shown = 0;
        game.Run(
            args,
            [&](TDlg_Zorbrix& w, GameFlow&, test::KeyPresser&) {
                // A form shown at the end of one tick is drawn in the next.
                if (shown == 0 && test::ShownForm(*w.Kernel()) == "MainPanel") {
                    shown = w.TicksRun();
                } else if (shown != 0) {
                    ticks = w.TicksRun();
                    w.Close();
                }
            },
            program);
    }
    state.counters["ticks"] = static_cast<double>(ticks);
}
BENCHMARK(BM_StartToMainMenuDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorbrix
