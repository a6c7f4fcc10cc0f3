// Bad source trees, each with the one report line it must give.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tools/pack_test_tree.h"

namespace zorbrix::pack::testing {
namespace {

// Builds small broken source trees and checks that the build reports each mistake with an exact
// line of text, made of path, line number and message. Most cases are rows of one table: a
// parameterized test writes a row's files into a fresh TestTree, calls Build() and looks for the
// row's expected line among the returned ones. Separate tests cover what a table row cannot say:
// that a mistake used in many places is reported once, that a correct pack builds without a
// report, and that a build goes on past its first error. Tests share only constant text, so they
// can run in any order.
struct BadTree {
    // Also serves as the test's name once other characters have become underscores, so two rows
    // must still differ after that replacement.
    const char* name;
    // Pairs of path below the source root and file text. The path's first folder picks the archive
    // the file belongs to, such as P.ig or D.bif. Two files are needed where the mistake lies
    // between them, as with an item defined in both a.zs and b.zs.
    std::vector<std::pair<std::string, std::string>> files;
    // The whole report line, compared character for character, so rewording a message in the build
    // means changing its row here. Line numbers count from 1.
    std::string expected;
};

const std::string kPackHead = "pack {\n    title \"T\"\n}\nclass 1 Paddle {\n}\n";  // lines 1-5

// Some rows depend on exact values. The grid row steps 48 pixels per letter from x 0: the twelfth
// letter lands at 11 * 48 = 528 and fits, the thirteenth at 12 * 48 = 576, one past the last
// column 575, so the report names (576, 0). Limits are tested one step beyond the edge: 167 for a
// table ending at 166, 171 for a maximum of 170, 101 for a quality up to 100. The title with a NUL
// byte passes its length, 25, because a string built from the bare literal would end at that byte.
std::vector<BadTree> badTrees() {
    return {
        {"placement of a class without definitions",
         {{"P.ig/a.zs",
           kPackHead + "level 1 \"L\" {\n    group bricks {\n        place Ghost 0 0\n    }\n}\n"}},
         "P.ig/a.zs:8: class \"Ghost\" has no definitions in this pack"},
        {"grid key naming a class without definitions",
         {{"P.ig/a.zs", kPackHead + "level 1 \"L\" {\n    group bricks {\n        grid 0 0 48 24 {\n"
                                    "            key X Ghost\n            row \"X\"\n        }\n    }\n}\n"}},
         "P.ig/a.zs:9: class \"Ghost\" has no definitions in this pack"},
        {"wave cut short after its format chunk header",
         {{"D.bif/w.zs", "wave Cut \"cut.wav\"\n"}},
         "D.bif/w.zs:1: \"cut.wav\" is not a PCM wave the game can play (no samples)"},
        {"NUL byte inside a pack title",
         {{"P.ig/a.zs", std::string("pack {\n    title \"T\0x\"\n}\n", 25)}},
         "P.ig/a.zs:2: a quoted text holds a NUL byte"},
        {"grid row running past the field",
         {{"P.ig/a.zs",
           kPackHead +
               "level 1 \"L\" {\n    group balls {\n        grid 0 0 48 24 {\n"
               "            key P Paddle\n            row \"PPPPPPPPPPPPPP\"\n        }\n    }\n}\n"}},
         "P.ig/a.zs:10: \"Paddle\" at (576, 0) lies outside the play field (x 0 to 575, y 0 to 511)"},
        {"placement at the far ends of the integers",
         {{"P.ig/a.zs", kPackHead + "level 1 \"L\" {\n    group paddle {\n        place Paddle 2147483647 "
                                    "-2147483648\n    }\n}\n"}},
         "P.ig/a.zs:8: \"Paddle\" at (2147483647, -2147483648) lies outside the play field (x 0 to 575, y 0 "
         "to "
         "511)"},
        {"form naming a missing picture",
         {{"D.bif/forms/Main.zs", "form Main {\n    Paint \"Nope\"\n}\n"}},
         "D.bif/forms/Main.zs:2: picture \"Nope\" does not exist in section BMP"},
        {"grid naming a missing row picture",
         {{"D.bif/forms/Main.zs",
           "form Main {\n    TGPCustomGrid G {\n        RowPaint \"Rows\"\n    }\n}\n"}},
         "D.bif/forms/Main.zs:3: picture \"Rows\" does not exist in section BMP"},
        {"widget class the interface stream does not know",
         {{"D.bif/forms/Main.zs", "form Main {\n    TGPSlider S {\n    }\n}\n"}},
         "D.bif/forms/Main.zs:2: the interface stream knows no widget class \"TGPSlider\""},
        {"duplicate widget name in one container",
         {{"D.bif/forms/Main.zs", "form Main {\n    TGPButton Ok {\n    }\n    TGPLabel ok {\n    }\n}\n"}},
         "D.bif/forms/Main.zs:4: a widget named \"ok\" already exists in \"Main\" (D.bif/forms/Main.zs:2)"},
        {"two forms of one name",
         {{"D.bif/a.zs", "form Main {\n}\nform MAIN {\n}\n"}},
         "D.bif/a.zs:3: a form named \"MAIN\" already exists (D.bif/a.zs:1)"},
        {"unit class beyond its table",
         {{"P.ig/a.zs", kPackHead + "class 167 Big {\n}\n"}},
         "P.ig/a.zs:6: units entry 167 is beyond its table (1 .. 166)"},
        {"cursor beyond its table",
         {{"D.bif/a.zs", "cursor 21 Hand {\n}\n"}},
         "D.bif/a.zs:1: cursors entry 21 is beyond its table (1 .. 20)"},
        {"name statement beyond its table",
         {{"D.bif/a.zs", "name effects 36 Spark\n"}},
         "D.bif/a.zs:1: effects entry 36 is beyond its table (1 .. 35)"},
        {"HTicksPerChange above 170 in a state",
         {{"P.ig/a.zs",
           kPackHead + "class 12 Brick {\n    state Work {\n        HTicksPerChange 171\n    }\n}\n"}},
         "P.ig/a.zs:8: HTicksPerChange 171 is above 170 (the frame period would not fit a byte)"},
        {"HTicksPerChange above 170 in a cursor",
         {{"D.bif/a.zs", "cursor 1 Arrow {\n    HTicksPerChange 200\n}\n"}},
         "D.bif/a.zs:2: HTicksPerChange 200 is above 170 (the frame period would not fit a byte)"},
        {"sound line without its Wav item",
         {{"D.bif/sounds.zs", "sounds {\n    base widgets 0\n    line Click\n}\n"}},
         "D.bif/sounds.zs:3: sound line 0 \"Click\" has no \"Wav\" item"},
        {"property the record does not have",
         {{"D.bif/a.zs", "cursor 1 Arrow {\n    Speed 3\n}\n"}},
         "D.bif/a.zs:2: TOneCursor has no property \"Speed\""},
        {"enumeration value that does not exist",
         {{"P.ig/a.zs",
           kPackHead + "class 12 Brick {\n    slide {\n        StyleAniSprite swSpin\n    }\n}\n"}},
         "P.ig/a.zs:8: \"swSpin\" is not a value of StyleAniSprite (swNo, swDirection, swSize, swAll, "
         "swOnce)"},
        {"byte property out of range",
         {{"P.ig/a.zs",
           kPackHead + "class 12 Brick {\n    definition {\n        DefaultSlide 300\n    }\n}\n"}},
         "P.ig/a.zs:8: \"DefaultSlide\" value 300 is outside 0 .. 255"},
        {"state that does not exist",
         {{"P.ig/a.zs", kPackHead + "class 12 Brick {\n    state Jump {\n    }\n}\n"}},
         "P.ig/a.zs:7: \"Jump\" is not a state (Birth, Quietness, Work, Move, Attack, Death, Sail)"},
        {"text the language's code page cannot hold",
         {{"D.bif/en.zs", "language 409 {\n    text Hello \"Привет\"\n}\n"}},
         "D.bif/en.zs:2: character U+041F cannot be written in code page 1252"},
        {"item defined twice",
         {{"D.bif/a.zs", "strings {\n    text Hello \"a\"\n}\n"},
          {"D.bif/b.zs", "strings {\n    text Hello \"b\"\n}\n"}},
         "D.bif/b.zs:2: item Strings/Hello is already defined at D.bif/a.zs:2"},
        {"script naming an undeclared variable",
         {{"P.ig/s.zs", "script Brick {\n    section ONCOLLISION {\n        sound FX 0 0 0\n    }\n}\n"}},
         "P.ig/s.zs:3: variable \"FX\" is not declared"},
        {"script declaring a variable in an event section",
         {{"P.ig/s.zs", "script Brick {\n    section ONCARRION {\n        var FX TGPPHANTOM\n    }\n}\n"}},
         "P.ig/s.zs:3: variables are declared in section VAR or ONCREATE"},
        {"script operand that is neither number nor property",
         {{"P.ig/s.zs",
           "script Brick {\n    section ONCOLLISION {\n        sound SELF loud 0 0\n    }\n}\n"}},
         "P.ig/s.zs:3: operand \"loud\" is neither a number nor VARIABLE.Property"},
        {"script instruction with too few operands",
         {{"P.ig/s.zs", "script Brick {\n    section ONCOLLISION {\n        sound SELF 0\n    }\n}\n"}},
         "P.ig/s.zs:3: \"sound\" takes 4 values, not 2"},
        {"script naming an effect the archive lacks",
         {{"P.ig/s.zs",
           "script Brick {\n    section VAR {\n        var FX TGPPHANTOM\n    }\n"
           "    section ONCARRION {\n        phantom-bind FX MAP Sparkle\n    }\n}\n"}},
         "P.ig/s.zs:6: effect \"Sparkle\" is not declared in this archive"},
        {"class running a script the pack lacks",
         {{"P.ig/a.zs", kPackHead + "class 12 Brick {\n    definition {\n        ProcessingEvents True\n"
                                    "        MDName \"Bricks/Glass.cpc\"\n    }\n}\n"}},
         "P.ig/a.zs:6: class Brick runs script \"Bricks/Glass.cpc\", but there is no script Glass"},
        {"weapon list line that is not a number",
         {{"P.ig/a.zs",
           kPackHead + "class 12 Brick {\n    definition {\n        IDWeapon \"2\\r\\nx\"\n    }\n}\n"}},
         "P.ig/a.zs:6: IDWeapon line \"x\" is not a decimal integer"},
        {"pack without a wave the content archive's sound list names",
         {{"D.bif/sounds.zs", "sounds {\n    line Click\n}\nwave Click \"c.wav\"\n"},
          {"P.ig/a.zs", kPackHead + "level 1 \"L\" {\n}\n"}},
         "P.ig: the content archive's sound \"Click\" has no \"Wav\" item in this pack"},
        {"level in a content archive",
         {{"D.bif/a.zs", "level 1 \"L\" {\n}\n"}},
         "D.bif/a.zs:1: \"level\" belongs in a level pack (a folder named *.ig)"},
        {"picture file that is missing",
         {{"D.bif/a.zs", "picture BMP Menu \"art/menu.png\"\n"}},
         "D.bif/a.zs:1: file \"art/menu.png\" not found"},
        {"picture with words after the file that mean nothing",
         {{"D.bif/a.zs", "picture BMP Menu \"art/menu.png\" png 3\n"}},
         "D.bif/a.zs:1: \"png\" after a picture file: only jpeg QUALITY may follow"},
        {"JPEG quality out of range",
         {{"D.bif/a.zs", "picture BMP Menu \"art/menu.png\" jpeg 101\n"}},
         "D.bif/a.zs:1: \"picture\" value 101 is outside 1 .. 100"},
        {"map element a level names but the pack lacks",
         {{"P.ig/a.zs", kPackHead + "level 1 \"L\" {\n    Elements Moon\n}\n"}},
         "P.ig/a.zs:7: map element \"Moon\" is not declared in this pack"},
        {"music that is not a loose MIDI file",
         {{"P.ig/a.zs", kPackHead + "level 1 \"L\" {\n}\nmusic \"Theme.mid\"\n"}},
         "P.ig/a.zs:8: music \"Theme.mid\" is not among the MIDI files of the content folder"},
        {"unclosed block",
         {{"D.bif/a.zs", "strings {\n    text A \"a\"\n"}},
         "D.bif/a.zs:1: block opened here is not closed"},
        {"unclosed quote",
         {{"D.bif/a.zs", "strings {\n    text A \"a\n}\n"}},
         "D.bif/a.zs:2: quoted text is not closed"},
        {"title longer than its field",
         {{"P.ig/a.zs", "pack {\n    title \"A title far longer than twenty\"\n}\nlevel 1 \"L\" {\n}\n"}},
         "P.ig/a.zs:2: the title is stored in 20 characters; \"A title far longer than twenty\" is longer"},
        {"integer property that does not fit its widget property",
         {{"D.bif/forms/Main.zs", "form Main {\n    TimeShow 70000\n}\n"}},
         "D.bif/forms/Main.zs:2: TimeShow value 70000 does not fit the property"},
        {"form property its class does not publish",
         {{"D.bif/forms/Main.zs", "form Main {\n    TGPImage Logo {\n        RollTick 3\n    }\n}\n"}},
         "D.bif/forms/Main.zs:3: TGPImage has no property \"RollTick\""},
        {"integer property given a word",
         {{"D.bif/forms/Main.zs", "form Main {\n    TGPButton Ok {\n        Left abc\n    }\n}\n"}},
         "D.bif/forms/Main.zs:3: \"abc\" is not an integer"},
        {"float property given a word",
         {{"D.bif/forms/Main.zs", "form Main {\n    TGPLabel L {\n        FontDX wide\n    }\n}\n"}},
         "D.bif/forms/Main.zs:3: \"wide\" is not a number"},
        {"event bound to a handler the game does not publish",
         {{"D.bif/forms/Main.zs",
           "form Main {\n    TGPButton Ok {\n        OnGPMouseDown On_Link_OnClick_Cancel\n"
           "    }\n}\n"}},
         "D.bif/forms/Main.zs:3: \"On_Link_OnClick_Cancel\" is not a handler the game publishes "
         "(OnGPMouseDown "
         "would stay unbound)"},
        {"key handler bound to a click event",
         {{"D.bif/forms/Main.zs",
           "form Main {\n    TGPButton Ok {\n        OnGPClick On_Link_DXKeyDown\n    }\n}\n"}},
         "D.bif/forms/Main.zs:3: handler \"On_Link_DXKeyDown\" does not take the arguments of OnGPClick (it "
         "would "
         "stay unbound)"},
    };
}

class ReferenceErrors : public ::testing::TestWithParam<BadTree> {};

// Runs once per table row, each time with a TestTree of its own. The two waves below go into each
// tree, so even a row that only has P.ig files gets a D.bif folder. That is harmless to the rows,
// since a wave takes part only when a statement names it.
TEST_P(ReferenceErrors, ReportFileLineAndMessageAndWriteNothing) {
    const BadTree& t = GetParam();
    TestTree tree;
    for (const auto& [rel, text] : t.files) {
        tree.File(rel, text);
    }
    // a minimal wave, for the trees whose statements name one
    tree.Binary("D.bif/c.wav", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
    // 30 bytes: RIFF, WAVE and a format chunk whose body is cut, no data
    tree.Binary("D.bif/cut.wav", {'R', 'I', 'F', 'F', 22, 0, 0, 0, 'W', 'A',  'V',  'E', 'f', 'm', 't',
                                  ' ', 16,  0,   0,   0,  1, 0, 1, 0,   0x22, 0x56, 0,   0,   0,   0});
    // Build() hands back the report as separate lines and gives an empty list when there was
    // nothing to report.
    std::vector<std::string> lines = tree.Build();
    // Other lines may stand beside the expected one, as one mistake can lead to more reports. The
    // full list is printed on failure, which usually shows at once whether the text or the line
    // number differs.
    EXPECT_NE(std::find(lines.begin(), lines.end(), t.expected), lines.end())
        << "expected: " << t.expected << "\ngot:\n"
        << ::testing::PrintToString(lines);
    // is_empty throws when the path does not exist, so this also relies on the output folder being
    // there after a failed build. It must hold no archive at all, not even one whose own sources
    // were correct.
    EXPECT_TRUE(std::filesystem::is_empty(tree.Out())) << "a failed build must write nothing";
}

TEST(ReferenceErrorsOnce, AMissingClassPictureIsReportedOnceAtItsPictureLine) {
    TestTree tree;
    tree.File("P.ig/a.zs", kPackHead + "class 12 Brick {\n    picture \"missing.png\"\n}\n");
    const std::vector<std::string> lines = tree.Build();
    // Counts by file name instead of by full message, so a second report with other wording or
    // another line number is caught too.
    const auto missing = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("missing.png") != std::string::npos;
    });
    EXPECT_EQ(missing, 1) << ::testing::PrintToString(lines);
    // The count alone would accept a single report at the wrong place, so the exact line is
    // checked as well.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "P.ig/a.zs:7: file \"missing.png\" not found"),
              lines.end())
        << ::testing::PrintToString(lines);
}

