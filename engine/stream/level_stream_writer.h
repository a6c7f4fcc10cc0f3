#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/stream/level_records.h"
#include "engine/stream/stream_header.h"

namespace zorbrix {

// Everything a level stream holds, in the form the writer takes.
struct TLevelStreamContent {
    TStreamHeader Header = TStreamHeader::Make(11);
    TRecordInterfaceGame GameRecord;
    TIdentificationBlock Identification;
    struct Level {
        std::int32_t Key = 0;
        std::uint8_t LevelFlag = 0;
        TStructureOfLevel_1 Record;
    };
    std::vector<Level> Levels;
};

// Writes a level stream that will start at file offset Base (0 for a plain file; the item's
// offset inside a level pack), so the index holds file offsets. The levels follow the index in
// order, one index entry each.
std::vector<std::uint8_t> WriteLevelStream(const TLevelStreamContent& content, std::size_t base);

}  // namespace zorbrix
