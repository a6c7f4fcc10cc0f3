// Any bytes as a content archive: the configuration loads (each record its own or its defaults),
// never a crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/stream/resource.h"
#include "game/options/configuration.h"
#include "game/options/key_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorbrix;
    TGPResource archive("fuzz.bif", std::vector<std::uint8_t>(data, data + size));
    if (archive.ReadStatus() != 0) {
        return 0;
    }
    TConfigurationStore store;
    const auto r = store.LoadConfiguration(archive, nullptr);
    if (r.Present && r.Config.Keys.FirstKey(kStateOptions) != kOptionsKeyCode) {
        __builtin_trap();
    }
    for (std::size_t state = 0; state < kAssignableStates; ++state) {
        (void)KeyName(r.Config.Keys.FirstKey(state));
    }
    return 0;
}
