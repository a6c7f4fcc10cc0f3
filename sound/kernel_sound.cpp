/*
 * Joins the kernel to the sound code: it turns command records into sound requests, makes the
 * output device, and installs the effects registry and the music player. The request player
 * borrows the kernel and the device, so both must stay alive while it is in use. Installation
 * takes the device the kernel already has, so that one must be in place first.
 */
#include "sound/kernel_sound.h"

#include "engine/kernel/game_object.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_nation.h"
#include "engine/kernel/sprite_pool.h"
#include "engine/object/gp_object.h"
#include "sound/direct_x_errors.h"

namespace zorbrix {
namespace {

// Gives null when there is no structure or no game object, so callers need just one check.
TGPObject* ObjectOf(TGPStructure* structure) {
    if (structure == nullptr || structure->GameObject() == nullptr) {
        return nullptr;
    }
    return structure->GameObject()->AsObject();
}

void ForgetLoop(TGPStructure* structure) {
    if (TGPObject* object = ObjectOf(structure)) {
        object->LoopSound = nullptr;
    }
}

}  // namespace

KernelSoundRequests::KernelSoundRequests(TGPKernel& kernel, TDirectSound* device)
    : kernel_(kernel), device_(device), waves_(std::make_unique<TDXRegisterSound>(device)) {
    // The handler keeps this object's address, so it must not be called after the object is gone.
    // It builds the services at call time and so sees the archives the kernel has at that moment.
    waves_->OnRestore = [this](TDirectSoundBuffer& buffer) {
        SoundServices services = Services(kernel_);
        RestoreWave(services, buffer);
    };
}

SoundServices KernelSoundRequests::Services(TGPKernel& kernel) {
    SoundServices services;
    services.Device = device_;
    services.State = &kernel.SoundState();
    services.Waves = waves_.get();
    services.GameArchive = kernel.LevelArchive();
    services.MainArchive = kernel.ContentArchive();
    return services;
}

void KernelSoundRequests::PlaySoundRequest(TGPKernel& kernel, std::span<const TCommandWord> record,
                                           TGPStructure* structure) {
    const auto request = TSoundRequest::FromRecord(record);
    if (!request) {
        return;
    }
    SoundServices services = Services(kernel);
    if (structure == nullptr) {
        // The qualified name picks the free function; unqualified, the call would find this member
        // instead.
        zorbrix::PlaySoundRequest(services, *request, nullptr);
        return;
    }
    SoundSource source;
    source.ClassId = structure->IDClass;
    source.Carrion = structure->Carrion;
    if (TGPObject* object = ObjectOf(structure)) {
        // Hands over the address of the object's own field, the same one that ReleaseSounds
        // resets.
        source.LoopSound = &object->LoopSound;
    }
    zorbrix::PlaySoundRequest(services, *request, &source);
}

void KernelSoundRequests::ReleaseSounds() {
    // Pooled sprites are covered as well as the nations' objects, because a LoopSound left set in
    // either would dangle once the registry is cleared.
    for (const auto& nation : kernel_.Nations()) {
        for (TGPStructure* object : nation->Objects()) {
            ForgetLoop(object);
        }
    }
    for (std::int32_t kind : {sk_Phantom, sk_Object, sk_Weapon}) {
        if (TSpritePool* pool = kernel_.Pool(kind)) {
            for (TGPStructure* sprite : pool->Pooled()) {
                ForgetLoop(sprite);
            }
        }
    }
    waves_->Clear();
}

std::unique_ptr<ISoundDevice> MakeKernelSoundDevice(std::shared_ptr<platform::AudioDevice> output,
                                                    std::uintptr_t windowHandle) {
    if (!output) {
        return nullptr;
    }
    try {
        auto device = std::make_unique<TDirectSound>(windowHandle, 1, 0x10, [&output] { return output; });
        device->SetPositionMapping(400, 300, 0.0075, -0.01, 0.0, 0);
        return std::make_unique<KernelSoundDevice>(std::move(device));
    } catch (const EDirectSoundError&) {
        // Only EDirectSoundError turns into silence; other exceptions reach the caller.
        return nullptr;
    }
}

void InstallKernelSound(TGPKernel& kernel, std::shared_ptr<platform::AudioDevice> output,
                        const std::string& soundFont) {
    // The cast gives null both for a kernel without a sound device and for a device of another
    // class.
    auto* device = dynamic_cast<KernelSoundDevice*>(kernel.SoundDevice());
    auto requests =
        std::make_unique<KernelSoundRequests>(kernel, device != nullptr ? &device->Device() : nullptr);
    // Stays valid after the move below, which hands over the pointer and leaves the object where
    // it is.
    TDXRegisterSound& waves = requests->Waves();
    kernel.SoundRequests = std::move(requests);

    auto midi = std::make_unique<TGPMidi>(std::move(output), 0, soundFont);
    midi->FindVolumeDevice();
    // Holds a reference to the kernel, which must outlive the player. Codes other than 0 do not
    // move the music on.
    midi->OnNotify = [&kernel](TGPMidi&, std::int32_t code) {
        if (code == 0) {
            kernel.ContinueMusic();
        }
    };
    kernel.CreateMusic(std::make_unique<KernelMusicPlayer>(std::move(midi)));

    // Comes last, so the requests and the music are already installed if reading the list throws.
    if (TGPResource* archive = kernel.ContentArchive()) {
        waves.LoadSoundList(*archive);
    } else {
        waves.LoadSoundListFile(kernel.ResourceDir() + "Sound/ListWave.lw");
    }
}

}  // namespace zorbrix
