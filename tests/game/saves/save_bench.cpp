// What saving costs the game: the save at every level start (the archive rebuilt beside itself
// and renamed over it), a save into a slot with its thumbnail made from an 800 x 600 frame, and
// reading the six slots for the save or load form.
#include <benchmark/benchmark.h>

#include "game/saves/save_slots.h"
#include "platform/system/temp_folder.h"
#include "save_fixtures.h"

namespace zorbrix {
namespace {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;

void BM_LevelStartSave(benchmark::State& state) {
    test::TempFolder dir;
    TSaveGames saves(dir / "SaveGames.sav");
    saves.Prepare();
    const TSaveRecord record = test::GameRecord("ANN", 1200);
    for (auto _ : state) {
        saves.Prepare();
        benchmark::DoNotOptimize(saves.SaveLevelStart(record, platform::Image{}));
    }
}
BENCHMARK(BM_LevelStartSave)->Unit(benchmark::kMicrosecond);

void BM_SaveIntoASlot(benchmark::State& state) {
    test::TempFolder dir;
    TSaveGames saves(dir / "SaveGames.sav");
    saves.Prepare();
    const TSaveRecord record = test::GameRecord("ANN", 1200);
    const platform::Image frame = test::Frame(0x336699, kFrameWidth, kFrameHeight);
    for (auto _ : state) {
        state.PauseTiming();
        saves.SaveLevelStart(record, platform::Image{});
        state.ResumeTiming();
        benchmark::DoNotOptimize(saves.SaveToSlot(3, frame));
    }
}
BENCHMARK(BM_SaveIntoASlot)->Unit(benchmark::kMicrosecond);

void BM_ReadTheSixSlots(benchmark::State& state) {
    test::TempFolder dir;
    TSaveGames saves(dir / "SaveGames.sav");
    saves.Prepare();
    const platform::Image frame = test::Frame(0x336699, kFrameWidth, kFrameHeight);
    for (int slot = kFirstPlayerSlot; slot <= kLastPlayerSlot; ++slot) {
        saves.SaveLevelStart(test::GameRecord("ANN", slot), platform::Image{});
        saves.SaveToSlot(slot, frame);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(saves.ReadPlayerSlots());
    }
}
BENCHMARK(BM_ReadTheSixSlots)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorbrix
