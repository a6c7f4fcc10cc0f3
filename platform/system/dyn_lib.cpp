/*
 * Wraps the dl* loader calls: opening by absolute path, symbol lookup, closing on destruction, and
 * finding which file holds an address.
 */
#include "platform/system/dyn_lib.h"

#include <dlfcn.h>

#include <cstdlib>

namespace zorbrix::platform {

std::unique_ptr<DynLib> DynLib::Open(const std::filesystem::path& path, std::string* error) {
    if (!path.is_absolute()) {
        if (error)
            *error = "not an absolute library path: " + path.string();
        return nullptr;
    }
    ::dlerror();
    // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL
    // keeps equal entry point names of different libraries apart.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            const char* why = ::dlerror();
            *error = why ? why : ("cannot load " + path.string());
        }
        return nullptr;
    }
    return std::unique_ptr<DynLib>(new DynLib(handle, path));
}

DynLib::~DynLib() {
    ::dlclose(handle_);
}

void* DynLib::Symbol(const char* name) const {
    return ::dlsym(handle_, name);
}

std::optional<std::filesystem::path> DynLib::PathOfAddress(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return std::nullopt;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::canonical(info.dli_fname, ec);
    // Reached when links cannot be resolved; success clears ec, so the next check judges only this
    // call.
    if (ec)
        p = std::filesystem::absolute(info.dli_fname, ec);
    if (ec)
        return std::nullopt;
    return p;
}

}  // namespace zorbrix::platform
