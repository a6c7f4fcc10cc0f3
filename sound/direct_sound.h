#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"

namespace zorbrix {

class TDirectSoundBuffer;

// The game's sound device: one audio output with its mixer, the listener of positional sound and
// the mapping of screen coordinates into the listener's space. Main thread only.
class TDirectSound {
public:
    // Opens the platform's audio output; may throw platform::AudioDeviceError or return null,
    // both meaning there is none.
    using DeviceFactory = std::function<std::shared_ptr<platform::AudioDevice>()>;

    // Raises EDirectSoundError "<step> cannot be made" when a creation step fails.
    TDirectSound(std::uintptr_t windowHandle, std::int32_t cooperativeLevel, std::int32_t flags,
                 const DeviceFactory& openDevice);
    // The audio output chosen by the environment (ZORBRIX_AUDIO).
    TDirectSound(std::uintptr_t windowHandle, std::int32_t cooperativeLevel, std::int32_t flags);
    ~TDirectSound();
    TDirectSound(const TDirectSound&) = delete;
    TDirectSound& operator=(const TDirectSound&) = delete;

    void SetPositionMapping(std::int32_t originX, std::int32_t originY, double scaleX, double scaleY,
                            double scaleZ, std::int32_t originZ);
    // Applies the deferred positional settings of the listener and every buffer.
    void CommitSettings();
    void Set3DEnabled(bool value);
    bool Is3DEnabled() const { return enabled3D_; }
    bool HasListener() const { return listener_; }

    std::uintptr_t WindowHandle() const { return window_; }
    std::int32_t CooperativeLevel() const { return level_; }
    std::int32_t Flags() const { return flags_; }
    std::int32_t LastResult = 0;

    double ScaleX = 1, ScaleY = 1, ScaleZ = 1;
    std::int32_t OriginX = 0, OriginY = 0, OriginZ = 0;

    const std::vector<TDirectSoundBuffer*>& Buffers() const { return buffers_; }
    platform::AudioDevice& Device() { return *device_; }
    const std::shared_ptr<platform::AudioDevice>& SharedDevice() const { return device_; }

private:
    friend class TDirectSoundBuffer;
    void RegisterBuffer(TDirectSoundBuffer* buffer);
    void UnregisterBuffer(TDirectSoundBuffer* buffer);

    std::uintptr_t window_;
    std::int32_t level_;
    std::int32_t flags_;
    std::shared_ptr<platform::AudioDevice> device_;
    bool listener_ = false;
    bool enabled3D_ = true;
    std::vector<TDirectSoundBuffer*> buffers_;
};

}  // namespace zorbrix
