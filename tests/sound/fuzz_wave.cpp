#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/stream/byte_reader.h"
#include "sound/direct_sound.h"
#include "sound/direct_sound_buffer.h"
#include "sound/direct_x_errors.h"

// The wave reader and the buffer load behind it, on a headless device: any input either loads
// or raises the sound layer's own errors.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zorbrix::TDirectSound device(0, 1, 0x10, [] {
        return zorbrix::platform::AudioDevice::Open(zorbrix::platform::AudioBackend::Headless, 22050);
    });
    zorbrix::ByteReader in(std::span<const std::uint8_t>(data, size));
    zorbrix::TDirectSoundBuffer buffer(&device);
    try {
        buffer.LoadFromStream(in);
        buffer.Play(false);
        std::vector<float> out = device.Device().Render(64);
        (void)out;
    } catch (const zorbrix::EDirectXError&) {
    }
    return 0;
}
