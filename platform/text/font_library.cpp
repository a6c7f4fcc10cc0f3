/*
 * Draws and measures text on 16-bit surfaces. Prepare picks a face, decodes the text, finds a
 * glyph and advance for each character, breaks lines and places them; measuring stops there, and
 * DrawText goes on to Draw, so both give the same box. Prepare leaves its results partly in
 * Prepared and partly in scratch arrays shared by every call, so Draw must follow the Prepare of
 * the same text with no other in between. Nothing is locked, so one library must not be used by
 * two threads at once.
 */
#include "platform/text/font_library.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "platform/text/codepage.h"
#include "platform/text/face_store.h"
#include "platform/text/font_resolver.h"
#include "platform/text/glyph_blit.h"
#include "platform/text/glyph_cache.h"
#include "platform/text/text_layout.h"
#include "platform/text/utf8.h"

namespace zorbrix::platform {

namespace {

constexpr int kDefaultPixelHeight = 16;
constexpr std::string_view kFallbackFamily = "Liberation Sans";
// Also keeps heights well inside the 16-bit fields of the glyph and advance keys.
constexpr int kMaxPixelHeight = 1024;

// Zero and negative heights mean the default, so -13 gives 16, and 5000 is held at 1024.
int effectiveHeight(int pixelHeight) {
    if (pixelHeight <= 0) {
        return kDefaultPixelHeight;
    }
    return std::min(pixelHeight, kMaxPixelHeight);
}

// Rectangles from data may be anywhere; keeping coordinates within this range keeps every sum
// of a coordinate and a line width or block height inside int.
constexpr int kCoordinateLimit = 1 << 26;

// Takes long long so that callers can form a sum or product at full width before it is narrowed.
int clampCoordinate(long long v) {
    return static_cast<int>(std::clamp<long long>(v, -kCoordinateLimit, kCoordinateLimit));
}

Rect clampRect(const Rect& r) {
    return Rect{clampCoordinate(r.left), clampCoordinate(r.top), clampCoordinate(r.right),
                clampCoordinate(r.bottom)};
}

// Brings any angle in tenths of a degree into 0-3599: -450 becomes 3150. Equal angles thus share
// cached glyphs, and the value fits the key's 16 bits.
int normalisedRotation(int escapement) {
    const int r = escapement % 3600;
    return r < 0 ? r + 3600 : r;
}

// A charset means 8-bit text in its code page; without one the bytes are read as UTF-8.
void decodeText(EncodedText text, std::u32string& out) {
    if (text.charset) {
        out = decodeToUtf32(text.bytes, codePageForCharset(*text.charset));
    } else {
        out = decodeUtf8(text.bytes);
    }
}

struct FaceChoice {
    std::uint32_t face = 0;
    std::uint8_t synthetic = 0;
};

// The face is held per character, since one line may mix the chosen face with the fallback.
struct CharGlyph {
    FaceChoice face;
    std::uint32_t glyph = 0;
};

// Characters below the space are layout controls or have no picture; they never send a
// lookup to the fallback face.
bool wantsFallback(char32_t ch) {
    return ch >= 0x20 && ch != 0x7F;
}

}  // namespace

// At 96 pixels and 72 points to the inch, rounded to nearest: 12 points give 16 and 10 give 13.
// The sign is kept, so -10 gives -13.
int pixelHeightForPoints(int points) {
    const long long scaled = static_cast<long long>(points) * 96;
    return static_cast<int>(scaled >= 0 ? (scaled + 36) / 72 : -((-scaled + 36) / 72));
}

struct FontLibrary::Impl {
    // Must stay declared before resolver, which is built from this store's FreeType handle and is
    // destroyed before it.
    FaceStore faces;
    FontResolver resolver{faces.Library()};
    GlyphCache cache;
    // Remembers failed lookups as well, so a missing family is not searched for on each call.
    // Adding or removing a font file empties it.
    std::unordered_map<std::string, std::optional<FaceChoice>> choices;

