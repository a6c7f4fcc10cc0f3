#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "server/update_catalog.h"

namespace zorbrix::server {

// The update catalogue as it is on disk now: read again after catalog.txt or the files folder
// changed, so every server process offers the same files without a restart. The folder is looked
// at no more often than once per interval; a request keeps the catalogue it started with.
// Replace update files by renaming a new file over the old one, which the folder shows.
class CatalogWatch {
public:
    CatalogWatch(std::filesystem::path updatesDir, std::function<void(const std::string&)> log);

    std::shared_ptr<const UpdateCatalog> Current();
    const std::filesystem::path& FilesDir() const { return filesDir_; }

    static constexpr auto kLookInterval = std::chrono::milliseconds(500);

private:
    struct Stamp {
        std::filesystem::file_time_type catalogTime{};
        std::uintmax_t catalogSize = 0;
        std::filesystem::file_time_type folderTime{};
        bool operator==(const Stamp&) const = default;
    };
    Stamp Look() const;
    void Read();

    const std::filesystem::path updatesDir_;
    const std::filesystem::path filesDir_;
    const std::function<void(const std::string&)> log_;
    std::mutex mutex_;
    std::shared_ptr<const UpdateCatalog> catalog_;
    Stamp stamp_;
    std::chrono::steady_clock::time_point nextLook_{};
};

}  // namespace zorbrix::server
