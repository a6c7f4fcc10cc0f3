// Reads any bytes as a level stream and loads every level its index names.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/stream/level_stream.h"
#include "engine/stream/stream_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zorbrix::TMissionStream stream("fuzz.ig", std::vector<std::uint8_t>(data, data + size));
    zorbrix::TStreamHeader header = zorbrix::TStreamHeader::Make(2);
    try {
        zorbrix::TLevelStream levels("fuzz.ig", zorbrix::FileMode::fmOpenRead, header, &stream);
        // The cap of 32 bounds the work when the input claims a huge level count.
        for (std::int32_t i = 0; i < levels.LevelCount() && i < 32; ++i) {
            // A level that fails with EReadError is skipped and the next one is still tried.
            // EFLReadTextures ends the whole run quietly; an exception of another type escapes and
            // counts as a finding.
            try {
                auto level = levels.LoadLevel(i);
                if (level->Elements && !level->Elements->empty()) {
                    level->GetElement(0);
                }
            } catch (const zorbrix::EReadError&) {
            }
        }
    } catch (const zorbrix::EFLReadTextures&) {
    }
    return 0;
}
