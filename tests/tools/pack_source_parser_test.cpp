/*
 * Pins down how pack source text is read. Text runs through parseSource, which returns a tree of
 * nodes with keyword, arguments, children and line, and reports faults as text in a Diagnostics.
 * The tests cover the syntax, the wording and line of several faults, the writers word and quote
 * against the reader, and number parsing.
 */
#include <gtest/gtest.h>

#include "tools/pack/source_parser.h"

namespace zorbrix::pack {
namespace {

// The fixed file name t.zs is the prefix that the expected messages carry. With errors left null
// the messages are dropped, so such a test notices a fault only through the nodes.
std::vector<Node> parse(const std::string& text, std::vector<std::string>* errors = nullptr) {
    Diagnostics d;
    auto nodes = parseSource(text, "t.zs", d);
    if (errors) {
        *errors = d.Messages();
    }
    return nodes;
}

TEST(SourceParser, StatementsBlocksCommentsAndQuotes) {
    auto nodes = parse(
        "# a comment line\n"
        "class 12 Brick_Red {   # trailing comment\n"
        "    picture \"art/a # b.png\"\n"
        "    state Work {\n"
        "        IDSlide \"say \\\"hi\\\"\\n\"\n"
        "    }\n"
        "}\n"
        "\n"
        "name units 5 Ball\r\n");
    ASSERT_EQ(nodes.size(), 2u);
    const Node& c = nodes[0];
    EXPECT_EQ(c.key, "class");
    ASSERT_EQ(c.args.size(), 2u);
    EXPECT_EQ(c.args[1].text, "Brick_Red");
    EXPECT_TRUE(c.hasBlock);
    EXPECT_EQ(c.at.line, 2);
    ASSERT_EQ(c.children.size(), 2u);
    // The # sits inside quotes, so it belongs to the path and starts no comment.
    EXPECT_EQ(c.children[0].args[0].text, "art/a # b.png");
    EXPECT_TRUE(c.children[0].args[0].quoted);
    EXPECT_EQ(c.children[1].children[0].args[0].text, "say \"hi\"\n");
    EXPECT_EQ(c.children[1].children[0].at.line, 5);
    EXPECT_EQ(nodes[1].args.size(), 3u) << "a CR before the line feed is not a token";
    EXPECT_EQ(nodes[1].at.line, 9);
}

TEST(SourceParser, BadInputsReportTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"a {\n", "t.zs:1: block opened here is not closed"},
        {"}\n", "t.zs:1: \"}\" without an open block"},
        {"text \"open\n", "t.zs:1: quoted text is not closed"},
        {"x\ntext \"bad \\q\"\n", "t.zs:2: unknown escape \\q in a quoted text"},
        {"\"quoted\" first\n", "t.zs:1: a statement starts with a keyword, not a quoted text"},
        {"a { b\n}\n", "t.zs:1: \"{\" must end the line"},
        {"text \"ends with backslash\\", "t.zs:1: quoted text is not closed"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        parse(c.text, &errors);
        // Stops before errors[0] is read from an empty list. Only the first message is compared,
        // so follow-up messages are allowed.
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors[0], c.error) << c.text;
    }
}

TEST(SourceParser, QuotedAndBareWordsReadBackUnchanged) {
    const std::string samples[] = {"",        "plain_Word-1.5", "two words", "{",    "}",     "tab\there",
                                   "q\"uote", "back\\slash",    "#hash",     "\r\n", "Привет"};
    for (const std::string& s : samples) {
        auto nodes = parse("k " + word(s) + " " + quote(s) + "\n");
        ASSERT_EQ(nodes.size(), 1u) << s;
        // Two arguments show that neither form was split, as a bare "two words" would be, nor
        // lost, as a bare empty text would be.
        ASSERT_EQ(nodes[0].args.size(), 2u) << s;
        EXPECT_EQ(nodes[0].args[0].text, s);
        EXPECT_EQ(nodes[0].args[1].text, s);
    }
}

TEST(SourceParser, Numbers) {
    EXPECT_EQ(parseInteger("42"), 42);
    EXPECT_EQ(parseInteger("-7"), -7);
    // $ marks hexadecimal: 4096 + 3584 + 96 + 1 = 7777.
    EXPECT_EQ(parseInteger("$1E61"), 7777);
    EXPECT_EQ(parseInteger("0x80000"), 0x80000);
    EXPECT_FALSE(parseInteger("12a"));
    EXPECT_FALSE(parseInteger(""));
    EXPECT_FALSE(parseInteger("-"));
    EXPECT_FALSE(parseInteger("99999999999999999999"));
    EXPECT_EQ(parseReal("1.5"), 1.5);
    EXPECT_FALSE(parseReal("inf"));
    EXPECT_FALSE(parseReal("1.5x"));
}

}  // namespace
}  // namespace zorbrix::pack
