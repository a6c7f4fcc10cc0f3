/*
 * Pairs one AudioMixer with one output and settles who drives the mixing. Open checks the rate,
 * builds the mixer, then attaches either an SDL output, which is handed a reference to that mixer,
 * or a headless stub. In headless mode sound moves on only through Render and Advance, which mix
 * on the caller's thread.
 */
#include "platform/audio/audio_device.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/audio/sdl_audio_output.h"

namespace zorbrix::platform {
namespace {

// Nothing runs on its own: the owner calls AudioDevice::Render.
class HeadlessAudioOutput final : public AudioOutput {
public:
    explicit HeadlessAudioOutput(std::uint32_t rate) : rate_(rate) {}
    std::uint32_t Rate() const override { return rate_; }
    void Close() override {}

private:
    std::uint32_t rate_;
};

}  // namespace

AudioBackend AudioBackendFromEnvironment() {
    const char* value = std::getenv("ZORBRIX_AUDIO");
    if (value != nullptr && std::string_view(value) == "headless") {
        return AudioBackend::Headless;
    }
    return AudioBackend::Sdl;
}

AudioDevice::AudioDevice(AudioBackend backend, std::uint32_t rate)
    : backend_(backend), mixer_(std::make_unique<AudioMixer>(rate)) {}

std::shared_ptr<AudioDevice> AudioDevice::Open(AudioBackend backend, std::uint32_t rate) {
    if (rate < kMinSampleRate || rate > kMaxSampleRate) {
        throw AudioDeviceError("audio: unsupported output rate");
    }
    // The constructor is private, so std::make_shared cannot reach it. The mixer has to exist
    // before the output, which takes a reference to it.
    std::shared_ptr<AudioDevice> device(new AudioDevice(backend, rate));
    if (backend == AudioBackend::Sdl) {
        device->output_ = OpenSdlAudioOutput(*device->mixer_, rate);
    } else {
        device->output_ = std::make_unique<HeadlessAudioOutput>(rate);
    }
    return device;
}

AudioDevice::~AudioDevice() {
    // The output thread must stop before the mixer it calls goes away.
    if (output_) {
        // output_ is still null here when opening the SDL output threw inside Open.
        output_->Close();
    }
}

std::vector<float> AudioDevice::Render(std::size_t frames) {
    if (backend_ != AudioBackend::Headless) {
        throw AudioDeviceError("audio: only the headless backend renders on request");
    }
    std::vector<float> out(frames * 2);
    mixer_->Mix(out);
    return out;
}

float AudioDevice::Advance(std::uint32_t milliseconds) {
    if (backend_ != AudioBackend::Headless) {
        throw AudioDeviceError("audio: only the headless backend renders on request");
    }
    // Milliseconds times frames per second gives thousandths of a frame. At 44100, 16 ms is
    // 705600: 705 frames now and 600 kept, so the next 16 ms makes 706200 and yields 706 frames.
    pendingMilliframes_ += static_cast<std::uint64_t>(milliseconds) * Rate();
    const std::size_t frames = static_cast<std::size_t>(pendingMilliframes_ / 1000);
    pendingMilliframes_ %= 1000;
    float peak = 0;
    constexpr std::size_t kChunk = 1024;
    scratch_.resize(kChunk * 2);
    for (std::size_t done = 0; done < frames; done += kChunk) {
        // 2500 frames are mixed as 1024, 1024 and 452, so scratch_ stays at one chunk.
        const std::size_t n = std::min(kChunk, frames - done);
        std::span<float> chunk(scratch_.data(), n * 2);
        mixer_->Mix(chunk);
        for (float v : chunk) {
            peak = std::max(peak, std::abs(v));
        }
    }
    return peak;
}

}  // namespace zorbrix::platform
