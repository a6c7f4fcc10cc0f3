/*
 * Helpers for the stream tests: a throwaway folder, file reading and writing, byte lists from
 * plain numbers, and names that collide in the directory hash. TempDir makes its folder on
 * construction and deletes it on destruction, so files written there last only as long as the
 * object.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/stream/name_hash.h"

namespace zorbrix::test {

// A private folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::random_device random;
        for (;;) {
            path_ = std::filesystem::temp_directory_path() /
                    ("zorbrix-stream-" + std::to_string(random()) + std::to_string(random()));
            // create_directory is false when the folder exists, so a clash just tries again.
            if (std::filesystem::create_directory(path_)) {
                std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::replace);
                break;
            }
        }
    }
    ~TempDir() {
        // The error_code form reports a failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::string p = File(name);
        // An older file of that name is emptied first. The stream closes on return, so the caller
        // can open the path at once.
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p;
    }

private:
    std::filesystem::path path_;
};

inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Count names of the form Prefix + number that share the bucket of the first one found.
inline std::vector<std::string> NamesInOneBucket(const std::string& prefix, std::size_t count) {
    std::vector<std::string> names;
    // Number 0 sets the bucket and is itself the first match, so "Sec" gives "Sec0" first.
    std::uint8_t bucket = NameBucket(prefix + "0");
    for (int i = 0; names.size() < count; ++i) {
        std::string n = prefix + std::to_string(i);
        if (NameBucket(n) == bucket) {
            names.push_back(n);
        }
    }
    return names;
}

// Takes int so that letters and numbers mix without casts; only the low 8 bits of each are kept.
inline std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

}  // namespace zorbrix::test
