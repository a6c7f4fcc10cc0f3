/*
 * Tests the in-memory key tree and its text form without touching the disk. A sample tree with
 * awkward names and values is serialized, parsed back and compared, then cut at each possible
 * length. A table of faulty texts checks that damage is reported while readable values are kept,
 * and a large one that the problem list stays short.
 */
#include "platform/system/registry_tree.h"

#include <gtest/gtest.h>

#include <string>

namespace zorbrix::platform {
namespace {

// Builds the hard cases for the text format: an unnamed value, an empty binary, an empty key, a
// value on the root and names that need escaping.
RegistryTree SampleTree() {
    RegistryTree t;
    RegistryKeyNode& game = *t.FindOrCreate("Software\\Zorbrix\\Zorbrix2");
    game.SetValue("", RegistryValue::String("/opt/zorbrix/"));
    game.SetValue("CheckInternet", RegistryValue::Integer(1));
    // The smallest 32-bit integer, whose size without the sign does not fit the type, so a parser
    // that negates afterwards would overflow.
    game.SetValue("Negative", RegistryValue::Integer(INT32_MIN));
    game.SetValue("ProxyEnable", RegistryValue::Binary({1, 0, 0, 0}));
    game.SetValue("Empty", RegistryValue::Binary({}));
    std::string allBytes;
    // Together with the NUL added after the loop this gives 256 bytes, each value once.
    for (int c = 1; c < 256; ++c)
        allBytes += static_cast<char>(c);
    allBytes += '\0';
    game.SetValue("Quote\"d \\ name\n", RegistryValue::String(allBytes));
    t.FindOrCreate("Software\\Zorbrix\\Zorbrix2\\Local Top List");  // empty key must persist
    t.Root().SetValue("RootValue", RegistryValue::String("at the root"));
    return t;
}

TEST(RegistryTree, PathsAreNormalisedAndNamesIgnoreCase) {
    RegistryTree t;
    t.FindOrCreate("\\SOFTWARE\\Zorbrix\\")->SetValue("Bif", RegistryValue::String("Demo2.bif"));
    // Doubled backslashes count as one, and letter case does not matter for the lookup.
    const RegistryKeyNode* k = t.Find("software\\\\ZORBRIX");
    ASSERT_NE(k, nullptr);
    // The name keeps the spelling it was created with, not the one used to find it.
    EXPECT_EQ(k->Name(), "Zorbrix");
    ASSERT_NE(k->Value("BIF"), nullptr);
    EXPECT_EQ(k->Value("bif")->text, "Demo2.bif");
    EXPECT_EQ(k->ValueNames(), std::vector<std::string>{"Bif"});
    EXPECT_EQ(t.Root().ChildNames(), std::vector<std::string>{"SOFTWARE"});
    EXPECT_EQ(t.Find("Software\\Missing"), nullptr);
}

TEST(RegistryTree, EraseRemovesTheWholeTreeButNotTheRoot) {
    RegistryTree t = SampleTree();
    EXPECT_TRUE(t.Erase("software\\zorbrix"));
    EXPECT_EQ(t.Find("Software\\Zorbrix\\Zorbrix2"), nullptr);
    EXPECT_NE(t.Find("Software"), nullptr);
    EXPECT_FALSE(t.Erase("Software\\Zorbrix"));
    // The empty path stands for the root, which cannot be erased.
    EXPECT_FALSE(t.Erase(""));
}

TEST(RegistryTree, TooDeepPathIsRefused) {
    RegistryTree t;
    std::string path;
    // The loop runs up to and including kMaxDepth, so the path has one level more than allowed.
    for (std::size_t i = 0; i <= RegistryTree::kMaxDepth; ++i)
        path += "k\\";
    EXPECT_EQ(t.FindOrCreate(path), nullptr);
}

TEST(RegistryTree, RoundTripKeepsEveryByteAndEmptyKeys) {
    RegistryTree t = SampleTree();
    std::string text = t.Serialize();
    RegistryTree::ParseResult parsed = RegistryTree::Parse(text);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_FALSE(parsed.Damaged()) << parsed.problems.front();
    EXPECT_TRUE(parsed.tree == t);
    EXPECT_NE(parsed.tree.Find("Software\\Zorbrix\\Zorbrix2\\Local Top List"), nullptr);
    // Comparing the second text with the first shows that the output depends on the contents
    // alone.
    EXPECT_EQ(parsed.tree.Serialize(), text);
    // One record per line and nothing but printable text besides the line ends.
    for (char c : text)
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
}

TEST(RegistryTree, EveryCutOfAValidFileIsReportedAndKeepsTheLinesBeforeIt) {
    RegistryTree t = SampleTree();
    std::string text = t.Serialize();
    // The full length is left out because only that text is valid. Even the cut that loses just
    // the final newline must be reported.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        RegistryTree::ParseResult parsed = RegistryTree::Parse(std::string_view(text).substr(0, cut));
        EXPECT_TRUE(parsed.Damaged()) << "cut at " << cut;
    }
    // Cut just before the end line: all values are still there.
    std::size_t endLine = text.rfind("end ");
    RegistryTree::ParseResult parsed = RegistryTree::Parse(std::string_view(text).substr(0, endLine));
    EXPECT_TRUE(parsed.Damaged());
    EXPECT_TRUE(parsed.tree == t);
}

TEST(RegistryTree, BadInputTable) {
    struct Case {
        const char* name;
        std::string text;
        bool keepsGoodValue;
    };
    // These three lines are valid, and the number after "end" counts the lines before it, header
    // included. So "end 3" would fit here and "end 4" fits after one added line, which leaves the
    // added line as the only fault in those cases.
    const std::string head = "zorbrix-registry 1\nkey \"A\"\nint \"good\" 5\n";
    const Case cases[] = {
        {"empty file", "", false},
        {"wrong header", "zorbrix-registry 9\nkey \"A\"\nint \"good\" 5\nend 3\n", true},
        {"garbage", std::string("\x01\xff\x00garbage\n\n\"\\", 14), false},
        {"value outside a key", "zorbrix-registry 1\nint \"x\" 1\nend 2\n", false},
        {"integer too large", head + "int \"x\" 2147483648\nend 4\n", true},
        {"integer with junk", head + "int \"x\" 12ab\nend 4\n", true},
        {"odd hex", head + "bin \"x\" 0\nend 4\n", true},
        {"bad hex digit", head + "bin \"x\" 0G\nend 4\n", true},
        {"unterminated quote", head + "str \"x\" \"abc\nend 4\n", true},
        {"bad escape", head + "str \"x\" \"a\\qb\"\nend 4\n", true},
        {"short hex escape", head + "str \"x\" \"a\\x4\"\nend 4\n", true},
        {"junk after string", head + "str \"x\" \"a\" b\nend 4\n", true},
        {"unknown line", head + "flt \"x\" 1.5\nend 4\n", true},
        {"bad key line", head + "key A\nend 4\n", true},
        {"end count wrong", head + "end 7\n", true},
        {"end count not a number", head + "end x\n", true},
        {"data after end", head + "end 3\nint \"y\" 1\n", true},
        {"no end line", head, true},
        {"last line without newline", head + "end 3", true},
    };
    for (const Case& c : cases) {
        RegistryTree::ParseResult parsed = RegistryTree::Parse(c.text);
        EXPECT_TRUE(parsed.Damaged()) << c.name;
        const RegistryKeyNode* a = parsed.tree.Find("A");
        // One bad line must not cost the good value before it, and a wrong header does not stop
        // the lines after it from being read.
        bool kept = a && a->Value("good") && a->Value("good")->number == 5;
        EXPECT_EQ(kept, c.keepsGoodValue) << c.name;
        // The faulty value must be dropped entirely, not stored in part, as with 2147483648, which
        // is one above the largest 32-bit integer.
        EXPECT_EQ(parsed.tree.Find("A") ? parsed.tree.Find("A")->Value("x") : nullptr, nullptr) << c.name;
    }
}

TEST(RegistryTree, ProblemListStaysSmallForHugeGarbage) {
    // A question mark at each even position and a newline at each odd one make 100000 bad lines,
    // for which at most 21 problems may be listed.
    std::string garbage(200000, '\n');
    for (std::size_t i = 0; i < garbage.size(); i += 2)
        garbage[i] = '?';
    RegistryTree::ParseResult parsed = RegistryTree::Parse(garbage);
    EXPECT_TRUE(parsed.Damaged());
    EXPECT_LE(parsed.problems.size(), 21u);
}

}  // namespace
}  // namespace zorbrix::platform
