#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/stream/byte_reader.h"
#include "platform/audio/audio_mixer.h"
#include "sound/wave_reader.h"

namespace zorbrix {

class TDirectSound;

// Capability flags of a buffer, in the numbering the game passes.
inline constexpr std::uint32_t kBufferCtrlVolume = 0x80;
inline constexpr std::uint32_t kBufferStatic = 0x02;
inline constexpr std::uint32_t kBufferCtrl3D = 0x10;
inline constexpr std::uint32_t kDefaultBufferFlags = kBufferCtrlVolume;

// Status bits.
inline constexpr std::uint32_t kBufferPlaying = 1;
inline constexpr std::uint32_t kBufferLooping = 4;

// One loaded wave: a static sound buffer of the device's mixer.
class TDirectSoundBuffer {
public:
    using RestoreHandler = std::function<void(TDirectSoundBuffer&)>;

    // Raises EDirectSoundError when Owner is absent.
    explicit TDirectSoundBuffer(TDirectSound* owner);
    ~TDirectSoundBuffer();
    TDirectSoundBuffer(const TDirectSoundBuffer&) = delete;
    TDirectSoundBuffer& operator=(const TDirectSoundBuffer&) = delete;

    // Reads a wave from the stream's position and makes it this buffer's sound, replacing any
    // earlier one. Raises EDirectSoundBufferError for data that is no playable wave and
    // EDirectSoundError when the device refuses the buffer.
    void LoadFromStream(ByteReader& stream, std::uint32_t flags = kDefaultBufferFlags);
    // Raises EFOpenError when the file cannot be read.
    void LoadFromFile(const std::string& fileName, std::uint32_t flags = kDefaultBufferFlags);

    // Each returns the result code, which also becomes the device's last result.
    std::int32_t Play(bool loop);
    std::int32_t Stop();
    std::int32_t SetPlayPosition(std::uint32_t bytePosition);
    std::uint32_t GetStatus();
    // In bytes of sample data.
    std::uint32_t PlayPosition() const;
    std::int32_t SetVolume(std::int32_t volume);
    std::int32_t Set3DPosition(float x, float y, float z);

    TDirectSound* Owner() const { return owner_; }
    bool HasSoundBuffer() const { return voice_.has_value(); }
    bool Has3DBuffer() const { return voice_.has_value() && has3D_; }
    std::uint32_t CapabilityFlags() const { return capabilities_; }
    std::int32_t Volume() const { return volume_; }

    TWaveReader WaveInfo;
    RestoreHandler OnRestore;
    std::string ItemName;
    float LastX = 0, LastY = 0, LastZ = 0;

private:
    friend class TDirectSound;
    void DetachFromDevice();
    platform::AudioMixer* Mixer() const;
    std::int32_t Result(std::int32_t code);

    TDirectSound* owner_;
    std::optional<platform::AudioMixer::VoiceId> voice_;
    bool has3D_ = false;
    std::uint32_t capabilities_ = 0;
    std::int32_t volume_ = 0;
};

}  // namespace zorbrix
