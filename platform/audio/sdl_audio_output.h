#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/audio_device.h"

namespace zorbrix::platform {

// Opens the system's default audio output at about Rate in float stereo and mixes from SDL's
// callback thread. Throws AudioDeviceError when SDL has no audio driver or device.
std::unique_ptr<AudioOutput> OpenSdlAudioOutput(AudioMixer& mixer, std::uint32_t rate);

}  // namespace zorbrix::platform
