/*
 * Index entries are unique by key, nation groups are found or created by key, and element access
 * is bounds-checked; the key searches are linear scans in insertion order.
 */
#include "engine/stream/level_records.h"

#include "engine/stream/stream_errors.h"

namespace zorbrix {

void TTableIndex::Add(const TTableIndexEntry& entry) {
    for (auto& e : entries_) {
        if (e.Key == entry.Key) {
            // The entry keeps its slot: keys 5, 7, 5 leave two entries, with 5 still at index 0.
            e = entry;
            return;
        }
    }
    entries_.push_back(entry);
}

TStructurNation_1& TNationalStructures_1::GroupByKey(std::int32_t key) {
    for (auto& g : groups_) {
        if (g->Key == key) {
            return *g;
        }
    }
    return Add(key);
}

TStructurNation_1& TNationalStructures_1::Add(std::int32_t key) {
    // Separate heap allocation keeps references returned earlier valid when the vector grows.
    groups_.push_back(std::make_unique<TStructurNation_1>());
    groups_.back()->Key = key;
    return *groups_.back();
}

const TElement& TStructureOfLevel::GetElement(std::int32_t index) const {
    if (!Elements || index < 0 || static_cast<std::size_t>(index) >= Elements->size()) {
        throw EListError(ListIndexMessage(index));
    }
    return (*Elements)[static_cast<std::size_t>(index)];
}

}  // namespace zorbrix
