#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/stream/byte_reader.h"
#include "engine/stream/byte_writer.h"
#include "engine/stream/mission_stream.h"

namespace zorbrix {

// 16-byte header of a record stream: int32 16, the bytes 03 "KLA", 8 bytes of the writer's.
// Only the first int32 is compared on reading.
struct TDataStreamHeader {
    static constexpr std::size_t kSize = 16;
    std::array<std::uint8_t, kSize> Bytes{16, 0, 0, 0, 0x03, 'K', 'L', 'A', 0, 0, 0, 0, 0, 0, 0, 0};

    std::int32_t First() const;
    void WriteTo(ByteWriter& out) const;
};

// 24-byte record header: header size 24, body size, 0, body size again, checksum flag byte and
// three zero bytes, checksum (16-bit NameHash of the body, zero-extended; 0 without the flag).
struct TDataRecordHeader {
    static constexpr std::size_t kSize = 24;
    std::int32_t HeaderSize = 24;
    std::int32_t BodySize = 0;
    std::int32_t Reserved = 0;
    std::int32_t BodySize2 = 0;
    std::uint8_t ChecksumFlag = 1;
    std::int32_t Checksum = 0;

    // A header for Body with the checksum flag set and the checksum filled in.
    static TDataRecordHeader For(std::span<const std::uint8_t> body, bool checksummed = true);
    void WriteTo(ByteWriter& out) const;
    static TDataRecordHeader ReadFrom(ByteReader& in);
};

// A record stream over a file it opens itself or over an open archive positioned by the caller
// (it never closes an archive). Any failure sets the error flag; from then on every call returns
// -1 and leaves the file alone.
class TDataStream {
public:
    // Archive null: opens FileName with Mode. Mode fmCreate writes Header at the current
    // position; any other mode reads 16 bytes there and compares their first int32 with Header's.
    TDataStream(const std::string& fileName, std::uint16_t mode, const TDataStreamHeader& header,
                TMissionStream* archive);
    ~TDataStream();

    bool Failed() const { return failed_; }
    TMissionStream* Stream() const { return stream_; }

    // Reads a 24-byte header whose first int32 is 24; returns its body size, or -1.
    std::int32_t ReadRecordHeader(TDataRecordHeader& header);
    // Reads the body of the last header read into Buffer; the body size must lie in
    // 0..Buffer.size() and that many bytes must remain; with the checksum flag the body's
    // NameHash must equal the stored checksum. Returns the bytes read, or -1 (Buffer untouched).
    std::int32_t ReadRecordData(std::span<std::uint8_t> buffer);
    // Sets Header's size field to 24 and, with the checksum flag, its checksum; writes the header
    // and Body. Returns the bytes written, or -1.
    std::int32_t WriteRecord(std::span<const std::uint8_t> body, TDataRecordHeader& header);
    // In-place rewrite of the record at the current position: writes only when the record stored
    // there has header size 24 and the same body size, so the item keeps its length. Returns the
    // bytes written; -1 (nothing written, error flag untouched) when the stored record differs.
    std::int32_t RewriteRecord(std::span<const std::uint8_t> body, TDataRecordHeader& header);

private:
    void Fail();

    TDataStreamHeader expected_;
    std::unique_ptr<TMissionStream> owned_;
    TMissionStream* stream_ = nullptr;
    TDataRecordHeader last_;
    bool failed_ = false;
};

}  // namespace zorbrix
