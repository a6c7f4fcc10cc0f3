/*
 * Appends tags, lengths and values to one buffer in the order of the calls, which can be chained
 * because each returns the builder. Nothing checks that the result is well formed.
 */
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/sprite/extended_float.h"
#include "engine/stream/byte_writer.h"

namespace zorbrix::test {

// Builds component streams byte by byte, including malformed ones the writer would refuse.
class StreamBytes {
public:
    StreamBytes& Raw(std::uint8_t b) {
        w_.U8(b);
        return *this;
    }
    StreamBytes& I32(std::int32_t v) {
        w_.I32(v);
        return *this;
    }
    StreamBytes& ShortText(std::string_view s) {
        w_.ShortString(s);
        return *this;
    }
    // An empty component name is still written, as a zero length: Header("T") gives 1, 'T', 0.
    StreamBytes& Header(std::string_view className, std::string_view name = "") {
        return ShortText(className).ShortText(name);
    }
    StreamBytes& Name(std::string_view property) { return ShortText(property); }
    // Tag, then the value in two's complement: -5 becomes 2, 0xFB.
    StreamBytes& Int8(std::int8_t v) { return Raw(2).Raw(static_cast<std::uint8_t>(v)); }
    StreamBytes& Int16(std::int16_t v) {
        Raw(3);
        w_.I16(v);
        return *this;
    }
    StreamBytes& Int32(std::int32_t v) { return Raw(4).I32(v); }
    StreamBytes& Extended(const Extended80& e) {
        Raw(5);
        w_.Bytes(e.bytes);
        return *this;
    }
    StreamBytes& Extended(double d) { return Extended(ExtendedFromDouble(d)); }
    StreamBytes& String(std::string_view s) { return Raw(6).ShortText(s); }
    StreamBytes& LongString(std::string_view s) {
        Raw(12);
        w_.String(s);
        return *this;
    }
    StreamBytes& Ident(std::string_view s) { return Raw(7).ShortText(s); }
    // The tag is itself the value, so no data byte follows.
    StreamBytes& Boolean(bool b) { return Raw(b ? 9 : 8); }
    StreamBytes& end() { return Raw(0); }
    // End of the property list and of the (empty) child list.
    StreamBytes& Close() { return end().end(); }

    // The reference lives only as long as the builder, so copy the bytes when the chain starts
    // from a temporary.
    const std::vector<std::uint8_t>& Contents() const { return w_.data(); }

private:
    ByteWriter w_;
};

}  // namespace zorbrix::test
