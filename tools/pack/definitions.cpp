/*
 * Converts property values between source statements and stored records, in both directions.
 * propertyFromStatement looks the statement's key up in a property table and checks its single
 * argument by the type found there; valueText and propertyLines turn stored values back into
 * notation. The two sides have to agree on spelling, since what one prints is meant to be read by
 * the other.
 */
#include "tools/pack/definitions.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/sprite/extended_float.h"

namespace zorbrix::pack {

namespace {

std::string realText(double v) {
    char buf[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // which fits well within 64 characters. 3.0 comes out as "3" and gets its ".0" below, while
    // 1e+30 already has an exponent and stays as it is.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, p);
    // Keep a decimal point so the notation shows the property is a real number.
    if (s.find_first_of(".eE") == std::string::npos && s.find("inf") == std::string::npos &&
        s.find("nan") == std::string::npos) {
        s += ".0";
    }
    return s;
}

}  // namespace

bool propertyFromStatement(std::string_view className, const std::vector<PropertyInfo>& table, const Node& n,
                           Diagnostics& diag, Property& out) {
    const PropertyInfo* info = nullptr;
    // There is no break on a match, so if a table listed a name twice, the later entry would be
    // used.
    for (const PropertyInfo& pi : table) {
        if (pi.name == n.key) {
            info = &pi;
        }
    }
    if (!info) {
        diag.Error(n.at, std::string(className) + " has no property \"" + n.key + "\"");
        return false;
    }
    ArgReader a(n, diag);
    if (!a.ExpectCount(1, 1)) {
        return false;
    }
    // The name is set before the value is checked, so out is meaningful only when the function
    // returns true.
    out.name = n.key;
    switch (info->type) {
        case PropertyType::Integer: {
            auto v = a.Integer(0, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max());
            if (!v) {
                return false;
            }
            out.value = PropertyValue::Integer(static_cast<std::int32_t>(*v));
            return true;
        }
        case PropertyType::Byte:
        case PropertyType::Word: {
            // Bytes and words are stored alike and differ only in range: 256 is refused for a Byte
            // but accepted for a Word.
            auto v = a.Integer(0, 0, info->type == PropertyType::Byte ? 255 : 65535);
            if (!v) {
                return false;
            }
            out.value = PropertyValue::Integer(static_cast<std::int32_t>(*v));
            return true;
        }
        case PropertyType::Boolean: {
            auto v = a.Boolean(0);
            if (!v) {
                return false;
            }
            out.value = PropertyValue::Boolean(*v);
            return true;
        }
        case PropertyType::String:
            // The text is taken without any check of its form; ExpectCount above has made sure
            // that args[0] exists.
            out.value = PropertyValue::Text(n.args[0].text);
            return true;
        case PropertyType::Real: {
            auto v = a.Real(0);
            if (!v) {
                return false;
            }
            out.value = PropertyValue::Real(*v);
            return true;
        }
        case PropertyType::Enumeration: {
            // The comparison is exact, letter case included. On failure the message lists the
            // accepted names, separated by commas.
            for (std::string_view name : info->enumNames) {
                if (name == n.args[0].text) {
                    out.value = PropertyValue::Identifier(std::string(name));
                    return true;
                }
            }
            std::string names;
            for (std::string_view name : info->enumNames) {
                names += (names.empty() ? "" : ", ") + std::string(name);
            }
            diag.Error(n.at, "\"" + n.args[0].text + "\" is not a value of " + n.key + " (" + names + ")");
            return false;
        }
    }
    return false;
}

std::string valueText(const PropertyValue& value) {
    switch (value.tag) {
        case ValueTag::Int8:
        case ValueTag::Int16:
        case ValueTag::Int32:
            return std::to_string(value.integer);
        case ValueTag::Extended: {
            double d = 0;
            if (ExtendedToDouble(value.extended, d) == ExtendedConversion::Ok) {
                return realText(d);
            }
            return "0.0";
        }
        case ValueTag::String:
        case ValueTag::LongString:
            return quote(value.text);
        case ValueTag::Ident:
            return word(value.text);
        case ValueTag::False:
            return "False";
        case ValueTag::True:
            return "True";
    }
    return "0";
}

std::string propertyLines(const std::vector<Property>& properties, const std::string& indent,
                          const std::set<std::string>& leaveOut) {
    std::string out;
    for (const Property& p : properties) {
        if (leaveOut.count(p.name)) {
            continue;
        }
        out += indent + p.name + " " + valueText(p.value) + "\n";
    }
    return out;
}

}  // namespace zorbrix::pack
