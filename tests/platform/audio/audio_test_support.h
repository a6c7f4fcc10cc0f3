/*
 * Makes PCM bytes for the audio tests and measures what comes back from mixing. The two generators
 * return 16-bit samples as a byte vector, the form in which the tests hand sound to CreateVoice,
 * and ChannelRms reads the interleaved float output.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace zorbrix::testing {

// Interleaved 16-bit PCM of Frames frames, every sample Value.
inline std::vector<std::uint8_t> ConstantPcm16(std::size_t frames, std::int16_t value, int channels = 1) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i) {
        // Low byte first: 8192 becomes 0x00, 0x20.
        out.push_back(static_cast<std::uint8_t>(value & 0xFF));
        out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    }
    return out;
}

inline std::vector<std::uint8_t> SinePcm16(std::size_t frames, double hz, std::uint32_t rate,
                                           double amplitude = 0.5) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < frames; ++i) {
        // The default amplitude peaks at 16384; one above 1 would not fit into 16 bits.
        const auto v = static_cast<std::int16_t>(std::lround(
            32767.0 * amplitude * std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i) / rate)));
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return out;
}

// Root mean square of one channel (0 left, 1 right) of interleaved stereo frames.
inline double ChannelRms(std::span<const float> stereo, int channel) {
    double sum = 0;
    std::size_t n = 0;
    // Starting at the channel number and stepping by two stays on one side. An empty span gives 0
    // instead of a division by zero.
    for (std::size_t i = static_cast<std::size_t>(channel); i < stereo.size(); i += 2) {
        sum += static_cast<double>(stereo[i]) * stereo[i];
        ++n;
    }
    return n == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(n));
}

}  // namespace zorbrix::testing