    // Scratch storage reused by every call, so steady per-frame text allocates little.
    std::u32string decoded;
    // Runs in step with glyphs and layout.x: one index stands for the same character in the three.
    std::vector<LayoutChar> chars;
    std::vector<CharGlyph> glyphs;
    TextLayout layout;

    // The metrics pointer leads into the FaceStore's own table, so it is not owned here.
    struct Prepared {
        FaceChoice choice;
        int height = 0;
        const SizeMetrics* metrics = nullptr;
        Rect box;  // laid-out lines in surface coordinates, unrotated
    };

    std::optional<FaceChoice> Choose(const std::string& family, FontStyle style) {
        std::string key = foldFamily(family);
        // One closing digit holds the style, 0 plain, 1 bold, 2 italic, 3 both, so the styles of a
        // family get separate entries.
        key.push_back(static_cast<char>('0' + (style.bold ? 1 : 0) + (style.italic ? 2 : 0)));
        if (const auto it = choices.find(key); it != choices.end()) {
            return it->second;
        }
        std::optional<FaceChoice> choice;
        if (const std::optional<ResolvedFont> resolved = resolver.Resolve(family, style)) {
            if (const std::optional<std::uint32_t> face = faces.Open(resolved->path, resolved->faceIndex)) {
                choice = FaceChoice{
                    *face, static_cast<std::uint8_t>((resolved->syntheticBold ? kSyntheticBold : 0) |
                                                     (resolved->syntheticItalic ? kSyntheticItalic : 0))};
            }
        }
        choices.emplace(std::move(key), choice);
        return choice;
    }

    // Decodes, measures and breaks the text into lines placed in rect; false when nothing can
    // be drawn.
    bool Prepare(const Rect& rect, EncodedText text, const FontSpec& font, std::uint32_t flags,
                 Prepared& out) {
        const std::optional<FaceChoice> choice = Choose(font.family, font.style);
        if (!choice || text.bytes.empty()) {
            return false;
        }
        out.choice = *choice;
        out.height = effectiveHeight(font.pixelHeight);
        out.metrics = faces.MetricsFor(choice->face, out.height);
        if (out.metrics == nullptr) {
            return false;
        }
        decodeText(text, decoded);
        if ((flags & kTextNoPrefix) != 0) {
            withoutPrefixes(decoded, chars);
        } else {
            applyPrefixes(decoded, chars);
        }
        // Characters the chosen face lacks come from the fallback face, as a text in a charset
        // the face does not cover would still be drawn in some face that has it.
        std::optional<FaceChoice> fallback;
        // Tells "not tried yet" from "tried and found nothing", so the fallback is looked up at
        // most once per text, and only when a character needs it.
        bool fallbackChosen = false;
        glyphs.resize(chars.size());
        for (std::size_t i = 0; i < chars.size(); ++i) {
            // A tab is looked up as a space, so a face without a tab glyph does not supply its
            // missing-character picture. The entry in chars stays a tab for the layout.
            const char32_t ch = chars[i].ch == U'\t' ? U' ' : chars[i].ch;
            CharGlyph g{*choice, faces.GlyphIndex(choice->face, ch)};
            if (g.glyph == 0 && wantsFallback(ch)) {
                if (!fallbackChosen) {
                    fallback = Choose(std::string(kFallbackFamily), font.style);
                    fallbackChosen = true;
                }
                // The same face would give the same miss. If the fallback lacks the character too,
                // glyph 0 of the chosen face stays.
                if (fallback && fallback->face != choice->face) {
                    if (const std::uint32_t other = faces.GlyphIndex(fallback->face, ch); other != 0) {
                        g = CharGlyph{*fallback, other};
                    }
                }
            }
            glyphs[i] = g;
            // Taken from the face that will draw the character, and set before layoutText, which
            // breaks lines by these widths.
            chars[i].advance = faces.Advance(g.face.face, out.height, g.glyph, g.face.synthetic);
        }
        LayoutParams params;
        params.flags = flags;
        params.width = rect.Width();
        // Tab stops stand eight average characters apart: 56 pixels when the average is 7.
        params.tabWidth = 8 * out.metrics->averageCharWidth;
        params.spaceAdvance =
            faces.Advance(choice->face, out.height, faces.GlyphIndex(choice->face, U' '), choice->synthetic);
        layoutText(chars, params, layout);

        // The chosen face sets the line height even where fallback glyphs appear, so line spacing
        // stays even.
        const int lineHeight = out.metrics->ascent + out.metrics->descent;
        const int blockHeight =
            clampCoordinate(static_cast<long long>(lineHeight) * static_cast<long long>(layout.lines.size()));
        int top = rect.top;
        // Vertical alignment counts only for single-line text; other text starts at rect.top. With
        // top 10, bottom 40 and a 16-pixel block, bottom alignment starts at 24 and centring at
        // 17. Bottom wins if both flags are set.
        if ((flags & kTextSingleLine) != 0) {
            if ((flags & kTextBottom) != 0) {
                top = rect.bottom - blockHeight;
            } else if ((flags & kTextVCenter) != 0) {
                top = rect.top + (rect.Height() - blockHeight) / 2;
            }
        }
        // Starts with no width at the left edge; the loop below stretches it round the lines.
        out.box = Rect{rect.left, top, rect.left, top + blockHeight};
        lineLefts.resize(layout.lines.size());
        for (std::size_t l = 0; l < layout.lines.size(); ++l) {
            const int w = layout.lines[l].width;
            int left = rect.left;
            if ((flags & kTextRight) != 0) {
                left = rect.right - w;
            } else if ((flags & kTextCenter) != 0) {
                // A line wider than the rectangle hangs over both sides: 140 pixels in 100 start
                // 20 to the left of it.
                left = rect.left + (rect.Width() - w) / 2;
            }
            lineLefts[l] = left;
            // The first line sets the edge outright, because a centred or right-aligned line may
            // begin to the right of rect.left.
            if (l == 0 || left < out.box.left) {
                out.box.left = left;
            }
            out.box.right = std::max(out.box.right, left + w);
        }
        return true;
    }

