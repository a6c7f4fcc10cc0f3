#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "sound/sound_state.h"

namespace zorbrix {

class TDirectSound;
class TDirectSoundBuffer;
class TDXRegisterSound;
class TGPResource;
class TWaveCollectionItem;

// What the kernel holds for sound, handed to the sound operations so they need no kernel.
struct SoundServices {
    TDirectSound* Device = nullptr;  // absent: the game is silent
    TSoundState* State = nullptr;
    TDXRegisterSound* Waves = nullptr;
    TGPResource* GameArchive = nullptr;  // the level pack of the current game, if any
    TGPResource* MainArchive = nullptr;  // the content archive
    // Milliseconds of a monotonic clock; the steady clock when empty.
    std::function<std::uint32_t()> TickCount;
};

// The object or widget that makes a sound.
struct SoundSource {
    std::int32_t ClassId = -1;
    bool Carrion = false;
    // The source's LoopSound slot, set when the sound starts looping; may be null.
    TWaveCollectionItem** LoopSound = nullptr;
};

// The playing part of a queued sound request.
struct TSoundRequest {
    std::int16_t Wave = 0;
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::uint8_t Loop = 0;
    std::uint8_t Play = 1;

    // From the request's words 1, 3 and 4: wave in the low half of word 1, x and y in the halves
    // of word 3, the loop and play flags in the low bytes of the halves of word 4.
    static TSoundRequest FromWords(std::uint32_t word1, std::uint32_t word3, std::uint32_t word4);
    // From a whole six-word command record (word 2, the source, is the caller's to resolve);
    // nullopt for a shorter record.
    static std::optional<TSoundRequest> FromRecord(std::span<const std::intptr_t> record);
};

// A playing sound that took this long or more makes a slow machine give up 3-D, then effects.
inline constexpr std::uint32_t kSlowSoundMilliseconds = 31;

// Plays one request; Source is null for a sound without a source. Failures clear WaveEnabled
// (or degrade like a slow sound) and propagate.
void PlaySoundRequest(SoundServices& kernel, const TSoundRequest& request, const SoundSource* source);
// Stops and rewinds every wave that is playing.
void StopAllWaves(SoundServices& kernel);
// Reloads a buffer from the "Wav" item it was loaded from; never raises.
void RestoreWave(SoundServices& kernel, TDirectSoundBuffer& buffer);

}  // namespace zorbrix
