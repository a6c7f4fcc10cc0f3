/*
 * Gives a test its own randomly named folder under the system's temporary directory and deletes it
 * with its contents at the end of the object's life.
 */
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace zorbrix::netquill::testing {

class TempFolder {
public:
    explicit TempFolder(const std::string& tag = "netquill") {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("zorbrix-" + tag + "-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With an error code, remove_all reports failure without throwing from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace zorbrix::netquill::testing
