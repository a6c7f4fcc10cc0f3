/*
 * Reads and writes a stream made of a fixed header followed by records, each a record header and a
 * body with an optional checksum. The constructor opens or borrows the stream and writes or checks
 * the fixed header; after that ReadRecordHeader must precede ReadRecordData, which takes size and
 * checksum from the header last read. Fail is final: it drops the stream, and later record calls
 * return -1 at once.
 */
#include "engine/stream/data_stream.h"

#include <algorithm>
#include <vector>

#include "engine/stream/name_hash.h"
#include "engine/stream/stream_errors.h"

namespace zorbrix {

std::int32_t TDataStreamHeader::First() const {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(Bytes[0]) | (static_cast<std::uint32_t>(Bytes[1]) << 8) |
        (static_cast<std::uint32_t>(Bytes[2]) << 16) | (static_cast<std::uint32_t>(Bytes[3]) << 24));
}

void TDataStreamHeader::WriteTo(ByteWriter& out) const {
    out.Bytes(Bytes);
}

TDataRecordHeader TDataRecordHeader::For(std::span<const std::uint8_t> body, bool checksummed) {
    TDataRecordHeader h;
    h.BodySize = static_cast<std::int32_t>(body.size());
    h.BodySize2 = h.BodySize;
    h.ChecksumFlag = checksummed ? 1 : 0;
    h.Checksum = checksummed ? NameHash(body) : 0;
    return h;
}

// ReadFrom takes the same fields in the same order: four 32-bit numbers, the flag byte, three
// filler bytes and the checksum, 24 bytes in all. Change both together.
void TDataRecordHeader::WriteTo(ByteWriter& out) const {
    out.I32(HeaderSize);
    out.I32(BodySize);
    out.I32(Reserved);
    out.I32(BodySize2);
    out.U8(ChecksumFlag);
    out.Zeros(3);
    out.I32(Checksum);
}

TDataRecordHeader TDataRecordHeader::ReadFrom(ByteReader& in) {
    TDataRecordHeader h;
    h.HeaderSize = in.I32("record header size");
    h.BodySize = in.I32("record body size");
    h.Reserved = in.I32("record header");
    h.BodySize2 = in.I32("record body size");
    h.ChecksumFlag = in.U8("checksum flag");
    in.Skip(3, "record header");
    h.Checksum = in.I32("record checksum");
    return h;
}

TDataStream::TDataStream(const std::string& fileName, std::uint16_t mode, const TDataStreamHeader& header,
                         TMissionStream* archive)
    : expected_(header) {
    try {
        // A given archive is borrowed: its owner must keep it alive while this object uses it, and
        // fileName plays no part.
        if (archive != nullptr) {
            stream_ = archive;
        } else {
            owned_ = std::make_unique<TMissionStream>(fileName, mode);
            stream_ = owned_.get();
        }
        if (mode == FileMode::fmCreate) {
            ByteWriter w;
            expected_.WriteTo(w);
            stream_->Write(w.data());
            return;
        }
        std::array<std::uint8_t, TDataStreamHeader::kSize> read{};
        std::size_t got = stream_->Read(read);
        TDataStreamHeader found;
        found.Bytes = read;
        // A short read fails, but of the full header only the first four bytes have to match.
        if (got != read.size() || found.First() != expected_.First()) {
            Fail();
        }
    } catch (const EStreamError&) {
        Fail();
    }
}

TDataStream::~TDataStream() = default;

// Destroys only a stream opened here; a borrowed archive is merely let go.
void TDataStream::Fail() {
    failed_ = true;
    owned_.reset();
    stream_ = nullptr;
}

std::int32_t TDataStream::ReadRecordHeader(TDataRecordHeader& header) {
    if (failed_) {
        return -1;
    }
    ByteReader in = stream_->Reader();
    TDataRecordHeader h = TDataRecordHeader::ReadFrom(in);
    if (in.Failed() || h.HeaderSize != static_cast<std::int32_t>(TDataRecordHeader::kSize)) {
        Fail();
        return -1;
    }
    // Reached only after the checks, so a bad header leaves the caller's copy and last_ untouched.
    // The body size is not judged until ReadRecordData.
    stream_->SeekAfter(in);
    last_ = h;
    header = h;
    return h.BodySize;
}

std::int32_t TDataStream::ReadRecordData(std::span<std::uint8_t> buffer) {
    if (failed_) {
        return -1;
    }
    // The body size comes from the file: it must fit the caller's buffer.
    if (last_.BodySize < 0 || static_cast<std::size_t>(last_.BodySize) > buffer.size()) {
        Fail();
        return -1;
    }
    ByteReader in = stream_->Reader();
    auto body = in.Bytes(static_cast<std::size_t>(last_.BodySize), "record body");
    // The checksum is tested before the copy, so a damaged body does not reach the caller's
    // buffer. A flag of 0 skips the test.
    if (in.Failed() ||
        (last_.ChecksumFlag != 0 && static_cast<std::int32_t>(NameHash(body)) != last_.Checksum)) {
        Fail();
        return -1;
    }
    std::copy(body.begin(), body.end(), buffer.begin());
    stream_->SeekAfter(in);
    return last_.BodySize;
}

// The caller chooses ChecksumFlag; the sizes and, when the flag is set, the checksum are filled in
// here, even if the write then fails.
std::int32_t TDataStream::WriteRecord(std::span<const std::uint8_t> body, TDataRecordHeader& header) {
    if (failed_) {
        return -1;
    }
    header.HeaderSize = static_cast<std::int32_t>(TDataRecordHeader::kSize);
    header.BodySize = static_cast<std::int32_t>(body.size());
    header.BodySize2 = header.BodySize;
    if (header.ChecksumFlag != 0) {
        header.Checksum = NameHash(body);
    }
    ByteWriter w;
    header.WriteTo(w);
    w.Bytes(body);
    try {
        stream_->Write(w.data());
    } catch (const EStreamError&) {
        Fail();
        return -1;
    }
    return static_cast<std::int32_t>(body.size());
}

// Replaces a record in place, so the body must be exactly as long as the stored one; another
// length would break the position of the records after it. A mismatch returns -1 without Fail, and
// the stream stays usable.
std::int32_t TDataStream::RewriteRecord(std::span<const std::uint8_t> body, TDataRecordHeader& header) {
    if (failed_) {
        return -1;
    }
    ByteReader in = stream_->Reader();
    TDataRecordHeader stored = TDataRecordHeader::ReadFrom(in);
    if (in.Failed() || stored.HeaderSize != static_cast<std::int32_t>(TDataRecordHeader::kSize) ||
        stored.BodySize != static_cast<std::int32_t>(body.size()) || in.Remaining() < body.size()) {
        return -1;
    }
    // The check above made no SeekAfter call, so the write begins where the old header does.
    return WriteRecord(body, header);
}

}  // namespace zorbrix
