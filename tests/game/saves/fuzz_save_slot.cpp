// Any bytes as a save archive: every slot reads as a game, empty or damaged, never a crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/stream/resource.h"
#include "game/saves/save_slots.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorbrix;
    TGPResource archive("fuzz.gpr", std::vector<std::uint8_t>(data, data + size));
    if (archive.ReadStatus() != 0) {
        return 0;
    }
    for (int slot = kLevelStartSlot; slot <= kLastPlayerSlot; ++slot) {
        const TSaveSlot s = ReadSaveSlot(archive, slot);
        if (s.Status == TSlotStatus::Game &&
            (s.Thumbnail.width != 160 || s.Thumbnail.height != 120 || s.Record.PlayerName.size() > 20)) {
            __builtin_trap();
        }
    }
    return 0;
}
