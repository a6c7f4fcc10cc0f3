#include "platform/system/registry_tree.h"

#include <gtest/gtest.h>

#include <string>

namespace zorbrix::platform {
namespace {

RegistryTree SampleTree() {
    RegistryTree t;
    RegistryKeyNode& game = *t.findOrCreate("Software\\Zorbrix\\Zorbrix2");
    game.setValue("", RegistryValue::String("/opt/zorbrix/"));
    game.setValue("CheckInternet", RegistryValue::Integer(1));
    game.setValue("Negative", RegistryValue::Integer(INT32_MIN));
    game.setValue("ProxyEnable", RegistryValue::Binary({1, 0, 0, 0}));
    game.setValue("Empty", RegistryValue::Binary({}));
    std::string allBytes;
    for (int c = 1; c < 256; ++c)
        allBytes += static_cast<char>(c);
    allBytes += '\0';
    game.setValue("Quote\"d \\ name\n", RegistryValue::String(allBytes));
    t.findOrCreate("Software\\Zorbrix\\Zorbrix2\\Local Top List");  // empty key must persist
    t.root().setValue("RootValue", RegistryValue::String("at the root"));
    return t;
}

TEST(RegistryTree, PathsAreNormalisedAndNamesIgnoreCase) {
    RegistryTree t;
    t.findOrCreate("\\SOFTWARE\\Zorbrix\\")->setValue("Bif", RegistryValue::String("Demo2.bif"));
    const RegistryKeyNode* k = t.find("software\\\\ZORBRIX");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->name(), "Zorbrix");
    ASSERT_NE(k->value("BIF"), nullptr);
    EXPECT_EQ(k->value("bif")->text, "Demo2.bif");
    EXPECT_EQ(k->valueNames(), std::vector<std::string>{"Bif"});
    EXPECT_EQ(t.root().childNames(), std::vector<std::string>{"SOFTWARE"});
    EXPECT_EQ(t.find("Software\\Missing"), nullptr);
}

TEST(RegistryTree, EraseRemovesTheWholeTreeButNotTheRoot) {
    RegistryTree t = SampleTree();
    EXPECT_TRUE(t.erase("software\\zorbrix"));
    EXPECT_EQ(t.find("Software\\Zorbrix\\Zorbrix2"), nullptr);
    EXPECT_NE(t.find("Software"), nullptr);
    EXPECT_FALSE(t.erase("Software\\Zorbrix"));
    EXPECT_FALSE(t.erase(""));
}

TEST(RegistryTree, TooDeepPathIsRefused) {
    RegistryTree t;
    std::string path;
    for (std::size_t i = 0; i <= RegistryTree::kMaxDepth; ++i)
        path += "k\\";
    EXPECT_EQ(t.findOrCreate(path), nullptr);
}

TEST(RegistryTree, RoundTripKeepsEveryByteAndEmptyKeys) {
    RegistryTree t = SampleTree();
    std::string text = t.serialize();
    RegistryTree::ParseResult parsed = RegistryTree::parse(text);
    EXPECT_FALSE(parsed.damaged()) << parsed.problems.front();
    EXPECT_TRUE(parsed.tree == t);
    EXPECT_NE(parsed.tree.find("Software\\Zorbrix\\Zorbrix2\\Local Top List"), nullptr);
    EXPECT_EQ(parsed.tree.serialize(), text);
    // One record per line and nothing but printable text besides the line ends.
    for (char c : text)
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
}

TEST(RegistryTree, EveryCutOfAValidFileIsReportedAndKeepsTheLinesBeforeIt) {
    RegistryTree t = SampleTree();
    std::string text = t.serialize();
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        RegistryTree::ParseResult parsed = RegistryTree::parse(std::string_view(text).substr(0, cut));
        EXPECT_TRUE(parsed.damaged()) << "cut at " << cut;
    }
    // Cut just before the end line: all values are still there.
    std::size_t endLine = text.rfind("end ");
    RegistryTree::ParseResult parsed = RegistryTree::parse(std::string_view(text).substr(0, endLine));
    EXPECT_TRUE(parsed.damaged());
    EXPECT_TRUE(parsed.tree == t);
}

TEST(RegistryTree, BadInputTable) {
    struct Case {
        const char* name;
        std::string text;
        bool keepsGoodValue;
    };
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
        RegistryTree::ParseResult parsed = RegistryTree::parse(c.text);
        EXPECT_TRUE(parsed.damaged()) << c.name;
        const RegistryKeyNode* a = parsed.tree.find("A");
        bool kept = a && a->value("good") && a->value("good")->number == 5;
        EXPECT_EQ(kept, c.keepsGoodValue) << c.name;
        EXPECT_EQ(parsed.tree.find("A") ? parsed.tree.find("A")->value("x") : nullptr, nullptr) << c.name;
    }
}

TEST(RegistryTree, ProblemListStaysSmallForHugeGarbage) {
    std::string garbage(200000, '\n');
    for (std::size_t i = 0; i < garbage.size(); i += 2)
        garbage[i] = '?';
    RegistryTree::ParseResult parsed = RegistryTree::parse(garbage);
    EXPECT_TRUE(parsed.damaged());
    EXPECT_LE(parsed.problems.size(), 21u);
}

}  // namespace
}  // namespace zorbrix::platform
