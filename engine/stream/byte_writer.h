/*
 * Builds binary data by appending to one byte vector. The wider integers are composed from the
 * narrower ones down to single bytes, which makes the output independent of the host's byte order.
 * Floats pass through the integer methods as raw bits, and only Patch32 changes bytes already
 * written.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace zorbrix {

// Little-endian writer into a growing byte buffer; the counterpart of ByteReader.
class ByteWriter {
public:
    std::size_t size() const { return data_.size(); }
    const std::vector<std::uint8_t>& data() const { return data_; }
    std::vector<std::uint8_t> Take() { return std::move(data_); }

    void U8(std::uint8_t v) { data_.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            // Lowest byte first: 0x12345678 is stored as 78 56 34 12.
            U8(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void U64(std::uint64_t v) {
        // The low half goes first, the order in which ByteReader::U64 takes the halves.
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
    void F32(float v) {
        std::uint32_t bits;
        // Copies the bit pattern without converting the number: 1.0f becomes 0x3F800000.
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void F64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U64(bits);
    }
    void Bytes(std::span<const std::uint8_t> b) { data_.insert(data_.end(), b.begin(), b.end()); }
    void Zeros(std::size_t n) { data_.insert(data_.end(), n, 0); }
    // int32 length and the 8-bit characters.
    void String(std::string_view s) {
        I32(static_cast<std::int32_t>(s.size()));
        data_.insert(data_.end(), s.begin(), s.end());
    }
    // One-byte length and the characters; longer texts are cut to 255.
    void ShortString(std::string_view s) {
        std::size_t n = s.size() < 255 ? s.size() : 255;
        U8(static_cast<std::uint8_t>(n));
        data_.insert(data_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // Overwrites an int32 written earlier (a length or offset known only later).
    void Patch32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            // The four bytes must already exist, for instance as a placeholder from U32; at()
            // throws std::out_of_range past the end and never grows the buffer.
            data_.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(v >> (8 * i));
        }
    }

private:
    std::vector<std::uint8_t> data_;
};

}  // namespace zorbrix
