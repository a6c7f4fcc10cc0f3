/*
 * Stores pictures in a growing vector and maps each lower-case name to an index. Add fills both,
 * Find turns a name into an index, and At and NameAt check that index before using it.
 */
#include "engine/sprite/dx_register.h"

#include <utility>

namespace zorbrix {

std::string LowerName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

int TDXRegisterAnimate::Find(std::string_view name) const {
    auto it = index_.find(LowerName(name));
    return it == index_.end() ? -1 : it->second;
}

platform::Picture* TDXRegisterAnimate::At(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
        return nullptr;
    }
    return &items_[static_cast<std::size_t>(index)]->picture;
}

const platform::Picture* TDXRegisterAnimate::At(int index) const {
    return const_cast<TDXRegisterAnimate*>(this)->At(index);
}

std::string_view TDXRegisterAnimate::NameAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
        return {};
    }
    return items_[static_cast<std::size_t>(index)]->name;
}

int TDXRegisterAnimate::Add(std::string name, platform::Picture picture) {
    const int index = static_cast<int>(items_.size());
    // try_emplace keeps an existing key, so a duplicate gets its own slot but Find still returns
    // the first: "Tank" at 0, then "TANK" at 3, leaves "tank" at 0. The key must be made before
    // name is moved below.
    index_.try_emplace(LowerName(name), index);
    items_.push_back(std::make_unique<Item>(Item{std::move(name), std::move(picture)}));
    return index;
}

void TDXRegisterAnimate::Clear() {
    items_.clear();
    index_.clear();
}

}  // namespace zorbrix
