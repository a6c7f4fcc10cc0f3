#pragma once

#include <cstdint>
#include <span>

namespace zorbrix::platform {

// A stream that the mixer pulls from its output thread (the MIDI synthesizer). It adds its sound
// to the stereo frames it is given and must guard its own state against the calling thread.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void MixInto(std::span<float> stereoFrames, std::uint32_t outputRate) = 0;
};

}  // namespace zorbrix::platform
