/*
 * Measures how long one second of stereo output takes to produce, first from plain looping voices
 * and then from synthesized MIDI music. Both benchmarks prepare their sources outside the timed
 * loop and then call Mix repeatedly on one reused buffer. Playback runs on from one iteration to
 * the next and is not rewound.
 */
#include <benchmark/benchmark.h>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_test_support.h"
#include "platform/audio/midi_sequencer.h"
#include "platform/audio/test_midi_writer.h"

namespace zorbrix::platform {
namespace {

constexpr std::uint32_t kRate = 44100;

// One second of output mixed from N looping voices, half of them positional, at mixed rates.
void BM_MixOneSecond(benchmark::State& state) {
    AudioMixer mixer(kRate);
    mixer.SetListenerPosition({0, 0, -1}, false);
    for (int i = 0; i < state.range(0); ++i) {
        // Even voices are positional and run at half the output rate, odd ones match it, so every
        // run with two or more voices covers both kinds.
        const std::uint32_t rate = i % 2 == 0 ? 22050 : 44100;
        auto id = mixer.CreateVoice({1, 16, rate}, testing::SinePcm16(rate / 3, 220.0 + 10 * i, rate, 0.05),
                                    i % 2 == 0);
        // Spreads the voices from x = -3 to 3, repeating after seven.
        mixer.SetVoicePosition(*id, {static_cast<float>(i % 7) - 3.0f, 0, 0}, false);
        mixer.Play(*id, true);
    }
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        // 44100 is not a multiple of 1024, so this makes 44 calls, or 45056 frames, slightly over
        // a second.
        for (std::uint32_t done = 0; done < kRate; done += 1024) {
            mixer.Mix(out);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// One second of General MIDI music rendered by the synthesizer through the mixer.
void BM_RenderMusicOneSecond(benchmark::State& state) {
    if (FindGeneralMidiSoundFont().empty()) {
        state.SkipWithError("no soundfont");
        return;
    }
    auto device = AudioDevice::Open(AudioBackend::Headless, kRate);
    MidiSequencer sequencer(device);
    // Chords on four channels, repeated for longer than the benchmark runs.
    testing::MidiWriter w;
    w.Program(0, 0).Program(33, 1).Program(81, 2).Program(48, 3);
    for (int bar = 0; bar < 400; ++bar) {
        for (std::uint8_t ch = 0; ch < 4; ++ch) {
            w.Event(0, {static_cast<std::uint8_t>(0x90 | ch),
                        static_cast<std::uint8_t>(48 + 7 * ch + bar % 5), 90});
        }
        // Status 0x99 addresses the General MIDI percussion channel. The 480 ticks before its
        // note-off are the only delay in a bar, so all notes of the bar start together and end
        // together.
        w.Event(0, {0x99, 36, 110});
        w.Event(480, {0x89, 36, 0});
        for (std::uint8_t ch = 0; ch < 4; ++ch) {
            w.Event(0, {static_cast<std::uint8_t>(0x80 | ch),
                        static_cast<std::uint8_t>(48 + 7 * ch + bar % 5), 0});
        }
    }
    sequencer.OpenMemory(w.Build());
    sequencer.Play(false);
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        for (std::uint32_t done = 0; done < kRate; done += 1024) {
            device->Mixer().Mix(out);
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_RenderMusicOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorbrix::platform
