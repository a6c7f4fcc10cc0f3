#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/script/code_unit_io.h"

// Any unit the loader accepts must write back and load again unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const zorbrix::CodeUnit unit = zorbrix::readCodeUnit(std::span<const std::uint8_t>(data, size));
        if (zorbrix::readCodeUnit(zorbrix::writeCodeUnit(unit)) != unit) {
            std::abort();
        }
        (void)zorbrix::dumpCodeUnit(unit);
    } catch (const zorbrix::ECodeUnitFormat&) {
    }
    return 0;
}
