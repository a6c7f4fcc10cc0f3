// Reading and writing back the configuration records of the game's own content archive: the
// write-back copies the archive beside it and renames the copy over it, so it costs what copying
// the archive costs; the options form pays it once when it closes with changed settings.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "game/options/configuration.h"
#include "platform/system/temp_folder.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;

fs::path BuiltArchive() {
    const char* bin = std::getenv("ZORBRIX_BIN_DIR");
    return (bin != nullptr ? fs::path(bin) : fs::path(ZORBRIX_BUILD_BIN_DIR)) / "Resource/Demo2.bif";
}

void BM_LoadConfiguration(benchmark::State& state) {
    TGPResource archive(BuiltArchive().string(), FileMode::fmShareDenyNone);
    for (auto _ : state) {
        TConfigurationStore store;
        benchmark::DoNotOptimize(store.LoadConfiguration(archive, nullptr));
    }
}
BENCHMARK(BM_LoadConfiguration)->Unit(benchmark::kMicrosecond);

void BM_SaveConfiguration(benchmark::State& state) {
    test::TempFolder dir;
    const fs::path copy = dir.Path() / "Demo2.bif";
    fs::copy_file(BuiltArchive(), copy);
    TConfigurationStore store;
    TConfiguration config;
    {
        TGPResource archive(copy.string(), FileMode::fmShareDenyNone);
        config = store.LoadConfiguration(archive, nullptr).Config;
    }
    for (auto _ : state) {
        config.Options.MusicVolume = (config.Options.MusicVolume + 1) % 65535;
        if (store.SaveConfiguration(copy, config) != TConfigurationStore::SaveResult::Written) {
            state.SkipWithError("not written");
            break;
        }
    }
    state.counters["archive_MB"] = static_cast<double>(fs::file_size(copy)) / (1 << 20);
}
BENCHMARK(BM_SaveConfiguration)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorbrix
