/*
 * Replaces files so that the contents are on disk before the name points at them. Both public
 * functions end in RenameIntoPlace, which renames the temporary over the target and then flushes
 * the folder. They differ in who makes the temporary: ReplaceFile flushes one the caller has
 * finished, while WriteFileReplacing creates, fills and flushes its own.
 */
#include "platform/system/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zorbrix::platform {

namespace {

std::string Failure(std::string_view what, const std::filesystem::path& path, int code) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(code);
}

void Report(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

// A descriptor that closes itself; Close reports whether the last writes reached the file.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Gives up the descriptor before closing it, so the destructor does not close the same number
    // again, even when close reports an error. Call it only while Valid.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// A signal can interrupt the flush, so EINTR repeats it; any other error is left in errno for the
// caller.
bool Sync(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write may take only part of the data: if 3 of 10 bytes went out, the next round sends
        // the remaining 7.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& file, std::string* error) {
    std::filesystem::path folder = file.parent_path();
    // A bare file name has no parent path, and opening an empty path would fail, so the current
    // folder is used.
    if (folder.empty()) {
        folder = ".";
    }
    FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid() || !Sync(dir.Get())) {
        Report(error, Failure("cannot flush the folder", folder, errno));
        return false;
    }
    return true;
}

// The rename and the folder's flush, which makes the new name itself last.
bool RenameIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& target,
                     std::string* error) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        // The message is built before the unlink, which could overwrite errno.
        Report(error, Failure("cannot replace", target, errno));
        ::unlink(temporary.c_str());
        return false;
    }
    return SyncFolder(target, error);
}

}  // namespace

bool ReplaceFile(const std::filesystem::path& temporary, const std::filesystem::path& target,
                 std::string* error) {
    // The error code comes in as an argument, so it is read before the clean-up calls can change
    // errno.
    auto fail = [&](std::string_view what, int code) {
        Report(error, Failure(what, temporary, code));
        ::unlink(temporary.c_str());
        return false;
    };
    // The data reaches the disk before the name does: otherwise a crash right after the rename
    // can leave the file empty.
    FileHandle file(::open(temporary.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.Valid()) {
        return fail("cannot open", errno);
    }
    if (!Sync(file.Get())) {
        return fail("cannot flush", errno);
    }
    file.Close();
    return RenameIntoPlace(temporary, target, error);
}

bool WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes, std::string* error,
                        unsigned mode) {
    // A fresh name of its own, so that two writers never share a temporary.
    std::string name = target.string() + ".XXXXXX";
    // mkostemp replaces the X characters in name itself, so temp may be copied from it only after
    // this call.
    FileHandle file(::mkostemp(name.data(), O_CLOEXEC));
    const std::filesystem::path temp = name;
    if (!file.Valid()) {
        Report(error, Failure("cannot create", temp, errno));
        return false;
    }
    auto fail = [&](int code) {
        Report(error, Failure("cannot write", temp, code));
        ::unlink(temp.c_str());
        return false;
    };
    // mkostemp creates the file for its owner alone, so the mode is set explicitly, and unlike a
    // mode given to open it is not cut by the umask. The chain stops at the first failure, so
    // errno belongs to that step.
    if (::fchmod(file.Get(), static_cast<mode_t>(mode)) != 0 || !WriteAll(file.Get(), bytes) ||
        !Sync(file.Get())) {
        return fail(errno);
    }
    if (!file.Close()) {
        return fail(errno);
    }
    return RenameIntoPlace(temp, target, error);
}

}  // namespace zorbrix::platform
