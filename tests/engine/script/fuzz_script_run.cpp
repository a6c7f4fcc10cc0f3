// Loads any bytes as the unit of two objects' class in a small world, starts it, raises every
// event on both objects twice, lets one die and ticks the kernel: whatever the unit does, it
// either runs or is reported and switched off, and nothing escapes to the caller.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/script/code_unit_io.h"
#include "script_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorbrix;
    using namespace zorbrix::testing;
    CodeUnit unit;
    try {
        unit = readCodeUnit(std::span<const std::uint8_t>(data, size));
    } catch (const ECodeUnitFormat&) {
        return 0;
    }
    ScriptWorld s({{"First", unit}});
    TGPObject* a = s.Make(kScripted, 100, 100);
    TGPObject* b = s.Make(kScripted, 300, 200);
    if (a == nullptr || b == nullptr) {
        std::abort();
    }
    for (int round = 0; round < 2; ++round) {
        for (std::size_t e = 0; e < kCodeEventCount; ++e) {
            a->RunEvent(static_cast<TCodeEvent>(e));
            b->RunEvent(static_cast<TCodeEvent>(e));
        }
    }
    a->Die(true);
    s.world.kernel->Start();
    for (int t = 0; t < 3; ++t) {
        s.world.kernel->Tick();
    }
    (void)s.world.kernel->StateDigest();
    s.world.kernel->ReleaseLevel();
    return 0;
}
