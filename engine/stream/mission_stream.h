#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/stream/byte_reader.h"
#include "platform/system/mapped_file.h"

namespace zorbrix {

// File open modes as the stored-format callers pass them (the low two bits choose read, write or
// read-and-write; 0x10..0x40 are sharing requests; 0xFFFF creates or truncates).
namespace FileMode {
inline constexpr std::uint16_t fmOpenRead = 0x0000;
inline constexpr std::uint16_t fmOpenWrite = 0x0001;
inline constexpr std::uint16_t fmOpenReadWrite = 0x0002;
inline constexpr std::uint16_t fmShareExclusive = 0x0010;
inline constexpr std::uint16_t fmShareDenyWrite = 0x0020;
inline constexpr std::uint16_t fmShareDenyNone = 0x0040;
inline constexpr std::uint16_t fmCreate = 0xFFFF;
}  // namespace FileMode

// A file stream that also carries the format version of the stream it holds (record readers
// consult it). A stream opened for reading maps its file; one opened for writing reads the bytes
// once and every write goes to the file and to that copy alike. Either way readers get bounded
// ByteReaders over the contents without further file calls. Sharing requests have no meaning here
// and are ignored.
class TMissionStream {
public:
    // Opens FileName with Mode; throws EFOpenError (or EFCreateError for fmCreate) on failure.
    TMissionStream(std::string fileName, std::uint16_t mode);
    // A read-only stream over bytes already in memory; Name stands in for the file name.
    TMissionStream(std::string name, std::vector<std::uint8_t> contents);
    virtual ~TMissionStream();
    TMissionStream(const TMissionStream&) = delete;
    TMissionStream& operator=(const TMissionStream&) = delete;

    const std::string& FileName() const { return fileName_; }
    std::uint16_t Mode() const { return mode_; }
    bool Writable() const { return file_ != nullptr && writable_; }

    std::size_t Size() const { return bytes_.size(); }
    std::size_t Position() const { return position_; }
    // Any position is allowed; reads past the end give nothing, writes past it fill with zeros.
    void Seek(std::size_t position) { position_ = position; }

    // Copies up to buffer.size() bytes from the position and moves past them; returns the count.
    std::size_t Read(std::span<std::uint8_t> buffer);
    // Writes at the position and moves past the bytes. Throws EWriteError when the stream is
    // read-only or the file refuses the bytes. Writing past the end moves the contents, so
    // readers and spans taken earlier must not be used afterwards.
    void Write(std::span<const std::uint8_t> bytes);

    // The whole contents, and readers over them: from the position, or from an absolute offset,
    // always bounded by the end of the file. Offsets in messages are file offsets.
    std::span<const std::uint8_t> Bytes() const { return bytes_; }
    ByteReader Reader() const { return ReaderAt(position_); }
    ByteReader ReaderAt(std::size_t offset) const;
    // Moves the position past what a reader obtained from Reader()/ReaderAt() has consumed.
    void SeekAfter(const ByteReader& reader) { position_ = reader.AbsolutePosition(); }
    // Gives back the memory of a mapped file's pages read so far (they are read again when
    // needed); the contents stay the same. Nothing to give for a stream that holds a copy.
    void ReleaseReadPages() const;

    // The stream's format version (level and interface streams set it from their header).
    std::int32_t Version = 0;

private:
    std::string fileName_;
    std::uint16_t mode_;
    bool writable_ = false;
    std::FILE* file_ = nullptr;
    platform::MappedFile mapped_;
    std::vector<std::uint8_t> data_;
    // The contents: the mapping of a read-only file, otherwise data_.
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace zorbrix
