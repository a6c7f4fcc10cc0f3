#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/stream/interface_classes.h"
#include "gui/handler_table.h"

namespace zorbrix {

class TGPInterface;

// A property value after conversion from its text: an integer (also enumeration ordinals, with
// False 0 and True 1), a float or a text. Events and the owned font carry none.
using WidgetValue = std::variant<std::monostate, std::int32_t, double, std::string>;

// One published property of a widget class: how the data describes it (name, kind, width,
// enumeration) and how it reaches the live widget. Set and Get take the widget as the class that
// published the list (or a descendant). Events are bound instead of set; their Get gives the
// name of the bound handler.
struct PublishedProperty {
    PropertySpec spec;
    std::function<void(TGPInterface&, const WidgetValue&)> set;
    std::function<WidgetValue(const TGPInterface&)> get;
    // Events: binds Handler under HandlerName; false when the handler's signature does not fit.
    std::function<bool(TGPInterface&, std::string_view handlerName, const THandler& handler)> bind;

    std::string_view Name() const { return spec.name; }
    PropertyKind Kind() const { return spec.kind; }
};

// The published properties of a class in stored order: the ancestor's list first, then the
// class's own in declaration order. A property the class declares again keeps the position of
// its first declaration and takes the new accessors.
class PropertyList {
public:
    PropertyList(const PropertyList* base, std::vector<PublishedProperty> own);

    std::span<const PublishedProperty> All() const { return properties_; }
    std::size_t Count() const { return properties_.size(); }
    // Exact comparison (letter case counts), as the stream compares pair names; nullptr if absent.
    const PublishedProperty* Find(std::string_view name) const;

private:
    std::vector<PublishedProperty> properties_;
};

// Sets a value through the property's setter. Throws std::invalid_argument for a value of another
// kind, an enumeration ordinal outside its value names or an event/object property; a setter may
// throw its own errors (a duplicate Name, TicksShow out of range).
void SetPublishedValue(TGPInterface& widget, const PublishedProperty& property, const WidgetValue& value);

// The text-to-value rules of the interface stream: integers decimal or "$" hexadecimal, cut to
// the property's width (nullopt and an EConvertError "'%s' is not a valid integer value" from
// the throwing form); enumerations by exact value name (nullopt for any other text); floats by
// the standard conversion (nullopt when not a number); texts as they are.
std::optional<WidgetValue> ValueFromText(const PropertySpec& spec, std::string_view text);
// Throws EConvertError for an integer that is not a number; nullopt for the ignored cases.
std::optional<WidgetValue> ValueFromTextOrThrow(const PropertySpec& spec, std::string_view text);
// The stored text of a value ("True", "gaCenter", "12", "0.5"); empty for events and objects.
std::string ValueToText(const PropertySpec& spec, const WidgetValue& value);

// Binds the handler named HandlerName of Target to the event property PropertyName of Widget.
// Nothing changes for an empty or unknown handler name, a property the widget does not publish,
// a property that is not an event, or a handler of another signature. True when bound.
bool BindHandlerByName(const THandlerTable& target, TGPInterface& widget, std::string_view handlerName,
                       std::string_view propertyName);

// One "Name = value" line per published property of the widget, events with their handler names.
std::string DumpPublished(const TGPInterface& widget);

// Builders for the classes' lists. W is the class whose member the accessors reach.
namespace published {

template <class W>
W& As(TGPInterface& widget) {
    return static_cast<W&>(widget);
}
template <class W>
const W& As(const TGPInterface& widget) {
    return static_cast<const W&>(widget);
}

std::int32_t IntegerOf(const PropertySpec& spec, const WidgetValue& value);
double FloatOf(const PropertySpec& spec, const WidgetValue& value);
const std::string& TextOf(const PropertySpec& spec, const WidgetValue& value);

template <class W, class Get, class Set>
PublishedProperty Integer(std::string_view name, IntegerWidth width, Get get, Set set) {
    const PropertySpec spec{name, PropertyKind::Integer, width};
    return {spec,
            [spec, set](TGPInterface& w, const WidgetValue& v) { set(As<W>(w), IntegerOf(spec, v)); },
            [get](const TGPInterface& w) { return WidgetValue(static_cast<std::int32_t>(get(As<W>(w)))); },
            {}};
}

// Booleans and the other enumerations, by ordinal.
template <class W, class Get, class Set>
PublishedProperty Enumeration(std::string_view name, EnumType type, Get get, Set set) {
    const PropertySpec spec{name, PropertyKind::Enumeration, IntegerWidth::Int32, type};
    return {spec,
            [spec, set](TGPInterface& w, const WidgetValue& v) { set(As<W>(w), IntegerOf(spec, v)); },
            [get](const TGPInterface& w) { return WidgetValue(static_cast<std::int32_t>(get(As<W>(w)))); },
            {}};
}

template <class W, class Get, class Set>
PublishedProperty Float(std::string_view name, Get get, Set set) {
    const PropertySpec spec{name, PropertyKind::Float};
    return {spec,
            [spec, set](TGPInterface& w, const WidgetValue& v) { set(As<W>(w), FloatOf(spec, v)); },
            [get](const TGPInterface& w) { return WidgetValue(static_cast<double>(get(As<W>(w)))); },
            {}};
}

template <class W, class Get, class Set>
PublishedProperty Text(std::string_view name, Get get, Set set) {
    const PropertySpec spec{name, PropertyKind::Text};
    return {spec,
            [spec, set](TGPInterface& w, const WidgetValue& v) { set(As<W>(w), TextOf(spec, v)); },
            [get](const TGPInterface& w) { return WidgetValue(std::string(get(As<W>(w)))); },
            {}};
}

// The owned font: its pair is read and ignored.
PublishedProperty Object(std::string_view name);

// The name under which the widget remembers an event's handler.
void RememberHandler(TGPInterface& widget, std::string_view event, std::string_view handler);
std::string_view RememberedHandler(const TGPInterface& widget, std::string_view event);

// An event held in a member of type Fn (one of THandler's alternatives).
template <class W, class Fn>
PublishedProperty Event(std::string_view name, Fn W::*member) {
    const PropertySpec spec{name, PropertyKind::Event};
    return {
        spec,
        {},
        [spec](const TGPInterface& w) { return WidgetValue(std::string(RememberedHandler(w, spec.name))); },
        [spec, member](TGPInterface& w, std::string_view handlerName, const THandler& handler) {
            const Fn* fn = std::get_if<Fn>(&handler);
            if (fn == nullptr) {
                return false;
            }
            static_cast<W&>(w).*member = *fn;
            RememberHandler(w, spec.name, handlerName);
            return true;
        }};
}

}  // namespace published

}  // namespace zorbrix
