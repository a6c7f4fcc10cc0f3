#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zorbrix {

// An output device whose volume the system can set: left channel in the low half of the packed
// value, right in the high half.
class VolumeOutput {
public:
    virtual ~VolumeOutput() = default;
    virtual bool HasVolumeControl() const = 0;
    // False when the device refuses the volume.
    virtual bool SetVolume(std::uint32_t packed) = 0;
    virtual std::optional<std::uint32_t> GetVolume() const = 0;
};

inline constexpr int kVolumeAux = 0;
inline constexpr int kVolumeWave = 1;
inline constexpr int kVolumeMidi = 2;

// Result codes of the volume calls (0 success).
inline constexpr std::int32_t kVolumeOk = 0;
inline constexpr std::int32_t kVolumeNotSupported = 8;
inline constexpr std::int32_t kVolumeBadDevice = 2;

// The hardware volume of the auxiliary, wave and MIDI outputs; only the MIDI one is ever chosen.
class TVolumeControl {
public:
    // The MIDI outputs of the system in their order; the pointers must outlive this.
    explicit TVolumeControl(std::vector<VolumeOutput*> midiOutputs = {});

    // 0..65535, the mean of both channels; 0 without a device.
    std::uint16_t GetVolume(int index) const;
    void SetVolume(int index, std::uint16_t value);
    // Chooses the MIDI output and gives it the starting volume; returns the last result.
    std::int32_t FindMidiDevice();
    std::int32_t DeviceId(int index) const { return ids_.at(static_cast<std::size_t>(index)); }

    static constexpr std::uint16_t kStartVolume = 0x6665;

private:
    VolumeOutput* Device(int index) const;

    std::vector<VolumeOutput*> midi_;
    std::array<std::int32_t, 3> ids_{-1, -1, -1};
};

}  // namespace zorbrix
