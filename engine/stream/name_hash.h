#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zorbrix {

// The archive's 16-bit hash: for each byte rotate left by 5 within 16 bits, then XOR the byte into
// the low byte. Directory buckets use its low byte; the header and record checksums use all 16 bits.
std::uint16_t NameHash(std::span<const std::uint8_t> bytes);
// One byte's step of that hash.
inline std::uint16_t NameHashStep(std::uint16_t hash, std::uint8_t byte) {
    const auto rotated = static_cast<std::uint16_t>((hash << 5) | (hash >> 11));
    return static_cast<std::uint16_t>((rotated & 0xFF00u) | ((rotated & 0x00FFu) ^ byte));
}
std::uint16_t NameHash(std::string_view text);

// Bucket of a name in a 256-bucket directory; the exact bytes count, letter case included.
inline std::uint8_t NameBucket(std::string_view name) {
    return static_cast<std::uint8_t>(NameHash(name));
}

}  // namespace zorbrix
