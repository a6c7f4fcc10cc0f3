/*
 * Converts published widget properties between stream text, typed values and live widgets. A
 * class's list starts as a copy of its ancestor's and is searched by exact name. Text is first
 * turned into a WidgetValue, which SetPublishedValue passes to the property's setter; the setters
 * built in the header check the value's type through IntegerOf, FloatOf or TextOf. Events bypass
 * that path: BindHandlerByName looks the handler up in a table, and the name it was bound under is
 * kept in the widget's BoundHandlers, from which the event's getter reads it back for text output.
 */
#include "gui/property_list.h"

#include <algorithm>
#include <stdexcept>

#include "engine/stream/framework_errors.h"
#include "engine/stream/value_text.h"
#include "gui/gp_interface.h"

namespace zorbrix {

namespace {

// Being noreturn, it lets the callers dereference their pointer right after the null check.
[[noreturn]] void WrongKind(const PropertySpec& spec, std::string_view wanted) {
    throw std::invalid_argument("property " + std::string(spec.name) + " takes " + std::string(wanted));
}

}  // namespace

PropertyList::PropertyList(const PropertyList* base, std::vector<PublishedProperty> own) {
    if (base != nullptr) {
        properties_.assign(base->properties_.begin(), base->properties_.end());
    }
    for (PublishedProperty& p : own) {
        // The search also covers entries added earlier in this loop, so a name repeated within own
        // replaces its first entry too. With base A, B and own B, C the result is A, new B, C, and
        // the replaced entry takes its whole spec along with the accessors.
        auto same = std::find_if(properties_.begin(), properties_.end(),
                                 [&](const PublishedProperty& q) { return q.spec.name == p.spec.name; });
        if (same != properties_.end()) {
            *same = std::move(p);
        } else {
            properties_.push_back(std::move(p));
        }
    }
}

const PublishedProperty* PropertyList::Find(std::string_view name) const {
    for (const PublishedProperty& p : properties_) {
        if (p.spec.name == name) {
            return &p;
        }
    }
    return nullptr;
}

namespace published {

// Serves integer and enumeration setters alike. Only ordinals are range-checked; a plain integer
// is not cut to spec.width here, since that happens in ValueFromText.
std::int32_t IntegerOf(const PropertySpec& spec, const WidgetValue& value) {
    const auto* v = std::get_if<std::int32_t>(&value);
    if (v == nullptr) {
        WrongKind(spec, spec.kind == PropertyKind::Enumeration ? "an ordinal" : "an integer");
    }
    if (spec.kind == PropertyKind::Enumeration) {
        const auto names = EnumValueNames(spec.enumType);
        if (*v < 0 || static_cast<std::size_t>(*v) >= names.size()) {
            throw std::invalid_argument("property " + std::string(spec.name) + " has no value " +
                                        std::to_string(*v));
        }
    }
    return *v;
}

double FloatOf(const PropertySpec& spec, const WidgetValue& value) {
    // There is no conversion between alternatives: an int32 value 1 is refused for a float
    // property, which needs 1.0.
    const auto* v = std::get_if<double>(&value);
    if (v == nullptr) {
        WrongKind(spec, "a float");
    }
    return *v;
}

// The result refers into value and must not outlive it.
const std::string& TextOf(const PropertySpec& spec, const WidgetValue& value) {
    const auto* v = std::get_if<std::string>(&value);
    if (v == nullptr) {
        WrongKind(spec, "a text");
    }
    return *v;
}

PublishedProperty Object(std::string_view name) {
    return {
        PropertySpec{name, PropertyKind::Object}, {}, [](const TGPInterface&) { return WidgetValue{}; }, {}};
}

void RememberHandler(TGPInterface& widget, std::string_view event, std::string_view handler) {
    widget.BoundHandlers.insert_or_assign(std::string(event), std::string(handler));
}

// The view points into the stored string, so binding the event again can invalidate it; copy it to
// keep it.
std::string_view RememberedHandler(const TGPInterface& widget, std::string_view event) {
    const auto it = widget.BoundHandlers.find(event);
    return it == widget.BoundHandlers.end() ? std::string_view{} : std::string_view(it->second);
}

}  // namespace published

void SetPublishedValue(TGPInterface& widget, const PublishedProperty& property, const WidgetValue& value) {
    // Events and objects are built with an empty setter, and calling an empty std::function would
    // throw std::bad_function_call instead of naming the property.
    if (!property.set) {
        throw std::invalid_argument("property " + std::string(property.Name()) + " is not set from a value");
    }
    property.set(widget, value);
}

std::optional<WidgetValue> ValueFromText(const PropertySpec& spec, std::string_view text) {
    switch (spec.kind) {
        case PropertyKind::Integer:
            if (const auto v = ParseIntegerText(text)) {
                return WidgetValue(NarrowToWidth(*v, spec.width));
            }
            return std::nullopt;
        case PropertyKind::Enumeration: {
            const std::int32_t ordinal = EnumOrdinal(spec.enumType, text);
            if (ordinal < 0) {
                return std::nullopt;
            }
            return WidgetValue(ordinal);
        }
        case PropertyKind::Float:
            if (const auto v = ParseFloatText(text)) {
                return WidgetValue(*v);
            }
            return std::nullopt;
        case PropertyKind::Text:
            return WidgetValue(std::string(text));
        case PropertyKind::Event:
        case PropertyKind::Object:
            break;
    }
    return std::nullopt;
}

std::optional<WidgetValue> ValueFromTextOrThrow(const PropertySpec& spec, std::string_view text) {
    auto value = ValueFromText(spec, text);
    // Only integers raise an error; the other kinds return nullopt, so the caller can leave the
    // property unchanged.
    if (!value && spec.kind == PropertyKind::Integer) {
        throw EConvertError(InvalidIntegerMessage(text));
    }
    return value;
}

std::string ValueToText(const PropertySpec& spec, const WidgetValue& value) {
    switch (spec.kind) {
        case PropertyKind::Integer:
            if (const auto* v = std::get_if<std::int32_t>(&value)) {
                return std::to_string(*v);
            }
            break;
        case PropertyKind::Enumeration:
            if (const auto* v = std::get_if<std::int32_t>(&value)) {
                const auto names = EnumValueNames(spec.enumType);
                // An ordinal without a name falls through to empty text, where IntegerOf would
                // throw.
                if (*v >= 0 && static_cast<std::size_t>(*v) < names.size()) {
                    return std::string(names[static_cast<std::size_t>(*v)]);
                }
            }
            break;
        case PropertyKind::Float:
            if (const auto* v = std::get_if<double>(&value)) {
                return FloatToText(*v);
            }
            break;
        case PropertyKind::Text:
        case PropertyKind::Event:
            if (const auto* v = std::get_if<std::string>(&value)) {
                return *v;
            }
            break;
        case PropertyKind::Object:
            break;
    }
    return {};
}

bool BindHandlerByName(const THandlerTable& target, TGPInterface& widget, std::string_view handlerName,
                       std::string_view propertyName) {
    const THandler* handler = target.Find(handlerName);
    if (handler == nullptr) {
        return false;
    }
    const PublishedProperty* property = widget.Published().Find(propertyName);
    if (property == nullptr || property->Kind() != PropertyKind::Event || !property->bind) {
        return false;
    }
    // The bind step makes the final check, returning false with the widget untouched when the
    // handler's signature differs from the event's.
    return property->bind(widget, target.PublishedName(handlerName), *handler);
}

std::string DumpPublished(const TGPInterface& widget) {
    std::string out;
    for (const PublishedProperty& p : widget.Published().All()) {
        if (p.Kind() == PropertyKind::Object) {
            continue;
        }
        out += p.Name();
        out += " = ";
        // An event with no handler bound still gets its line, with nothing after the equals sign.
        out += ValueToText(p.spec, p.get ? p.get(widget) : WidgetValue{});
        out += '\n';
    }
    return out;
}

}  // namespace zorbrix
