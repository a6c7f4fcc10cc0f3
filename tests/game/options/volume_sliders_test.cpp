#include "game/options/volume_sliders.h"

#include <gtest/gtest.h>

namespace zorbrix {
namespace {

TEST(VolumeSliders, EndsAndMiddles) {
    struct Case {
        TTrackRange bar;
        std::int32_t value;
        std::int32_t sound;
        std::int32_t music;
    };
    const Case cases[] = {
        {{0, 100}, 0, -2000, 0},   {{0, 100}, 100, 0, 65534},  {{0, 100}, 50, -1000, 32767},
        {{0, 3}, 1, -1333, 21844}, {{-10, 10}, -10, -2000, 0}, {{-10, 10}, 10, 0, 65534},
        {{0, 7}, 0, -2000, 0},     {{0, 7}, 7, 0, 65534},      {{0, 1000}, 999, -2, 65468},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bar.Min << ".." << c.bar.Max << " at " << c.value);
        EXPECT_EQ(SoundVolumeFromSlider(c.bar, c.value), c.sound);
        EXPECT_EQ(MusicVolumeFromSlider(c.bar, c.value), c.music);
    }
    // Showing: the ends, a loaded volume quieter than the bar's left end, and the default volumes.
    const TTrackRange bar{0, 100};
    EXPECT_EQ(SoundSliderValue(bar, 0), 100);
    EXPECT_EQ(SoundSliderValue(bar, -2000), 0);
    EXPECT_EQ(SoundSliderValue(bar, -20000), 0);
    EXPECT_EQ(SoundSliderValue(bar, -200), 90);
    EXPECT_EQ(MusicSliderValue(bar, 65534), 100);
    EXPECT_EQ(MusicSliderValue(bar, 0), 0);
    EXPECT_EQ(MusicSliderValue(bar, 26106), 39);
    // A bar without a range has no conversion.
    EXPECT_EQ(SoundVolumeFromSlider({5, 5}, 5), std::nullopt);
    EXPECT_EQ(MusicSliderValue({5, 4}, 0), std::nullopt);
}

}  // namespace
}  // namespace zorbrix
