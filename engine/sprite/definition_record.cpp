#include "engine/sprite/definition_record.h"

#include <cmath>

namespace zorbrix::definition_detail {

const std::string_view kBooleanNames[2] = {"False", "True"};

namespace {

std::string Where(std::string_view className, std::size_t offset) {
    return " (" + std::string(className) + ", offset " + std::to_string(offset) + ")";
}

}  // namespace

void BadValue(std::string_view className, const Property& p, std::string_view wanted) {
    throw EReadError("Invalid property value: " + p.name + " takes " + std::string(wanted) + ", found " +
                     DescribeValue(p.value) + Where(className, p.offset));
}

std::int32_t IntegerOf(std::string_view className, const Property& p, std::int64_t lo, std::int64_t hi,
                       std::string_view wanted) {
    if (!p.value.IsInteger() || p.value.integer < lo || p.value.integer > hi) {
        BadValue(className, p, wanted);
    }
    return p.value.integer;
}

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

void CheckFinite(std::string_view property, double v) {
    if (!std::isfinite(v)) {
        throw std::invalid_argument(std::string(property) + ": a Real must be finite");
    }
}

void UnknownProperty(std::string_view className, const Property& p) {
    throw EReadError("Property " + p.name + " does not exist" + Where(className, p.offset));
}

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