// The key X stands for the undefined class in 4 + 3 + 4 = 11 cells, the dot being an empty one.
// The report belongs to the key that names the class, not to each cell that uses it, so the name
// may appear in one line only.
TEST(ReferenceErrorsOnce, AMissingGridClassIsReportedOnceAtItsKey) {
    TestTree tree;
    tree.File("P.ig/a.zs", kPackHead +
                               "level 1 \"L\" {\n    group bricks {\n        grid 0 0 48 24 {\n"
                               "            key X Ghost\n            row \"XXXX\"\n            row \"X.XX\"\n"
                               "            row \"XXXX\"\n        }\n    }\n}\n");
    const std::vector<std::string> lines = tree.Build();
    const auto ghost = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Ghost") != std::string::npos;
    });
    // Only the number of lines is checked here. Their text and place are covered by the table row
    // with a grid key naming Ghost.
    EXPECT_EQ(ghost, 1) << ::testing::PrintToString(lines);
}

// Creates the tests from the table under the prefix Table. The function passed last names them
// from the row's text in place of a bare index, so a failing case can be recognised and picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Table, ReferenceErrors, ::testing::ValuesIn(badTrees()),
                         [](const ::testing::TestParamInfo<BadTree>& p) {
                             std::string n = p.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "NUL byte inside a pack title" becomes
                             // "NUL_byte_inside_a_pack_title". The cast to unsigned char is needed
                             // because isalnum is undefined for negative values, which a plain
                             // char may hold.
                             std::replace_if(
                                 n.begin(), n.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return n;
                         });

// The counterpart to the failing trees: it shows that a correct source is accepted and does
// produce output, so the empty output folder after an error means something. As a plain TEST it
// belongs to suite ReferenceErrors, while the table's tests run under Table/ReferenceErrors, so
// their different fixtures do not clash.
TEST(ReferenceErrors, MinimalPackBuilds) {
    TestTree tree;
    tree.File("P.ig/pack.zs", kMinimalPack);
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // unwanted lines.
    EXPECT_EQ(tree.Build(), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::exists(tree.Out() / "P.ig"));
}

// Two unrelated mistakes in one file: cursor 21 is past the table's last entry, 20, and 171 is
// above the limit of 170. Stopping at the first would give one line, and reporting either one
// twice would give three.
TEST(ReferenceErrors, EveryErrorOfABuildIsReported) {
    TestTree tree;
    tree.File("D.bif/a.zs", "cursor 21 Hand {\n}\ncursor 1 Arrow {\n    HTicksPerChange 171\n}\n");
    auto lines = tree.Build();
    // The messages themselves are checked by table rows, so the number of lines is enough.
    EXPECT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
}

}  // namespace
}  // namespace zorbrix::pack::testing
