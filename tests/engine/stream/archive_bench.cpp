// Opening an archive and looking up 10 000 items by name.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/stream/archive_builder.h"
#include "engine/stream/byte_writer.h"
#include "engine/stream/resource.h"

namespace {

constexpr int kItems = 10000;

// Gives the same names in the same order on each call, so the lookups ask for exactly what the
// archive was built with.
std::vector<std::string> itemNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kItems; ++i) {
        names.push_back("Text_" + std::to_string(i) + "_419");
    }
    return names;
}

// The static is initialised on the first call only, so the archive is built and written once per
// process and then shared by the benchmarks.
const std::string& archivePath() {
    static const std::string path = [] {
        zorbrix::ArchiveBuilder b;
        for (const auto& n : itemNames()) {
            zorbrix::ByteWriter w;
            // Each item holds its own name as its text.
            w.String(n);
            b.AddItem("Strings", n, w.Take());
        }
        std::string p = (std::filesystem::temp_directory_path() / "zorbrix-archive-bench.bif").string();
        b.WriteFile(p);
        return p;
    }();
    return path;
}

void BM_OpenAndLoadSection(benchmark::State& state) {
    const std::string& path = archivePath();
    for (auto _ : state) {
        zorbrix::TGPResource a(path, zorbrix::FileMode::fmOpenRead);
        // Keeps the compiler from dropping the search as unused work.
        benchmark::DoNotOptimize(a.FindSection("Strings"));
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_OpenAndLoadSection)->Unit(benchmark::kMillisecond);

void BM_Lookup10000Items(benchmark::State& state) {
    zorbrix::TGPResource a(archivePath(), zorbrix::FileMode::fmOpenRead);
    // Done before the timed loop, so that finding the section for the first time is not counted
    // with the lookups.
    a.FindSection("Strings");
    const auto names = itemNames();
    std::size_t found = 0;
    for (auto _ : state) {
        for (const auto& n : names) {
            // The comparison adds 1 for each name that is found.
            found += a.FindItem("Strings", n) != nullptr;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kItems);
    // Divided by the iterations, this is 10000 when every name is found in every round.
    state.counters["found"] = static_cast<double>(found / state.iterations());
}
BENCHMARK(BM_Lookup10000Items)->Unit(benchmark::kMicrosecond);

void BM_OpenAndLookup10000Strings(benchmark::State& state) {
    const auto names = itemNames();
    for (auto _ : state) {
        zorbrix::TGPResource a(archivePath(), zorbrix::FileMode::fmOpenRead);
        // Adding up the lengths gives the strings a use, so the reads cannot be optimised away.
        std::size_t total = 0;
        for (const auto& n : names) {
            total += a.ReadString("Strings", n).size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_OpenAndLookup10000Strings)->Unit(benchmark::kMillisecond);

}  // namespace
