/*
 * Stores rasterised glyphs under a byte budget, emptying the map when a new one would not fit.
 */
#include "platform/text/glyph_cache.h"

#include <utility>

namespace zorbrix::platform {

namespace {

constexpr std::size_t kEntryOverhead = sizeof(GlyphKey) + sizeof(GlyphBitmap) + 32;

}  // namespace

const GlyphBitmap* GlyphCache::Find(const GlyphKey& key) {
    const auto it = map_.find(key);
    if (it == map_.end()) {
        ++misses_;
        return nullptr;
    }
    ++hits_;
    return &it->second;
}

const GlyphBitmap& GlyphCache::Insert(const GlyphKey& key, GlyphBitmap bitmap) {
    const std::size_t size = bitmap.coverage.size() + kEntryOverhead;
    // Checked before storing, so the returned reference survives the purge, and a bitmap larger
    // than the whole budget is still kept.
    if (bytes_ + size > budget_) {
        map_.clear();
        bytes_ = 0;
    }
    auto [it, inserted] = map_.insert_or_assign(key, std::move(bitmap));
    if (inserted) {
        bytes_ += size;
    }
    return it->second;
}

// The hit and miss counts carry on across a clear.
void GlyphCache::clear() {
    map_.clear();
    bytes_ = 0;
}

}  // namespace zorbrix::platform
