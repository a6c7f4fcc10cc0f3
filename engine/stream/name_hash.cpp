/*
 * Folds bytes into the hash from a start of 0, so empty text gives 0 and bytes 1, 2 give 34.
 */
#include "engine/stream/name_hash.h"

namespace zorbrix {

std::uint16_t NameHash(std::span<const std::uint8_t> bytes) {
    std::uint16_t h = 0;
    for (std::uint8_t b : bytes) {
        h = NameHashStep(h, b);
    }
    return h;
}

std::uint16_t NameHash(std::string_view text) {
    return NameHash(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace zorbrix
