/*
 * Checks the conversions between option track bars, volumes and stored settings, all plain
 * functions without shared state.
 */
#include "sound/sound_options.h"

#include <gtest/gtest.h>

namespace zorbrix {
namespace {

TEST(SoundOptions, TrackBarsAndVolumes) {
    struct Case {
        std::int32_t min, max, position;
        std::int32_t effects;
        std::uint16_t music;
    };
    // Effects run linearly from -2000 to 0 and music from 0 to 65534, with fractions dropped: at 1
    // of 3, -2000 + 666.67 gives -1333 and 65534 / 3 gives 21844.
    const Case cases[] = {
        {0, 100, 100, 0, 65534}, {0, 100, 0, -2000, 0},    {0, 100, 50, -1000, 32767},
        {0, 10, 9, -200, 58980}, {-5, 5, 0, -1000, 32767}, {0, 3, 1, -1333, 21844},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EffectsVolumeFromTrackBar(c.min, c.max, c.position), c.effects)
            << c.max << " " << c.position;
        EXPECT_EQ(MusicVolumeFromTrackBar(c.min, c.max, c.position), c.music) << c.max << " " << c.position;
    }
    EXPECT_EQ(EffectsTrackBarPosition(0, 100, -1000), 50);
    EXPECT_EQ(EffectsTrackBarPosition(0, 100, -200), 90);
    EXPECT_EQ(EffectsTrackBarPosition(0, 100, -10000), 0);
    EXPECT_EQ(MusicTrackBarPosition(0, 100, 65534), 100);
    EXPECT_EQ(MusicTrackBarPosition(0, 100, 26106), 39);
    EXPECT_EQ(MusicTrackBarPosition(0, 100, 0), 0);
    // A bar without any range yields 0 and must not divide by its width.
    EXPECT_EQ(EffectsVolumeFromTrackBar(5, 5, 5), 0);
}

TEST(SoundOptions, StoredVolumesAndTheLibraryVersion) {
    EXPECT_EQ(StoredEffectsVolume(-200), -200);
    EXPECT_EQ(StoredEffectsVolume(0), 0);
    // Values from -20000 to 0 are kept; anything outside becomes -1000.
    EXPECT_EQ(StoredEffectsVolume(-20000), -20000);
    EXPECT_EQ(StoredEffectsVolume(1), -1000);
    EXPECT_EQ(StoredEffectsVolume(-20001), -1000);
    // A readable version overrides the flag in both directions: 4 turns waves on, 3 turns them
    // off.
    EXPECT_TRUE(WaveEnabledForVersion("4.09.00.0904", false));
    EXPECT_FALSE(WaveEnabledForVersion("3.1", true));
    EXPECT_TRUE(WaveEnabledForVersion("", true));
    EXPECT_FALSE(WaveEnabledForVersion("", false));
    EXPECT_TRUE(WaveEnabledForVersion("v5", true));
}

}  // namespace
}  // namespace zorbrix
