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

    bool Ok() const { return error_.empty(); }
    bool Failed() const { return !error_.empty(); }
    // "offset 1234: expected <field>" for the first failed read; empty while ok.
    const std::string& Error() const { return error_; }

    std::size_t size() const { return data_.size(); }
    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return data_.size() - pos_; }
    // Offset of the current position in the enclosing file, for messages.
    std::size_t AbsolutePosition() const { return base_ + pos_; }
    std::span<const std::uint8_t> data() const { return data_; }

    std::uint8_t U8(std::string_view field = "byte") {
        std::uint8_t v = 0;
        Raw(&v, 1, field);
        return v;
    }
    std::uint16_t U16(std::string_view field = "16-bit integer") {
        std::uint8_t b[2] = {};
        Raw(b, 2, field);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::int16_t I16(std::string_view field = "16-bit integer") {
        return static_cast<std::int16_t>(U16(field));
    }
    std::uint32_t U32(std::string_view field = "32-bit integer") {
        std::uint8_t b[4] = {};
        Raw(b, 4, field);
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    std::int32_t I32(std::string_view field = "32-bit integer") {
        return static_cast<std::int32_t>(U32(field));
    }
    std::uint64_t U64(std::string_view field = "64-bit integer") {
        std::uint64_t lo = U32(field);
        std::uint64_t hi = U32(field);
        return lo | (hi << 32);
    }
    std::int64_t I64(std::string_view field = "64-bit integer") {
        return static_cast<std::int64_t>(U64(field));
    }
    float F32(std::string_view field = "single float") {
        std::uint32_t bits = U32(field);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    double F64(std::string_view field = "double float") {
        std::uint64_t bits = U64(field);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    // Exactly n bytes, or an empty span and the error flag when fewer remain.
    std::span<const std::uint8_t> Bytes(std::size_t n, std::string_view field = "bytes") {
        if (!Ensure(n, field)) {
            return {};
        }
        auto out = data_.subspan(pos_, n);
        pos_ += n;
        return out;
    }
    // An int32 length, then that many 8-bit characters. A negative length or one past the end
    // fails the reader and gives an empty text.
    std::string String(std::string_view field = "string") {
        std::int32_t n = I32(field);
        if (Failed()) {
            return {};
        }
        if (n < 0) {
            Fail(field, "negative length");
            return {};
        }
        auto b = Bytes(static_cast<std::size_t>(n), field);
        return std::string(reinterpret_cast<const char*>(b.data()), b.size());
    }
    // A one-byte length, then the characters (short strings of the property stream).
    std::string ShortString(std::string_view field = "short string") {
        std::uint8_t n = U8(field);
        auto b = Bytes(n, field);
        return std::string(reinterpret_cast<const char*>(b.data()), b.size());
    }

    void Skip(std::size_t n, std::string_view field = "bytes") { Bytes(n, field); }
    void Seek(std::size_t pos, std::string_view field = "position") {
        if (Failed()) {
            return;
        }
        if (pos > data_.size()) {
            Fail(field, "offset past the end");
            return;
        }
        pos_ = pos;
    }
    // A reader over the next n bytes; this reader moves past them. Fails both when short.
    ByteReader Sub(std::size_t n, std::string_view field = "record") {
        std::size_t at = AbsolutePosition();
        auto b = Bytes(n, field);
        ByteReader r(b, at);
        if (Failed()) {
            r.error_ = error_;
        }
        return r;
    }

    // Marks the reader failed with a reason of the caller's (a bad value rather than a short read).
    void Fail(std::string_view field, std::string_view reason = "data past the end") {
        if (!Failed()) {
            error_ = "offset " + std::to_string(AbsolutePosition()) + ": " + std::string(reason) + " (" +
                     std::string(field) + ")";
        }
    }

private:
    bool Ensure(std::size_t n, std::string_view field) {
        if (Failed()) {
            return false;
        }
        if (n > Remaining()) {
            Fail(field);
            return false;
        }
        return true;
    }
    void Raw(void* out, std::size_t n, std::string_view field) {
        if (!Ensure(n, field)) {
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
