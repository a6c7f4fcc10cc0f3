#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/graphics/surface16.h"
#include "platform/text/text_style.h"

namespace zorbrix::platform {

class TextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The face a family request ends up with.
struct ResolvedFont {
    std::string family;  // as the face names itself, e.g. "Liberation Sans"
    std::string path;
    int faceIndex = 0;
    bool syntheticBold = false;    // the family has no bold face; strokes are thickened
    bool syntheticItalic = false;  // no italic face; glyphs are slanted
};

struct GlyphCacheStats {
    std::size_t hits = 0;
    std::size_t misses = 0;  // glyphs rasterised
    std::size_t entries = 0;
    std::size_t bytes = 0;
};

// Finds typefaces, keeps each face loaded once, and draws text onto RGB565 surfaces with
// anti-aliased glyphs that are cached by face, height, rotation and glyph. One instance serves
// the whole program; it is used from one thread.
//
// A family resolves, case-insensitively, to the first of: a face from a file added with
// addFontFile; the metric-compatible Liberation family for "Arial", "Times New Roman" and
// "Courier New" (and their old "Cyr"/"CE" variants); a face fontconfig knows by that exact
// family; "Liberation Sans"; whatever fontconfig offers for sans-serif.
class FontLibrary {
public:
    // Throws TextError when FreeType cannot start. A missing fontconfig only leaves added files.
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Makes the faces in a font file resolvable by their family names. False when the file
    // cannot be read as a font or is already added.
    bool AddFontFile(const std::string& path);
    // Forgets the faces of an added file. False when it was not added.
    bool RemoveFontFile(const std::string& path);
    // Adds every .ttf, .otf, .ttc and .pfb file directly in the folder; returns how many were added.
    int AddFontFolder(const std::string& folder);

    std::optional<ResolvedFont> Resolve(std::string_view family, FontStyle style = {});

    // Lays the text out in the rectangle by paint.flags and draws it. Returns the box the laid-out
    // lines occupy (before rotation and clipping); empty when there is nothing to draw or no face.
    Rect DrawText(Surface16& target, const Rect& rect, EncodedText text, const FontSpec& font,
                  const TextPaint& paint);

    // The box drawText would return, without drawing.
    Rect MeasureText(const Rect& rect, EncodedText text, const FontSpec& font,
                     std::uint32_t flags = kTextLeft);
    // Width and height of the text as one line (line breaks dropped, prefixes kept as written).
    TextExtent MeasureExtent(EncodedText text, const FontSpec& font);
    std::optional<FontMetrics> Metrics(const FontSpec& font);

    GlyphCacheStats CacheStats() const;
    void ClearGlyphCache();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zorbrix::platform
