/*
 * Checks line breaking, tab stops and ampersand prefixes without loading a font. Text is turned
 * into LayoutChars that are given a fixed advance of 10, then laid out, and the result is turned
 * back into plain lines of text and width for comparison. Since the advance is fixed, an expected
 * width is ten times the number of characters, except where tabs are expanded.
 */
#include "platform/text/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/text_style.h"

namespace zorbrix::platform {
namespace {

// Every character is 10 pixels wide, so a line's text and width can be read off directly.
std::vector<LayoutChar> monospace(std::u32string_view text, bool prefixes = false) {
    std::vector<LayoutChar> chars;
    if (prefixes) {
        applyPrefixes(text, chars);
    } else {
        withoutPrefixes(text, chars);
    }
    // The advance has to be filled in before layoutText, which works out positions and widths from
    // it.
    for (LayoutChar& c : chars) {
        c.advance = 10;
    }
    return chars;
}

struct Line {
    std::u32string text;  // the drawn characters of the line
    int width;
    friend bool operator==(const Line&, const Line&) = default;
};

// Runs the text through layoutText and collects what each line would draw. Ampersands stay
// ordinary characters here, as monospace() is called without prefixes.
std::vector<Line> lines(std::u32string_view text, std::uint32_t flags, int width, int tabWidth = 0) {
    const std::vector<LayoutChar> chars = monospace(text);
    TextLayout layout;
    layoutText(chars, LayoutParams{flags, width, tabWidth, 10}, layout);
    std::vector<Line> out;
    for (const LayoutLine& l : layout.lines) {
        Line line{U"", l.width};
        // A line covers the characters from begin up to but not including end, and layout.x is
        // indexed like chars, not by drawn character.
        for (std::size_t i = l.begin; i < l.end; ++i) {
            // A negative x marks a character that is in the line's range but not drawn, such as
            // the break characters dropped in single line mode.
            if (layout.x[i] >= 0) {
                line.text.push_back(chars[i].ch);
            }
        }
        out.push_back(line);
    }
    return out;
}

// Makes failure messages readable, with brackets around each line so that spaces at its ends show.
// Characters beyond ASCII appear as "?".
std::string show(const std::vector<Line>& ls) {
    std::string s;
    for (const Line& l : ls) {
        s += "[";
        for (char32_t c : l.text) {
            s += c < 0x80 ? static_cast<char>(c) : '?';
        }
        s += " w=" + std::to_string(l.width) + "]";
    }
    return s;
}

TEST(TextLayout, BreaksLinesAsTheFlagsAsk) {
    struct Case {
        const char* name;
        std::u32string text;
        std::uint32_t flags;
        int width;
        std::vector<Line> expected;
    };
    // With a limit of 55, "aa bb" takes 50 and fits, but adding " cc" would make 80, so "cc" moves
    // down and the space between belongs to neither line. A width equal to the limit still fits.
    // Spaces at the end of the text are kept and may run past the limit, as in the row of width 60
    // against 30.
    const Case cases[] = {
        {"one line without wrapping", U"aa bb cc", 0, 30, {{U"aa bb cc", 80}}},
        {"wraps between words", U"aa bb cc", kTextWordBreak, 55, {{U"aa bb", 50}, {U"cc", 20}}},
        {"a word that fits exactly stays", U"aa bb", kTextWordBreak, 50, {{U"aa bb", 50}}},
        {"swallows the spaces at a wrap", U"aa   bb", kTextWordBreak, 40, {{U"aa", 20}, {U"bb", 20}}},
        {"keeps a too long word whole", U"abcdefgh ij", kTextWordBreak, 30, {{U"abcdefgh", 80}, {U"ij", 20}}},
        {"keeps leading spaces of a paragraph", U"  aa bb", kTextWordBreak, 45, {{U"  aa", 40}, {U"bb", 20}}},
        {"trailing spaces do not wrap", U"aa    ", kTextWordBreak, 30, {{U"aa    ", 60}}},
        {"line feed breaks", U"aa\nbb", 0, 100, {{U"aa", 20}, {U"bb", 20}}},
        {"CR LF is one break", U"aa\r\nbb", 0, 100, {{U"aa", 20}, {U"bb", 20}}},
        {"LF CR is one break", U"aa\n\rbb", 0, 100, {{U"aa", 20}, {U"bb", 20}}},
        {"two LFs give an empty line", U"aa\n\nbb", 0, 100, {{U"aa", 20}, {U"", 0}, {U"bb", 20}}},
        {"a final break leaves an empty line", U"aa\n", 0, 100, {{U"aa", 20}, {U"", 0}}},
        {"single line drops breaks", U"aa\r\nbb", kTextSingleLine, 100, {{U"aabb", 40}}},
        {"single line never wraps", U"aa bb cc", kTextSingleLine | kTextWordBreak, 20, {{U"aa bb cc", 80}}},
        {"wrap inside explicit lines",
         U"aa bb\ncc dd",
         kTextWordBreak,
         30,
         {{U"aa", 20}, {U"bb", 20}, {U"cc", 20}, {U"dd", 20}}},
        {"zero width puts each word on a line",
         U"a b c",
         kTextWordBreak,
         0,
         {{U"a", 10}, {U"b", 10}, {U"c", 10}}},
        {"tab is a space without expansion", U"a\tb", 0, 100, {{U"a\tb", 30}}},
        {"empty text is one empty line", U"", 0, 100, {{U"", 0}}},
    };
    for (const Case& c : cases) {
        const std::vector<Line> got = lines(c.text, c.flags, c.width);
        EXPECT_EQ(got, c.expected) << c.name << ": got " << show(got);
    }
}

TEST(TextLayout, ExpandsTabsToStops) {
    // By index: a is 0, the first tab 1, b 2, the two tabs 3 and 4, and c 5.
    const std::vector<LayoutChar> chars = monospace(U"a\tb\t\tc");
    TextLayout layout;
    // Stops are 80 apart. The a ends at 10 and its tab leads to 80; b ends at 90, and the next two
    // tabs lead to 160 and 240. The c then ends at 250, the width of the line.
    layoutText(chars, LayoutParams{kTextExpandTabs, 1000, 80, 10}, layout);
    // Must be an ASSERT, as lines[0] is read below.
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.x[2], 80);   // b at the first stop
    EXPECT_EQ(layout.x[5], 240);  // c two stops later
    EXPECT_EQ(layout.lines[0].width, 250);
}

TEST(TextLayout, PrefixesMarkUnderlinesAndDoubleAmpersands) {
    struct Case {
        std::u32string in;
        std::u32string chars;
        std::vector<bool> underline;
    };
    // Pairs are taken from the left: in "&&&x" the first two give a drawn "&" and the third
    // underlines the x. A single "&" at the end or before a line break disappears and underlines
    // nothing.
    const Case cases[] = {
        {U"&File", U"File", {true, false, false, false}},
        {U"Tom && Jerry", U"Tom & Jerry", std::vector<bool>(11, false)},
        {U"a&", U"a", {false}},
        {U"&&&x", U"&x", {false, true}},
        {U"&\nb", U"\nb", {false, false}},
        {U"no prefix", U"no prefix", std::vector<bool>(9, false)},
    };
    for (const Case& c : cases) {
        std::vector<LayoutChar> out;
        applyPrefixes(c.in, out);
        std::u32string chars;
        std::vector<bool> underline;
        for (const LayoutChar& lc : out) {
            chars.push_back(lc.ch);
            underline.push_back(lc.underline);
        }
        EXPECT_EQ(chars, c.chars);
        EXPECT_EQ(underline, c.underline);
    }
}

}  // namespace
}  // namespace zorbrix::platform
