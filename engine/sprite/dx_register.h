#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/graphics/picture.h"

namespace zorbrix {

// An image list: named pictures, each cut into patterns (animation frames) and drawn with or
// without a colour key. Names are found without regard to letter case, as the data was written on
// a system that ignores it. Items keep their index and their address until the list is cleared,
// so a definition may remember where its picture lies and a sprite may hold on to it.
class TDXRegisterAnimate {
public:
    TDXRegisterAnimate() = default;
    TDXRegisterAnimate(const TDXRegisterAnimate&) = delete;
    TDXRegisterAnimate& operator=(const TDXRegisterAnimate&) = delete;
    virtual ~TDXRegisterAnimate() = default;

    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }

    // Index of the first item named Name, or -1.
    int Find(std::string_view name) const;
    // The item at Index, or nullptr outside the list.
    platform::Picture* At(int index);
    const platform::Picture* At(int index) const;
    // The name of the item at Index, empty outside the list.
    std::string_view NameAt(int index) const;
    // Appends a named picture and returns its index.
    int Add(std::string name, platform::Picture picture);
    void Clear();

private:
    struct Item {
        std::string name;
        platform::Picture picture;
    };
    std::vector<std::unique_ptr<Item>> items_;
    std::unordered_map<std::string, int> index_;  // lower-case name -> first index
};

// The registries differ only in what they hold; each owner keeps its own.
class TDXRegisterElement : public TDXRegisterAnimate {};  // map element pictures, owned by the map
class TDXRegisterCursor : public TDXRegisterAnimate {};   // cursor pictures, owned by the mouse
class TDXRegisterEffects : public TDXRegisterAnimate {};  // effect pictures, owned by the kernel
class TDXRegisterPanel : public TDXRegisterAnimate {};    // font and HUD pictures, owned by the kernel
class TDXRegisterForms : public TDXRegisterAnimate {};    // form and widget pictures, for the whole run

// ASCII lower case, the key of a name lookup.
std::string LowerName(std::string_view name);

}  // namespace zorbrix
