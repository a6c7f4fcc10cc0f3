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
    out.bytes(Bytes);
}

TDataRecordHeader TDataRecordHeader::For(std::span<const std::uint8_t> body, bool checksummed) {
    TDataRecordHeader h;
    h.BodySize = static_cast<std::int32_t>(body.size());
    h.BodySize2 = h.BodySize;
    h.ChecksumFlag = checksummed ? 1 : 0;
    h.Checksum = checksummed ? NameHash(body) : 0;
    return h;
}

void TDataRecordHeader::WriteTo(ByteWriter& out) const {
    out.i32(HeaderSize);
    out.i32(BodySize);
    out.i32(Reserved);
    out.i32(BodySize2);
    out.u8(ChecksumFlag);
    out.zeros(3);
    out.i32(Checksum);
}

TDataRecordHeader TDataRecordHeader::ReadFrom(ByteReader& in) {
    TDataRecordHeader h;
    h.HeaderSize = in.i32("record header size");
    h.BodySize = in.i32("record body size");
    h.Reserved = in.i32("record header");
    h.BodySize2 = in.i32("record body size");
    h.ChecksumFlag = in.u8("checksum flag");
    in.skip(3, "record header");
    h.Checksum = in.i32("record checksum");
    return h;
}

TDataStream::TDataStream(const std::string& fileName, std::uint16_t mode, const TDataStreamHeader& header,
                         TMissionStream* archive)
    : expected_(header) {
    try {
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
        if (got != read.size() || found.First() != expected_.First()) {
            fail();
        }
    } catch (const EStreamError&) {
        fail();
    }
}

TDataStream::~TDataStream() = default;

void TDataStream::fail() {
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
    if (in.failed() || h.HeaderSize != static_cast<std::int32_t>(TDataRecordHeader::kSize)) {
        fail();
        return -1;
    }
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
        fail();
        return -1;
    }
    ByteReader in = stream_->Reader();
    auto body = in.bytes(static_cast<std::size_t>(last_.BodySize), "record body");
    if (in.failed() ||
        (last_.ChecksumFlag != 0 && static_cast<std::int32_t>(NameHash(body)) != last_.Checksum)) {
        fail();
        return -1;
    }
    std::copy(body.begin(), body.end(), buffer.begin());
    stream_->SeekAfter(in);
    return last_.BodySize;
}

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
    w.bytes(body);
    try {
        stream_->Write(w.data());
    } catch (const EStreamError&) {
        fail();
        return -1;
    }
    return static_cast<std::int32_t>(body.size());
}

std::int32_t TDataStream::RewriteRecord(std::span<const std::uint8_t> body, TDataRecordHeader& header) {
    if (failed_) {
        return -1;
    }
    ByteReader in = stream_->Reader();
    TDataRecordHeader stored = TDataRecordHeader::ReadFrom(in);
    if (in.failed() || stored.HeaderSize != static_cast<std::int32_t>(TDataRecordHeader::kSize) ||
        stored.BodySize != static_cast<std::int32_t>(body.size()) || in.remaining() < body.size()) {
        return -1;
    }
    return WriteRecord(body, header);
}

}  // namespace zorbrix
