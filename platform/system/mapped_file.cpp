/*
 * Maps a whole regular file read-only and owns that mapping. The constructor opens, measures and
 * maps the file, throwing std::system_error on failure; moves hand the mapping over, and Unmap
 * ends it.
 */
#include "platform/system/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace zorbrix::platform {
namespace {

// Reads errno, so call it before anything else, such as close, can change it.
std::system_error failure(const std::string& what, const std::string& path) {
    return std::system_error(errno, std::generic_category(), what + " " + path);
}

}  // namespace

MappedFile::MappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw failure("cannot open", path);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const auto error = failure("cannot read the size of", path);
        ::close(fd);
        throw error;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        // fstat succeeded and set no error, so one is supplied for failure to pick up.
        errno = EINVAL;
        throw failure("not a regular file:", path);
    }
    size_ = static_cast<std::size_t>(info.st_size);
    // mmap rejects a length of zero, so an empty file gets no mapping.
    if (size_ > 0) {
        void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) {
            const auto error = failure("cannot map", path);
            ::close(fd);
            size_ = 0;
            throw error;
        }
        data_ = static_cast<const std::uint8_t*>(mapped);
    }
    // The mapping keeps the file's pages reachable on its own.
    ::close(fd);
}

MappedFile::~MappedFile() {
    Unmap();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this check, self-assignment would unmap the data and keep nothing.
    if (this != &other) {
        Unmap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

// The address range stays mapped, so pointers into it remain valid.
void MappedFile::Release() const {
    if (data_ != nullptr) {
        // A private read-only mapping has no changes to lose: the pages are simply read again.
        ::madvise(const_cast<std::uint8_t*>(data_), size_, MADV_DONTNEED);
    }
}

void MappedFile::Unmap() {
    if (data_ != nullptr) {
        ::munmap(const_cast<std::uint8_t*>(data_), size_);
        data_ = nullptr;
        size_ = 0;
    }
}

}  // namespace zorbrix::platform
