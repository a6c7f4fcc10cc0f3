#include "engine/stream/mission_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/stream/stream_errors.h"

namespace zorbrix {

namespace {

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
    return out.empty() || std::fread(out.data(), 1, out.size(), f) == out.size();
}

}  // namespace

TMissionStream::TMissionStream(std::string fileName, std::uint16_t mode)
    : fileName_(std::move(fileName)), mode_(mode) {
    if (mode == FileMode::fmCreate) {
        file_ = std::fopen(fileName_.c_str(), "w+b");
        if (file_ == nullptr) {
            throw EFCreateError("Cannot create file \"" + fileName_ + "\". " + reason());
        }
        writable_ = true;
        return;
    }
    const unsigned access = mode & 3u;
    writable_ = access == FileMode::fmOpenWrite || access == FileMode::fmOpenReadWrite;
    // A folder opens like a file here but has no size to read; it is not an archive.
    std::error_code ec;
    if (std::filesystem::exists(fileName_, ec) && !std::filesystem::is_regular_file(fileName_, ec)) {
        throw EFOpenError("Cannot open file \"" + fileName_ + "\". Not a regular file");
    }
    file_ = std::fopen(fileName_.c_str(), writable_ ? "r+b" : "rb");
    if (file_ == nullptr) {
        throw EFOpenError("Cannot open file \"" + fileName_ + "\". " + reason());
    }
    if (!readAll(file_, data_)) {
        std::string why = reason();
        std::fclose(file_);
        file_ = nullptr;
        throw EFOpenError("Cannot open file \"" + fileName_ + "\". " + why);
    }
    if (!writable_) {
        // Everything is in memory now; a reading stream needs no open file.
        std::fclose(file_);
        file_ = nullptr;
    }
}

TMissionStream::TMissionStream(std::string name, std::vector<std::uint8_t> contents)
    : fileName_(std::move(name)), mode_(FileMode::fmOpenRead), data_(std::move(contents)) {}

TMissionStream::~TMissionStream() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

std::size_t TMissionStream::Read(std::span<std::uint8_t> buffer) {
    if (position_ >= data_.size()) {
        return 0;
    }
    std::size_t n = std::min(buffer.size(), data_.size() - position_);
    std::memcpy(buffer.data(), data_.data() + position_, n);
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
    if (std::fseek(file_, static_cast<long>(position_), SEEK_SET) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0) {
        throw EWriteError("Stream write error: \"" + fileName_ + "\". " + reason());
    }
    if (position_ + bytes.size() > data_.size()) {
        data_.resize(position_ + bytes.size(), 0);
    }
    std::memcpy(data_.data() + position_, bytes.data(), bytes.size());
    position_ += bytes.size();
}

ByteReader TMissionStream::ReaderAt(std::size_t offset) const {
    if (offset > data_.size()) {
        ByteReader r(std::span<const std::uint8_t>(), offset);
        r.Fail("position", "offset outside the file");
        return r;
    }
    return ByteReader(std::span<const std::uint8_t>(data_).subspan(offset), offset);
}

}  // namespace zorbrix
