/*
 * Opens an SDL audio device and lets its callback pull sound from a mixer. The constructor starts
 * SDL's audio subsystem, opens the device and unpauses it; from then on SDL's audio thread calls
 * Callback, which hands the buffer to the mixer. Close undoes these steps, so the mixer, held by
 * reference, must live until then.
 */
#include "platform/audio/sdl_audio_output.h"

#include <SDL.h>

#include <span>
#include <string>

namespace zorbrix::platform {
namespace {

class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput(AudioMixer& mixer, std::uint32_t rate) : mixer_(mixer), rate_(rate) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            throw AudioDeviceError(std::string("audio: ") + SDL_GetError());
        }
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(rate);
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SdlAudioOutput::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // SDL converts to whatever the hardware takes, so the callback always sees float stereo
        // at the mixer's rate.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            // The text is copied before SDL_QuitSubSystem can change it. The destructor does not
            // run after a throwing constructor, so the subsystem is released here.
            std::string message = std::string("audio: ") + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            throw AudioDeviceError(message);
        }
        // SDL opens devices paused; no callback comes before this call.
        SDL_PauseAudioDevice(device_, 0);
    }
    ~SdlAudioOutput() override { Close(); }

    std::uint32_t Rate() const override { return rate_; }

    void Close() override {
        // A zero device_ means closed, so an explicit Close followed by the destructor releases
        // the subsystem once.
        if (device_ != 0) {
            SDL_CloseAudioDevice(device_);
            device_ = 0;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

private:
    static void SDLCALL Callback(void* userdata, Uint8* stream, int length) {
        auto* self = static_cast<SdlAudioOutput*>(userdata);
        auto* samples = reinterpret_cast<float*>(stream);
        // SDL gives the length in bytes: 1024 stereo frames are 8192 bytes, hence 2048 floats.
        self->mixer_.Mix(std::span<float>(samples, static_cast<std::size_t>(length) / sizeof(float)));
    }

    AudioMixer& mixer_;
    std::uint32_t rate_;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlAudioOutput(AudioMixer& mixer, std::uint32_t rate) {
    return std::make_unique<SdlAudioOutput>(mixer, rate);
}

}  // namespace zorbrix::platform