    // The left edge of each line, written by Prepare and read by Draw.
    std::vector<int> lineLefts;

    // The rotation must already be normalised, since it is part of the key. Draw finishes with the
    // returned bitmap before it asks for the next one.
    const GlyphBitmap* BitmapOf(const Prepared& p, int rotation, const CharGlyph& g) {
        const GlyphKey key{g.face.face, g.glyph, static_cast<std::uint16_t>(p.height),
                           static_cast<std::uint16_t>(rotation), g.face.synthetic};
        if (const GlyphBitmap* found = cache.Find(key)) {
            return found;
        }
        GlyphBitmap bitmap;
        if (!faces.Rasterise(g.face.face, p.height, rotation, g.glyph, g.face.synthetic, bitmap)) {
            // A glyph that cannot be drawn is cached as an empty bitmap: it is not tried again on
            // each frame, and Draw skips it by its zero width.
            bitmap = GlyphBitmap{};
        }
        return &cache.Insert(key, std::move(bitmap));
    }

    void Draw(Surface16& target, const Rect& rect, const FontSpec& font, const TextPaint& paint,
              const Prepared& p) {
        const int rotation = normalisedRotation(font.escapement);
        Rect clip = target.Clip();
        if (paint.clip) {
            clip = clip.Intersect(*paint.clip);
        }
        // Turned text may leave its layout rectangle, so the rectangle clips only unrotated text.
        if (rotation == 0 && (paint.flags & kTextNoClip) == 0) {
            clip = clip.Intersect(rect);
        }
        if (clip.empty()) {
            return;
        }
        const SizeMetrics& m = *p.metrics;
        const int lineHeight = m.ascent + m.descent;

        // Rotation turns every position about the centre of the layout rectangle.
        const double angle = rotation / 10.0 * std::numbers::pi / 180.0;
        const double cosA = std::cos(angle);
        const double sinA = std::sin(angle);
        const double cx = rect.left + rect.Width() / 2.0;
        const double cy = rect.top + rect.Height() / 2.0;
        // Screen y grows downwards, hence the signs: at 90 degrees a point 10 right of the centre
        // lands 10 above it. That is the same counter-clockwise turn Rasterise gives the glyphs.
        const auto turn = [&](double x, double y) {
            const double dx = x - cx;
            const double dy = y - cy;
            return PointF{cx + dx * cosA + dy * sinA, cy - dx * sinA + dy * cosA};
        };
        // A turned box is no longer upright, so its four corners are turned and filled as a quad.
        const auto fillBox = [&](const Rect& box, Pixel16 colour) {
            if (box.empty()) {
                return;
            }
            if (rotation == 0) {
                fillClipped(target, box, colour, clip);
                return;
            }
            const PointF corners[4] = {turn(box.left, box.top), turn(box.right, box.top),
                                       turn(box.right, box.bottom), turn(box.left, box.bottom)};
            fillQuad(target, corners, colour, clip);
        };

        const auto lineTop = [&](std::size_t l) {
            return clampCoordinate(p.box.top + static_cast<long long>(l) * lineHeight);
        };
        // Unrotated lines and glyphs wholly outside the clip are skipped before anything is
        // rasterised; a margin of one em covers overhanging italic and bold strokes.
        const int margin = p.height;
        const auto lineVisible = [&](int top) {
            // A turned line's unrotated top says nothing about where it lands, so such lines are
            // always drawn and left to the clip.
            return rotation != 0 || (top + lineHeight + margin > clip.top && top - margin < clip.bottom);
        };

        // Backgrounds are finished before the first glyph, so that a line's background cannot
        // paint over strokes hanging down from the line above.
        if (paint.background) {
            for (std::size_t l = 0; l < layout.lines.size(); ++l) {
                const int top = lineTop(l);
                fillBox(Rect{lineLefts[l], top, lineLefts[l] + layout.lines[l].width, top + lineHeight},
                        *paint.background);
            }
        }
        for (std::size_t l = 0; l < layout.lines.size(); ++l) {
            const LayoutLine& line = layout.lines[l];
            const int top = lineTop(l);
            if (!lineVisible(top)) {
                continue;
            }
            const int baseline = top + m.ascent;
            for (std::size_t i = line.begin; i < line.end; ++i) {
                const int x = layout.x[i];
                // A negative position means the character has no place on the line; it gets
                // neither a glyph nor an underline.
                if (x < 0) {
                    continue;
                }
                const char32_t ch = chars[i].ch;
                const int penX = lineLefts[l] + x;
                if (rotation == 0 &&
                    (penX + chars[i].advance + margin <= clip.left || penX - margin >= clip.right)) {
                    continue;
                }
                // Blanks need no bitmap but still reach the underline code below.
                if (ch != U' ' && ch != U'\t') {
                    const GlyphBitmap* glyph = BitmapOf(p, rotation, glyphs[i]);
                    if (glyph->width > 0) {
                        int ox = penX;
                        int oy = baseline;
                        // Only the glyph's origin is turned here, as its bitmap was rasterised at
                        // this angle. The value is clamped as a double first, so that llround gets
                        // a number it can hold.
                        if (rotation != 0) {
                            const PointF o = turn(penX, baseline);
                            ox = clampCoordinate(std::llround(std::clamp(o.x, -1e9, 1e9)));
                            oy = clampCoordinate(std::llround(std::clamp(o.y, -1e9, 1e9)));
                        }
                        // The bitmap's top counts upwards from the baseline, so it is subtracted.
                        blendGlyph(target, ox + glyph->left, oy - glyph->top, *glyph, paint.colour, clip);
                    }
                }
                if (chars[i].underline) {
                    const int uy = baseline + m.underlinePosition;
                    // Each character underlines its own advance, so neighbouring underlined
                    // characters form an unbroken line.
                    fillBox(Rect{penX, uy, penX + chars[i].advance, uy + m.underlineThickness}, paint.colour);
                }
            }
        }
    }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}

FontLibrary::~FontLibrary() = default;

bool FontLibrary::AddFontFile(const std::string& path) {
    if (!impl_->resolver.AddFile(path)) {
        return false;
    }
    // The new file may provide a family that earlier failed or was matched by another face, so
    // remembered choices no longer hold.
    impl_->choices.clear();
    return true;
}

bool FontLibrary::RemoveFontFile(const std::string& path) {
    if (!impl_->resolver.RemoveFile(path)) {
        return false;
    }
    // Later lookups must not return the removed font. Faces already opened stay open in the
    // FaceStore.
    impl_->choices.clear();
    return true;
}

int FontLibrary::AddFontFolder(const std::string& folder) {
    std::error_code error;
    std::vector<std::string> paths;
    // A folder that cannot be opened gives an empty loop, and the result is 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error)) {
            continue;
        }
        const std::string extension = foldFamily(entry.path().extension().string());
        if (extension == ".ttf" || extension == ".otf" || extension == ".ttc" || extension == ".pfb") {
            paths.push_back(entry.path().string());
        }
    }
    // Directory order is arbitrary; sorting makes the first of two same-named faces predictable.
    std::sort(paths.begin(), paths.end());
    int added = 0;
    for (const std::string& path : paths) {
        added += AddFontFile(path) ? 1 : 0;
    }
    return added;
}

