#pragma once

#include <cstdint>
#include <string_view>

namespace zorbrix {

// The options screen's conversions between track bar positions and output volumes. Effects
// volumes run from 0 (right end) down to -2000 hundredths of a decibel, music volumes from 65534
// down to 0. A bar whose maximum does not exceed its minimum gives the loudest value.
std::int32_t EffectsVolumeFromTrackBar(std::int32_t min, std::int32_t max, std::int32_t position);
std::uint16_t MusicVolumeFromTrackBar(std::int32_t min, std::int32_t max, std::int32_t position);
std::int32_t EffectsTrackBarPosition(std::int32_t min, std::int32_t max, std::int32_t volume);
std::int32_t MusicTrackBarPosition(std::int32_t min, std::int32_t max, std::uint16_t volume);

// A stored effects volume above 0 or below -20000 becomes -1000.
std::int32_t StoredEffectsVolume(std::int32_t volume);

// Effects are allowed when the sound library's version text starts with a digit of 4 or more; a
// text that is empty or does not start with a digit (this platform has no such library) allows
// them exactly when the audio output could be made.
bool WaveEnabledForVersion(std::string_view version, bool deviceCreated);

}  // namespace zorbrix
