/*
 * Computes the game's sound effects from formulas and packs samples as WAV data. synthesize picks
 * a formula by name, render evaluates it once per sample, and normalise fades the ends and sets
 * the loudness; encodeWave then turns such samples into a file image. The formulas combine sine
 * tones, glides and noise under a decaying or swelling envelope. Their factors matter only
 * relative to each other within one sound, since the peak is set afterwards.
 */
#include "tools/artgen/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "tools/artgen/canvas.h"

namespace zorbrix::artgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// f gets the time in seconds and the same time as a share u of the whole, from 0 to just below 1.
// It is called once per sample in rising order, which the formulas with noise or a running filter
// depend on.
std::vector<float> render(double seconds, const std::function<double(double t, double u)>& f) {
    auto n = static_cast<std::size_t>(seconds * kSampleRate);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        out[i] = static_cast<float>(f(t, t / seconds));
    }
    return out;
}

// Short fades at both ends so no effect starts or stops with a click, then every effect is
// scaled to the same peak.
void normalise(std::vector<float>& s, float peak) {
    // The fade takes 22 samples, or a quarter of a shorter sound, so the two ends never overlap.
    // Below 4 samples it is 0 and the loop, with its division, is skipped. Fading comes before the
    // peak is measured, so the final peak is exact.
    std::size_t fade = std::min<std::size_t>(s.size() / 4, 22);
    for (std::size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
    float m = 0;
    for (float v : s) {
        m = std::max(m, std::fabs(v));
    }
    // Silence has no peak to scale and would divide by zero.
    if (m <= 0) {
        return;
    }
    for (float& v : s) {
        v *= peak / m;
    }
}

double tone(double t, double freq) {
    return std::sin(kTwoPi * freq * t);
}

// A tone whose frequency glides from f0 to f1 over `len` seconds (phase kept continuous).
double glide(double t, double f0, double f1, double len) {
    // The phase is the integral of the frequency f0 + k t, hence the half in front of the square.
    // len only sets the slope: from 520 to 420 Hz in 0.14 s it is about -714 Hz per second, and
    // beyond len the pitch keeps moving at that rate.
    double k = (f1 - f0) / len;
    return std::sin(kTwoPi * (f0 * t + 0.5 * k * t * t));
}

// Notes of an arpeggio, each with its own decay.
double arpeggio(double t, const std::vector<double>& freqs, double noteLen) {
    double sum = 0;
    for (std::size_t i = 0; i < freqs.size(); ++i) {
        double start = i * noteLen;
        // Notes start in rising order, so the first one still to come ends the sum. Earlier notes
        // ring on under later ones: with 0.08 s per note, three of them sound at t = 0.2. The sum
        // can exceed 1, which normalise corrects.
        if (t < start) {
            break;
        }
        double lt = t - start;
        double env = std::exp(-lt * 5.0);
        sum += env * (0.7 * tone(lt, freqs[i]) + 0.2 * tone(lt, freqs[i] * 2) + 0.1 * tone(lt, freqs[i] * 3));
    }
    return sum;
}

}  // namespace

std::vector<std::uint8_t> encodeWave(const std::vector<float>& samples) {
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(t[i]));
        }
    };
    // Two bytes per sample; the total has to fit the 32-bit size fields.
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // Counts all that follows this field: 4 bytes of WAVE, 24 of the format chunk, 8 of the data
    // header, then the samples.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Format 1 is plain PCM, followed by one channel, the sample rate, the bytes per second, the
    // bytes per sample frame and the bits per sample.
    u16(1);
    u16(1);
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float v : samples) {
        // Clamping comes first because a value beyond full scale would not fit in 16 bits and
        // would wrap to the opposite sign. Full scale is 32767 both ways.
        auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<std::uint16_t>(s));
    }
    return out;
}

// Each name here has a branch in synthesize; a name added without one makes synthesize throw.
std::vector<std::string> soundNames() {
    return {"Menu_Hover",    "Menu_Click",     "Ball_Paddle",    "Ball_Wall",     "Ball_Brick",
            "Brick_Break",   "Steel_Hit",      "Prize_Good",     "Prize_Bad",     "Monster_Hit",
            "Life_Lost",     "Level_Complete", "Paddle_Grow",    "Paddle_Shrink", "Paddle_Birth",
            "Shot",          "Shot_Heavy",     "Charge_Shot",    "Shot_Hit",      "Explosion",
            "Brick_Hit_Low", "Brick_Hit_Mid",  "Brick_Hit_High", "Brick_Appear",  "Monster_Death",
            "Monster_Birth", "Vortex_Hum",     "Prize_Letter",   "Prize_Bounce",  "Ball_Split",
            "Ball_Fast",     "Game_Over"};
}

