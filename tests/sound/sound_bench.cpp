/*
 * Measures two costs of the sound path on a headless device: playing requests, 16 to an iteration,
 * and loading all 64 waves into an empty registry. Both read the same kind of archive, built in
 * memory before timing starts, and both load the sound list before asking for a wave, since the
 * list turns numbers into item names.
 */
#include <benchmark/benchmark.h>

#include "engine/stream/archive_builder.h"
#include "engine/stream/resource.h"
#include "engine/stream/sound_list.h"
#include "platform/audio/audio_test_support.h"
#include "sound/register_sound.h"
#include "sound/sound_requests.h"
#include "sound/sound_test_support.h"
#include "sound/wave_builder.h"

namespace zorbrix {
namespace {

// A content archive with 64 sounds of 0.3 s each.
std::unique_ptr<TGPResource> Archive() {
    ArchiveBuilder b;
    SoundList list;
    list.bases = {0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 64; ++k) {
        list.names.push_back("snd" + std::to_string(k));
        b.AddItem("Wav", list.names.back(),
                  testing::WaveBuilder::Pcm16(testing::SinePcm16(6615, 300.0 + k, 22050), 22050));
    }
    b.AddItem("Strings", "ListWave", WriteSoundList(list));
    return std::make_unique<TGPResource>("bench.bif", b.Build());
}

// A frame's worth of sound requests once every wave is loaded: lookup, placement and play.
void BM_PlaySoundRequests(benchmark::State& state) {
    auto device = testing::HeadlessSoundDevice();
    auto archive = Archive();
    TDXRegisterSound waves(device.get());
    waves.LoadSoundList(*archive);
    TSoundState sound;
    sound.SoundPresent = true;
    SoundServices kernel{device.get(), &sound, &waves, nullptr, archive.get(), {}};
    // A clock that stands still makes each request seem to take 0 ms. With real time a slow
    // request could switch effects off, and the loop would then time requests that do nothing.
    kernel.TickCount = [] { return 0u; };
    std::uint32_t n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 16; ++i, ++n) {
            // The first four iterations, 4 * 16 = 64 requests, load the waves; later ones find
            // them in the registry.
            const auto wave = static_cast<std::int16_t>(n % 64);
            const auto x = static_cast<std::int16_t>(n % 800);
            PlaySoundRequest(kernel, {wave, x, 300, 0, 1}, nullptr);
        }
        device->CommitSettings();
    }
    state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_PlaySoundRequests);

// Loading every wave on first use: reader, decoding and buffer creation.
void BM_LoadAllWaves(benchmark::State& state) {
    auto device = testing::HeadlessSoundDevice();
    auto archive = Archive();
    TSoundState sound;
    sound.SoundPresent = true;
    for (auto _ : state) {
        // A new registry for each pass keeps waves from being found already loaded; its setup is
        // timed too.
        TDXRegisterSound waves(device.get());
        waves.LoadSoundList(*archive);
        SoundServices kernel{device.get(), &sound, &waves, nullptr, archive.get(), {}};
        for (std::int32_t k = 0; k < 64; ++k) {
            benchmark::DoNotOptimize(waves.GetWave(-1, k, kernel));
        }
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_LoadAllWaves)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorbrix
