/*
 * Plays, stops and reloads wave effects through the pointers in SoundServices, which may be null.
 * A request is unpacked from command words, passes the SoundPresent and WaveEnabled gate, gets its
 * wave from the collection, and is then positioned and played. Trouble changes the shared state
 * for later requests: a failed lookup clears WaveEnabled, while a failed or slow start gives up
 * 3-D first and effects next.
 */
#include "sound/sound_requests.h"

#include <chrono>

#include "engine/stream/resource.h"
#include "sound/direct_sound.h"
#include "sound/register_sound.h"

namespace zorbrix {
namespace {

std::uint32_t Now(const SoundServices& kernel) {
    if (kernel.TickCount) {
        return kernel.TickCount();
    }
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// Takes one step down per call: while 3-D is on only that is given up, and WaveEnabled is cleared
// by a call that finds 3-D off or no device.
void Degrade(SoundServices& kernel) {
    if (kernel.Device != nullptr && kernel.Device->Is3DEnabled()) {
        kernel.Device->Set3DEnabled(false);
    } else if (kernel.State != nullptr) {
        kernel.State->WaveEnabled = false;
    }
}

}  // namespace

// Casting each half to 16 bits restores its sign: word3 0xFFF60064 gives X 100 and Y -10, and
// word4 0x00010001 sets both Loop and Play.
TSoundRequest TSoundRequest::FromWords(std::uint32_t word1, std::uint32_t word3, std::uint32_t word4) {
    TSoundRequest r;
    r.Wave = static_cast<std::int16_t>(word1 & 0xFFFF);
    r.X = static_cast<std::int16_t>(word3 & 0xFFFF);
    r.Y = static_cast<std::int16_t>(word3 >> 16);
    r.Loop = static_cast<std::uint8_t>(word4 & 0xFF);
    r.Play = static_cast<std::uint8_t>((word4 >> 16) & 0xFF);
    return r;
}

std::optional<TSoundRequest> TSoundRequest::FromRecord(std::span<const std::intptr_t> record) {
    if (record.size() < 6) {
        return std::nullopt;
    }
    return FromWords(static_cast<std::uint32_t>(record[1]), static_cast<std::uint32_t>(record[3]),
                     static_cast<std::uint32_t>(record[4]));
}

void PlaySoundRequest(SoundServices& kernel, const TSoundRequest& request, const SoundSource* source) {
    if (kernel.State == nullptr || !kernel.State->SoundPresent || !kernel.State->WaveEnabled ||
        kernel.Waves == nullptr) {
        return;
    }
    const bool loop = request.Loop != 0;
    const bool play = request.Play != 0;
    TWaveCollectionItem* item = nullptr;
    try {
        const std::int32_t classId = source != nullptr ? source->ClassId : -1;
        if (loop && source != nullptr && source->Carrion) {
            return;
        }
        item = kernel.Waves->GetWave(classId, request.Wave, kernel);
        if (item == nullptr) {
            return;
        }
        // Play matters only together with Loop: a looping request without it turns looping off and
        // starts nothing.
        if (loop && !play) {
            item->SetLooping(false);
            return;
        }
        item->SetLooping(loop);
    } catch (...) {
        kernel.State->WaveEnabled = false;
        throw;
    }
    const std::uint32_t started = Now(kernel);
    try {
        item->Set3DPosition(request.X, request.Y, 0.0f);
        item->Play();
        // Filled only once Play has returned, so a start that throws leaves the source's slot as
        // it was.
        if (source != nullptr && source->LoopSound != nullptr && item->IsLooping()) {
            *source->LoopSound = item;
        }
    } catch (...) {
        Degrade(kernel);
        throw;
    }
    // Unsigned subtraction survives a clock wrap: from 0xFFFFFFF0 to 0x10 is 32 ms, which reaches
    // the limit of 31.
    if (Now(kernel) - started >= kSlowSoundMilliseconds) {
        Degrade(kernel);
    }
}

void StopAllWaves(SoundServices& kernel) {
    if (kernel.State == nullptr || !kernel.State->SoundPresent || !kernel.State->WaveEnabled ||
        kernel.Waves == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < kernel.Waves->Count(); ++i) {
        TWaveCollectionItem& item = kernel.Waves->WaveItems(i);
        if (item.IsPlaying()) {
            item.StopAndRewind();
        }
    }
}

void RestoreWave(SoundServices& kernel, TDirectSoundBuffer& buffer) {
    // The game's pack wins outright; a wave it lacks is not looked up in the main archive.
    TGPResource* archive = kernel.GameArchive != nullptr ? kernel.GameArchive : kernel.MainArchive;
    if (archive == nullptr) {
        return;
    }
    try {
        auto reader = archive->ItemReader("Wav", buffer.ItemName);
        if (!reader) {
            return;
        }
        buffer.LoadFromStream(*reader);
        if (kernel.Waves != nullptr) {
            buffer.SetVolume(kernel.Waves->Volume());
        }
    } catch (...) {
        // A wave that cannot be reloaded stays silent.
    }
}

}  // namespace zorbrix
