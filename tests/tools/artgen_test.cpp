// The generator's pictures, sounds and music: decodable by the game's own readers, the same on
// every run, and keeping pure black only as the transparent key.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/graphics/png.h"
#include "tools/artgen/menu_art.h"
#include "tools/artgen/midi_tune.h"
#include "tools/artgen/sound_synth.h"
#include "tools/artgen/sprites.h"

namespace zorbrix::artgen {
namespace {

// One row per generated picture. The plain function pointer works because the lambdas below
// capture nothing; width and height are those of the whole strip, not of one frame.
struct Sprite {
    const char* name;
    platform::Image (*make)();
    int width;
    int height;
};

// Strip sizes are frame size times frame count: the gem has 3 columns of 48 for 144, the button 4
// states of 40 rows for 160, the check box 5 of 24 for 120, and the seven letters take 7 * 24 =
// 168.
const Sprite kSprites[] = {
    {"gem", [] { return gemBrick(215, 3); }, 144, 24},
    {"steel", [] { return steelBrick(); }, 48, 24},
    {"paddle", [] { return chromePaddle(5, 4, 64, 16, 20); }, 640, 80},
    {"ball", [] { return glowingBall(190, 0.35f, 3, 16); }, 48, 16},
    {"prize", [] { return prizeCapsule(135, 0, 4); }, 32, 64},
    {"blob", [] { return friendlyBlob(290, 4, 32); }, 32, 128},
    {"pointer", [] { return pointer(); }, 32, 32},
    {"button", [] { return buttonStrip("NEW GAME", 200, 40); }, 200, 160},
    {"checkbox", [] { return checkBoxStrip(24); }, 24, 120},
    {"dialog", [] { return dialogPanel(400, 260); }, 400, 260},
    {"icon", [] { return messageIcon(1, 96); }, 96, 96},
    {"letters", [] { return letterStrip("ZORBRIX", 24); }, 168, 24},
    {"charge", [] { return chargeBar(150, 12, 11); }, 1650, 12},
    {"stars", [] { return difficultyStars(2, 24); }, 72, 24},
    {"trackbar", [] { return trackBarStrip(16); }, 192, 16},
    {"pause", [] { return captionPanel("PAUSE", 300, 100); }, 300, 100},
    {"panel", [] { return hudPanel(190, 520); }, 190, 520},
};

TEST(Artgen, StripStatesLookDifferent) {
    // Cuts a strip of states stacked from top to bottom into one pixel list per state, so whole
    // states can be compared.
    auto patterns = [](const platform::Image& img, int count) {
        std::vector<std::vector<std::uint32_t>> out(static_cast<std::size_t>(count));
        // The height must divide evenly, as in 160 / 4 = 40; leftover rows would be left out of
        // the comparison.
        int h = img.height / count;
        for (int k = 0; k < count; ++k) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < img.width; ++x) {
                    out[static_cast<std::size_t>(k)].push_back(img.At(x, k * h + y));
                }
            }
        }
        return out;
    };
    auto button = patterns(buttonStrip("OK", 150, 40), 4);
    auto box = patterns(checkBoxStrip(24), 5);
    for (std::size_t a = 0; a < button.size(); ++a) {
        // Starting at a + 1 compares each pair once and no state with itself: 6 pairs for the
        // button, 10 for the check box.
        for (std::size_t b = a + 1; b < button.size(); ++b) {
            EXPECT_NE(button[a], button[b]) << "button states " << a << " and " << b;
        }
    }
    for (std::size_t a = 0; a < box.size(); ++a) {
        for (std::size_t b = a + 1; b < box.size(); ++b) {
            EXPECT_NE(box[a], box[b]) << "check box states " << a << " and " << b;
        }
    }
}

TEST(Artgen, SpritesKeepBlackForTheKeyAndDecodeAsPng) {
    for (const Sprite& s : kSprites) {
        platform::Image img = s.make();
        // A wrong size ends the whole test here, so the sprites after it in the table are not
        // checked in that run.
        ASSERT_EQ(img.width, s.width) << s.name;
        ASSERT_EQ(img.height, s.height) << s.name;
        std::size_t keyed = 0, covered = 0;
        for (std::uint32_t p : img.rgb) {
            if (p == 0) {
                ++keyed;
                continue;
            }
            // The brightest channel decides, since one channel that survives narrowing keeps the
            // pixel from turning black. A five-bit channel drops the low three bits: 7 would
            // become 0, but 12 becomes 1.
            ++covered;
            // no covered pixel so dark that narrowing to 16 bits could make it the key
            EXPECT_GE(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}), 12u) << s.name;
        }
        EXPECT_GT(keyed, 0u) << s.name << " needs transparent surroundings";
        // More than a fifth of the pixels must be drawn; for the 144 x 24 gem strip that is more
        // than 691 of 3456.
        EXPECT_GT(covered, img.rgb.size() / 5) << s.name << " draws something";
        EXPECT_EQ(img.rgb.front(), 0u) << s.name << ": the corner is transparent";
        // The PNG round trip must be lossless, because a single changed value could turn a drawn
        // pixel into the key or the key into a visible one.
        platform::Image back = platform::decodePng(platform::encodePng(img));
        EXPECT_EQ(back.rgb, img.rgb) << s.name;
    }
}

