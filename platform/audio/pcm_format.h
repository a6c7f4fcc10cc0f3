#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zorbrix::platform {

// Layout of integer PCM sample data: 8-bit unsigned or 16-bit signed little-endian samples,
// channels interleaved.
struct PcmFormat {
    std::uint16_t channels = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t sampleRate = 0;

    std::size_t BlockAlign() const { return static_cast<std::size_t>(channels) * (bitsPerSample / 8); }
    bool operator==(const PcmFormat&) const = default;
};

// Rates outside this range are taken for corrupt data rather than played.
inline constexpr std::uint32_t kMinSampleRate = 1000;
inline constexpr std::uint32_t kMaxSampleRate = 192000;

// Mono or stereo, 8 or 16 bits, a rate within the limits above.
bool IsPlayableFormat(const PcmFormat& format);

// Samples as floats in -1..1, still interleaved; a trailing partial frame is dropped. Nullopt for
// a format IsPlayableFormat refuses.
std::optional<std::vector<float>> DecodePcm(const PcmFormat& format, std::span<const std::uint8_t> bytes);

}  // namespace zorbrix::platform
