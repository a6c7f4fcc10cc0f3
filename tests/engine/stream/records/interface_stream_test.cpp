/*
 * Tests the reader and writer of interface streams, which hold a header, a list of names and a
 * tree of widgets. A widget record has one name and value pair for each property position of its
 * class, so the class name decides how many pairs are read before the child count. Good streams
 * are built as objects by make and sampleMenus and sent through the writer. Damaged or odd ones
 * are put together by RawStream, which checks nothing and so can produce bytes the writer would
 * refuse.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "engine/stream/byte_writer.h"
#include "engine/stream/framework_errors.h"
#include "engine/stream/interface_stream.h"
#include "engine/stream/stream_errors.h"

namespace zorbrix {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Pair = std::pair<std::string, std::string>;
using Values = std::map<std::string, std::string>;

// Pairs for every property position of a class: the given properties at their own positions,
// empty pairs elsewhere; Moved puts a pair at another property's position.
std::vector<Pair> pairsOf(std::string_view className, const std::map<std::string, std::string>& values,
                          const std::map<std::string, Pair>& moved = {}) {
    std::vector<Pair> out;
    // The class must be a known one, since the lookup gives null for others and the result is used
    // unchecked.
    for (const PropertySpec& p : FindWidgetClass(className)->properties) {
        const std::string name(p.name);
        // A moved pair wins over a plain value for the same property. With moved {"Name", {"Left",
        // "5"}} the pair Left, 5 is written where Name belongs.
        if (auto m = moved.find(name); m != moved.end()) {
            out.push_back(m->second);
        } else if (auto v = values.find(name); v != values.end()) {
            out.emplace_back(name, v->second);
        } else {
            // The position has to be filled even without a value, because a record has no pair
            // count and a missing pair would shift all that follows.
            out.emplace_back("", "");
        }
    }
    return out;
}

// Interface streams byte by byte, damaged ones as easily as good ones.
struct RawStream {
    ByteWriter w;
    // Writes the header, the name count and the names, which leaves the stream just before the
    // widget count. Call Count next, then add as many top-level widgets as it promised.
    explicit RawStream(std::int32_t version = 1, std::vector<std::string> names = {}) {
        TStreamHeader::Make(version).WriteTo(w);
        w.I32(static_cast<std::int32_t>(names.size()));
        for (const auto& n : names) {
            w.String(n);
        }
    }
    RawStream& Count(std::int32_t n) {
        w.I32(n);
        return *this;
    }
    // Writes two empty strings, the class name, the pairs and the child count. The children are
    // not written here: the next widgets added become them, depth first, so the order of calls
    // forms the tree. Neither the number of pairs nor the child count is checked.
    RawStream& WidgetPairs(std::string_view className, const std::vector<Pair>& pairs,
                           std::int32_t children = 0) {
        w.String("");
        w.String("");
        w.String(className);
        for (const auto& [name, value] : pairs) {
            w.String(name);
            w.String(value);
        }
        return Count(children);
    }
    RawStream& Widget(std::string_view className, const std::map<std::string, std::string>& values = {},
                      std::int32_t children = 0) {
        return WidgetPairs(className, pairsOf(className, values), children);
    }
    Bytes Contents() const { return w.data(); }
};

InterfaceWidget make(std::string_view className, std::string_view name) {
    InterfaceWidget w;
    w.className = std::string(className);
    w.Set(PropertySetting::Text("Name", name));
    return w;
}

// Two forms that between them use all eleven widget classes, with text, integer, real, ordinal and
// event settings, negative numbers and nested children. The round-trip and truncation tests both
// rely on it.
InterfaceStream sampleMenus() {
    InterfaceStream s;
    s.names = {"MainPanel", "OptionPanel"};
    InterfaceWidget form = make("TGPForm", "MainPanel");
    form.Set(PropertySetting::Integer("Cursor", 1))
        .Set(PropertySetting::Integer("PatternWidth", 800))
        .Set(PropertySetting::Integer("PatternHeight", 600))
        .Set(PropertySetting::Text("Paint", "Arc_MainPanel"))
        .Set(PropertySetting::Ordinal("Visible", 0))
        .Set(PropertySetting::Ordinal("Condition", 4))
        .Set(PropertySetting::Text("MIDIFile", "menu.mid"))
        .Set(PropertySetting::Integer("TimeShow", -1))
        .Bind("OnGPShow", "On_Link_MainPanel_Show")
        .Bind("OnDXKeyDown", "On_Link_DXKeyDown");
    InterfaceWidget button = make("TGPButton", "BT_NewGame");
    button.Set(PropertySetting::Integer("Left", 300))
        .Set(PropertySetting::Integer("Top", 200))
        .Set(PropertySetting::Ordinal("Enabled", 1))
        .Bind("OnGPMouseDown", "On_Link_NewGame_Show")
        .Bind("OnGPEnter", "On_Link_Enter_Button");
    // Built without make so that it has no Name, which must survive the round trip as an empty
    // name.
    InterfaceWidget label;
    label.className = "TGPLabel";
    label.Set(PropertySetting::Text("Text", "Zorbrix"))
        .Set(PropertySetting::Real("FontDX", 1.5))
        .Set(PropertySetting::Real("FontDirection", -0.25))
        .Set(PropertySetting::Integer("FontSize", 18))
        .Set(PropertySetting::Integer("Twinkle", 65535))
        .Set(PropertySetting::Ordinal("FontCopiesDirection", 1));
    form.children = {button, label};
    InterfaceWidget options = make("TGPForm", "OptionPanel");
    InterfaceWidget grid = make("TGPCustomGrid", "CG_KeyAssigns");
    grid.Set(PropertySetting::Integer("ColCount", 1))
        .Set(PropertySetting::Integer("RowCount", 6))
        .Set(PropertySetting::Text("NameEdit", "Ed_Key"))
        .Set(PropertySetting::Text("FontName", "Arial"))
        .Bind("OnGPKeyDown", "On_Link_KeyDown_SetKey");
    InterfaceWidget logo = make("TGPLogo", "Log_Pellor");
    logo.Set(PropertySetting::Integer("StepUp", 4)).Bind("OnGPHide", "On_Link_Pellor_HideStand");
    options.children = {
        grid, make("TGPEdit", "Ed_Key"), make("TGPCheckBox", "CB_cMouse"), make("TGPTrackBar", "TB_WavValue"),
        logo, make("TGPRollImage", "R"), make("TGPSlideShow", "S"),        make("TGPImage", "I")};
    s.widgets = {form, options};
    return s;
}

TEST(InterfaceClasses, PairCountsPerClass) {
    const std::map<std::string, std::size_t> expected = {
        {"TGPForm", 27},      {"TGPButton", 31},     {"TGPCheckBox", 32}, {"TGPTrackBar", 36},
        {"TGPEdit", 37},      {"TGPCustomGrid", 44}, {"TGPLabel", 36},    {"TGPImage", 22},
        {"TGPRollImage", 23}, {"TGPSlideShow", 26},  {"TGPLogo", 28},
    };
    // With equal sizes, and at() below throwing for a class that is not in the table, a newly
    // added class fails here until its pair count is listed.
    ASSERT_EQ(WidgetClasses().size(), expected.size());
    for (const WidgetClassSpec& c : WidgetClasses()) {
        EXPECT_EQ(c.properties.size(), expected.at(std::string(c.name))) << c.name;
        // Positions 0, 11 and 18 hold the same property in every class, so these checks catch an
        // entry inserted into or dropped from the common start of a list.
        EXPECT_EQ(c.properties[0].name, "OnGPBeginVibration");
        EXPECT_EQ(c.properties[11].name, "Name");
        EXPECT_EQ(c.properties[18].name, "OnGPEnter");
    }
    // Class names are matched with their case, unlike widget names. An unknown class gives null,
    // and an unknown value name gives the ordinal -1.
    EXPECT_EQ(FindWidgetClass("tgpform"), nullptr);
    EXPECT_EQ(FindWidgetClass("TGPPanel"), nullptr);
    EXPECT_EQ(FindWidgetClass("TGPCustomGrid")->properties.back().name, "NameEdit");
    EXPECT_EQ(FindWidgetClass("TGPLogo")->properties.back().name, "OnGPHide");
    EXPECT_EQ(EnumOrdinal(EnumType::Condition, "ck_MainInterface"), 4);
    EXPECT_EQ(EnumOrdinal(EnumType::Alignment, "gaCenter"), 3);
    EXPECT_EQ(EnumOrdinal(EnumType::Boolean, "Maybe"), -1);
}

TEST(InterfaceStream, WriterAndReaderRoundTrip) {
    const InterfaceStream menus = sampleMenus();
    const Bytes stored = WriteInterfaceStream(menus);
    const InterfaceStream read = ReadInterfaceStream(stored);
    EXPECT_EQ(read, menus);
    // Widgets are found by name without regard to case, so both spellings reach the same form.
    ASSERT_NE(read.Widget("mainpanel"), nullptr);
    const InterfaceWidget& main = *read.Widget("MainPanel");
    EXPECT_EQ(main.Handler("OnGPShow"), "On_Link_MainPanel_Show");
    EXPECT_EQ(main.EnumName("Condition"), "ck_MainInterface");
    EXPECT_EQ(main.Child("BT_NewGame")->Integer("Left"), 300);
    EXPECT_EQ(main.children[1].Real("FontDX"), 1.5);
    EXPECT_EQ(main.children[1].Name(), "");
    // Writing what was read gives the same bytes.
    EXPECT_EQ(WriteInterfaceStream(read), stored);
    const std::string dump = DumpInterfaceStream(read);
    EXPECT_NE(dump.find("TGPForm \"MainPanel\""), std::string::npos);
    EXPECT_NE(dump.find("OnGPShow -> On_Link_MainPanel_Show"), std::string::npos);
    EXPECT_NE(dump.find("Condition = ck_MainInterface"), std::string::npos);
}

TEST(InterfaceStream, AnImageRecordHoldsTwentyTwoPairsAndAGridFortyFour) {
    // Records follow each other with no separator. Reading one pair too many or too few for the
    // first image or the grid would make the next record start in the wrong place, so the values
    // of the later widgets prove the counts.
    const Bytes stored = RawStream()
                             .Count(3)
                             .Widget("TGPImage", {{"Name", "A"}, {"Top", "7"}})
                             .Widget("TGPCustomGrid", {{"Name", "B"}, {"NameEdit", "E"}})
                             .Widget("TGPImage", {{"Name", "C"}})
                             .Contents();
    const InterfaceStream s = ReadInterfaceStream(stored);
    ASSERT_EQ(s.widgets.size(), 3u);
    EXPECT_EQ(s.widgets[0].Integer("Top"), 7);
    EXPECT_EQ(s.widgets[1].Text("NameEdit"), "E");
    EXPECT_EQ(s.widgets[2].Name(), "C");
    // Two unused strings, the class name, 22 pairs of length words, "Name" "A" "Top" "7", child count.
    const std::size_t image = 4 + 4 + (4 + 8) + 22 * 8 + (4 + 1 + 3 + 1) + 4;
    EXPECT_EQ(WriteInterfaceStream(InterfaceStream{s.header, {}, {s.widgets[0]}}).size(),
              TStreamHeader::kSize + 4 + 4 + image);
}

// A property pair counts only when its name is the one expected at that position. Both wrong pairs
// are still read in full, which is why Top, stored at its proper place, keeps its value of 9.
TEST(InterfaceStream, MisplacedPairsAreConsumedAndIgnored) {
    // "Left" where Name is expected, then an alien name where Left is expected.
    const Bytes stored =
        RawStream()
            .Count(1)
            .WidgetPairs("TGPButton", pairsOf("TGPButton", {{"Top", "9"}},
                                              {{"Name", {"Left", "5"}}, {"Left", {"Lft", "6"}}}))
            .Contents();
    const InterfaceStream s = ReadInterfaceStream(stored);
    ASSERT_EQ(s.widgets.size(), 1u);
    EXPECT_EQ(s.widgets[0].Name(), "");
    EXPECT_EQ(s.widgets[0].Integer("Left"), std::nullopt);
    EXPECT_EQ(s.widgets[0].Integer("Top"), 9);
}

// Events differ from plain properties: the name in the pair decides, not the position. Clicked,
// stored at the place of OnGPMove, is bound to OnGPClick and OnGPMove stays unbound. A name that
// is no event, a property name at an event position and an empty handler bind nothing, which
// leaves two events of the five pairs.
TEST(InterfaceStream, EventPairsBindTheEventTheyName) {
    const Bytes stored = RawStream()
                             .Count(1)
                             .WidgetPairs("TGPForm", pairsOf("TGPForm", {{"OnGPShow", "Shown"}},
                                                             {{"OnGPMove", {"OnGPClick", "Clicked"}},
                                                              {"OnGPSetKind", {"OnNothing", "Lost"}},
                                                              {"OnDXKeyDown", {"Left", "AlsoLost"}},
                                                              {"OnGPExit", {"OnGPExit", ""}}}))
                             .Contents();
    const InterfaceStream s = ReadInterfaceStream(stored);
    const InterfaceWidget& w = s.widgets.at(0);
    EXPECT_EQ(w.Handler("OnGPClick"), "Clicked");
    EXPECT_EQ(w.Handler("OnGPShow"), "Shown");
    EXPECT_EQ(w.Handler("OnGPMove"), "");
    ASSERT_EQ(w.events.size(), 2u);
}

// Numbers too large for the property wrap to its width: 65535 becomes -1 in 16 signed bits, and
// 300 becomes 300 - 256 = 44 in a byte. A real or enumerated value that cannot be converted leaves
// the property unset and loading goes on.
TEST(InterfaceStream, ValueConversions) {
    const Bytes stored = RawStream()
                             .Count(2)
                             .Widget("TGPLabel", {{"FontDX", "abc"},
                                                  {"FontDY", "2.5"},
                                                  {"Cursor", "65535"},
                                                  {"FontSize", "300"},
                                                  {"Left", "$1F"},
                                                  {"Alignment", "gaMiddle"},
                                                  {"PaintAlways", "True"},
                                                  {"Visible", "true"}})
                             .Widget("TGPImage", {{"Transparent", "False"}})
                             .Contents();
    const InterfaceStream s = ReadInterfaceStream(stored);
    const InterfaceWidget& label = s.widgets.at(0);
    EXPECT_EQ(label.Real("FontDX"), std::nullopt);  // not a number: left as it is
    EXPECT_EQ(label.Real("FontDY"), 2.5);
    EXPECT_EQ(label.Integer("Cursor"), -1);    // a 16-bit property
    EXPECT_EQ(label.Integer("FontSize"), 44);  // a byte property
    // A leading $ marks hexadecimal: 1 * 16 + 15 = 31.
    EXPECT_EQ(label.Integer("Left"), 31);
    EXPECT_EQ(label.Integer("Alignment"), std::nullopt);  // no such value name: unchanged
    EXPECT_EQ(label.EnumName("PaintAlways"), "True");
    // Value names are matched with their case, so "true" is not the "True" accepted above.
    EXPECT_EQ(label.Integer("Visible"), std::nullopt);
    EXPECT_EQ(s.widgets.at(1).Integer("Transparent"), 0);
}

// Unlike a bad real or value name, a bad integer ends the whole load. The message holds only the
// text, so the property name has to come from the detail.
TEST(InterfaceStream, AnIntegerThatIsNotANumberStopsLoading) {
    const Bytes stored = RawStream().Count(1).Widget("TGPButton", {{"Left", "abc"}}).Contents();
    try {
        ReadInterfaceStream(stored);
        FAIL();
    } catch (const DetailedError<EConvertError>& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
        EXPECT_NE(e.Detail().find("Left"), std::string::npos);
    }
}

TEST(InterfaceStream, HeaderChecks) {
    // Besides the exception type, this checks that the file name passed to the reader ends up in
    // the message. Any other exception type leaves the lambda and fails the test.
    const auto expectHeaderError = [](const Bytes& b, const char* what) {
        try {
            ReadInterfaceStream(b, "Forms.gp");
            ADD_FAILURE() << what << " was accepted";
        } catch (const EFLReadHeder& e) {
            EXPECT_EQ(std::string(e.what()), "Ошибка заголовка файла Forms.gp.") << what;
        }
    };
    expectHeaderError(RawStream(2).Count(0).Contents(), "version 2");
    expectHeaderError(RawStream(11).Count(0).Contents(), "version 11");
    Bytes wrongSignature = RawStream().Count(0).Contents();
    wrongSignature[1] = 'X';
    expectHeaderError(wrongSignature, "signature");
    expectHeaderError(Bytes(100, 0), "short header");
    // Bytes after the signature and version are the writer's; the picture name comes along.
    ByteWriter w;
    TStreamHeader h = TStreamHeader::Make(1, "title", "Pix/Set.gps");
    h.Bytes[40] = 0xAB;
    h.WriteTo(w);
    // Zero names and zero widgets make the shortest body that loads.
    w.I32(0);
    w.I32(0);
    const InterfaceStream s = ReadInterfaceStream(w.data());
    EXPECT_EQ(s.header.PictureName(), "Pix/Set.gps");
    EXPECT_EQ(s.header.Bytes[40], 0xAB);
}

TEST(InterfaceStream, UnknownClassNamesAreFormatErrors) {
    // Wrong case, an empty name and a trailing space are as unknown as a class that does not
    // exist. No pairs are written, since only a known class says how many there would be.
    for (const char* name : {"TGPPanel", "tgpform", "", "TGPForm "}) {
        const Bytes stored = RawStream().Count(1).WidgetPairs(name, {}).Contents();
        EXPECT_THROW(ReadInterfaceStream(stored), EFLReadHeder) << name;
    }
}

TEST(InterfaceStream, DuplicateNamesInOneContainer) {
    const auto message = [](const Bytes& b) -> std::string {
        try {
            ReadInterfaceStream(b);
        } catch (const EComponentError& e) {
            return e.what();
        }
        return "accepted";
    };
    EXPECT_EQ(message(RawStream()
                          .Count(2)
                          .Widget("TGPForm", {{"Name", "Menu"}})
                          .Widget("TGPForm", {{"Name", "MENU"}})
                          .Contents()),
              "A component named MENU already exists");
    // A label is named after its class and the container's widget count before its Name pair.
    EXPECT_EQ(
        message(
            RawStream().Count(2).Widget("TGPButton", {{"Name", "TGPLabel1"}}).Widget("TGPLabel").Contents()),
        "A component named TGPLabel1 already exists");
    // The same name in two containers, a rename to the same name in another case, and empty
    // names are all fine.
    EXPECT_EQ(message(RawStream()
                          .Count(2)
                          .Widget("TGPForm", {{"Name", "A"}}, 2)
                          .Widget("TGPButton", {{"Name", "X"}})
                          .Widget("TGPButton", {{"Name", ""}})
                          .Widget("TGPForm", {{"Name", "B"}}, 2)
                          .Widget("TGPButton", {{"Name", "X"}})
                          .Widget("TGPLabel", {{"Name", "tgplabel1"}})
                          .Contents()),
              "accepted");
}

// One damaged stream; the text in what is shown when the case fails, as the generated test names
// carry only an index.
struct BadStream {
    const char* what;
    Bytes bytes;
};

Bytes headerOnly() {
    ByteWriter w;
    TStreamHeader::Make(1).WriteTo(w);
    return w.Take();
}

// Claims n names but stores one, then a zero word. With n = 3 that word is taken as the length of
// an empty second name, and the third finds no data left.
Bytes withNameCount(std::int32_t n) {
    ByteWriter w;
    TStreamHeader::Make(1).WriteTo(w);
    w.I32(n);
    w.String("x");
    w.I32(0);
    return w.Take();
}

// Builds a chain of forms, each holding the next and the innermost holding none. A depth of 3
// gives the child counts 1, 1, 0.
Bytes nested(std::size_t depth) {
    RawStream r;
    r.Count(1);
    for (std::size_t i = 0; i < depth; ++i) {
        r.Widget("TGPForm", Values{}, i + 1 < depth ? 1 : 0);
    }
    return r.Contents();
}

// Places the bad length in the second string of the only widget, with a single byte after it, so
// that any positive length above 1 runs past the end.
Bytes withBadStringLength(std::int32_t length) {
    ByteWriter w;
    TStreamHeader::Make(1).WriteTo(w);
    w.I32(0);
    w.I32(1);
    w.String("");
    w.I32(length);
    w.U8('T');
    return w.Take();
}

class InterfaceStreamBadInput : public testing::TestWithParam<BadStream> {};

// Bad counts, bad lengths, missing data and excessive depth must all surface as EStreamError or a
// type derived from it, so a caller can handle them with one catch.
TEST_P(InterfaceStreamBadInput, IsAStreamError) {
    EXPECT_THROW(ReadInterfaceStream(GetParam().bytes), EStreamError) << GetParam().what;
}

// Test names may hold only letters, digits and underscores, so the index is used in place of the
// descriptions, which contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, InterfaceStreamBadInput,
    testing::Values(
        BadStream{"empty", {}}, BadStream{"no name count", headerOnly()},
        BadStream{"negative name count", withNameCount(-1)},
        BadStream{"name count overflow", withNameCount(0x7FFFFFFF)},
        BadStream{"more names than stored", withNameCount(3)},
        BadStream{"no widget count", RawStream().Contents()},
        BadStream{"negative widget count", RawStream().Count(-1).Contents()},
        BadStream{"widget count overflow", RawStream().Count(0x40000000).Widget("TGPForm").Contents()},
        BadStream{"missing widget", RawStream().Count(2).Widget("TGPForm").Contents()},
        BadStream{"negative string length", withBadStringLength(-5)},
        BadStream{"string past the end", withBadStringLength(1000)},
        BadStream{"negative child count", RawStream().Count(1).Widget("TGPForm", Values{}, -1).Contents()},
        BadStream{"missing child", RawStream().Count(1).Widget("TGPForm", Values{}, 1).Contents()},
        BadStream{"nested too deep", nested(kMaxWidgetDepth + 1)}),
    [](const testing::TestParamInfo<BadStream>& c) { return "Case" + std::to_string(c.index); });

// The counterpart of the "nested too deep" case: the limit itself is allowed, one level more is
// not.
TEST(InterfaceStream, NestingUpToTheLimitLoads) {
    EXPECT_NO_THROW(ReadInterfaceStream(nested(kMaxWidgetDepth)));
}

TEST(InterfaceStream, EveryShortenedCopyIsAStreamError) {
    const Bytes stored = WriteInterfaceStream(sampleMenus());
    // Tries lengths 0, 7, 14 and so on. They stay below the full size, so every copy lacks at
    // least one byte.
    for (std::size_t n = 0; n < stored.size(); n += 7) {
        const Bytes cut(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(ReadInterfaceStream(cut), EStreamError) << "length " << n;
    }
}

// The writer reports a tree it cannot store as std::invalid_argument, apart from the errors the
// reader throws for bad data. Each case starts from a fresh widget, so just one thing is wrong at
// a time.
TEST(InterfaceStream, WriterRefusesWhatTheFormatCannotCarry) {
    const auto refused = [](InterfaceWidget w) {
        InterfaceStream s;
        s.widgets = {std::move(w)};
        EXPECT_THROW(WriteInterfaceStream(s), std::invalid_argument);
    };
    InterfaceWidget w = make("TGPPanel", "P");
    refused(w);
    w = make("TGPForm", "F");
    w.properties.push_back(PropertySetting::Integer("Left", 1));  // a form has no Left
    refused(w);
    w = make("TGPForm", "F");
    w.Set(PropertySetting::Text("Cursor", "1"));
    refused(w);
    w = make("TGPForm", "F");
    // The property has 16 signed bits with a maximum of 32767. The reader would wrap such a
    // number, but the writer refuses it, as it would not read back the same.
    w.Set(PropertySetting::Integer("Cursor", 40000));
    refused(w);
    w = make("TGPForm", "F");
    w.Set(PropertySetting::Ordinal("Condition", 6));
    refused(w);
    w = make("TGPLabel", "L");
    w.Set(PropertySetting::Real("FontDX", std::numeric_limits<double>::infinity()));
    refused(w);
    w = make("TGPImage", "I");
    w.Bind("OnGPShow", "Shown");  // images have no OnGPShow
    refused(w);
    w = make("TGPForm", "F");
    w.Bind("OnGPShow", "");
    refused(w);
    w = make("TGPForm", "F");
    // The names differ only in case, which makes them duplicates within one container, just as on
    // reading.
    w.children = {make("TGPButton", "B"), make("TGPButton", "b")};
    refused(w);

    InterfaceStream badHeader;
    badHeader.header = TStreamHeader::Make(2);
    EXPECT_THROW(WriteInterfaceStream(badHeader), std::invalid_argument);
}

}  // namespace
}  // namespace zorbrix
