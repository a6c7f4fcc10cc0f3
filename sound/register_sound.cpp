/*
 * Finds the wave for a class and wave number, loading it from an archive on first use and keeping
 * it under its final number. The sound list has to be loaded before that, since it supplies the
 * group bases and the archive entry names. A failed list load turns off this registry through
 * Enabled, while a failed lookup that throws clears the kernel state's SoundPresent.
 */
#include "sound/register_sound.h"

#include <string>

#include "engine/kernel/class_roles.h"
#include "engine/stream/resource.h"
#include "sound/direct_x_errors.h"
#include "sound/sound_requests.h"

namespace zorbrix {

std::optional<std::size_t> SoundGroupOf(std::int32_t id) {
    const std::int32_t group = roles::SoundGroupOfClass(id);
    if (group < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(group);
}

void TDXRegisterSound::LoadSoundList(TGPResource& archive) {
    try {
        auto list = zorbrix::LoadSoundList(archive);
        if (!list) {
            Enabled = false;
            return;
        }
        List = std::move(*list);
    } catch (...) {
        Enabled = false;
        throw;
    }
}

void TDXRegisterSound::LoadSoundListFile(const std::string& path) {
    try {
        // List is assigned only after the load has returned, so a throwing load leaves the old
        // list in place.
        List = zorbrix::LoadSoundListFile(path);
    } catch (...) {
        Enabled = false;
        throw;
    }
}

std::int64_t TDXRegisterSound::FinalNumber(std::int32_t classId, std::int32_t wave) const {
    const auto group = SoundGroupOf(classId);
    // With a base of 100, wave 7 gives 107; without a group it stays 7.
    return static_cast<std::int64_t>(wave) + (group ? List.bases[*group] : 0);
}

TWaveCollectionItem* TDXRegisterSound::GetWave(std::int32_t classId, std::int32_t wave,
                                               SoundServices& kernel) {
    if (!Enabled) {
        if (kernel.State != nullptr) {
            kernel.State->WaveEnabled = false;
        }
        return nullptr;
    }
    const std::int64_t number = FinalNumber(classId, wave);
    const std::string itemName = std::to_string(number);
    // Class and wave pairs with the same final number share one item.
    if (TWaveCollectionItem* known = FindWave(itemName)) {
        return known;
    }
    // The main archive is used only when there is no game archive, not when the game archive lacks
    // the entry.
    TGPResource* archive = kernel.GameArchive != nullptr ? kernel.GameArchive : kernel.MainArchive;
    if (archive == nullptr) {
        return nullptr;
    }
    // A number outside the list (a negative sum included) would index past it: all sound stops
    // for the run, as for any failure to make an item, and nothing is left half made.
    auto entry = List.Name(number);
    if (!entry) {
        if (kernel.State != nullptr) {
            kernel.State->SoundPresent = false;
        }
        throw EListError(ListIndexMessage(number));
    }
    TWaveCollectionItem* item = nullptr;
    try {
        item = &AddWave();
        auto reader = archive->ItemReader("Wav", *entry);
        if (!reader) {
            Delete(*item);
            return nullptr;
        }
        try {
            item->LoadFromStream(*reader);
        } catch (const EDirectXError&) {
            // SoundPresent is left alone here, so other waves still play and a later call tries
            // this one again.
            Delete(*item);
            return nullptr;
        }
        // AddWave does not apply the collection's volume, so the new item gets it here.
        item->SetVolume(Volume());
        item->SetName(itemName);
        item->Buffer().ItemName = *entry;
        return item;
    } catch (...) {
        // The name is set only after a successful load, so an empty one marks a half-made item;
        // item is still null if AddWave itself threw.
        if (item != nullptr && item->Name().empty()) {
            Delete(*item);
        }
        if (kernel.State != nullptr) {
            kernel.State->SoundPresent = false;
        }
        throw;
    }
}

}  // namespace zorbrix
