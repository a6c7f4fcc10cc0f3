/*
 * Converts between slider positions and volumes in both directions, and settles the stored effects
 * volume and whether waves are enabled. The conversions are linear, with the slider's maximum
 * standing for the loudest value. A slider with no width gets a fixed answer, which also avoids a
 * division by zero.
 */
#include "sound/sound_options.h"

#include <algorithm>
#include <cmath>

namespace zorbrix {

std::int32_t EffectsVolumeFromTrackBar(std::int32_t min, std::int32_t max, std::int32_t position) {
    if (max - min <= 0) {
        return 0;
    }
    const double step = static_cast<double>(max - min) / 2000.0;
    // On a slider from 0 to 1000 the step is 0.5, so position 750 gives -500; the ends give -2000
    // and 0.
    return static_cast<std::int32_t>(std::trunc(0.0 - static_cast<double>(max - position) / step));
}

std::uint16_t MusicVolumeFromTrackBar(std::int32_t min, std::int32_t max, std::int32_t position) {
    if (max - min <= 0) {
        return 65534;
    }
    const double step = static_cast<double>(max - min) / 65534.0;
    const double v = std::trunc(65534.0 - static_cast<double>(max - position) / step);
    // A position outside the slider could give a value the type cannot hold, and converting such a
    // double is undefined.
    return static_cast<std::uint16_t>(std::clamp(v, 0.0, 65535.0));
}

std::int32_t EffectsTrackBarPosition(std::int32_t min, std::int32_t max, std::int32_t volume) {
    if (max - min <= 0) {
        return max;
    }
    const double v = std::trunc(static_cast<double>(max) -
                                -static_cast<double>(volume) * (static_cast<double>(max - min) / 2000.0));
    // On a slider from 0 to 1000, volume -3000 works out at -500 and is raised to 0.
    return std::max(min, static_cast<std::int32_t>(v));
}

std::int32_t MusicTrackBarPosition(std::int32_t min, std::int32_t max, std::uint16_t volume) {
    if (max - min <= 0) {
        return max;
    }
    const double v = std::trunc(static_cast<double>(max) - (65534.0 - static_cast<double>(volume)) *
                                                               (static_cast<double>(max - min) / 65534.0));
    return std::max(min, static_cast<std::int32_t>(v));
}

std::int32_t StoredEffectsVolume(std::int32_t volume) {
    // Both limits are kept: 0 and -20000 pass through, while 1 becomes -1000.
    return volume > 0 || volume < -20000 ? -1000 : volume;
}

bool WaveEnabledForVersion(std::string_view version, bool deviceCreated) {
    // The first character alone is examined: "4.1" gives true and "3.9" false whatever
    // deviceCreated says, which decides only when the text is empty or does not start with a
    // digit.
    if (version.empty() || version[0] < '0' || version[0] > '9') {
        return deviceCreated;
    }
    return version[0] >= '4';
}

}  // namespace zorbrix
