#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/stream/sound_list.h"
#include "sound/sound_buffer_collection.h"

namespace zorbrix {

class TGPResource;
struct SoundServices;

// Which of the seven group bases a class uses (0 = the first); nullopt for classes without one
// and for -1 (no source).
std::optional<std::size_t> SoundGroupOf(std::int32_t classId);

// The kernel's sound registry: the wave collection plus the loaded sound list.
class TDXRegisterSound : public TDXWaveList {
public:
    explicit TDXRegisterSound(TDirectSound* device) : TDXWaveList(device) {}

    // From "Strings"/"ListWave". A missing item disables the registry; a read error disables
    // it and is passed on.
    void LoadSoundList(TGPResource& archive);
    // The loose file form.
    void LoadSoundListFile(const std::string& path);

    // The final number of a (class, wave number) pair: the wave number plus its group's base.
    std::int64_t FinalNumber(std::int32_t classId, std::int32_t wave) const;
    // The wave item, loaded from the archive on first use; nullptr when there is none. Raises
    // (after clearing SoundPresent) when the final number has no line in the sound list.
    TWaveCollectionItem* GetWave(std::int32_t classId, std::int32_t wave, SoundServices& kernel);

    bool Enabled = true;
    SoundList List;
};

}  // namespace zorbrix
