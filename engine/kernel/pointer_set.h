#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorbrix {

// A set of pointers for one search at a time: open addressing in a table that keeps its size
// between searches, so a search allocates nothing once the table has grown to the busiest one.
// Clear costs as much as the insertions did, not the table's size.
class TPointerSet {
public:
    // True when Pointer was not in the set yet (it is then).
    bool Insert(const void* pointer) {
        if ((filled_.size() + 1) * 2 > slots_.size()) {
            Grow();
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash(pointer) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == pointer) {
                return false;
            }
            if (slots_[i] == nullptr) {
                slots_[i] = pointer;
                filled_.push_back(i);
                return true;
            }
        }
    }

    void Clear() {
        for (const std::size_t i : filled_) {
            slots_[i] = nullptr;
        }
        filled_.clear();
    }

    std::size_t Size() const { return filled_.size(); }

private:
    static constexpr std::size_t kFirstSlots = 256;

    static std::size_t Hash(const void* pointer) {
        // Objects are at least 16 bytes apart: the low bits say nothing, the multiply spreads the
        // rest over the table.
        const auto bits = reinterpret_cast<std::uintptr_t>(pointer) >> 4;
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 20);
    }

    void Grow() {
        std::vector<const void*> old;
        old.reserve(filled_.size());
        for (const std::size_t i : filled_) {
            old.push_back(slots_[i]);
        }
        slots_.assign(std::max(kFirstSlots, std::bit_ceil(slots_.size() * 2)), nullptr);
        filled_.clear();
        for (const void* p : old) {
            Insert(p);
        }
    }

    std::vector<const void*> slots_;
    std::vector<std::size_t> filled_;
};

}  // namespace zorbrix
