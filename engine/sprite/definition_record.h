#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/sprite/property_stream.h"

namespace zorbrix {

// The inherited published properties of every definition component: `Name` (the component name
// of the stream's header) and `Tag`. Definitions leave both unused.
struct DefinitionComponent {
    std::string Name;
    std::int32_t Tag = 0;

    bool operator==(const DefinitionComponent&) const = default;
};

enum class PropertyType { Integer, Byte, Word, Boolean, String, Real, Enumeration };

struct PropertyInfo {
    std::string_view name;
    PropertyType type;
    std::span<const std::string_view> enumNames;  // Enumeration only, ordinal order
};

// A definition record R declares its stored properties once, in declaration order:
//
//   static constexpr std::string_view ClassName = "TOneSlide";
//   template <class V, class Self> static void Describe(V& v, Self& r) {
//       v.integer("IDName", r.IDName); v.byte(...); v.enumeration("StyleHTicks", r.StyleHTicks, names); ...
//   }
//
// The reader, the writer and the property list below all walk that one description.

namespace definition_detail {

[[noreturn]] void BadValue(std::string_view className, const Property& p, std::string_view wanted);
std::int32_t IntegerOf(std::string_view className, const Property& p, std::int64_t lo, std::int64_t hi,
                       std::string_view wanted);
double RealOf(std::string_view className, const Property& p);
const std::string& TextOf(std::string_view className, const Property& p);
// A `Name` property: a String the stream's header can hold (up to 255 characters).
const std::string& ComponentNameOf(std::string_view className, const Property& p);
std::size_t OrdinalOf(std::string_view className, const Property& p, std::span<const std::string_view> names);
void CheckFinite(std::string_view property, double v);

extern const std::string_view kBooleanNames[2];

// Sets the field at one position of a record's description, counted from its first field.
class ApplyAtVisitor {
public:
    ApplyAtVisitor(std::string_view className, const Property& p, std::size_t position)
        : class_(className), p_(p), position_(position) {}

    void Integer(std::string_view, std::int32_t& f) {
        if (Here()) {
            f = IntegerOf(class_, p_, std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max(), "an Integer");
        }
    }
    void Byte(std::string_view, std::uint8_t& f) {
        if (Here()) {
            f = static_cast<std::uint8_t>(IntegerOf(class_, p_, 0, 255, "a Byte (0..255)"));
        }
    }
    void Word(std::string_view, std::uint16_t& f) {
        if (Here()) {
            f = static_cast<std::uint16_t>(IntegerOf(class_, p_, 0, 65535, "a Word (0..65535)"));
        }
    }
    void Boolean(std::string_view, bool& f) {
        if (Here()) {
            f = OrdinalOf(class_, p_, kBooleanNames) == 1;
        }
    }
    void String(std::string_view, std::string& f) {
        if (Here()) {
            f = TextOf(class_, p_);
        }
    }
    void Real(std::string_view, double& f) {
        if (Here()) {
            f = RealOf(class_, p_);
        }
    }
    template <class E>
    void Enumeration(std::string_view, E& f, std::span<const std::string_view> names) {
        if (Here()) {
            f = static_cast<E>(OrdinalOf(class_, p_, names));
        }
    }

private:
    bool Here() { return visited_++ == position_; }

    std::string_view class_;
    const Property& p_;
    std::size_t position_;
    std::size_t visited_ = 0;
};

// Where each described property of a record stands, found by its name without regard to letter
// case: a record is read property by property, and comparing each stored name with every field's
// name was most of reading it.
class PropertyPositions {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    explicit PropertyPositions(std::span<const std::string_view> described);
    // The position of the first described property of that name, or kNone.
    std::size_t Find(std::string_view name) const;

private:
    // Lower-case names with their positions, sorted by length and then by name.
    std::vector<std::pair<std::string, std::size_t>> byName_;
};

// Lists every stored property with its value, in declaration order.
class CollectVisitor {
public:
    CollectVisitor() = default;
    // Leaves out every property whose value equals the same property of `defaults`, a list this
    // visitor made from a fresh record.
    explicit CollectVisitor(const std::vector<Property>* defaults) : defaults_(defaults) {}

    std::vector<Property> properties;

    void Integer(std::string_view name, const std::int32_t& f) { Add(name, PropertyValue::Integer(f)); }
    void Byte(std::string_view name, const std::uint8_t& f) { Add(name, PropertyValue::Integer(f)); }
    void Word(std::string_view name, const std::uint16_t& f) { Add(name, PropertyValue::Integer(f)); }
    void Boolean(std::string_view name, const bool& f) { Add(name, PropertyValue::Boolean(f)); }
    void String(std::string_view name, const std::string& f) { Add(name, PropertyValue::Text(f)); }
    void Real(std::string_view name, const double& f) {
        CheckFinite(name, f);
        Add(name, PropertyValue::Real(f));
    }
    template <class E>
    void Enumeration(std::string_view name, const E& f, std::span<const std::string_view> names) {
        auto ordinal = static_cast<std::size_t>(f);
        if (ordinal >= names.size()) {
            throw std::invalid_argument(std::string(name) + ": ordinal " + std::to_string(ordinal) +
                                        " has no name");
        }
        Add(name, PropertyValue::Identifier(std::string(names[ordinal])));
    }

private:
    void Add(std::string_view name, PropertyValue v) {
        const std::size_t at = visited_++;
        if (defaults_ != nullptr && at < defaults_->size() && v == (*defaults_)[at].value) {
            return;
        }
        properties.push_back(Property{std::string(name), std::move(v), 0});
    }

