#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sprite/extended_float.h"
#include "engine/stream/byte_reader.h"
#include "engine/stream/byte_writer.h"
#include "engine/stream/stream_errors.h"

namespace zorbrix {

// Type tags of the binary component stream.
enum class ValueTag : std::uint8_t {
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6,  // one-byte length
    Ident = 7,   // enumeration value name, one-byte length
    False = 8,
    True = 9,
    LongString = 12,  // four-byte length
};

struct PropertyValue {
    ValueTag tag = ValueTag::Int32;
    std::int32_t integer = 0;  // Int8, Int16, Int32
    std::string text;          // String, LongString, Ident
    Extended80 extended{};     // Extended

    // The smallest integer tag that holds the value, as the stream's writer picks it.
    static PropertyValue Integer(std::int32_t v);
    static PropertyValue Real(double v);
    // A one-byte-length string up to 255 characters, a four-byte-length one beyond.
    static PropertyValue Text(std::string v);
    static PropertyValue Identifier(std::string v);
    static PropertyValue Boolean(bool v);

    bool IsInteger() const {
        return tag == ValueTag::Int8 || tag == ValueTag::Int16 || tag == ValueTag::Int32;
    }
    bool IsText() const { return tag == ValueTag::String || tag == ValueTag::LongString; }

    bool operator==(const PropertyValue&) const = default;
};

struct Property {
    std::string name;
    PropertyValue value;
    // Absolute offset of the property's name in the data it was read from (for messages).
    std::size_t offset = 0;

    // Equal names and values; where they came from does not matter.
    bool operator==(const Property& o) const { return name == o.name && value == o.value; }
};

// One component of the stream, properties in stream order.
struct PropertyComponent {
    // The optional prefix: its low four flag bits, and the child position that flag 2 brings.
    std::optional<std::uint8_t> flags;
    std::int32_t childPosition = 0;
    std::string className;
    std::string name;
    std::vector<Property> properties;
    std::vector<PropertyComponent> children;
    std::size_t offset = 0;

    // First property of that name (letter case ignored), or nullptr.
    const Property* Find(std::string_view propertyName) const;

    bool operator==(const PropertyComponent& o) const {
        return flags == o.flags && childPosition == o.childPosition && className == o.className &&
               name == o.name && properties == o.properties && children == o.children;
    }
};

// Components nested deeper than this are refused, so a crafted stream cannot exhaust the stack.
inline constexpr int kMaxComponentDepth = 16;

// Reads one component at the reader's position and leaves the reader right after it.
// Throws EReadError (the error of the component reading machinery) on a malformed or truncated
// stream; the message gives the offset.
PropertyComponent ReadComponent(ByteReader& reader);

// Writes one component; the prefix only when `flags` holds a value. Throws std::invalid_argument
// for what the stream cannot hold (a name over 255 characters, an integer outside its tag, a
// class name of 240 characters or more without the prefix).
void WriteComponent(ByteWriter& writer, const PropertyComponent& component);

// Text of a value for dumps and messages: `int8 5`, `extended 0.5`, `string "No"`,
// `ident swNo`, `false`, `true`.
std::string DescribeValue(const PropertyValue& value);

// ASCII comparison without regard to letter case, as property and enumeration names match.
bool SamePropertyName(std::string_view a, std::string_view b);

}  // namespace zorbrix
