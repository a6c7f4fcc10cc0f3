/*
 * Serializes a level stream into one byte vector, using the same layout functions as the reader
 * but with a LayoutWriter. The level records are encoded first into separate buffers, because the
 * index precedes them and needs their sizes to compute offsets.
 */
#include "engine/stream/level_stream_writer.h"

#include "engine/stream/byte_writer.h"
#include "engine/stream/level_layout.h"

namespace zorbrix {

std::vector<std::uint8_t> WriteLevelStream(const TLevelStreamContent& content, std::size_t base) {
    ByteWriter out;
    level_layout::LayoutWriter io(out);
    content.Header.WriteTo(out);
    level_layout::LayoutGameRecord(io, content.GameRecord);
    level_layout::LayoutIdentification(io, content.Identification);

    std::vector<std::vector<std::uint8_t>> records;
    records.reserve(content.Levels.size());
    for (const auto& level : content.Levels) {
        ByteWriter record;
        level_layout::LayoutWriter recordIo(record);
        level_layout::LayoutLevel(recordIo, level.Record);
        records.push_back(record.Take());
    }

    // The first record starts after the 4-byte count and the whole index. With base 0, 200 bytes
    // written and two levels, that is 200 + 4 + 32 = 236; a 50-byte first record puts the second
    // at 286.
    std::size_t at = base + out.size() + 4 + level_layout::kIndexEntrySize * content.Levels.size();
    out.I32(static_cast<std::int32_t>(content.Levels.size()));
    for (std::size_t i = 0; i < content.Levels.size(); ++i) {
        TTableIndexEntry entry{content.Levels[i].Key, content.Levels[i].LevelFlag,
                               static_cast<std::int32_t>(at)};
        level_layout::LayoutIndexEntry(io, entry);
        at += records[i].size();
    }
    for (const auto& r : records) {
        out.Bytes(r);
    }
    return out.Take();
}

}  // namespace zorbrix
