/*
 * Draws integers, fractions and signed offsets from one stepping state, so the number and order of
 * draws fix every later result.
 */
#include "engine/kernel/gp_random.h"

namespace zorbrix {

std::uint32_t TGPRandom::Step() {
    state_ = state_ * 0x08088405u + 1u;
    return state_;
}

std::int32_t TGPRandom::Next(std::int32_t range) {
    if (range <= 0) {
        return 0;
    }
    // The high half of the product scales without a division: state 80000000 hexadecimal with
    // range 10 gives 5.
    const std::uint64_t scaled = static_cast<std::uint64_t>(Step()) * static_cast<std::uint32_t>(range);
    return static_cast<std::int32_t>(scaled >> 32);
}

double TGPRandom::NextDouble() {
    return static_cast<double>(Step()) / 4294967296.0;
}

std::int32_t SignedRandom(TGPRandom& random, std::int32_t amplitude) {
    const std::int32_t r = random.Next(amplitude);
    return r < amplitude / 2 ? r : -r;
}

}  // namespace zorbrix
