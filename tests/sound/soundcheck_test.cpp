// Runs zorbrix-soundcheck on SDL's disk audio driver and measures the file it wrote: three
// effects, left, centre and right, then music.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Window {
    double left = 0;
    double right = 0;
    double Loudness() const { return std::max(left, right); }
};

// RMS per channel of 20 ms windows of a float stereo file at 44100 Hz.
std::vector<Window> Windows(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::size_t kWindow = 882;
    std::vector<Window> out;
    const std::size_t frames = bytes.size() / 8;
    for (std::size_t start = 0; start + kWindow <= frames; start += kWindow) {
        Window w;
        for (std::size_t f = start; f < start + kWindow; ++f) {
            float s[2];
            std::memcpy(s, &bytes[f * 8], 8);
            w.left += static_cast<double>(s[0]) * s[0];
            w.right += static_cast<double>(s[1]) * s[1];
        }
        w.left = std::sqrt(w.left / kWindow);
        w.right = std::sqrt(w.right / kWindow);
        out.push_back(w);
    }
    return out;
}

TEST(SoundCheck, EffectsArePlacedAndMusicPlaysOnTheRealOutput) {
    const char* bin = std::getenv("ZORBRIX_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    const auto program = std::filesystem::path(bin) / "zorbrix-soundcheck";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    // One file per run: two runs at once (another build tree, another user) must not share it.
    const auto out = std::filesystem::path(::testing::TempDir()) /
                     ("zorbrix_soundcheck_" + std::to_string(::getpid()) + ".raw");
    std::filesystem::remove(out);
    const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + out.string() + "' '" +
                                program.string() + "' --music-seconds 1.5 > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto windows = Windows(out);
    std::filesystem::remove(out);

    // Bursts: runs of loud windows after quiet ones.
    struct Burst {
        double left = 0;
        double right = 0;
        std::size_t end = 0;
    };
    std::vector<Burst> bursts;
    bool inBurst = false;
    std::size_t i = 0;
    for (; i < windows.size() && bursts.size() < 3; ++i) {
        const Window& w = windows[i];
        if (w.Loudness() > 0.02) {
            if (!inBurst) {
                bursts.push_back({});
                inBurst = true;
            }
            bursts.back().left += w.left;
            bursts.back().right += w.right;
            bursts.back().end = i;
        } else if (w.Loudness() < 0.002) {
            inBurst = false;
        }
    }
    ASSERT_EQ(bursts.size(), 3u);
    EXPECT_GT(bursts[0].left, 4 * bursts[0].right);
    EXPECT_NEAR(bursts[1].left, bursts[1].right, 0.01 * bursts[1].left);
    EXPECT_GT(bursts[2].right, 4 * bursts[2].left);

    // After the effects: music in both channels for most of a second.
    std::size_t musical = 0;
    for (std::size_t j = bursts[2].end + 1; j < windows.size(); ++j) {
        if (windows[j].left > 0.005 && windows[j].right > 0.005) {
            ++musical;
        }
    }
    EXPECT_GT(musical, 40u);
}

}  // namespace
