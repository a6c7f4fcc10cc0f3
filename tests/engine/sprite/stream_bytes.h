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
    StreamBytes& raw(std::uint8_t b) {
        w_.u8(b);
        return *this;
    }
    StreamBytes& i32(std::int32_t v) {
        w_.i32(v);
        return *this;
    }
    StreamBytes& shortText(std::string_view s) {
        w_.shortString(s);
        return *this;
    }
    StreamBytes& header(std::string_view className, std::string_view name = "") {
        return shortText(className).shortText(name);
    }
    StreamBytes& name(std::string_view property) { return shortText(property); }
    StreamBytes& int8(std::int8_t v) { return raw(2).raw(static_cast<std::uint8_t>(v)); }
    StreamBytes& int16(std::int16_t v) {
        raw(3);
        w_.i16(v);
        return *this;
    }
    StreamBytes& int32(std::int32_t v) { return raw(4).i32(v); }
    StreamBytes& extended(const Extended80& e) {
        raw(5);
        w_.bytes(e.bytes);
        return *this;
    }
    StreamBytes& extended(double d) { return extended(ExtendedFromDouble(d)); }
    StreamBytes& string(std::string_view s) { return raw(6).shortText(s); }
    StreamBytes& longString(std::string_view s) {
        raw(12);
        w_.string(s);
        return *this;
    }
    StreamBytes& ident(std::string_view s) { return raw(7).shortText(s); }
    StreamBytes& boolean(bool b) { return raw(b ? 9 : 8); }
    StreamBytes& end() { return raw(0); }
    // End of the property list and of the (empty) child list.
    StreamBytes& close() { return end().end(); }

    const std::vector<std::uint8_t>& bytes() const { return w_.data(); }

private:
    ByteWriter w_;
};

}  // namespace zorbrix::test
