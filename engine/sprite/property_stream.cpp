/*
 * Converts between bytes and a tree of components, each with a class name, a component name, typed
 * properties and children. Reading and writing mirror each other recursively: an optional prefix,
 * the two names, properties up to a zero byte, then children up to a zero byte. On reading, Check
 * turns a failure recorded in the ByteReader into an EReadError. On writing, unsuitable values
 * throw std::invalid_argument, possibly after some bytes have gone out, so the writer may then
 * hold a partial component.
 */
#include "engine/sprite/property_stream.h"

#include <charconv>
#include <limits>
#include <stdexcept>

namespace zorbrix {

namespace {

// The reader's own error takes precedence; the given text is used only when the reader has not
// failed.
[[noreturn]] void Fail(const ByteReader& reader, std::string_view what) {
    throw EReadError(
        "Stream read error: " +
        (reader.Failed() ? reader.Error()
                         : "offset " + std::to_string(reader.AbsolutePosition()) + ": " + std::string(what)));
}

void Check(const ByteReader& reader) {
    if (reader.Failed()) {
        Fail(reader, {});
    }
}

// Looks at the next byte without consuming it. Position indexes the reader's own data, whereas
// AbsolutePosition is used for offsets in messages.
std::optional<std::uint8_t> Peek(const ByteReader& reader) {
    if (reader.Failed() || reader.Remaining() == 0) {
        return std::nullopt;
    }
    return reader.data()[reader.Position()];
}

std::uint8_t PeekOrFail(const ByteReader& reader, std::string_view field) {
    auto b = Peek(reader);
    if (!b) {
        Fail(reader, "data past the end (" + std::string(field) + ")");
    }
    return *b;
}

PropertyValue ReadValue(ByteReader& reader) {
    // Taken before the tag is read, so the error for an unknown type points at the tag itself.
    std::size_t at = reader.AbsolutePosition();
    std::uint8_t tag = reader.U8("value type");
    Check(reader);
    PropertyValue v;
    v.tag = static_cast<ValueTag>(tag);
    switch (v.tag) {
        case ValueTag::Int8:
            // The cast restores the sign: byte 0xFF becomes -1, not 255.
            v.integer = static_cast<std::int8_t>(reader.U8("8-bit integer"));
            break;
        case ValueTag::Int16:
            v.integer = reader.I16("16-bit integer");
            break;
        case ValueTag::Int32:
            v.integer = reader.I32("32-bit integer");
            break;
        case ValueTag::Extended: {
            auto b = reader.Bytes(10, "extended float");
            // A short read must not be copied; the number stays at its initial value and Check
            // below reports the reader's failure.
            if (b.size() == 10) {
                std::copy(b.begin(), b.end(), v.extended.bytes.begin());
            }
            break;
        }
        case ValueTag::String:
        case ValueTag::Ident:
            v.text = reader.ShortString(v.tag == ValueTag::String ? "string" : "identifier");
            break;
        case ValueTag::LongString:
            v.text = reader.String("long string");
            break;
        // The tag alone carries the value, so no further bytes follow.
        case ValueTag::False:
        case ValueTag::True:
            break;
        default:
            throw EReadError("Stream read error: offset " + std::to_string(at) + ": unsupported value type " +
                             std::to_string(tag));
    }
    Check(reader);
    return v;
}

// An integer value where the stream wants one (the prefix's child position).
std::int32_t ReadIntegerValue(ByteReader& reader) {
    std::size_t at = reader.AbsolutePosition();
    PropertyValue v = ReadValue(reader);
    if (!v.IsInteger()) {
        throw EReadError("Invalid property value: offset " + std::to_string(at) +
                         ": integer expected, found " + DescribeValue(v));
    }
    return v.integer;
}

PropertyComponent ReadComponentAt(ByteReader& reader, int depth) {
    // The root has depth 0. The limit keeps deeply nested data from exhausting the stack through
    // recursion.
    if (depth > kMaxComponentDepth) {
        Fail(reader, "components nested too deeply");
    }
    PropertyComponent c;
    c.offset = reader.AbsolutePosition();
    // Four set upper bits mark a prefix, anything else is the length of the class name. For
    // example, 0xF2 gives flags 2, so a child position follows, while 0x0A starts a ten-character
    // name. Without a prefix the flags stay empty, which lets the writer omit it again.
    if ((PeekOrFail(reader, "class name") & 0xF0) == 0xF0) {
        c.flags = static_cast<std::uint8_t>(reader.U8("prefix") & 0x0F);
        if ((*c.flags & 0x02) != 0) {
            c.childPosition = ReadIntegerValue(reader);
        }
    }
    c.className = reader.ShortString("class name");
    Check(reader);
    if (c.className.empty()) {
        Fail(reader, "empty class name");
    }
    c.name = reader.ShortString("component name");
    Check(reader);

    // A definition stores up to a few dozen properties: room for the usual count at once, not a
    // move of the list at every doubling.
    constexpr std::size_t kUsualProperties = 16;
    c.properties.reserve(kUsualProperties);
    // A zero here would be the length of an empty name, so it serves as the end mark. Data that
    // stops before the mark throws instead of ending the list.
    while (PeekOrFail(reader, "property name or end of list") != 0) {
        Property p;
        p.offset = reader.AbsolutePosition();
        p.name = reader.ShortString("property name");
        Check(reader);
        p.value = ReadValue(reader);
        c.properties.push_back(std::move(p));
    }
    reader.U8("end of property list");

    while (PeekOrFail(reader, "child component or end of list") != 0) {
        // The child starts with its own first byte still unread, because the loop test only peeked
        // at it.
        c.children.push_back(ReadComponentAt(reader, depth + 1));
    }
    reader.U8("end of child list");
    Check(reader);
    return c;
}

// The length is stored in one byte, hence the limit of 255. The message quotes at most 40
// characters of the text.
void WriteShort(ByteWriter& writer, std::string_view text, std::string_view what) {
    if (text.size() > 255) {
        throw std::invalid_argument(std::string(what) +
                                    " longer than 255 characters: " + std::string(text.substr(0, 40)));
    }
    writer.ShortString(text);
}

// The tag is written as given, not chosen anew, so a value built by hand may not fit it: 200
// tagged Int8 throws, while PropertyValue::Integer would have tagged it Int16.
void WriteValue(ByteWriter& writer, const PropertyValue& v, std::string_view property) {
    auto outOfRange = [&](std::string_view type) {
        throw std::invalid_argument("value " + std::to_string(v.integer) + " of " + std::string(property) +
                                    " does not fit " + std::string(type));
    };
    writer.U8(static_cast<std::uint8_t>(v.tag));
    switch (v.tag) {
        case ValueTag::Int8:
            if (v.integer < -128 || v.integer > 127) {
                outOfRange("an 8-bit integer");
            }
            writer.U8(static_cast<std::uint8_t>(static_cast<std::int8_t>(v.integer)));
            break;
        case ValueTag::Int16:
            if (v.integer < -32768 || v.integer > 32767) {
                outOfRange("a 16-bit integer");
            }
            writer.I16(static_cast<std::int16_t>(v.integer));
            break;
        case ValueTag::Int32:
            writer.I32(v.integer);
            break;
        case ValueTag::Extended:
            writer.Bytes(v.extended.bytes);
            break;
        case ValueTag::String:
        case ValueTag::Ident:
            WriteShort(writer, v.text, property);
            break;
        case ValueTag::LongString:
            if (v.text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
                throw std::invalid_argument(std::string(property) + ": string too long");
            }
            writer.String(v.text);
            break;
        case ValueTag::False:
        case ValueTag::True:
            break;
        default:
            throw std::invalid_argument(std::string(property) + ": unsupported value type " +
                                        std::to_string(static_cast<int>(v.tag)));
    }
}

void WriteComponentAt(ByteWriter& writer, const PropertyComponent& c, int depth) {
    if (depth > kMaxComponentDepth) {
        throw std::invalid_argument("components nested too deeply");
    }
    if (c.flags) {
        if (*c.flags > 0x0F) {
            throw std::invalid_argument("prefix flags beyond the low four bits");
        }
        // After a prefix the reader takes the next byte as a plain length without testing its
        // upper bits, so long class names are possible in this case.
        writer.U8(static_cast<std::uint8_t>(0xF0 | *c.flags));
        if ((*c.flags & 0x02) != 0) {
            // Written with the smallest integer tag that fits, whatever width the position had
            // when it was read.
            WriteValue(writer, PropertyValue::Integer(c.childPosition), "child position");
        }
    }
    // An empty class name would write a zero byte, which a parent's child list would read as its
    // end.
    if (c.className.empty()) {
        throw std::invalid_argument("component without a class name");
    }
    // A length byte with its upper four bits set would be read back as the prefix.
    if (!c.flags && c.className.size() >= 0xF0) {
        throw std::invalid_argument("a class name of 240 characters or more needs the prefix");
    }
    WriteShort(writer, c.className, "class name");
    WriteShort(writer, c.name, "component name");
    for (const Property& p : c.properties) {
        // An empty name would likewise be read back as the end of the property list.
        if (p.name.empty()) {
            throw std::invalid_argument("property without a name");
        }
        WriteShort(writer, p.name, "property name");
        WriteValue(writer, p.value, p.name);
    }
    writer.U8(0);
    for (const PropertyComponent& child : c.children) {
        WriteComponentAt(writer, child, depth + 1);
    }
    writer.U8(0);
}

}  // namespace

PropertyValue PropertyValue::Integer(std::int32_t v) {
    PropertyValue p;
    p.integer = v;
    // Picks the narrowest tag that holds the value: 127 becomes Int8, 128 becomes Int16 and 40000
    // becomes Int32.
    if (v >= -128 && v <= 127) {
        p.tag = ValueTag::Int8;
    } else if (v >= -32768 && v <= 32767) {
        p.tag = ValueTag::Int16;
    } else {
        p.tag = ValueTag::Int32;
    }
    return p;
}

PropertyValue PropertyValue::Real(double v) {
    PropertyValue p;
    p.tag = ValueTag::Extended;
    p.extended = ExtendedFromDouble(v);
    return p;
}

PropertyValue PropertyValue::Text(std::string v) {
    PropertyValue p;
    // The size must be read before the text is moved away. 255 characters still fit a String; 256
    // need a LongString.
    p.tag = v.size() <= 255 ? ValueTag::String : ValueTag::LongString;
    p.text = std::move(v);
    return p;
}

// The length is not checked here; WriteValue throws for an identifier over 255 characters.
PropertyValue PropertyValue::Identifier(std::string v) {
    PropertyValue p;
    p.tag = ValueTag::Ident;
    p.text = std::move(v);
    return p;
}

PropertyValue PropertyValue::Boolean(bool v) {
    PropertyValue p;
    p.tag = v ? ValueTag::True : ValueTag::False;
    return p;
}

// Returns the first match, ignoring ASCII case, or null. The pointer leads into the properties
// vector and becomes invalid when that list reallocates.
const Property* PropertyComponent::Find(std::string_view propertyName) const {
    for (const Property& p : properties) {
        if (SamePropertyName(p.name, propertyName)) {
            return &p;
        }
    }
    return nullptr;
}

PropertyComponent ReadComponent(ByteReader& reader) {
    return ReadComponentAt(reader, 0);
}

void WriteComponent(ByteWriter& writer, const PropertyComponent& component) {
    WriteComponentAt(writer, component, 0);
}

std::string DescribeValue(const PropertyValue& v) {
    switch (v.tag) {
        case ValueTag::Int8:
            return "int8 " + std::to_string(v.integer);
        case ValueTag::Int16:
            return "int16 " + std::to_string(v.integer);
        case ValueTag::Int32:
            return "int32 " + std::to_string(v.integer);
        case ValueTag::Extended: {
            double d = 0;
            // A number that does not convert cleanly to a double is shown as its raw bytes, so the
            // message does not give a misleading value.
            if (ExtendedToDouble(v.extended, d) != ExtendedConversion::Ok) {
                static const char* hex = "0123456789abcdef";
                std::string raw = "extended raw ";
                // Goes from the last stored byte to the first, two digits each: byte 0x3F yields
                // "3f".
                for (auto it = v.extended.bytes.rbegin(); it != v.extended.bytes.rend(); ++it) {
                    raw += hex[*it >> 4];
                    raw += hex[*it & 15];
                }
                return raw;
            }
            char buf[64];
            auto res = std::to_chars(buf, buf + sizeof buf, d);
            // The conversion writes no terminating zero, so the end pointer sets the length.
            return "extended " + std::string(buf, res.ptr);
        }
        case ValueTag::String:
            return "string \"" + v.text + "\"";
        case ValueTag::LongString:
            return "long string \"" + v.text + "\"";
        case ValueTag::Ident:
            return "ident " + v.text;
        case ValueTag::False:
            return "false";
        case ValueTag::True:
            return "true";
    }
    // Reached for a tag outside the cases above, which a cast from a raw byte can produce.
    return "value type " + std::to_string(static_cast<int>(v.tag));
}

bool SamePropertyName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z and leaves other bytes alone, so the result does not depend on the
        // locale.
        auto lower = [](char ch) {
            return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
        };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace zorbrix
