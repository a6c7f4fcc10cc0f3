/*
 * Converts between volumes and track bar positions, with sound and music sharing one pair of
 * linear formulas that differ only in loudest value and span. Both directions use the same scale,
 * so they match up to truncation.
 */
#include "game/options/volume_sliders.h"

#include <algorithm>

namespace zorbrix {

namespace {

// (Max * span - distance * (Max - Min)) / span, truncated: the position for a volume that lies
// Distance below the loudest.
std::optional<std::int32_t> position(TTrackRange bar, std::int64_t distance, std::int64_t span) {
    const std::int64_t range = std::int64_t{bar.Max} - bar.Min;
    if (range <= 0) {
        return std::nullopt;
    }
    // Dividing last keeps the fraction: on a bar 0 .. 100, sound -500 gives (200000 - 500 * 100) /
    // 2000 = 75. The clamp holds volumes outside the span at the bar's ends.
    const std::int64_t value = (std::int64_t{bar.Max} * span - distance * range) / span;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, bar.Min, bar.Max));
}

// Loudest - (Max - Value) * span / (Max - Min), truncated.
std::optional<std::int32_t> volume(TTrackRange bar, std::int32_t value, std::int64_t loudest,
                                   std::int64_t span) {
    const std::int64_t range = std::int64_t{bar.Max} - bar.Min;
    if (range <= 0) {
        return std::nullopt;
    }
    // Not clamped, so the value should lie on the bar; 75 on 0 .. 100 gives (0 - 25 * 2000) / 100
    // = -500 for sound.
    const std::int64_t v = (loudest * range - (std::int64_t{bar.Max} - value) * span) / range;
    return static_cast<std::int32_t>(v);
}

}  // namespace

std::optional<std::int32_t> SoundSliderValue(TTrackRange bar, std::int32_t v) {
    return position(bar, -std::int64_t{v}, kSoundVolumeSpan);
}

std::optional<std::int32_t> SoundVolumeFromSlider(TTrackRange bar, std::int32_t value) {
    return volume(bar, value, 0, kSoundVolumeSpan);
}

std::optional<std::int32_t> MusicSliderValue(TTrackRange bar, std::int32_t m) {
    return position(bar, kMusicVolumeMax - std::int64_t{m}, kMusicVolumeMax);
}

std::optional<std::int32_t> MusicVolumeFromSlider(TTrackRange bar, std::int32_t value) {
    return volume(bar, value, kMusicVolumeMax, kMusicVolumeMax);
}

}  // namespace zorbrix
