/*
 * Opens the audio output, sets up the listener and keeps the list of buffers that play through the
 * device. Buffers add themselves when constructed and leave when detached, and they read the
 * mapping and the 3D switch from here whenever they are positioned. Results are left in
 * LastResult, while a failed construction raises an error.
 */
#include "sound/direct_sound.h"

#include <algorithm>

#include "sound/direct_sound_buffer.h"
#include "sound/direct_x_errors.h"

namespace zorbrix {

TDirectSound::TDirectSound(std::uintptr_t windowHandle, std::int32_t cooperativeLevel, std::int32_t flags,
                           const DeviceFactory& openDevice)
    : window_(windowHandle), level_(cooperativeLevel), flags_(flags) {
    if (cooperativeLevel < 1 || cooperativeLevel > 3) {
        throw EDirectSoundError(CannotBeMadeMessage("CooperativeLevel"));
    }
    try {
        // An empty factory, a null device and an AudioDeviceError all end in the same "DirectSound
        // cannot be made" error; other exceptions pass through.
        device_ = openDevice ? openDevice() : nullptr;
    } catch (const platform::AudioDeviceError&) {
        device_.reset();
    }
    if (!device_) {
        throw EDirectSoundError(CannotBeMadeMessage("DirectSound"));
    }
    if (cooperativeLevel >= 2) {
        device_->SetPrimaryFormat({2, 16, 22050});
    }
    // The listener stands one unit in front of the screen plane; sounds fade gently with distance.
    platform::AudioMixer& mixer = device_->Mixer();
    mixer.SetPositionalEnabled(true);
    mixer.SetListenerPosition({0.0f, 0.0f, -1.0f}, true);
    mixer.SetDopplerFactor(5.0f, true);
    mixer.SetRolloffFactor(0.25f, true);
    mixer.CommitDeferred();
    listener_ = true;
    LastResult = kDSOk;
}

TDirectSound::TDirectSound(std::uintptr_t windowHandle, std::int32_t cooperativeLevel, std::int32_t flags)
    : TDirectSound(windowHandle, cooperativeLevel, flags,
                   [] { return platform::AudioDevice::Open(platform::AudioBackendFromEnvironment()); }) {}

TDirectSound::~TDirectSound() {
    // Buffers still registered lose their sound, last created first; their owners may still
    // hold them, so they are detached rather than freed.
    while (!buffers_.empty()) {
        // DetachFromDevice calls back into UnregisterBuffer, which shortens the list and so ends
        // the loop. It also needs the mixer, so this has to happen here, while device_ is still
        // held.
        buffers_.back()->DetachFromDevice();
    }
}

void TDirectSound::SetPositionMapping(std::int32_t originX, std::int32_t originY, double scaleX,
                                      double scaleY, double scaleZ, std::int32_t originZ) {
    OriginX = originX;
    OriginY = originY;
    OriginZ = originZ;
    ScaleX = scaleX;
    ScaleY = scaleY;
    ScaleZ = scaleZ;
}

// With 3D off this does nothing and leaves LastResult as it was. With 3D on but no listener it
// records kDSErrNoInterface and switches 3D off, so later calls return early.
void TDirectSound::CommitSettings() {
    if (!enabled3D_) {
        return;
    }
    if (!listener_) {
        LastResult = kDSErrNoInterface;
        Set3DEnabled(false);
        return;
    }
    device_->Mixer().CommitDeferred();
    LastResult = kDSOk;
}

// Only the constructor sets up the listener. After a switch-off, passing true sets the flag alone,
// and HasListener stays false.
void TDirectSound::Set3DEnabled(bool value) {
    enabled3D_ = value;
    if (!value) {
        listener_ = false;
        device_->Mixer().SetPositionalEnabled(false);
    }
}

void TDirectSound::RegisterBuffer(TDirectSoundBuffer* buffer) {
    buffers_.push_back(buffer);
}

void TDirectSound::UnregisterBuffer(TDirectSoundBuffer* buffer) {
    buffers_.erase(std::remove(buffers_.begin(), buffers_.end(), buffer), buffers_.end());
}

}  // namespace zorbrix