TEST(Artgen, OutputIsTheSameOnEveryRun) {
    EXPECT_EQ(platform::encodePng(gemBrick(355, 2)), platform::encodePng(gemBrick(355, 2)));
    EXPECT_EQ(deepSpace(64, 48, 5, 0).rgb, deepSpace(64, 48, 5, 0).rgb);
    // A different third argument must give a different picture; without this, a generator that
    // ignored it would pass the line above.
    EXPECT_NE(deepSpace(64, 48, 5, 0).rgb, deepSpace(64, 48, 6, 0).rgb);
    EXPECT_EQ(encodeWave(synthesize("Brick_Break")), encodeWave(synthesize("Brick_Break")));
    EXPECT_EQ(starterTheme(), starterTheme());
}

TEST(Artgen, DamageColumnsDiffer) {
    platform::Image img = gemBrick(140, 3);
    // Copies one 48 x 24 damage state; the three states lie side by side, so column 2 starts at x
    // = 96.
    auto column = [&](int c) {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 48; ++x) {
                out.push_back(img.At(c * 48 + x, y));
            }
        }
        return out;
    };
    EXPECT_NE(column(0), column(1));
    EXPECT_NE(column(1), column(2));
}

TEST(Artgen, BackgroundIsOpaqueDeepSpace) {
    platform::Image img = deepSpace(96, 64, 2026, 0);
    // 64-bit sums leave ample room for adding up a channel over all 6144 pixels.
    std::uint64_t blue = 0, red = 0;
    for (std::uint32_t p : img.rgb) {
        red += (p >> 16) & 0xFF;
        blue += p & 0xFF;
    }
    EXPECT_GT(blue, red) << "navy to indigo, not grey";
    EXPECT_LT(red / img.rgb.size(), 128u) << "calm enough for balls and bricks to stand out";
}

TEST(Artgen, WavesArePcm16Mono22050AndShort) {
    for (const std::string& name : soundNames()) {
        auto w = encodeWave(synthesize(name));
        // The fixed offsets below read up to byte 43, and the size subtractions are unsigned, so a
        // shorter file has to stop the test first.
        ASSERT_GE(w.size(), 44u) << name;
        EXPECT_EQ(std::memcmp(w.data(), "RIFF", 4), 0);
        EXPECT_EQ(std::memcmp(w.data() + 8, "WAVEfmt ", 8), 0);
        // Only the top byte needs the cast: shifted by 24 as an int, a value of 0x80 or more would
        // reach the sign bit.
        auto u32 = [&](std::size_t at) {
            return w[at] | w[at + 1] << 8 | w[at + 2] << 16 | static_cast<std::uint32_t>(w[at + 3]) << 24;
        };
        auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(w[at] | w[at + 1] << 8); };
        EXPECT_EQ(u32(4), w.size() - 8);
        EXPECT_EQ(u16(20), 1u) << "PCM";
        EXPECT_EQ(u16(22), 1u) << "mono";
        EXPECT_EQ(u32(24), 22050u);
        EXPECT_EQ(u16(34), 16u);
        EXPECT_EQ(u32(40), w.size() - 44);
        // Two bytes per sample at 22050 samples a second, so 22050 bytes of data last 0.5 seconds.
        double seconds = (w.size() - 44) / 2.0 / 22050;
        bool jingle = name == "Life_Lost" || name == "Level_Complete" || name == "Game_Over";
        EXPECT_LE(seconds, jingle ? 1.5 : 0.5) << name;
        // normalised: the loudest sample of every effect is the same
        int peak = 0;
        for (std::size_t i = 44; i + 1 < w.size(); i += 2) {
            // The cast to int16 restores the sign before the absolute value is taken: bytes 00 80
            // are -32768, and abs works on int, where 32768 fits.
            peak = std::max(peak, std::abs(static_cast<std::int16_t>(w[i] | w[i + 1] << 8)));
        }
        // The target is about 22937, so peaks from 22537 to 23336 pass.
        EXPECT_NEAR(peak, 0.7 * 32767, 400) << name;
    }
    EXPECT_THROW(synthesize("No_Such_Sound"), std::invalid_argument);
}

TEST(Artgen, ThemeIsAFormatOneMidiFileWithDrumsOnChannelTen) {
    auto m = starterTheme();
    ASSERT_GE(m.size(), 14u);
    // memcmp is needed as the header contains zero bytes. It covers the header length 6, format 1
    // and 5 tracks; the two division bytes that complete the 14 are not compared.
    EXPECT_EQ(std::memcmp(m.data(), "MThd\0\0\0\6\0\1\0\5", 12), 0);
    std::size_t pos = 14, tracks = 0;
    bool drums = false;
    while (pos + 8 <= m.size()) {
        ASSERT_EQ(std::memcmp(m.data() + pos, "MTrk", 4), 0);
        // MIDI lengths are stored high byte first, unlike the wave fields above.
        std::size_t len =
            static_cast<std::size_t>(m[pos + 4]) << 24 | m[pos + 5] << 16 | m[pos + 6] << 8 | m[pos + 7];
        ASSERT_LE(pos + 8 + len, m.size());
        for (std::size_t i = pos + 8; i < pos + 8 + len; ++i) {
            // 0x99 is a note-on status (9) for channel index 9, which is channel ten when counting
            // from one.
            drums = drums || m[i] == 0x99;
        }
        EXPECT_EQ(std::memcmp(m.data() + pos + 8 + len - 3, "\xFF\x2F\x00", 3), 0) << "each track ends";
        pos += 8 + len;
        ++tracks;
    }
    // The track lengths must lead exactly to the end of the file, with no bytes left over.
    EXPECT_EQ(pos, m.size());
    EXPECT_EQ(tracks, 5u);
    EXPECT_TRUE(drums);
}

}  // namespace
}  // namespace zorbrix::artgen
