/*
 * Checks integer PCM layouts and turns their bytes into floats; the decoder runs the layout check
 * first, and its arithmetic depends on that.
 */
#include "platform/audio/pcm_format.h"

namespace zorbrix::platform {

bool IsPlayableFormat(const PcmFormat& format) {
    return (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) && format.sampleRate >= kMinSampleRate &&
           format.sampleRate <= kMaxSampleRate;
}

std::optional<std::vector<float>> DecodePcm(const PcmFormat& format, std::span<const std::uint8_t> bytes) {
    if (!IsPlayableFormat(format)) {
        return std::nullopt;
    }
    // The check rules out a zero BlockAlign. Seven bytes of 16-bit stereo give 7 / 4 = 1 frame, so
    // 2 samples.
    const std::size_t frames = bytes.size() / format.BlockAlign();
    const std::size_t samples = frames * format.channels;
    std::vector<float> out(samples);
    if (format.bitsPerSample == 8) {
        for (std::size_t i = 0; i < samples; ++i) {
            out[i] = (static_cast<float>(bytes[i]) - 128.0f) / 128.0f;
        }
    } else {
        for (std::size_t i = 0; i < samples; ++i) {
            // The cast restores the sign: bytes 00 80 form 0x8000, which becomes -32768 and then
            // -1.0.
            const auto v = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
            out[i] = static_cast<float>(v) / 32768.0f;
        }
    }
    return out;
}

}  // namespace zorbrix::platform
