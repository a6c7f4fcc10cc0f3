#pragma once

// Internal to the text library: the only header besides font_resolver.h that names FreeType.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text/glyph_cache.h"

namespace zorbrix::platform {

struct SizeMetrics {
    int ascent = 0;
    int descent = 0;
    int averageCharWidth = 0;
    int underlinePosition = 0;  // pixels below the baseline
    int underlineThickness = 1;
};

inline constexpr std::uint8_t kSyntheticBold = 1;
inline constexpr std::uint8_t kSyntheticItalic = 2;

// Owns FreeType and every face opened, each once, addressed by a small id. Results that do not
// depend on rotation (glyph indices, advances, size metrics) are remembered per face.
class FaceStore {
public:
    FaceStore();
    ~FaceStore();
    FaceStore(const FaceStore&) = delete;
    FaceStore& operator=(const FaceStore&) = delete;

    FT_Library Library() const { return library_; }

    std::optional<std::uint32_t> Open(const std::string& path, int index);

    std::uint32_t GlyphIndex(std::uint32_t face, char32_t ch);
    // Nothing when the face cannot be set to this height.
    const SizeMetrics* MetricsFor(std::uint32_t face, int pixelHeight);
    int Advance(std::uint32_t face, int pixelHeight, std::uint32_t glyph, std::uint8_t synthetic);
    // False when the glyph cannot be loaded or rendered; rotation is in tenths of a degree.
    bool Rasterise(std::uint32_t face, int pixelHeight, int rotation, std::uint32_t glyph,
                   std::uint8_t synthetic, GlyphBitmap& out);

private:
    struct Face {
        FT_Face ft = nullptr;
        bool symbolMap = false;  // a symbol font's characters sit at U+F000 + byte
        int currentHeight = -1;
        std::unordered_map<char32_t, std::uint32_t> glyphs;
        std::unordered_map<int, std::optional<SizeMetrics>> sizes;
        std::unordered_map<std::uint64_t, int> advances;
    };

    bool SetHeight(Face& face, int pixelHeight);
    bool LoadOutline(Face& face, std::uint32_t glyph, std::uint8_t synthetic, bool forceOutline);

    FT_Library library_ = nullptr;
    std::vector<std::unique_ptr<Face>> faces_;
    std::map<std::pair<std::string, int>, std::uint32_t> byFile_;
};

}  // namespace zorbrix::platform
