#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/stream/stream_errors.h"

namespace zorbrix {

// An ordered list that owns its items; clearing or destroying it frees them. The indexed getter
// fails with "List index out of bounds (%d)".
template <class T>
class OwningList {
public:
    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }

    T& Items(long long index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
            throw EListError(ListIndexMessage(index));
        }
        return *items_[static_cast<std::size_t>(index)];
    }

    T* Add(std::unique_ptr<T> item) {
        items_.push_back(std::move(item));
        return items_.back().get();
    }
    void Clear() { items_.clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace zorbrix
