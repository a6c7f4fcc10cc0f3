#pragma once

#include <memory>

#include "platform/audio/audio_device.h"
#include "sound/direct_sound.h"

namespace zorbrix::testing {

inline constexpr std::uint32_t kTestRate = 22050;

// A sound device on the headless output, made the way the game makes it (normal level, flags
// 0x10, the screen mapping).
inline std::unique_ptr<TDirectSound> HeadlessSoundDevice(std::int32_t level = 1) {
    auto device = std::make_unique<TDirectSound>(0, level, 0x10, [] {
        return platform::AudioDevice::Open(platform::AudioBackend::Headless, kTestRate);
    });
    device->SetPositionMapping(400, 300, 0.0075, -0.01, 0.0, 0);
    return device;
}

}  // namespace zorbrix::testing
