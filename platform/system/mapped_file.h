#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zorbrix::platform {

// A whole file mapped read-only into memory. Pages come from the system's file cache when first
// read, so a large archive of which a run reads a part costs only that part, and the pages can be
// given back (Release) once what was read from them has been decoded.
class MappedFile {
public:
    MappedFile() = default;
    // Maps the regular file Path; throws std::system_error when it cannot be opened or mapped.
    // An empty file gives empty bytes.
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }
    // Drops the pages read so far from this process; a later read fetches them again from the
    // file cache. The bytes seen stay the same.
    void Release() const;

private:
    void Unmap();

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace zorbrix::platform
