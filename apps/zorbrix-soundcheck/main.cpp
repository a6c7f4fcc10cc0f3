// Plays a synthesised effect on the left, in the centre and on the right of the screen, then a
// few seconds of General MIDI music, through the game's own sound classes on the real audio
// output. With SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE=out.raw the output goes to a file of
// 32-bit float stereo frames at 44100 Hz; "--analyze out.raw" prints its loudness per channel.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/stream/byte_reader.h"
#include "platform/audio/audio_device.h"
#include "sound/direct_sound.h"
#include "sound/direct_sound_buffer.h"
#include "sound/direct_x_errors.h"
#include "sound/gp_midi.h"

namespace {

using zorbrix::ByteReader;

// Low byte first, as WAV files store numbers; bits above the lowest 16 are dropped. 0x1234 becomes
// 34 12.
void Put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
// Low half first: 22050 is 0x5622 and becomes 22 56 00 00.
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// A bright "ball on brick" blip: a falling tone with a quick decay, 22050 Hz mono.
std::vector<std::uint8_t> BlipWave() {
    constexpr std::uint32_t rate = 22050;
    // Whole-number arithmetic: 771750 / 100 gives 7717 frames, about 0.35 s.
    constexpr std::size_t frames = rate * 35 / 100;
    std::vector<std::uint8_t> samples;
    double phase = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hz = 880.0 - 500.0 * t;
        // The phase is summed step by step because the pitch changes. Computing sin(2 pi hz t)
        // directly would make the tone fall twice as fast, as the slope of hz would count a second
        // time. Here it falls from 880 Hz to about 705 Hz.
        phase += 2.0 * 3.14159265358979 * hz / rate;
        // A few harmonics only, all far below the Nyquist frequency, so nothing folds back.
        const double tone =
            (std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase)) * std::exp(-7.0 * t);
        // The three sines add up to at most 1.5, so the value stays within 30000 and fits 16 bits.
        // A louder factor or another harmonic has to keep below 32767. The cast to unsigned keeps
        // the bits of negative samples.
        Put16(samples, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(tone * 20000.0))));
    }
    std::vector<std::uint8_t> wave = {'R', 'I', 'F', 'F'};
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8
    // for the data chunk's header, then the samples. With 7717 frames of 2 bytes that is 36 +
    // 15434 = 15470.
    Put32(wave, static_cast<std::uint32_t>(36 + samples.size()));
    wave.insert(wave.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format chunk has 16 bytes: PCM, one channel, frames per second, bytes per second, bytes
    // per frame and bits per sample. The byte rate and the frame size follow from mono 16-bit
    // samples and must change with them.
    Put32(wave, 16);
    Put16(wave, 1);
    Put16(wave, 1);
    Put32(wave, rate);
    Put32(wave, rate * 2);
    Put16(wave, 2);
    Put16(wave, 16);
    wave.insert(wave.end(), {'d', 'a', 't', 'a'});
    Put32(wave, static_cast<std::uint32_t>(samples.size()));
    wave.insert(wave.end(), samples.begin(), samples.end());
    return wave;
}

// Writes a MIDI variable-length number: groups of seven bits, highest first, with the top bit set
// on all but the last. The groups are found lowest first and so written out backwards. 480 is 3 *
// 128 + 96 and becomes 83 60; 0 still gives one byte, as the first group is stored before the
// loop. Five groups hold any 32-bit value.
void Vlq(std::vector<std::uint8_t>& v, std::uint32_t x) {
    std::uint8_t b[5];
    int n = 0;
    b[n++] = x & 0x7F;
    while ((x >>= 7) != 0) {
        b[n++] = static_cast<std::uint8_t>(0x80 | (x & 0x7F));
    }
    while (n > 0) {
        v.push_back(b[--n]);
    }
}