std::optional<ResolvedFont> FontLibrary::Resolve(std::string_view family, FontStyle style) {
    return impl_->resolver.Resolve(family, style);
}

// Returns the box of the laid-out lines before rotation, even for turned text, and an empty one
// when nothing could be prepared. Prepare and Draw get the same clamped rectangle, which also
// fixes the centre of rotation.
Rect FontLibrary::DrawText(Surface16& target, const Rect& rect, EncodedText text, const FontSpec& font,
                           const TextPaint& paint) {
    Impl::Prepared prepared;
    const Rect area = clampRect(rect);
    if (target.empty() || !impl_->Prepare(area, text, font, paint.flags, prepared)) {
        return Rect{};
    }
    impl_->Draw(target, area, font, paint, prepared);
    return prepared.box;
}

Rect FontLibrary::MeasureText(const Rect& rect, EncodedText text, const FontSpec& font, std::uint32_t flags) {
    Impl::Prepared prepared;
    if (!impl_->Prepare(clampRect(rect), text, font, flags, prepared)) {
        return Rect{};
    }
    return prepared.box;
}

TextExtent FontLibrary::MeasureExtent(EncodedText text, const FontSpec& font) {
    Impl::Prepared prepared;
    // With an empty rectangle and no alignment flags the line starts at 0, so the box size is the
    // text's own width and height.
    if (!impl_->Prepare(Rect{}, text, font, kTextSingleLine | kTextNoPrefix, prepared)) {
        return TextExtent{};
    }
    return TextExtent{prepared.box.Width(), prepared.box.Height()};
}

// Uses the same face choice and height limits as drawing, so the third value, ascent plus descent,
// is the line step DrawText uses. The fallback family is not consulted.
std::optional<FontMetrics> FontLibrary::Metrics(const FontSpec& font) {
    const std::optional<FaceChoice> choice = impl_->Choose(font.family, font.style);
    if (!choice) {
        return std::nullopt;
    }
    const SizeMetrics* m = impl_->faces.MetricsFor(choice->face, effectiveHeight(font.pixelHeight));
    if (m == nullptr) {
        return std::nullopt;
    }
    return FontMetrics{m->ascent, m->descent, m->ascent + m->descent, m->averageCharWidth};
}

GlyphCacheStats FontLibrary::CacheStats() const {
    return GlyphCacheStats{impl_->cache.Hits(), impl_->cache.Misses(), impl_->cache.Entries(),
                           impl_->cache.Bytes()};
}

// Drops rendered bitmaps only; metrics, advances and face choices stay, and the next drawing
// rasterises what it needs again.
void FontLibrary::ClearGlyphCache() {
    impl_->cache.clear();
}

}  // namespace zorbrix::platform