    const std::vector<Property>* defaults_ = nullptr;
    std::size_t visited_ = 0;
};

class InfoVisitor {
public:
    std::vector<PropertyInfo> properties;

    template <class T>
    void Integer(std::string_view name, const T&) {
        properties.push_back({name, PropertyType::Integer, {}});
    }
    template <class T>
    void Byte(std::string_view name, const T&) {
        properties.push_back({name, PropertyType::Byte, {}});
    }
    template <class T>
    void Word(std::string_view name, const T&) {
        properties.push_back({name, PropertyType::Word, {}});
    }
    template <class T>
    void Boolean(std::string_view name, const T&) {
        properties.push_back({name, PropertyType::Boolean, {}});
    }
    template <class T>
    void String(std::string_view name, const T&) {
        properties.push_back({name, PropertyType::String, {}});
    }
    template <class T>
    void Real(std::string_view name, const T&) {
        properties.push_back({name, PropertyType::Real, {}});
    }
    template <class E>
    void Enumeration(std::string_view name, const E&, std::span<const std::string_view> names) {
        properties.push_back({name, PropertyType::Enumeration, names});
    }
};

// The positions of R's described properties, listed once.
template <class R>
const PropertyPositions& PositionsOf() {
    static const PropertyPositions positions = [] {
        InfoVisitor v;
        const R r{};
        R::Describe(v, r);
        std::vector<std::string_view> names;
        names.reserve(v.properties.size());
        for (const PropertyInfo& info : v.properties) {
            names.push_back(info.name);
        }
        return PropertyPositions(names);
    }();
    return positions;
}

[[noreturn]] void UnknownProperty(std::string_view className, const Property& p);
void CheckShape(std::string_view className, const PropertyComponent& c);

}  // namespace definition_detail

// The stored properties of R in declaration order (the inherited `Tag` first).
template <class R>
std::vector<PropertyInfo> PropertiesOf() {
    definition_detail::InfoVisitor v;
    v.Integer("Tag", 0);
    const R r{};
    R::Describe(v, r);
    return v.properties;
}

// Sets the properties of a component read from a stream on a record that holds its defaults.
// The class name must be R's and there must be no child components. Throws EReadError for an
// unknown property or a value that does not fit; the properties before it are already set.
template <class R>
void ApplyComponent(R& record, const PropertyComponent& c) {
    definition_detail::CheckShape(R::ClassName, c);
    record.Name = c.name;
    for (const Property& p : c.properties) {
        if (SamePropertyName(p.name, "Name")) {
            record.Name = definition_detail::ComponentNameOf(R::ClassName, p);
            continue;
        }
        if (SamePropertyName(p.name, "Tag")) {
            record.Tag =
                definition_detail::IntegerOf(R::ClassName, p, std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max(), "an Integer");
            continue;
        }
        const std::size_t position = definition_detail::PositionsOf<R>().Find(p.name);
        if (position == definition_detail::PropertyPositions::kNone) {
            definition_detail::UnknownProperty(R::ClassName, p);
        }
        definition_detail::ApplyAtVisitor v(R::ClassName, p, position);
        R::Describe(v, record);
    }
}

enum class DefaultValues { Omit, Write };

// The component of a record: its class name, `Name` as the component name, and each property in
// declaration order (by default only those that differ from a freshly made record).
template <class R>
PropertyComponent ToComponent(const R& record, DefaultValues defaults = DefaultValues::Omit) {
    // A fresh record's values never change: listed once, not for every record written.
    static const std::vector<Property> initial = [] {
        definition_detail::CollectVisitor v;
        const R fresh{};
        v.Integer("Tag", fresh.Tag);
        R::Describe(v, fresh);
        return std::move(v.properties);
    }();
    // Values equal to the fresh record's are left out as they are met, before their names are copied.
    definition_detail::CollectVisitor now(defaults == DefaultValues::Write ? nullptr : &initial);
    now.Integer("Tag", record.Tag);
    R::Describe(now, record);

    PropertyComponent c;
    c.className = std::string(R::ClassName);
    c.name = record.Name;
    c.properties = std::move(now.properties);
    return c;
}

template <class R>
void ReadRecord(ByteReader& reader, R& record) {
    ApplyComponent(record, ReadComponent(reader));
}

template <class R>
void WriteRecord(ByteWriter& writer, const R& record, DefaultValues defaults = DefaultValues::Omit) {
    WriteComponent(writer, ToComponent(record, defaults));
}

}  // namespace zorbrix