// Four bars of an upbeat synth groove: bass, lead, pad and drums on channel 10, 480 ticks per
// quarter at 120 beats a minute (8 s).
std::vector<std::uint8_t> GrooveMidi() {
    // The tick is counted from the start of the song, so notes can be added in any order; the
    // track needs gaps between events, which are worked out after sorting.
    struct Ev {
        std::uint32_t tick;
        std::vector<std::uint8_t> bytes;
    };
    // Program changes for the three melodic channels. They come first in the list and the sort is
    // stable, so they stay ahead of the notes at tick 0.
    std::vector<Ev> events = {{0, {0xC0, 38}}, {0, {0xC1, 81}}, {0, {0xC2, 89}}};
    // Adds both the start and the end of a note, so none is left sounding. Channels count from 0
    // here, which makes channel 10 number 9.
    auto note = [&](std::uint8_t ch, std::uint8_t key, std::uint32_t at, std::uint32_t len,
                    std::uint8_t vel) {
        events.push_back({at, {static_cast<std::uint8_t>(0x90 | ch), key, vel}});
        events.push_back({at + len, {static_cast<std::uint8_t>(0x80 | ch), key, 0}});
    };
    const std::uint8_t roots[4] = {45, 41, 36, 43};  // A F C G
    const std::uint8_t lead[16] = {69, 72, 76, 72, 69, 72, 77, 76, 72, 76, 79, 76, 74, 71, 67, 71};
    for (std::uint32_t bar = 0; bar < 4; ++bar) {
        const std::uint32_t start = bar * 1920;
        for (std::uint32_t e = 0; e < 8; ++e) {
            // Eighth notes that alternate between the root and its octave. Each lasts 200 of its
            // 240 ticks, so it ends before the next begins.
            note(0, static_cast<std::uint8_t>(roots[bar] + (e % 2 == 1 ? 12 : 0)), start + e * 240, 200, 100);
        }
        for (std::uint32_t q = 0; q < 4; ++q) {
            note(1, lead[bar * 4 + q], start + q * 480, 420, 90);
            // Key 36 falls on the first and third beat, 38 on the second and fourth, and 42
            // halfway between beats.
            note(9, q % 2 == 0 ? 36 : 38, start + q * 480, 120, 110);
            note(9, 42, start + q * 480 + 240, 60, 70);
        }
        // A major triad two octaves above the bass root: bar 0 has 69, 73 and 76. It ends 20 ticks
        // before the bar does, so the next chord starts after it is released.
        for (std::uint8_t k : {0, 4, 7}) {
            note(2, static_cast<std::uint8_t>(roots[bar] + 24 + k), start, 1900, 60);
        }
    }
    std::stable_sort(events.begin(), events.end(), [](const Ev& a, const Ev& b) { return a.tick < b.tick; });
    std::vector<std::uint8_t> track;
    std::uint32_t last = 0;
    for (const Ev& e : events) {
        // Each event is stored with its distance from the one before: ticks 0, 200 and 240 give 0,
        // 200 and 40.
        Vlq(track, e.tick - last);
        last = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    // The end-of-track event, at a distance of 0 from the last note's end.
    track.insert(track.end(), {0, 0xFF, 0x2F, 0});
    // Header length 6, format 0, one track and 0x01E0 = 480 ticks per quarter. No tempo event is
    // written, so the MIDI default of 120 beats a minute applies: 7680 ticks at 960 a second are 8
    // s.
    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd',  0,    0,   0,   6,   0,
                                      0,   0,   1,   0x01, 0xE0, 'M', 'T', 'r', 'k'};
    const auto n = static_cast<std::uint32_t>(track.size());
    // MIDI lengths are stored high byte first, so Put32 would write this one the wrong way round.
    file.insert(file.end(), {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                             static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

// Loudness of each channel of a raw float stereo file, per quarter second.
int Analyze(const char* path, std::uint32_t rate) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", path);
        return 1;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A frame is two 4-byte floats; an incomplete one at the end is left out.
    const std::size_t frames = bytes.size() / 8;
    const std::size_t window = rate / 4;
    std::printf("%zu frames (%.2f s)\n  time    left RMS   right RMS   balance (dB, + = right)\n", frames,
                static_cast<double>(frames) / rate);
    // Only full windows are measured, 11025 frames each at 44100 Hz. A shorter rest is not shown,
    // and a recording under a quarter second prints just the heading.
    for (std::size_t start = 0; start + window <= frames; start += window) {
        double l = 0, r = 0;
        for (std::size_t f = start; f < start + window; ++f) {
            float s[2];
            std::memcpy(s, &bytes[f * 8], 8);
            l += static_cast<double>(s[0]) * s[0];
            r += static_cast<double>(s[1]) * s[1];
        }
        l = std::sqrt(l / window);
        r = std::sqrt(r / window);
        // Twice the level on the right gives +6.0. When either channel is almost zero the ratio
        // has no useful logarithm and 0.0 is printed, so read this column together with the two
        // levels.
        const double balance = (l > 1e-6 && r > 1e-6) ? 20.0 * std::log10(r / l) : 0.0;
        std::printf("%6.2f  %9.4f  %10.4f   %+6.1f%s\n", static_cast<double>(start) / rate, l, r, balance,
                    l < 1e-4 && r < 1e-4 ? "   (silent)" : "");
    }
    return 0;
}

void Wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

constexpr int kUsageError = 64;
constexpr double kMaxMusicSeconds = 600;

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: zorbrix-soundcheck [--music-seconds S]\n"
                 "       zorbrix-soundcheck --analyze RECORDING.raw\n"
                 "Plays an effect left, centre and right, then General MIDI music for S seconds\n"
                 "(default 4, at most %.0f) on the audio output. --analyze prints the loudness per\n"
                 "channel of a recording made with SDL_AUDIODRIVER=disk.\n",
                 kMaxMusicSeconds);
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "zorbrix-soundcheck: %s\n", message.c_str());
    Usage(stderr);
    return kUsageError;
}

}  // namespace

