#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zorbrix::platform {

// Line breaking and placement in whole pixels, independent of any font machinery.

// Pens stop here: far beyond any surface, and far from overflowing when positions are added.
inline constexpr int kMaxLineWidth = 1 << 26;

struct LayoutChar {
    char32_t ch = 0;
    int advance = 0;         // pixels; ignored for tabs and line breaks
    bool underline = false;  // marked by a "&" prefix
};

struct LayoutParams {
    std::uint32_t flags = 0;
    int width = 0;     // of the layout rectangle, for word wrapping
    int tabWidth = 0;  // distance between tab stops; 0 or less: tabs advance like spaces
    int spaceAdvance = 0;
};

struct LayoutLine {
    std::size_t begin = 0;  // characters [begin, end) of the input; break characters excluded
    std::size_t end = 0;
    int width = 0;
};

struct TextLayout {
    std::vector<LayoutLine> lines;
    // Per input character: the pen position within its line, or -1 for characters that are not
    // drawn (line breaks, spaces a wrap swallowed).
    std::vector<int> x;

    void clear() {
        lines.clear();
        x.clear();
    }
};

// Turns "&x" into x marked for underlining and "&&" into "&"; a "&" at the very end vanishes.
void applyPrefixes(std::u32string_view text, std::vector<LayoutChar>& out);
// The characters unchanged.
void withoutPrefixes(std::u32string_view text, std::vector<LayoutChar>& out);

// Breaks the characters into lines as the flags ask. Fills `out`, reusing its storage.
void layoutText(std::span<const LayoutChar> chars, const LayoutParams& params, TextLayout& out);

}  // namespace zorbrix::platform
