#pragma once

#include <cstdint>

namespace zorbrix {

// The one random generator of a run: every random choice of the engine and the game draws from
// the kernel's instance, so a run replays exactly from its seed. A linear congruential
// generator (multiplier 08088405 hexadecimal, increment 1) on a 32-bit state.
class TGPRandom {
public:
    explicit TGPRandom(std::uint32_t seed = 0) : state_(seed) {}

    void Seed(std::uint32_t seed) { state_ = seed; }
    std::uint32_t State() const { return state_; }

    // A uniform integer 0 <= r < range; 0 for an empty or negative range (no state change then).
    std::int32_t Next(std::int32_t range);
    // A uniform value 0 <= r < 1.
    double NextDouble();

private:
    std::uint32_t Step();
    std::uint32_t state_;
};

// r := a random 0 <= r < A (0 when A <= 0); r when r < A div 2, else -r. For A = 10 the
// results are 0..4 and -5..-9.
std::int32_t SignedRandom(TGPRandom& random, std::int32_t amplitude);

}  // namespace zorbrix
