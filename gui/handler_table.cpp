/*
 * Stores event handlers in a map keyed by lower-case name, so publishing and lookup ignore letter
 * case while each entry keeps its own spelling.
 */
#include "gui/handler_table.h"

#include "engine/sprite/dx_register.h"

namespace zorbrix {

void THandlerTable::Publish(std::string_view name, THandler handler) {
    if (name.empty()) {
        return;
    }
    // Publishing BtnClick and then btnclick leaves one entry, spelled btnclick, with the second
    // handler.
    handlers_.insert_or_assign(LowerName(name), Entry{std::string(name), std::move(handler)});
}

const THandler* THandlerTable::Find(std::string_view name) const {
    if (name.empty()) {
        return nullptr;
    }
    const auto it = handlers_.find(LowerName(name));
    return it == handlers_.end() ? nullptr : &it->second.handler;
}

std::string_view THandlerTable::PublishedName(std::string_view name) const {
    if (name.empty()) {
        return {};
    }
    const auto it = handlers_.find(LowerName(name));
    return it == handlers_.end() ? std::string_view{} : std::string_view(it->second.name);
}

}  // namespace zorbrix
