#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/stream/stream_errors.h"

namespace zorbrix {

// A pool of records that never frees during play: positions 0 .. Used - 1 are in use, the
// records behind them are free and are handed out again before a new record is made. Records
// live until the pool goes.
template <class Record>
class TRecordPool {
public:
    TRecordPool() = default;
    TRecordPool(const TRecordPool&) = delete;
    TRecordPool& operator=(const TRecordPool&) = delete;

    Record& Acquire() {
        if (used_ >= records_.size()) {
            records_.push_back(std::make_unique<Record>());
        }
        return *records_[used_++];
    }

    // Moves the record behind the ones still in use, so it is the next one Acquire returns. A
    // record that is not in use (already free, or not from this pool) is left alone.
    void Release(const Record& record) {
        for (std::size_t i = 0; i < used_; ++i) {
            if (records_[i].get() == &record) {
                std::unique_ptr<Record> taken = std::move(records_[i]);
                records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
                --used_;
                records_.insert(records_.begin() + static_cast<std::ptrdiff_t>(used_), std::move(taken));
                return;
            }
        }
    }

    // Throws EListError "List index out of bounds (%d)" outside 0 .. Count() - 1.
    Record& Get(std::int32_t index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= records_.size()) {
            throw EListError(ListIndexMessage(index));
        }
        return *records_[static_cast<std::size_t>(index)];
    }

    std::int32_t Used() const { return static_cast<std::int32_t>(used_); }
    std::int32_t Count() const { return static_cast<std::int32_t>(records_.size()); }

protected:
    void SetUsed(std::size_t used) { used_ = used; }
    std::vector<std::unique_ptr<Record>>& Records() { return records_; }

private:
    std::vector<std::unique_ptr<Record>> records_;
    std::size_t used_ = 0;
};

}  // namespace zorbrix
