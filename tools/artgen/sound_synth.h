#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorbrix::artgen {

inline constexpr int kSampleRate = 22050;

// A RIFF/WAVE file: PCM, one channel, 16 bits, kSampleRate samples per second.
std::vector<std::uint8_t> encodeWave(const std::vector<float>& samples);

// The starter sound effects by name ("Ball_Wall", "Brick_Break", ...); each is normalised to the
// same peak so none is much louder than the others.
std::vector<std::string> soundNames();
std::vector<float> synthesize(const std::string& name);

}  // namespace zorbrix::artgen
