/*
 * Checks and converts the property values that a definition record takes from a stream, and finds
 * a property's position by name. ApplyComponent first calls CheckShape, then looks up each stored
 * name with PropertyPositions::Find, and the visitor at that position calls the converter for its
 * field type. Errors in the stream end in EReadError with the class name and offset, while
 * CheckFinite guards values being written.
 */
#include "engine/sprite/definition_record.h"

#include <algorithm>
#include <cmath>

namespace zorbrix::definition_detail {

const std::string_view kBooleanNames[2] = {"False", "True"};

namespace {

// Folds ASCII letters only and ignores the locale, so names sort and match alike on every system.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// An order of names in which most pairs part at their lengths, so that a search seldom compares
// letters. Lower is already lower case; Name is compared as if it were.
int CompareLowered(std::string_view lower, std::string_view name) {
    // Length decides first: "tag" comes before "idname" because 3 is less than 6, although t
    // follows i in the alphabet. Sorting and searching must both use this order.
    if (lower.size() != name.size()) {
        return lower.size() < name.size() ? -1 : 1;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = LowerAscii(name[i]);
        if (lower[i] != c) {
            // Comparing as unsigned char keeps the order the same whether or not plain char is
            // signed.
            return static_cast<unsigned char>(lower[i]) < static_cast<unsigned char>(c) ? -1 : 1;
        }
    }
    return 0;
}

std::string Where(std::string_view className, std::size_t offset) {
    return " (" + std::string(className) + ", offset " + std::to_string(offset) + ")";
}

}  // namespace

// The index stored with each name is its place in the description, and ApplyAtVisitor counts
// fields the same way. The list must therefore come from the same Describe, in the same order.
PropertyPositions::PropertyPositions(std::span<const std::string_view> described) {
    byName_.reserve(described.size());
    for (std::size_t i = 0; i < described.size(); ++i) {
        std::string lower(described[i]);
        std::transform(lower.begin(), lower.end(), lower.begin(), LowerAscii);
        byName_.emplace_back(std::move(lower), i);
    }
    // Equal names keep their order, so the first of them is found.
    std::stable_sort(byName_.begin(), byName_.end(),
                     [](const auto& a, const auto& b) { return CompareLowered(a.first, b.first) < 0; });
}

// lower_bound gives the first entry not below the name, which may be a different one, so equality
// is tested again. With only "idname" stored, a search for "Tag" lands on it and yields kNone.
std::size_t PropertyPositions::Find(std::string_view name) const {
    const auto at = std::lower_bound(
        byName_.begin(), byName_.end(), name,
        [](const auto& entry, std::string_view n) { return CompareLowered(entry.first, n) < 0; });
    return at != byName_.end() && CompareLowered(at->first, name) == 0 ? at->second : kNone;
}

// Always throws. The converters below rely on that where a path ends in this call without
// returning a value.
void BadValue(std::string_view className, const Property& p, std::string_view wanted) {
    throw EReadError("Invalid property value: " + p.name + " takes " + std::string(wanted) + ", found " +
                     DescribeValue(p.value) + Where(className, p.offset));
}

// Both bounds are inclusive, and the check comes before the visitor narrows the result: for a
// Byte, 255 passes and 256 throws, so the cast loses nothing.
std::int32_t IntegerOf(std::string_view className, const Property& p, std::int64_t lo, std::int64_t hi,
                       std::string_view wanted) {
    if (!p.value.IsInteger() || p.value.integer < lo || p.value.integer > hi) {
        BadValue(className, p, wanted);
    }
    return p.value.integer;
}

// A whole number is accepted for a Real field as well; other tags than Extended are refused.
double RealOf(std::string_view className, const Property& p) {
    if (p.value.IsInteger()) {
        return p.value.integer;
    }
    if (p.value.tag != ValueTag::Extended) {
        BadValue(className, p, "a Real");
    }
    double d = 0;
    switch (ExtendedToDouble(p.value.extended, d)) {
        case ExtendedConversion::Ok:
            return d;
        case ExtendedConversion::Overflow:
            // Control does not fall into the next case, since BadValue never returns.
            BadValue(className, p, "a Real within the double range");
        case ExtendedConversion::NotFinite:
        case ExtendedConversion::Unnormal:
            break;
    }
    BadValue(className, p, "a finite Real");
}

const std::string& TextOf(std::string_view className, const Property& p) {
    if (!p.value.IsText()) {
        BadValue(className, p, "a String");
    }
    return p.value.text;
}

const std::string& ComponentNameOf(std::string_view className, const Property& p) {
    if (!p.value.IsText() || p.value.text.size() > 255) {
        BadValue(className, p, "a String of up to 255 characters");
    }
    return p.value.text;
}

// Booleans arrive under their own tags and are turned back into words, so they share the name
// search with enumerations. True matches index 1 of kBooleanNames, which the Boolean visitor
// compares with 1.
std::size_t OrdinalOf(std::string_view className, const Property& p,
                      std::span<const std::string_view> names) {
    std::string_view ident;
    switch (p.value.tag) {
        case ValueTag::Ident:
            ident = p.value.text;
            break;
        case ValueTag::False:
            ident = "False";
            break;
        case ValueTag::True:
            ident = "True";
            break;
        default: {
            std::string wanted = "one of";
            for (auto n : names) {
                wanted += " " + std::string(n);
            }
            BadValue(className, p, wanted);
        }
    }
    // The index of the first matching name is the ordinal, so the name list must follow the order
    // of the enum's values.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (SamePropertyName(names[i], ident)) {
            return i;
        }
    }
    std::string wanted = "one of";
    for (auto n : names) {
        wanted += " " + std::string(n);
    }
    BadValue(className, p, wanted);
}

// Throws std::invalid_argument, not EReadError, because the bad value comes from a record in
// memory and has no stream offset.
void CheckFinite(std::string_view property, double v) {
    if (!std::isfinite(v)) {
        throw std::invalid_argument(std::string(property) + ": a Real must be finite");
    }
}

void UnknownProperty(std::string_view className, const Property& p) {
    throw EReadError("Property " + p.name + " does not exist" + Where(className, p.offset));
}

// Runs before any field is set, so a component of the wrong class or with children leaves the
// record as it was.
void CheckShape(std::string_view className, const PropertyComponent& c) {
    if (!SamePropertyName(c.className, className)) {
        throw EReadError("Invalid stream format: class " + c.className + " where " + std::string(className) +
                         " was expected" + Where(className, c.offset));
    }
    if (!c.children.empty()) {
        throw EReadError("Invalid stream format: a definition holds no child components" +
                         Where(className, c.children.front().offset));
    }
}

}  // namespace zorbrix::definition_detail
