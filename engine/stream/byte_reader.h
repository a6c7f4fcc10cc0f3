#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace zorbrix {

// Little-endian reader over a byte range that fails stickily: once a read runs past the end,
// every later read fails too and returns zeros, so a caller may read a whole record and check
// ok() once. It never reads outside its range; sub() gives a reader bounded to one record.
class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const std::uint8_t> data, std::size_t baseOffset = 0)
        : data_(data), base_(baseOffset) {}

    bool ok() const { return error_.empty(); }
    bool failed() const { return !error_.empty(); }
    // "offset 1234: expected <field>" for the first failed read; empty while ok.
    const std::string& error() const { return error_; }

    std::size_t size() const { return data_.size(); }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }
    // Offset of the current position in the enclosing file, for messages.
    std::size_t absolutePosition() const { return base_ + pos_; }
    std::span<const std::uint8_t> data() const { return data_; }

    std::uint8_t u8(std::string_view field = "byte") {
        std::uint8_t v = 0;
        raw(&v, 1, field);
        return v;
    }
    std::uint16_t u16(std::string_view field = "16-bit integer") {
        std::uint8_t b[2] = {};
        raw(b, 2, field);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::int16_t i16(std::string_view field = "16-bit integer") {
        return static_cast<std::int16_t>(u16(field));
    }
    std::uint32_t u32(std::string_view field = "32-bit integer") {
        std::uint8_t b[4] = {};
        raw(b, 4, field);
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    std::int32_t i32(std::string_view field = "32-bit integer") {
        return static_cast<std::int32_t>(u32(field));
    }
    std::uint64_t u64(std::string_view field = "64-bit integer") {
        std::uint64_t lo = u32(field);
        std::uint64_t hi = u32(field);
        return lo | (hi << 32);
    }
    std::int64_t i64(std::string_view field = "64-bit integer") {
        return static_cast<std::int64_t>(u64(field));
    }
    float f32(std::string_view field = "single float") {
        std::uint32_t bits = u32(field);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    double f64(std::string_view field = "double float") {
        std::uint64_t bits = u64(field);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    // Exactly n bytes, or an empty span and the error flag when fewer remain.
    std::span<const std::uint8_t> bytes(std::size_t n, std::string_view field = "bytes") {
        if (!ensure(n, field)) {
            return {};
        }
        auto out = data_.subspan(pos_, n);
        pos_ += n;
        return out;
    }
    // An int32 length, then that many 8-bit characters. A negative length or one past the end
    // fails the reader and gives an empty text.
    std::string string(std::string_view field = "string") {
        std::int32_t n = i32(field);
        if (failed()) {
            return {};
        }
        if (n < 0) {
            fail(field, "negative length");
            return {};
        }
        auto b = bytes(static_cast<std::size_t>(n), field);
        return std::string(reinterpret_cast<const char*>(b.data()), b.size());
    }
    // A one-byte length, then the characters (short strings of the property stream).
    std::string shortString(std::string_view field = "short string") {
        std::uint8_t n = u8(field);
        auto b = bytes(n, field);
        return std::string(reinterpret_cast<const char*>(b.data()), b.size());
    }

    void skip(std::size_t n, std::string_view field = "bytes") { bytes(n, field); }
    void seek(std::size_t pos, std::string_view field = "position") {
        if (failed()) {
            return;
        }
        if (pos > data_.size()) {
            fail(field, "offset past the end");
            return;
        }
        pos_ = pos;
    }
    // A reader over the next n bytes; this reader moves past them. Fails both when short.
    ByteReader sub(std::size_t n, std::string_view field = "record") {
        std::size_t at = absolutePosition();
        auto b = bytes(n, field);
        ByteReader r(b, at);
        if (failed()) {
            r.error_ = error_;
        }
        return r;
    }

    // Marks the reader failed with a reason of the caller's (a bad value rather than a short read).
    void fail(std::string_view field, std::string_view reason = "data past the end") {
        if (!failed()) {
            error_ = "offset " + std::to_string(absolutePosition()) + ": " + std::string(reason) + " (" +
                     std::string(field) + ")";
        }
    }

private:
    bool ensure(std::size_t n, std::string_view field) {
        if (failed()) {
            return false;
        }
        if (n > remaining()) {
            fail(field);
            return false;
        }
        return true;
    }
    void raw(void* out, std::size_t n, std::string_view field) {
        if (!ensure(n, field)) {
            std::memset(out, 0, n);
            return;
        }
        std::memcpy(out, data_.data() + pos_, n);
        pos_ += n;
    }

    std::span<const std::uint8_t> data_;
    std::size_t base_ = 0;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace zorbrix
