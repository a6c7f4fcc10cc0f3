/*
 * Gives positioned access to a file's contents through one span, bytes_, which views either a
 * mapping or the data_ copy. The constructor picks the backing from the mode, and reads and
 * ByteReaders then use only the span. Write updates the file first, then the copy, and points the
 * span at data_ again, since growing the vector can move it.
 */
#include "engine/stream/mission_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/stream/stream_errors.h"

namespace zorbrix {

namespace {

// Reads errno, so it must run before another library call can overwrite it.
std::string reason() {
    return std::strerror(errno);
}

bool readAll(std::FILE* f, std::vector<std::uint8_t>& out) {
    if (std::fseek(f, 0, SEEK_END) != 0) {
        return false;
    }
    long size = std::ftell(f);
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    // An empty file counts as success without calling fread.
    return out.empty() || std::fread(out.data(), 1, out.size(), f) == out.size();
}

}  // namespace

TMissionStream::TMissionStream(std::string fileName, std::uint16_t mode)
    : fileName_(std::move(fileName)), mode_(mode) {
    // Tested before the low bits are masked: 0xFFFF & 3 is 3, which matches neither write mode and
    // would open the file for reading.
    if (mode == FileMode::fmCreate) {
        file_ = std::fopen(fileName_.c_str(), "w+b");
        if (file_ == nullptr) {
            throw EFCreateError("Cannot create file \"" + fileName_ + "\". " + reason());
        }
        writable_ = true;
        return;
    }
    // Sharing bits drop out here: 0x0042 & 3 is 2, read and write.
    const unsigned access = mode & 3u;
    writable_ = access == FileMode::fmOpenWrite || access == FileMode::fmOpenReadWrite;
    // A folder opens like a file here but has no size to read; it is not an archive.
    std::error_code ec;
    // A missing file passes this test and is reported by the open call below, with the system's
    // reason.
    if (std::filesystem::exists(fileName_, ec) && !std::filesystem::is_regular_file(fileName_, ec)) {
        throw EFOpenError("Cannot open file \"" + fileName_ + "\". Not a regular file");
    }
    if (!writable_) {
        // Mapped, not read: only what is looked at costs memory.
        try {
            mapped_ = platform::MappedFile(fileName_);
        } catch (const std::system_error& e) {
            throw EFOpenError("Cannot open file \"" + fileName_ + "\". " + e.code().message());
        }
        bytes_ = mapped_.Bytes();
        return;
    }
    file_ = std::fopen(fileName_.c_str(), "r+b");
    if (file_ == nullptr) {
        throw EFOpenError("Cannot open file \"" + fileName_ + "\". " + reason());
    }
    if (!readAll(file_, data_)) {
        // Saved before fclose, which may change errno.
        std::string why = reason();
        std::fclose(file_);
        file_ = nullptr;
        throw EFOpenError("Cannot open file \"" + fileName_ + "\". " + why);
    }
    bytes_ = data_;
}

// Relies on data_ being declared before bytes_, so the span is taken after the vector has received
// the contents. With file_ null, Writable() is false.
TMissionStream::TMissionStream(std::string name, std::vector<std::uint8_t> contents)
    : fileName_(std::move(name)), mode_(FileMode::fmOpenRead), data_(std::move(contents)), bytes_(data_) {}

TMissionStream::~TMissionStream() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

std::size_t TMissionStream::Read(std::span<std::uint8_t> buffer) {
    // Also keeps the subtraction below from wrapping when the position lies past the end.
    if (position_ >= bytes_.size()) {
        return 0;
    }
    std::size_t n = std::min(buffer.size(), bytes_.size() - position_);
    std::memcpy(buffer.data(), bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void TMissionStream::Write(std::span<const std::uint8_t> bytes) {
    if (!Writable()) {
        throw EWriteError("Stream write error: \"" + fileName_ + "\" is open for reading only");
    }
    if (bytes.empty()) {
        return;
    }
    // The flush brings buffered write errors out here, before the copy and position change; on
    // failure both stay as they were.
    if (std::fseek(file_, static_cast<long>(position_), SEEK_SET) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0) {
        throw EWriteError("Stream write error: \"" + fileName_ + "\". " + reason());
    }
    // Writing 3 bytes at position 10 of a 4-byte stream grows the copy to 13, with bytes 4 to 9
    // zero.
    if (position_ + bytes.size() > data_.size()) {
        data_.resize(position_ + bytes.size(), 0);
    }
    std::memcpy(data_.data() + position_, bytes.data(), bytes.size());
    bytes_ = data_;
    position_ += bytes.size();
}

ByteReader TMissionStream::ReaderAt(std::size_t offset) const {
    // An offset equal to the size is accepted and yields an empty reader; beyond it, the reader is
    // returned already failed instead of throwing.
    if (offset > bytes_.size()) {
        ByteReader r(std::span<const std::uint8_t>(), offset);
        r.Fail("position", "offset outside the file");
        return r;
    }
    return ByteReader(bytes_.subspan(offset), offset);
}

void TMissionStream::ReleaseReadPages() const {
    mapped_.Release();
}

}  // namespace zorbrix
