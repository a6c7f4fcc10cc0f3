/*
 * Splits characters into lines and gives each one a horizontal pen position. The text first
 * becomes a LayoutChar list, with or without ampersand prefixes interpreted; layoutText then reads
 * each advance, so these must be set before it runs. Positions stay parallel to the input, with -1
 * for characters that are not drawn.
 */
#include "platform/text/text_layout.h"

#include <algorithm>

#include "platform/text/text_style.h"

namespace zorbrix::platform {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool isLineBreak(char32_t ch) {
    return ch == U'\r' || ch == U'\n';
}
bool isSpace(char32_t ch) {
    return ch == U' ' || ch == U'\t';
}

}  // namespace

// "&File" yields "File" with the F marked, "A&&B" yields "A&B" with no mark, and a lone ampersand
// at the end vanishes. One before a line break is dropped and the break is kept.
void applyPrefixes(std::u32string_view text, std::vector<LayoutChar>& out) {
    out.clear();
    out.reserve(text.size());
    bool underlineNext = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t ch = text[i];
        if (ch == U'&' && !underlineNext) {
            if (i + 1 < text.size() && text[i + 1] == U'&') {
                out.push_back({U'&', 0, false});
                ++i;
            } else {
                underlineNext = true;
            }
            continue;
        }
        out.push_back({ch, 0, underlineNext && !isLineBreak(ch)});
        underlineNext = false;
    }
}

void withoutPrefixes(std::u32string_view text, std::vector<LayoutChar>& out) {
    out.clear();
    out.reserve(text.size());
    for (char32_t ch : text) {
        out.push_back({ch, 0, false});
    }
}

void layoutText(std::span<const LayoutChar> chars, const LayoutParams& params, TextLayout& out) {
    out.clear();
    out.x.assign(chars.size(), -1);
    const bool singleLine = (params.flags & kTextSingleLine) != 0;
    const bool wrap = (params.flags & kTextWordBreak) != 0 && !singleLine;
    const bool expandTabs = (params.flags & kTextExpandTabs) != 0 && params.tabWidth > 0;

    const std::size_t n = chars.size();
    std::size_t i = 0;
    // The body runs at least once, so empty text still produces one line of zero width.
    do {
        const std::size_t start = i;
        int pen = 0;
        bool sawInk = false;
        bool inSpaceRun = false;
        std::size_t runStart = kNone;
        int penAtRunStart = 0;
        std::size_t breakEnd = kNone;  // where the line may end: the start of the last space run
        std::size_t breakResume = kNone;
        int penAtBreak = 0;
        bool lineDone = false;
        std::size_t j = start;
        while (j < n) {
            const LayoutChar& c = chars[j];
            if (isLineBreak(c.ch)) {
                // A skipped break keeps its -1 and adds no width.
                if (singleLine) {
                    ++j;
                    continue;
                }
                out.lines.push_back({start, j, pen});
                // CR LF and LF CR are one break each.
                const bool pair = j + 1 < n && isLineBreak(chars[j + 1].ch) && chars[j + 1].ch != c.ch;
                i = j + (pair ? 2 : 1);
                lineDone = true;
                if (i == n) {
                    // A text ending in a break still shows the empty line after it.
                    out.lines.push_back({n, n, 0});
                }
                break;
            }
            int advance = c.advance;
            if (c.ch == U'\t') {
                // A tab advances to the next multiple of the tab width, a full step if already on
                // one: with width 40 and the pen at 50, the advance is 30 and the pen lands on 80.
                advance =
                    expandTabs ? (pen / params.tabWidth + 1) * params.tabWidth - pen : params.spaceAdvance;
            }
            if (wrap) {
                if (isSpace(c.ch)) {
                    if (!inSpaceRun) {
                        inSpaceRun = true;
                        runStart = j;
                        penAtRunStart = pen;
                    }
                } else {
                    // A space run becomes a break only once a later word begins, and only if ink
                    // came before it, so leading spaces cannot produce an empty line.
                    if (inSpaceRun && sawInk) {
                        breakEnd = runStart;
                        breakResume = j;
                        penAtBreak = penAtRunStart;
                    }
                    inSpaceRun = false;
                    sawInk = true;
                    // With width 50 and advances of 10, "abc def" overflows at the e: the line
                    // ends after c with width 30 and layout resumes at d, whose position is then
                    // overwritten. A word with no earlier break runs past the width unsplit.
                    if (pen + advance > params.width && breakEnd != kNone) {
                        // The swallowed spaces stay undrawn; the word after them starts the next line.
                        for (std::size_t k = breakEnd; k < breakResume; ++k) {
                            out.x[k] = -1;
                        }
                        out.lines.push_back({start, breakEnd, penAtBreak});
                        i = breakResume;
                        lineDone = true;
                        break;
                    }
                }
            }
            out.x[j] = pen;
            // Negative advances count as zero and the pen is capped, so positions never run
            // backwards within a line and very long text cannot overflow the sum.
            pen = std::min(pen + std::max(advance, 0), kMaxLineWidth);
            ++j;
        }
        if (!lineDone) {
            out.lines.push_back({start, n, pen});
            i = n;
        }
    } while (i < n);
}

}  // namespace zorbrix::platform
