#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/pcm_format.h"

namespace zorbrix::platform {

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const Vec3&) const = default;
};

// Status bits of a voice, the values the sound layer above expects.
inline constexpr std::uint32_t kVoicePlaying = 1;
inline constexpr std::uint32_t kVoiceLooping = 4;

// Volume is attenuation in hundredths of a decibel; this and below is silence.
inline constexpr std::int32_t kSilentVolume = -10000;
// Amplitude factor of an attenuation in hundredths of a decibel (0 = 1.0).
double VolumeToGain(std::int32_t hundredthsDb);

// Stereo gains of a positional voice: distance attenuation times a balance that only lowers the
// far side, so a sound straight ahead keeps its plain volume in both channels.
struct StereoGain {
    double left = 1;
    double right = 1;
};
StereoGain PositionalGain(const Vec3& source, const Vec3& listener, double rolloff);

// Static sound buffers ("voices") mixed into a float stereo stream, plus pulled sources. Every
// member locks one mutex, so the output thread's Mix and the game thread's calls never race.
// Positional settings and listener settings made with Deferred = true wait for CommitDeferred.
class AudioMixer {
public:
    using VoiceId = std::uint32_t;

    explicit AudioMixer(std::uint32_t outputRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    std::uint32_t OutputRate() const { return outputRate_; }

    // Nullopt when the format cannot be played. Positional voices follow their 3-D position
    // while positional sound is enabled.
    std::optional<VoiceId> CreateVoice(const PcmFormat& format, std::span<const std::uint8_t> data,
                                       bool positional);
    void DestroyVoice(VoiceId id);
    bool HasVoice(VoiceId id) const;
    std::size_t VoiceCount() const;

    void Play(VoiceId id, bool loop);
    void Stop(VoiceId id);
    void SetPlayPosition(VoiceId id, std::size_t bytePosition);
    std::size_t PlayPosition(VoiceId id) const;
    std::uint32_t Status(VoiceId id) const;
    void SetVolume(VoiceId id, std::int32_t hundredthsDb);
    std::int32_t Volume(VoiceId id) const;
    void SetVoicePosition(VoiceId id, const Vec3& position, bool deferred);
    std::optional<Vec3> VoicePosition(VoiceId id) const;

    void SetListenerPosition(const Vec3& position, bool deferred);
    void SetDopplerFactor(float factor, bool deferred);
    void SetRolloffFactor(float factor, bool deferred);
    Vec3 ListenerPosition() const;
    float RolloffFactor() const;
    float DopplerFactor() const;
    void CommitDeferred();
    // Off: every voice plays with its plain volume, centred.
    void SetPositionalEnabled(bool enabled);
    bool PositionalEnabled() const;

    void AddSource(AudioSource* source);
    // After this returns the source is no longer being mixed and will not be called again.
    void RemoveSource(AudioSource* source);

    // Overwrites the interleaved stereo frames with the mix of every playing voice and source.
    void Mix(std::span<float> stereoFrames);
    std::uint64_t FramesMixed() const;

private:
    struct Voice {
        PcmFormat format;
        std::vector<float> samples;
        std::size_t frames = 0;
        double position = 0;  // in source frames
        bool playing = false;
        bool looping = false;
        bool positional = false;
        std::int32_t volume = 0;
        Vec3 place;
        Vec3 pendingPlace;
        bool placePending = false;
    };
    struct Listener {
        Vec3 position{0, 0, 0};
        float doppler = 1;
        float rolloff = 1;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void MixVoice(Voice& voice, std::span<float> out) const;

    const std::uint32_t outputRate_;
    mutable std::mutex mutex_;
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
    Listener listener_;
    Listener pendingListener_;
    bool listenerPending_ = false;
    bool positionalEnabled_ = true;
    std::vector<AudioSource*> sources_;
    std::uint64_t framesMixed_ = 0;
};

}  // namespace zorbrix::platform