std::vector<float> synthesize(const std::string& name) {
    // A new generator per call makes a sound independent of what was made before it. The seed
    // depends only on the name's length, so Brick_Break and Monster_Hit, both 11 letters long,
    // start from the same noise.
    Noise noise(static_cast<std::uint32_t>(name.size() * 7919));
    std::vector<float> s;
    if (name == "Menu_Hover") {
        s = render(0.06, [](double t, double) { return std::exp(-t * 60) * tone(t, 1320); });
    } else if (name == "Menu_Click") {
        s = render(0.09, [](double t, double) {
            return std::exp(-t * 45) * (0.6 * tone(t, t < 0.03 ? 880 : 660) + 0.4 * tone(t, 1760));
        });
    } else if (name == "Ball_Paddle") {
        s = render(0.14, [](double t, double) {
            return std::exp(-t * 30) * (0.7 * glide(t, 520, 420, 0.14) + 0.3 * glide(t, 1040, 840, 0.14));
        });
    } else if (name == "Ball_Wall") {
        s = render(0.08, [](double t, double) {
            return std::exp(-t * 55) * (0.8 * tone(t, 700) + 0.2 * tone(t, 2100));
        });
    } else if (name == "Ball_Brick") {
        // glassy: two bell partials
        s = render(0.16, [](double t, double) {
            return std::exp(-t * 28) * (0.6 * tone(t, 1318.5) + 0.3 * tone(t, 1976) + 0.1 * tone(t, 3520));
        });
    } else if (name == "Brick_Break") {
        s = render(0.32, [&noise](double t, double u) {
            // Moves the noise from 0..1 to -1..1 so that it swings around zero. It dies away
            // faster than the shimmer, leaving the falling tone as the tail.
            double crunch = (noise.Uniform() * 2 - 1) * std::exp(-t * 22);
            double shimmer = std::exp(-t * 9) * glide(t, 2200, 900, 0.32) * (1 - u);
            return 0.6 * crunch + 0.4 * shimmer;
        });
    } else if (name == "Steel_Hit") {
        s = render(0.22, [](double t, double) {
            double e = std::exp(-t * 18);
            return e * (0.4 * tone(t, 523) + 0.3 * tone(t, 1409) + 0.2 * tone(t, 2730) + 0.1 * tone(t, 4110));
        });
    } else if (name == "Prize_Good") {
        s = render(0.42, [](double t, double) {
            return arpeggio(t, {523.25, 659.25, 783.99, 1046.5}, 0.08);
        });
    } else if (name == "Prize_Bad") {
        s = render(0.42, [](double t, double) { return arpeggio(t, {783.99, 622.25, 523.25, 392.0}, 0.08); });
    } else if (name == "Monster_Hit") {
        s = render(0.2, [&noise](double t, double) {
            return std::exp(-t * 20) *
                   (0.7 * glide(t, 300, 160, 0.2) + 0.3 * (noise.Uniform() * 2 - 1) * std::exp(-t * 40));
        });
    } else if (name == "Life_Lost") {
        s = render(0.9, [](double t, double u) {
            // The last factor is a 9 Hz tremolo that moves the volume between 0.4 and 1.
            return (1 - u) * (0.6 * glide(t, 660, 110, 0.9) + 0.3 * glide(t, 990, 165, 0.9)) *
                   (0.7 + 0.3 * tone(t, 9));
        });
    } else if (name == "Level_Complete") {
        s = render(1.2, [](double t, double) {
            return arpeggio(t, {523.25, 659.25, 783.99, 1046.5, 783.99, 1046.5, 1318.5}, 0.12);
        });
    } else if (name == "Paddle_Grow" || name == "Paddle_Shrink") {
        bool grow = name == "Paddle_Grow";
        s = render(0.3, [grow](double t, double u) {
            double f = grow ? 300 + 900 * u : 1200 - 900 * u;
            return (1 - u) * (0.7 * std::sin(kTwoPi * f * t) + 0.3 * std::sin(2 * kTwoPi * f * t));
        });
    } else if (name == "Paddle_Birth") {
        s = render(0.45, [](double t, double u) {
            // Half a sine over the whole length: the sound swells from nothing, peaks in the
            // middle and sinks back.
            return std::sin((kTwoPi / 2) * u) * glide(t, 200, 800, 0.45) * 0.8;
        });
    } else if (name == "Shot") {
        s = render(0.12, [](double t, double) { return std::exp(-t * 30) * glide(t, 1800, 500, 0.12); });
    } else if (name == "Shot_Heavy") {
        s = render(0.22, [&noise](double t, double) {
            return std::exp(-t * 18) * (0.6 * glide(t, 900, 200, 0.22) + 0.4 * (noise.Uniform() * 2 - 1));
        });
    } else if (name == "Charge_Shot") {
        s = render(0.45, [](double t, double u) {
            // The comparison counts as 0 or 1, so the 110 Hz tone joins only after 30 percent of
            // the length, at 0.135 s.
            return (1 - u) * (0.5 * glide(t, 400, 1600, 0.2) + 0.5 * std::sin(kTwoPi * 110 * t) * (u > 0.3));
        });
    } else if (name == "Shot_Hit") {
        s = render(0.08,
                   [&noise](double t, double) { return std::exp(-t * 60) * (noise.Uniform() * 2 - 1); });
    } else if (name == "Explosion") {
        // State of the filter below. It lives outside the formula because each sample builds on
        // the one before.
        double low = 0;
        s = render(0.48, [&noise, &low](double t, double u) {
            // A simple low-pass: each sample moves only 8 percent of the way towards new noise,
            // which turns hiss into rumble. This weakens the signal, hence the factor 6 in the
            // next step.
            low += 0.08 * ((noise.Uniform() * 2 - 1) - low);
            return std::exp(-t * 7) * (0.8 * low * 6 + 0.2 * std::sin(kTwoPi * (60 - 30 * u) * t));
        });
    } else if (name == "Brick_Hit_Low" || name == "Brick_Hit_Mid" || name == "Brick_Hit_High") {
        double f = name == "Brick_Hit_Low" ? 659.25 : name == "Brick_Hit_Mid" ? 987.77 : 1567.98;
        s = render(0.16, [f](double t, double) {
            // The same partials as Ball_Brick expressed as ratios, so the three variants differ
            // only in pitch: 1318.5 times 1.5 and 2.67 gives nearly its 1976 and 3520.
            return std::exp(-t * 28) * (0.6 * tone(t, f) + 0.3 * tone(t, f * 1.5) + 0.1 * tone(t, f * 2.67));
        });
    } else if (name == "Brick_Appear") {
        s = render(0.3, [](double t, double u) {
            return std::sin((kTwoPi / 2) * u) * (0.5 * tone(t, 880) + 0.5 * tone(t, 1318.5)) *
                   (0.6 + 0.4 * tone(t, 12));
        });
    } else if (name == "Monster_Death") {
        s = render(0.35, [&noise](double t, double u) {
            return (1 - u) *
                   (0.6 * glide(t, 500, 80, 0.35) + 0.4 * (noise.Uniform() * 2 - 1) * std::exp(-t * 12));
        });
    } else if (name == "Monster_Birth") {
        s = render(0.3, [](double t, double u) {
            return std::sin((kTwoPi / 2) * u) * glide(t, 150, 450, 0.3) * (0.7 + 0.3 * tone(t, 18));
        });
    } else if (name == "Vortex_Hum") {
        s = render(0.4, [](double t, double u) {
            return std::sin((kTwoPi / 2) * u) *
                   (0.5 * tone(t, 110) + 0.3 * tone(t, 165) + 0.2 * tone(t, 222)) * (0.6 + 0.4 * tone(t, 6));
        });
    } else if (name == "Prize_Letter") {
        s = render(0.36, [](double t, double) { return arpeggio(t, {1046.5, 1318.5, 1568.0}, 0.09); });
    } else if (name == "Prize_Bounce") {
        s = render(0.07, [](double t, double) { return std::exp(-t * 60) * tone(t, 520); });
    } else if (name == "Ball_Split") {
        s = render(0.25, [](double t, double) {
            // The extra decay applies to the whole run, so later notes enter more quietly than
            // earlier ones.
            return arpeggio(t, {1318.5, 1046.5, 1568.0}, 0.06) * std::exp(-t * 4);
        });
    } else if (name == "Ball_Fast") {
        s = render(0.3, [&noise](double t, double u) {
            return (1 - u) * (0.5 * glide(t, 600, 2400, 0.3) + 0.2 * (noise.Uniform() * 2 - 1));
        });
    } else if (name == "Game_Over") {
        s = render(1.4, [](double t, double u) {
            // Five notes 0.26 s apart, the last at 1.04 s, which leaves it 0.36 s to ring. The
            // volume falls only to 0.3, so the closing note stays audible.
            return (1 - u * 0.7) * arpeggio(t, {392.0, 369.99, 349.23, 329.63, 261.63}, 0.26);
        });
    } else {
        // Unknown names, the empty one included, fail here and give no silent sound.
        throw std::invalid_argument("no sound named " + name);
    }
    // The common peak of 0.7 stays below the level at which encodeWave clamps.
    normalise(s, 0.7f);
    return s;
}

}  // namespace zorbrix::artgen
