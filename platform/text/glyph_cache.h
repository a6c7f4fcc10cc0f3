#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zorbrix::platform {

// A rasterised glyph: 8-bit coverage, placed relative to the pen position on the baseline.
struct GlyphBitmap {
    int left = 0;  // from the pen to the first column
    int top = 0;   // from the baseline up to the first row
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width * height, top row first
};

struct GlyphKey {
    std::uint32_t face = 0;
    std::uint32_t glyph = 0;
    std::uint16_t pixelHeight = 0;
    std::uint16_t rotation = 0;  // tenths of a degree, 0 to 3599
    std::uint8_t synthetic = 0;  // bit 0 bold, bit 1 italic
    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& k) const {
        std::uint64_t h = (std::uint64_t{k.face} << 32) ^ k.glyph;
        h ^= (std::uint64_t{k.pixelHeight} << 20) ^ (std::uint64_t{k.rotation} << 4) ^ k.synthetic;
        h *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// Glyph bitmaps by face, height, rotation and glyph. When the stored bitmaps pass the byte budget
// the whole cache is dropped at the next insertion: text that changes size or angle every frame
// must not grow memory without bound, and steady text refills it within a frame.
class GlyphCache {
public:
    explicit GlyphCache(std::size_t byteBudget = 32u << 20) : budget_(byteBudget) {}

    // Counts a hit or a miss. The pointer stays valid until the next insert or clear.
    const GlyphBitmap* Find(const GlyphKey& key);
    const GlyphBitmap& Insert(const GlyphKey& key, GlyphBitmap bitmap);
    void clear();

    std::size_t Hits() const { return hits_; }
    std::size_t Misses() const { return misses_; }
    std::size_t Entries() const { return map_.size(); }
    std::size_t Bytes() const { return bytes_; }

private:
    std::unordered_map<GlyphKey, GlyphBitmap, GlyphKeyHash> map_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::size_t hits_ = 0;
    std::size_t misses_ = 0;
};

}  // namespace zorbrix::platform
