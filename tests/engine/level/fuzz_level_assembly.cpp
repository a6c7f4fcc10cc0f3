// Reads any bytes as a level pack, opens it into a kernel with real object pools, starts each of
// its first levels (placements, game values, prize and monster tables), runs a few ticks and
// moves on to the next level.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/kernel/gp_kernel.h"
#include "engine/level/level_assembly.h"
#include "engine/object/object_pools.h"
#include "engine/sprite/animation_caches.h"
#include "engine/stream/resource.h"
#include "engine/stream/stream_errors.h"
#include "tests/engine/object/object_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorbrix;
    // Most inputs are packs that do not open, and those are refused before there is a kernel: a
    // kernel per input, with the start and end of its timer thread, was half of the run.
    TLevelPack pack;
    try {
        pack = TLevelAssembly::ReadPack(
            std::make_unique<TGPResource>("fuzz.ig", std::vector<std::uint8_t>(data, data + size)),
            "fuzz.ig");
    } catch (const std::exception&) {
        return 0;
    }
    // One display for every input, and a back surface of the field's first cells only: making an
    // 800 x 600 one per input and clearing it every tick was most of the run. Objects further out
    // still go through the clipping of every draw. What an input leaves drawn is drawn over.
    static testing::ObjectDisplay display;
    static const bool small = [] {
        display.surface = platform::Surface16(256, 192);
        return true;
    }();
    (void)small;
    TKernelDevices devices;
    devices.Display = &display;
    auto kernel = std::make_unique<TGPKernel>(std::move(devices));
    InstallObjectPools(*kernel);
    TGameValues values;
    TLevelAssembly assembly(*kernel, values);
    try {
        assembly.OpenPack(std::move(pack));
    } catch (const std::exception&) {
        // A playfield the map refuses.
        kernel.reset();
        ClearAnimationCaches();
        return 0;
    }
    for (std::int32_t i = 0; i < assembly.LevelCount() && i < 3; ++i) {
        try {
            assembly.StartLevel(i);
            for (int t = 0; t < 4; ++t) {
                kernel->Tick();
            }
        } catch (const std::exception&) {
            // Damaged levels and failing placements are reported as errors; the next level goes on.
        }
    }
    kernel.reset();
    ClearAnimationCaches();
    return 0;
}
