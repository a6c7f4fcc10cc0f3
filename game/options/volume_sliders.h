#pragma once

#include <cstdint>
#include <optional>

namespace zorbrix {

// The options form's volume track bars. Sound effects run from -2000 (left end) to 0 hundredths
// of a decibel (right end), music from 0 to 65534. The conversions truncate toward zero and are
// computed exactly, so the ends always give the end values. A bar with Max - Min <= 0 has no
// conversion (nullopt).
struct TTrackRange {
    std::int32_t Min = 0;
    std::int32_t Max = 0;
};

inline constexpr std::int32_t kSoundVolumeSpan = 2000;
inline constexpr std::int32_t kMusicVolumeMax = 65534;

// The bar position for a sound volume V: max(Min, trunc(Max - (-V) * ((Max - Min) / 2000))).
std::optional<std::int32_t> SoundSliderValue(TTrackRange bar, std::int32_t volume);
// The sound volume for a bar position: trunc(0 - (Max - Value) / ((Max - Min) / 2000)).
std::optional<std::int32_t> SoundVolumeFromSlider(TTrackRange bar, std::int32_t value);
// The bar position for a music volume M: max(Min, trunc(Max - (65534 - M) * ((Max - Min) / 65534))).
std::optional<std::int32_t> MusicSliderValue(TTrackRange bar, std::int32_t volume);
// The music volume for a bar position: trunc(65534 - (Max - Value) / ((Max - Min) / 65534)).
std::optional<std::int32_t> MusicVolumeFromSlider(TTrackRange bar, std::int32_t value);

}  // namespace zorbrix
