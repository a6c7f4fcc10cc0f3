/*
 * Sets and reads output volume, writing one 16-bit level to both channels of a packed value.
 * FindMidiDevice picks an output and keeps its index in ids_; until it has found one, Device
 * returns null, so GetVolume gives 0 and SetVolume does nothing.
 */
#include "sound/volume_control.h"

namespace zorbrix {

TVolumeControl::TVolumeControl(std::vector<VolumeOutput*> midiOutputs) : midi_(std::move(midiOutputs)) {}

VolumeOutput* TVolumeControl::Device(int index) const {
    if (index < 0 || index > 2) {
        return nullptr;
    }
    const std::int32_t id = ids_[static_cast<std::size_t>(index)];
    // Only MIDI outputs are known to this layer; the other kinds never get a device.
    if (id < 0 || index != kVolumeMidi || static_cast<std::size_t>(id) >= midi_.size()) {
        return nullptr;
    }
    return midi_[static_cast<std::size_t>(id)];
}

std::uint16_t TVolumeControl::GetVolume(int index) const {
    VolumeOutput* out = Device(index);
    if (out == nullptr) {
        return 0;
    }
    const auto packed = out->GetVolume();
    if (!packed) {
        return 0;
    }
    // Each half is at most 65535, so the sum fits in 32 bits; channels of 65535 and 0 give 32767.
    return static_cast<std::uint16_t>(((*packed & 0xFFFF) + (*packed >> 16)) / 2);
}

void TVolumeControl::SetVolume(int index, std::uint16_t value) {
    if (VolumeOutput* out = Device(index)) {
        out->SetVolume(static_cast<std::uint32_t>(value) | (static_cast<std::uint32_t>(value) << 16));
    }
}

std::int32_t TVolumeControl::FindMidiDevice() {
    ids_ = {-1, -1, -1};
    std::int32_t result = kVolumeBadDevice;
    constexpr std::uint32_t start = kStartVolume | (static_cast<std::uint32_t>(kStartVolume) << 16);
    for (std::size_t i = 0; i < midi_.size(); ++i) {
        if (!midi_[i]->HasVolumeControl()) {
            continue;
        }
        // Stored before the volume is tried, so when no output accepts it, the last one tried
        // stays chosen and the result is kVolumeNotSupported.
        ids_[kVolumeMidi] = static_cast<std::int32_t>(i);
        result = midi_[i]->SetVolume(start) ? kVolumeOk : kVolumeNotSupported;
        if (result == kVolumeOk) {
            break;
        }
    }
    return result;
}

}  // namespace zorbrix
