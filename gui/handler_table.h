#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/kernel/gp_structure.h"

namespace zorbrix {

enum TConditionKernel : std::uint8_t;

// A focused control's key event: sender, the key code (a 16-bit variable the handler may change;
// 266 marks it used) and the shift state.
using TGPKeyEvent = std::function<void(TGPStructure& sender, std::int16_t& key, std::uint32_t shift)>;

// A handler as the event target publishes it. Each signature binds only to events of the same
// signature: a handler of another shape leaves the event unbound instead of being called with
// arguments it does not expect.
using THandler =
    std::variant<TNotifyEvent, TGPKeyEvent, TSplinterEvent, TSetIDEvent, TDXKeyDown, TVibrationChangeEvent>;

// The published handlers of an event target (the main window, a tool, a test), found by name with
// letter case ignored, as the interface data names them.
class THandlerTable {
public:
    // Replaces a handler of the same name.
    void Publish(std::string_view name, THandler handler);
    // The handler named Name, or nullptr; an empty name finds nothing.
    const THandler* Find(std::string_view name) const;
    // The name as published (its own letter case), or empty.
    std::string_view PublishedName(std::string_view name) const;
    std::size_t Count() const { return handlers_.size(); }

    template <class F>
    void ForEach(F&& f) const {
        for (const auto& [key, entry] : handlers_) {
            f(std::string_view(entry.name), entry.handler);
        }
    }

private:
    struct Entry {
        std::string name;
        THandler handler;
    };
    std::map<std::string, Entry, std::less<>> handlers_;  // lower-case name -> entry
};

// The object whose published handlers the interface stream binds widgets' events to: the main
// window. Forms also ask it what hiding and showing them depends on.
class IEventTarget {
public:
    virtual ~IEventTarget() = default;
    virtual const THandlerTable& PublishedHandlers() const = 0;
    // The mouse control option: shown forms bring the system cursor to their centre.
    virtual bool MouseControl() const { return false; }
    // The return-to-game flag: when set, clears it, gives the saved game condition and returns
    // true.
    virtual bool TakeReturnToGame(TConditionKernel& /*savedCondition*/) { return false; }
};

}  // namespace zorbrix
