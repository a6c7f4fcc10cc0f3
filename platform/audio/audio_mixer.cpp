/*
 * Turns PCM buffers into voices and sums them, resampled and with gains applied, into an
 * interleaved stereo float stream. CreateVoice decodes the data once; from then on the setters
 * only change the state that the next Mix reads. Mix clears the buffer, adds the playing voices,
 * lets the sources add theirs, and clamps last. It holds mutex_ while it calls the sources, and
 * that mutex is not recursive, so a source must not call a locking mixer method from MixInto.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace zorbrix::platform {

double VolumeToGain(std::int32_t hundredthsDb) {
    if (hundredthsDb <= kSilentVolume) {
        return 0.0;
    }
    if (hundredthsDb >= 0) {
        return 1.0;
    }
    // 20 dB is a factor of ten in amplitude, and the unit is a hundredth of a decibel, hence 2000.
    // For example, -600 (-6 dB) gives 10^-0.3, about 0.5.
    return std::pow(10.0, static_cast<double>(hundredthsDb) / 2000.0);
}

StereoGain PositionalGain(const Vec3& source, const Vec3& listener, double rolloff) {
    // Inside the minimum distance of 1 unit a sound keeps full volume; beyond it the roll-off
    // factor scales how quickly it fades (1 halves the amplitude at each doubling of distance).
    constexpr double kMinDistance = 1.0;
    const double dx = static_cast<double>(source.x) - listener.x;
    const double dy = static_cast<double>(source.y) - listener.y;
    const double dz = static_cast<double>(source.z) - listener.z;
    const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    double attenuation = 1.0;
    if (distance > kMinDistance) {
        // With a roll-off of 1, distance 4 gives 1 / (1 + 3) = 0.25. A roll-off of 0 turns fading
        // off, and a negative one counts as 0, which keeps the divisor at 1 or more.
        attenuation = kMinDistance / (kMinDistance + std::max(0.0, rolloff) * (distance - kMinDistance));
    }
    // Share of the distance that lies along x, from -1 (left) to 1 (right). A source on top of the
    // listener has no direction and is centred, which also avoids dividing by zero.
    const double azimuth = distance > 1e-9 ? std::clamp(dx / distance, -1.0, 1.0) : 0.0;
    StereoGain gain;
    // A source at x 3, z 4 from the listener is 5 away with azimuth 0.6. At roll-off 1 the
    // attenuation is 0.2, so left gets 0.2 * 0.4 = 0.08 and right keeps 0.2.
    gain.left = attenuation * (azimuth > 0 ? 1.0 - azimuth : 1.0);
    gain.right = attenuation * (azimuth < 0 ? 1.0 + azimuth : 1.0);
    return gain;
}

// MixVoice divides by the output rate, so zero is replaced here.
AudioMixer::AudioMixer(std::uint32_t outputRate) : outputRate_(outputRate == 0 ? 44100 : outputRate) {}

// The caller must hold mutex_ and keep holding it while using the pointer, since DestroyVoice may
// erase the voice as soon as the lock is free.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

std::optional<AudioMixer::VoiceId> AudioMixer::CreateVoice(const PcmFormat& format,
                                                           std::span<const std::uint8_t> data,
                                                           bool positional) {
    // Decoding runs before the lock is taken, so a long buffer does not hold up Mix.
    auto samples = DecodePcm(format, data);
    if (!samples) {
        return std::nullopt;
    }
    Voice voice;
    voice.format = format;
    voice.frames = samples->size() / format.channels;
    voice.samples = std::move(*samples);
    voice.positional = positional;
    std::lock_guard lock(mutex_);
    const VoiceId id = nextId_++;
    voices_.emplace(id, std::move(voice));
    return id;
}

void AudioMixer::DestroyVoice(VoiceId id) {
    std::lock_guard lock(mutex_);
    voices_.erase(id);
}

bool AudioMixer::HasVoice(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

std::size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

// Starts from the current position without rewinding, so a stopped voice resumes where it was. On
// a voice that is already playing only the loop flag changes.
void AudioMixer::Play(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) {
        voice->looping = loop;
        // An empty voice must not start: MixVoice reads a sample and wraps by the frame count, and
        // neither works with zero frames.
        voice->playing = voice->frames > 0;
        if (!voice->playing) {
            voice->looping = false;
        }
    }
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) {
        voice->playing = false;
        voice->looping = false;
    }
}

void AudioMixer::SetPlayPosition(VoiceId id, std::size_t bytePosition) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) {
        // Rounds down to a whole frame: with a block align of 4, byte 10 becomes frame 2, and
        // PlayPosition then reports 8. Positions past the data are held at the end, where MixVoice
        // wraps or stops the voice.
        const std::size_t frame = bytePosition / voice->format.BlockAlign();
        voice->position = static_cast<double>(std::min(frame, voice->frames));
    }
}

std::size_t AudioMixer::PlayPosition(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* voice = Find(id);
    return voice == nullptr ? 0 : static_cast<std::size_t>(voice->position) * voice->format.BlockAlign();
}

std::uint32_t AudioMixer::Status(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* voice = Find(id);
    if (voice == nullptr || !voice->playing) {
        return 0;
    }
    return kVoicePlaying | (voice->looping ? kVoiceLooping : 0);
}

void AudioMixer::SetVolume(VoiceId id, std::int32_t hundredthsDb) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) {
        voice->volume = std::clamp(hundredthsDb, kSilentVolume, 0);
    }
}

std::int32_t AudioMixer::Volume(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* voice = Find(id);
    return voice == nullptr ? 0 : voice->volume;
}

void AudioMixer::SetVoicePosition(VoiceId id, const Vec3& position, bool deferred) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) {
        if (deferred) {
            voice->pendingPlace = position;
            voice->placePending = true;
        } else {
            voice->place = position;
            // An immediate move drops an earlier deferred one, so CommitDeferred cannot bring the
            // older place back.
            voice->placePending = false;
        }
    }
}

std::optional<Vec3> AudioMixer::VoicePosition(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* voice = Find(id);
    if (voice == nullptr) {
        return std::nullopt;
    }
    return voice->place;
}

void AudioMixer::SetListenerPosition(const Vec3& position, bool deferred) {
    std::lock_guard lock(mutex_);
    if (!deferred) {
        listener_.position = position;
    }
    // CommitDeferred replaces the whole listener, so while a commit is waiting an immediate change
    // must go into the pending copy too, or the commit would undo it. The first deferred change
    // starts that copy from the live settings, so fields nobody touches keep their values. The
    // Doppler and roll-off setters follow the same scheme.
    if (deferred || listenerPending_) {
        if (!listenerPending_) {
            pendingListener_ = listener_;
            listenerPending_ = true;
        }
        pendingListener_.position = position;
    }
}

void AudioMixer::SetDopplerFactor(float factor, bool deferred) {
    std::lock_guard lock(mutex_);
    if (!deferred) {
        listener_.doppler = factor;
    }
    if (deferred || listenerPending_) {
        if (!listenerPending_) {
            pendingListener_ = listener_;
            listenerPending_ = true;
        }
        pendingListener_.doppler = factor;
    }
}

void AudioMixer::SetRolloffFactor(float factor, bool deferred) {
    std::lock_guard lock(mutex_);
    if (!deferred) {
        listener_.rolloff = factor;
    }
    if (deferred || listenerPending_) {
        if (!listenerPending_) {
            pendingListener_ = listener_;
            listenerPending_ = true;
        }
        pendingListener_.rolloff = factor;
    }
}

Vec3 AudioMixer::ListenerPosition() const {
    std::lock_guard lock(mutex_);
    return listener_.position;
}

float AudioMixer::RolloffFactor() const {
    std::lock_guard lock(mutex_);
    return listener_.rolloff;
}

float AudioMixer::DopplerFactor() const {
    std::lock_guard lock(mutex_);
    return listener_.doppler;
}

// Applies the waiting changes under one lock, so a mix sees all of them or none.
void AudioMixer::CommitDeferred() {
    std::lock_guard lock(mutex_);
    if (listenerPending_) {
        listener_ = pendingListener_;
        listenerPending_ = false;
    }
    for (auto& [id, voice] : voices_) {
        if (voice.placePending) {
            voice.place = voice.pendingPlace;
            voice.placePending = false;
        }
    }
}

void AudioMixer::SetPositionalEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    positionalEnabled_ = enabled;
}

bool AudioMixer::PositionalEnabled() const {
    std::lock_guard lock(mutex_);
    return positionalEnabled_;
}

void AudioMixer::AddSource(AudioSource* source) {
    std::lock_guard lock(mutex_);
    // A source listed twice would be mixed twice as loud or advanced twice per mix.
    if (source != nullptr && std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
        sources_.push_back(source);
    }
}

// Waits for a running Mix to finish, because that holds mutex_ throughout its source calls. Do not
// call this while holding a lock that the source's MixInto takes, or the two threads can deadlock.
void AudioMixer::RemoveSource(AudioSource* source) {
    std::lock_guard lock(mutex_);
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void AudioMixer::MixVoice(Voice& voice, std::span<float> out) const {
    StereoGain gain;
    if (voice.positional && positionalEnabled_) {
        gain = PositionalGain(voice.place, listener_.position, listener_.rolloff);
    }
    const double volume = VolumeToGain(voice.volume);
    const auto left = static_cast<float>(gain.left * volume);
    const auto right = static_cast<float>(gain.right * volume);
    // Source frames per output frame: a 22050 Hz voice in a 44100 Hz mix advances by 0.5, so every
    // second output frame falls between two samples.
    const double step = static_cast<double>(voice.format.sampleRate) / outputRate_;
    const std::size_t channels = voice.format.channels;
    const std::size_t frames = out.size() / 2;
    const double end = static_cast<double>(voice.frames);
    for (std::size_t f = 0; f < frames && voice.playing; ++f) {
        // Checked before reading: a play position may have been set to the very end.
        if (voice.position >= end) {
            if (voice.looping) {
                // Keeps the overshoot so that loops do not drift: with 100 frames, position 100.25
                // continues at 0.25.
                voice.position = std::fmod(voice.position, end);
            } else {
                voice.playing = false;
                voice.position = 0;
                break;
            }
        }
        const auto i = static_cast<std::size_t>(voice.position);
        const auto frac = static_cast<float>(voice.position - static_cast<double>(i));
        std::size_t next = i + 1;
        if (next >= voice.frames) {
            // The last frame blends into the first one when looping; otherwise it is held, which
            // keeps the read inside the samples.
            next = voice.looping ? 0 : i;
        }
        const float* a = &voice.samples[i * channels];
        const float* b = &voice.samples[next * channels];
        const float l = a[0] + (b[0] - a[0]) * frac;
        const float r = channels == 2 ? a[1] + (b[1] - a[1]) * frac : l;
        out[2 * f] += l * left;
        out[2 * f + 1] += r * right;
        voice.position += step;
        // Checking right after the step lets Status report the end as soon as the last frame is
        // mixed. The rewind makes the next Play start from the beginning.
        if (voice.position >= end && !voice.looping) {
            voice.playing = false;
            voice.position = 0;
        }
    }
}

void AudioMixer::Mix(std::span<float> stereoFrames) {
    std::fill(stereoFrames.begin(), stereoFrames.end(), 0.0f);
    std::lock_guard lock(mutex_);
    for (auto& [id, voice] : voices_) {
        if (voice.playing) {
            MixVoice(voice, stereoFrames);
        }
    }
    for (AudioSource* source : sources_) {
        source->MixInto(stereoFrames, outputRate_);
    }
    // Clamping waits until everything is summed, so opposite signals can cancel first: 0.8 + 0.5 -
    // 0.6 stays 0.7 instead of being cut at 1.0 on the way.
    for (float& sample : stereoFrames) {
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
    framesMixed_ += stereoFrames.size() / 2;
}

std::uint64_t AudioMixer::FramesMixed() const {
    std::lock_guard lock(mutex_);
    return framesMixed_;
}

}  // namespace zorbrix::platform
