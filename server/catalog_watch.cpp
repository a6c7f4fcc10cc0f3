/*
 * Hands out a shared, immutable catalogue and builds a new one when the times and size noted from
 * disk differ from the last ones. There is no background thread: the caller of Current does the
 * look and any rereading while holding the mutex, so other callers wait for it.
 */
#include "server/catalog_watch.h"

#include <vector>

namespace zorbrix::server {

CatalogWatch::CatalogWatch(std::filesystem::path updatesDir, std::function<void(const std::string&)> log)
    : updatesDir_(std::move(updatesDir)), filesDir_(updatesDir_ / "files"), log_(std::move(log)) {
    std::lock_guard lock(mutex_);
    // The stamp is taken before reading, so a change made during the read differs from it and is
    // noticed at a later look.
    stamp_ = Look();
    Read();
    nextLook_ = std::chrono::steady_clock::now() + kLookInterval;
}

CatalogWatch::Stamp CatalogWatch::Look() const {
    std::error_code ec;
    Stamp s;
    const auto catalog = updatesDir_ / "catalog.txt";
    s.catalogTime = std::filesystem::last_write_time(catalog, ec);
    s.catalogSize = ec ? 0 : std::filesystem::file_size(catalog, ec);
    s.folderTime = std::filesystem::last_write_time(filesDir_, ec);
    return s;
}

void CatalogWatch::Read() {
    std::vector<std::string> problems;
    catalog_ = std::make_shared<const UpdateCatalog>(updatesDir_, &problems);
    for (const auto& p : problems) {
        if (log_) {
            log_("update catalog: " + p);
        }
    }
}

std::shared_ptr<const UpdateCatalog> CatalogWatch::Current() {
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    if (now >= nextLook_) {
        nextLook_ = now + kLookInterval;
        Stamp s = Look();
        if (!(s == stamp_)) {
            stamp_ = s;
            Read();
        }
    }
    return catalog_;
}

}  // namespace zorbrix::server
