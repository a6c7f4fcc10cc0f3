#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/kernel/kernel_services.h"
#include "sound/direct_sound.h"
#include "sound/gp_midi.h"
#include "sound/register_sound.h"
#include "sound/sound_requests.h"

namespace zorbrix {

// The kernel's sound device: commits the listener's and buffers' deferred 3-D settings.
class KernelSoundDevice : public ISoundDevice {
public:
    explicit KernelSoundDevice(std::unique_ptr<TDirectSound> device) : device_(std::move(device)) {}
    void CommitDeferredSettings() override { device_->CommitSettings(); }
    TDirectSound& Device() { return *device_; }

private:
    std::unique_ptr<TDirectSound> device_;
};

// The kernel's wave registry and the player of its queued sound requests.
class KernelSoundRequests : public ISoundRequests {
public:
    // Device may be null (no sound device: every request is dropped).
    KernelSoundRequests(TGPKernel& kernel, TDirectSound* device);

    // Source is the record's word 2 as the command executor checked it.
    void PlaySoundRequest(TGPKernel& kernel, std::span<const TCommandWord> record,
                          TGPStructure* source) override;
    // Frees every wave item; objects forget the loop they started, since it goes with them.
    void ReleaseSounds() override;

    TDXRegisterSound& Waves() { return *waves_; }
    // What the sound operations see of the kernel right now.
    SoundServices Services(TGPKernel& kernel);

private:
    TGPKernel& kernel_;
    TDirectSound* device_;
    std::unique_ptr<TDXRegisterSound> waves_;
};

// The kernel's music player over the MIDI player.
class KernelMusicPlayer : public IMusicPlayer {
public:
    explicit KernelMusicPlayer(std::unique_ptr<TGPMidi> midi) : midi_(std::move(midi)) {}

    bool DevicePresent() const override { return midi_->DeviceCount() > 0; }
    bool QueueFile(const std::string& path, bool loop, std::int32_t position) override {
        return midi_->Enqueue(path, loop, position);
    }
    void Continue() override { midi_->Advance(); }
    void SetAutoPlay(bool value) override { midi_->AutoPlay = value; }
    void SetRepeat(bool value) override { midi_->Repeat = value; }
    void Stop() override { midi_->Stop(); }

    // The frame loop polls it once a frame so finished songs move the queue on.
    TGPMidi& Midi() { return *midi_; }

private:
    std::unique_ptr<TGPMidi> midi_;
};

// The sound device a kernel is made with (TKernelDevices::SoundDevice) over Output, mapped onto
// the screen; null when there is no output or the device cannot be made: the game is silent.
std::unique_ptr<ISoundDevice> MakeKernelSoundDevice(std::shared_ptr<platform::AudioDevice> output,
                                                    std::uintptr_t windowHandle = 0);

// Gives the kernel its sound requests (over the device it was made with, with the sound list of
// its content archive, or of the loose file in the resource folder without one) and its music
// player over Output (absent: no MIDI output). A sound list that cannot be read disables the
// effects and is passed on.
void InstallKernelSound(TGPKernel& kernel, std::shared_ptr<platform::AudioDevice> output,
                        const std::string& soundFont = {});

}  // namespace zorbrix
