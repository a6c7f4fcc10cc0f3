#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/pcm_format.h"

namespace zorbrix::platform {

class AudioDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sdl plays on the system's audio device from SDL's callback thread; Headless mixes only when
// asked (Render), into memory, so tests can measure exactly what was played.
enum class AudioBackend { Sdl, Headless };

// ZORBRIX_AUDIO=headless selects the headless backend; anything else the SDL one.
AudioBackend AudioBackendFromEnvironment();

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual std::uint32_t Rate() const = 0;
    // Stops the output thread for good; after it returns the mixer is no longer called.
    virtual void Close() = 0;
};

// One open audio output and the mixer that feeds it.
class AudioDevice {
public:
    static constexpr std::uint32_t kDefaultRate = 44100;

    // Throws AudioDeviceError when the system has no usable audio output.
    static std::shared_ptr<AudioDevice> Open(AudioBackend backend, std::uint32_t rate = kDefaultRate);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    AudioBackend Backend() const { return backend_; }
    AudioMixer& Mixer() { return *mixer_; }
    std::uint32_t Rate() const { return mixer_->OutputRate(); }

    // Headless only (an AudioDeviceError otherwise): mixes Frames stereo frames and returns them
    // interleaved, left first.
    std::vector<float> Render(std::size_t frames);
    // Headless only: mixes as many frames as Milliseconds of output hold (keeping the fraction of
    // a frame for the next call), so a headless game loop moves its sound along with its ticks.
    // Returns the loudest sample mixed.
    float Advance(std::uint32_t milliseconds);

    // The format the program asked the primary output to take; the mixer works in float at the
    // device rate and converts on output, so this is a record of the request.
    void SetPrimaryFormat(const PcmFormat& format) { primaryFormat_ = format; }
    std::optional<PcmFormat> PrimaryFormat() const { return primaryFormat_; }

private:
    AudioDevice(AudioBackend backend, std::uint32_t rate);

    AudioBackend backend_;
    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<AudioOutput> output_;
    std::optional<PcmFormat> primaryFormat_;
    std::uint64_t pendingMilliframes_ = 0;
    std::vector<float> scratch_;
};

}  // namespace zorbrix::platform