// Returns 64 for a bad command line, 2 without sound output and 3 without MIDI output. The
// recording analysis returns before any device is opened.
int main(int argc, char** argv) {
    double musicSeconds = 4.0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        if (arg == "--analyze" || arg == "--music-seconds") {
            if (i + 1 >= argc) {
                return UsageError(arg + " needs a value");
            }
            const std::string value = argv[++i];
            if (arg == "--analyze") {
                // The program name, the option and the path make exactly three, so this also
                // refuses --music-seconds in front of it.
                if (argc != 3) {
                    return UsageError("--analyze takes the recording and nothing else");
                }
                // The raw file has no header to tell its rate, so the device's default is assumed.
                return Analyze(value.c_str(), zorbrix::platform::AudioDevice::kDefaultRate);
            }
            char* end = nullptr;
            musicSeconds = std::strtod(value.c_str(), &end);
            // The end pointer shows whether the whole text was a number: "4.5s" stops at the s.
            // Empty text needs its own test, as it also leaves the pointer at the terminator. The
            // negated comparison refuses NaN along with negative values, and the maximum refuses
            // infinity.
            if (value.empty() || *end != '\0' || !(musicSeconds >= 0) || musicSeconds > kMaxMusicSeconds) {
                return UsageError("--music-seconds must be a number of seconds from 0 to " +
                                  std::to_string(static_cast<int>(kMaxMusicSeconds)) + ", not '" + value +
                                  "'");
            }
            continue;
        }
        return UsageError("unknown argument '" + arg + "'");
    }
    // Declared before the buffer and the MIDI player, which are made from it, so it is destroyed
    // after them.
    std::unique_ptr<zorbrix::TDirectSound> device;
    try {
        device = std::make_unique<zorbrix::TDirectSound>(0, 1, 0x10);
    } catch (const zorbrix::EDirectSoundError& e) {
        std::fprintf(stderr, "no sound: %s\n", e.what());
        return 2;
    }
    // The point 400, 300 is where the centre effect is played; the outer two lie 380 to either
    // side.
    device->SetPositionMapping(400, 300, 0.0075, -0.01, 0.0, 0);

    const auto wave = BlipWave();
    zorbrix::TDirectSoundBuffer blip(device.get());
    ByteReader in(wave);
    blip.LoadFromStream(in);
    blip.SetVolume(-200);
    Wait(0.25);
    for (const auto& [x, where] :
         {std::pair{20, "left"}, std::pair{400, "centre"}, std::pair{780, "right"}}) {
        std::printf("effect at x=%d (%s)\n", x, where);
        // Shows the line while its effect plays, even when the output is buffered.
        std::fflush(stdout);
        blip.Set3DPosition(static_cast<float>(x), 300, 0);
        device->CommitSettings();
        blip.Play(false);
        // Longer than the 0.35 s blip, so the three effects do not overlap.
        Wait(0.6);
    }

    const auto folder = std::filesystem::temp_directory_path() / "zorbrix-soundcheck";
    std::filesystem::create_directories(folder);
    const auto tune = folder / "groove.mid";
    {
        const auto bytes = GrooveMidi();
        // The temporary stream closes at the end of this statement, so the tune is on disk before
        // SetFile gets its path.
        std::ofstream(tune, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    zorbrix::TGPMidi midi(device->SharedDevice());
    if (midi.DeviceCount() == 0) {
        std::fprintf(stderr, "no MIDI output: %s\n", midi.LastErrorText.c_str());
        return 3;
    }
    midi.FindVolumeDevice();
    midi.SetVolume(52000);
    bool ended = false;
    // Once a code 0 has set the flag, later codes cannot clear it.
    midi.OnNotify = [&](zorbrix::TGPMidi&, std::int32_t code) { ended = ended || code == 0; };
    // Set before SetFile, because nothing below calls for playback to start.
    midi.AutoPlay = true;
    midi.SetEnabled(true);
    midi.SetFile(tune.string());
    std::printf("music: %s for %.1f s (status %d)\n", tune.c_str(), musicSeconds, midi.Status());
    std::fflush(stdout);
    // Polls about every 20 ms until the time is up or the song has ended. The time is the sum of
    // the waits, not a clock reading. The default 4 s cover about half of the 8 s tune.
    for (double t = 0; t < musicSeconds && !ended; t += 0.02) {
        Wait(0.02);
        midi.Poll();
    }
    std::printf("music position %d ticks%s\n", midi.Position(), ended ? ", song ended" : "");
    midi.Stop();
    Wait(0.3);
    std::error_code ec;
    // With an error code passed in, a failed removal does not throw and the check still succeeds.
    std::filesystem::remove_all(folder, ec);
    return 0;
}
