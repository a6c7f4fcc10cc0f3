#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zorbrix::platform {

// One loaded shared library; unloaded when destroyed.
class DynLib {
public:
    // Only an absolute path is accepted: a bare name would be looked up along the library search
    // path or, with a relative path, in whatever the current folder happens to be.
    static std::unique_ptr<DynLib> Open(const std::filesystem::path& path, std::string* error = nullptr);

    DynLib(const DynLib&) = delete;
    DynLib& operator=(const DynLib&) = delete;
    ~DynLib();

    const std::filesystem::path& Path() const { return path_; }
    // Null when the library exports no such name.
    void* Symbol(const char* name) const;
    template <typename Fn>
    Fn Function(const char* name) const {
        return reinterpret_cast<Fn>(Symbol(name));
    }

    // The file of the loaded library (or program) that holds `address`; a library uses it with
    // the address of one of its own functions to learn where it lies.
    static std::optional<std::filesystem::path> PathOfAddress(const void* address);

private:
    DynLib(void* handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}
    void* handle_;
    std::filesystem::path path_;
};

}  // namespace zorbrix::platform
