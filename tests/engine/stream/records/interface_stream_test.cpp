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
    for (const PropertySpec& p : FindWidgetClass(className)->properties) {
        const std::string name(p.name);
        if (auto m = moved.find(name); m != moved.end()) {
            out.push_back(m->second);
        } else if (auto v = values.find(name); v != values.end()) {
            out.emplace_back(name, v->second);
        } else {
            out.emplace_back("", "");
        }
    }
    return out;
}

// Interface streams byte by byte, damaged ones as easily as good ones.
struct RawStream {
    ByteWriter w;
    explicit RawStream(std::int32_t version = 1, std::vector<std::string> names = {}) {
        TStreamHeader::Make(version).WriteTo(w);
        w.i32(static_cast<std::int32_t>(names.size()));
        for (const auto& n : names) {
            w.string(n);
        }
    }
    RawStream& count(std::int32_t n) {
        w.i32(n);
        return *this;
    }
    RawStream& widgetPairs(std::string_view className, const std::vector<Pair>& pairs,
                           std::int32_t children = 0) {
        w.string("");
        w.string("");
        w.string(className);
        for (const auto& [name, value] : pairs) {
            w.string(name);
            w.string(value);
        }
        return count(children);
    }
    RawStream& widget(std::string_view className, const std::map<std::string, std::string>& values = {},
                      std::int32_t children = 0) {
        return widgetPairs(className, pairsOf(className, values), children);
    }
    Bytes bytes() const { return w.data(); }
};

InterfaceWidget make(std::string_view className, std::string_view name) {
    InterfaceWidget w;
    w.className = std::string(className);
    w.set(PropertySetting::Text("Name", name));
    return w;
}

InterfaceStream sampleMenus() {
    InterfaceStream s;
    s.names = {"MainPanel", "OptionPanel"};
    InterfaceWidget form = make("TGPForm", "MainPanel");
    form.set(PropertySetting::Integer("Cursor", 1))
        .set(PropertySetting::Integer("PatternWidth", 800))
        .set(PropertySetting::Integer("PatternHeight", 600))
        .set(PropertySetting::Text("Paint", "Arc_MainPanel"))
        .set(PropertySetting::Ordinal("Visible", 0))
        .set(PropertySetting::Ordinal("Condition", 4))
        .set(PropertySetting::Text("MIDIFile", "menu.mid"))
        .set(PropertySetting::Integer("TimeShow", -1))
        .bind("OnGPShow", "On_Link_MainPanel_Show")
        .bind("OnDXKeyDown", "On_Link_DXKeyDown");
    InterfaceWidget button = make("TGPButton", "BT_NewGame");
    button.set(PropertySetting::Integer("Left", 300))
        .set(PropertySetting::Integer("Top", 200))
        .set(PropertySetting::Ordinal("Enabled", 1))
        .bind("OnGPMouseDown", "On_Link_NewGame_Show")
        .bind("OnGPEnter", "On_Link_Enter_Button");
    InterfaceWidget label;
    label.className = "TGPLabel";
    label.set(PropertySetting::Text("Text", "Zorbrix"))
        .set(PropertySetting::Real("FontDX", 1.5))
        .set(PropertySetting::Real("FontDirection", -0.25))
        .set(PropertySetting::Integer("FontSize", 18))
        .set(PropertySetting::Integer("Twinkle", 65535))
        .set(PropertySetting::Ordinal("FontCopiesDirection", 1));
    form.children = {button, label};
    InterfaceWidget options = make("TGPForm", "OptionPanel");
    InterfaceWidget grid = make("TGPCustomGrid", "CG_KeyAssigns");
    grid.set(PropertySetting::Integer("ColCount", 1))
        .set(PropertySetting::Integer("RowCount", 6))
        .set(PropertySetting::Text("NameEdit", "Ed_Key"))
        .set(PropertySetting::Text("FontName", "Arial"))
        .bind("OnGPKeyDown", "On_Link_KeyDown_SetKey");
    InterfaceWidget logo = make("TGPLogo", "Log_Pellor");
    logo.set(PropertySetting::Integer("StepUp", 4)).bind("OnGPHide", "On_Link_Pellor_HideStand");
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
    ASSERT_EQ(WidgetClasses().size(), expected.size());
    for (const WidgetClassSpec& c : WidgetClasses()) {
        EXPECT_EQ(c.properties.size(), expected.at(std::string(c.name))) << c.name;
        EXPECT_EQ(c.properties[0].name, "OnGPBeginVibration");
        EXPECT_EQ(c.properties[11].name, "Name");
        EXPECT_EQ(c.properties[18].name, "OnGPEnter");
    }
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
    ASSERT_NE(read.widget("mainpanel"), nullptr);
    const InterfaceWidget& main = *read.widget("MainPanel");
    EXPECT_EQ(main.handler("OnGPShow"), "On_Link_MainPanel_Show");
    EXPECT_EQ(main.enumName("Condition"), "ck_MainInterface");
    EXPECT_EQ(main.child("BT_NewGame")->integer("Left"), 300);
    EXPECT_EQ(main.children[1].real("FontDX"), 1.5);
    EXPECT_EQ(main.children[1].name(), "");
    // Writing what was read gives the same bytes.
    EXPECT_EQ(WriteInterfaceStream(read), stored);
    const std::string dump = DumpInterfaceStream(read);
    EXPECT_NE(dump.find("TGPForm \"MainPanel\""), std::string::npos);
    EXPECT_NE(dump.find("OnGPShow -> On_Link_MainPanel_Show"), std::string::npos);
    EXPECT_NE(dump.find("Condition = ck_MainInterface"), std::string::npos);
}

TEST(InterfaceStream, AnImageRecordHoldsTwentyTwoPairsAndAGridFortyFour) {
    const Bytes stored = RawStream()
                             .count(3)
                             .widget("TGPImage", {{"Name", "A"}, {"Top", "7"}})
                             .widget("TGPCustomGrid", {{"Name", "B"}, {"NameEdit", "E"}})
                             .widget("TGPImage", {{"Name", "C"}})
                             .bytes();
    const InterfaceStream s = ReadInterfaceStream(stored);
    ASSERT_EQ(s.widgets.size(), 3u);
    EXPECT_EQ(s.widgets[0].integer("Top"), 7);
    EXPECT_EQ(s.widgets[1].text("NameEdit"), "E");
    EXPECT_EQ(s.widgets[2].name(), "C");
    // Two unused strings, the class name, 22 pairs of length words, "Name" "A" "Top" "7", child count.
    const std::size_t image = 4 + 4 + (4 + 8) + 22 * 8 + (4 + 1 + 3 + 1) + 4;
    EXPECT_EQ(WriteInterfaceStream(InterfaceStream{s.header, {}, {s.widgets[0]}}).size(),
              TStreamHeader::kSize + 4 + 4 + image);
}

TEST(InterfaceStream, MisplacedPairsAreConsumedAndIgnored) {
    // "Left" where Name is expected, then an alien name where Left is expected.
    const Bytes stored =
        RawStream()
            .count(1)
            .widgetPairs("TGPButton", pairsOf("TGPButton", {{"Top", "9"}},
                                              {{"Name", {"Left", "5"}}, {"Left", {"Lft", "6"}}}))
            .bytes();
    const InterfaceStream s = ReadInterfaceStream(stored);
    ASSERT_EQ(s.widgets.size(), 1u);
    EXPECT_EQ(s.widgets[0].name(), "");
    EXPECT_EQ(s.widgets[0].integer("Left"), std::nullopt);
    EXPECT_EQ(s.widgets[0].integer("Top"), 9);
}

TEST(InterfaceStream, EventPairsBindTheEventTheyName) {
    const Bytes stored = RawStream()
                             .count(1)
                             .widgetPairs("TGPForm", pairsOf("TGPForm", {{"OnGPShow", "Shown"}},
                                                             {{"OnGPMove", {"OnGPClick", "Clicked"}},
                                                              {"OnGPSetKind", {"OnNothing", "Lost"}},
                                                              {"OnDXKeyDown", {"Left", "AlsoLost"}},
                                                              {"OnGPExit", {"OnGPExit", ""}}}))
                             .bytes();
    const InterfaceStream s = ReadInterfaceStream(stored);
    const InterfaceWidget& w = s.widgets.at(0);
    EXPECT_EQ(w.handler("OnGPClick"), "Clicked");
    EXPECT_EQ(w.handler("OnGPShow"), "Shown");
    EXPECT_EQ(w.handler("OnGPMove"), "");
    ASSERT_EQ(w.events.size(), 2u);
}

TEST(InterfaceStream, ValueConversions) {
    const Bytes stored = RawStream()
                             .count(2)
                             .widget("TGPLabel", {{"FontDX", "abc"},
                                                  {"FontDY", "2.5"},
                                                  {"Cursor", "65535"},
                                                  {"FontSize", "300"},
                                                  {"Left", "$1F"},
                                                  {"Alignment", "gaMiddle"},
                                                  {"PaintAlways", "True"},
                                                  {"Visible", "true"}})
                             .widget("TGPImage", {{"Transparent", "False"}})
                             .bytes();
    const InterfaceStream s = ReadInterfaceStream(stored);
    const InterfaceWidget& label = s.widgets.at(0);
    EXPECT_EQ(label.real("FontDX"), std::nullopt);  // not a number: left as it is
    EXPECT_EQ(label.real("FontDY"), 2.5);
    EXPECT_EQ(label.integer("Cursor"), -1);    // a 16-bit property
    EXPECT_EQ(label.integer("FontSize"), 44);  // a byte property
    EXPECT_EQ(label.integer("Left"), 31);
    EXPECT_EQ(label.integer("Alignment"), std::nullopt);  // no such value name: unchanged
    EXPECT_EQ(label.enumName("PaintAlways"), "True");
    EXPECT_EQ(label.integer("Visible"), std::nullopt);
    EXPECT_EQ(s.widgets.at(1).integer("Transparent"), 0);
}

TEST(InterfaceStream, AnIntegerThatIsNotANumberStopsLoading) {
    const Bytes stored = RawStream().count(1).widget("TGPButton", {{"Left", "abc"}}).bytes();
    try {
        ReadInterfaceStream(stored);
        FAIL();
    } catch (const DetailedError<EConvertError>& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
        EXPECT_NE(e.Detail().find("Left"), std::string::npos);
    }
}

TEST(InterfaceStream, HeaderChecks) {
    const auto expectHeaderError = [](const Bytes& b, const char* what) {
        try {
            ReadInterfaceStream(b, "Forms.gp");
            ADD_FAILURE() << what << " was accepted";
        } catch (const EFLReadHeder& e) {
            EXPECT_EQ(std::string(e.what()), "Ошибка заголовка файла Forms.gp.") << what;
        }
    };
    expectHeaderError(RawStream(2).count(0).bytes(), "version 2");
    expectHeaderError(RawStream(11).count(0).bytes(), "version 11");
    Bytes wrongSignature = RawStream().count(0).bytes();
    wrongSignature[1] = 'X';
    expectHeaderError(wrongSignature, "signature");
    expectHeaderError(Bytes(100, 0), "short header");
    // Bytes after the signature and version are the writer's; the picture name comes along.
    ByteWriter w;
    TStreamHeader h = TStreamHeader::Make(1, "title", "Pix/Set.gps");
    h.Bytes[40] = 0xAB;
    h.WriteTo(w);
    w.i32(0);
    w.i32(0);
    const InterfaceStream s = ReadInterfaceStream(w.data());
    EXPECT_EQ(s.header.PictureName(), "Pix/Set.gps");
    EXPECT_EQ(s.header.Bytes[40], 0xAB);
}

TEST(InterfaceStream, UnknownClassNamesAreFormatErrors) {
    for (const char* name : {"TGPPanel", "tgpform", "", "TGPForm "}) {
        const Bytes stored = RawStream().count(1).widgetPairs(name, {}).bytes();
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
                          .count(2)
                          .widget("TGPForm", {{"Name", "Menu"}})
                          .widget("TGPForm", {{"Name", "MENU"}})
                          .bytes()),
              "A component named MENU already exists");
    // A label is named after its class and the container's widget count before its Name pair.
    EXPECT_EQ(
        message(RawStream().count(2).widget("TGPButton", {{"Name", "TGPLabel1"}}).widget("TGPLabel").bytes()),
        "A component named TGPLabel1 already exists");
    // The same name in two containers, a rename to the same name in another case, and empty
    // names are all fine.
    EXPECT_EQ(message(RawStream()
                          .count(2)
                          .widget("TGPForm", {{"Name", "A"}}, 2)
                          .widget("TGPButton", {{"Name", "X"}})
                          .widget("TGPButton", {{"Name", ""}})
                          .widget("TGPForm", {{"Name", "B"}}, 2)
                          .widget("TGPButton", {{"Name", "X"}})
                          .widget("TGPLabel", {{"Name", "tgplabel1"}})
                          .bytes()),
              "accepted");
}

struct BadStream {
    const char* what;
    Bytes bytes;
};

Bytes headerOnly() {
    ByteWriter w;
    TStreamHeader::Make(1).WriteTo(w);
    return w.take();
}

Bytes withNameCount(std::int32_t n) {
    ByteWriter w;
    TStreamHeader::Make(1).WriteTo(w);
    w.i32(n);
    w.string("x");
    w.i32(0);
    return w.take();
}

Bytes nested(std::size_t depth) {
    RawStream r;
    r.count(1);
    for (std::size_t i = 0; i < depth; ++i) {
        r.widget("TGPForm", Values{}, i + 1 < depth ? 1 : 0);
    }
    return r.bytes();
}

Bytes withBadStringLength(std::int32_t length) {
    ByteWriter w;
    TStreamHeader::Make(1).WriteTo(w);
    w.i32(0);
    w.i32(1);
    w.string("");
    w.i32(length);
    w.u8('T');
    return w.take();
}

class InterfaceStreamBadInput : public testing::TestWithParam<BadStream> {};

TEST_P(InterfaceStreamBadInput, IsAStreamError) {
    EXPECT_THROW(ReadInterfaceStream(GetParam().bytes), EStreamError) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, InterfaceStreamBadInput,
    testing::Values(
        BadStream{"empty", {}}, BadStream{"no name count", headerOnly()},
        BadStream{"negative name count", withNameCount(-1)},
        BadStream{"name count overflow", withNameCount(0x7FFFFFFF)},
        BadStream{"more names than stored", withNameCount(3)},
        BadStream{"no widget count", RawStream().bytes()},
        BadStream{"negative widget count", RawStream().count(-1).bytes()},
        BadStream{"widget count overflow", RawStream().count(0x40000000).widget("TGPForm").bytes()},
        BadStream{"missing widget", RawStream().count(2).widget("TGPForm").bytes()},
        BadStream{"negative string length", withBadStringLength(-5)},
        BadStream{"string past the end", withBadStringLength(1000)},
        BadStream{"negative child count", RawStream().count(1).widget("TGPForm", Values{}, -1).bytes()},
        BadStream{"missing child", RawStream().count(1).widget("TGPForm", Values{}, 1).bytes()},
        BadStream{"nested too deep", nested(kMaxWidgetDepth + 1)}),
    [](const testing::TestParamInfo<BadStream>& c) { return "Case" + std::to_string(c.index); });

TEST(InterfaceStream, NestingUpToTheLimitLoads) {
    EXPECT_NO_THROW(ReadInterfaceStream(nested(kMaxWidgetDepth)));
}

TEST(InterfaceStream, EveryShortenedCopyIsAStreamError) {
    const Bytes stored = WriteInterfaceStream(sampleMenus());
    for (std::size_t n = 0; n < stored.size(); n += 7) {
        const Bytes cut(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(ReadInterfaceStream(cut), EStreamError) << "length " << n;
    }
}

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
    w.set(PropertySetting::Text("Cursor", "1"));
    refused(w);
    w = make("TGPForm", "F");
    w.set(PropertySetting::Integer("Cursor", 40000));
    refused(w);
    w = make("TGPForm", "F");
    w.set(PropertySetting::Ordinal("Condition", 6));
    refused(w);
    w = make("TGPLabel", "L");
    w.set(PropertySetting::Real("FontDX", std::numeric_limits<double>::infinity()));
    refused(w);
    w = make("TGPImage", "I");
    w.bind("OnGPShow", "Shown");  // images have no OnGPShow
    refused(w);
    w = make("TGPForm", "F");
    w.bind("OnGPShow", "");
    refused(w);
    w = make("TGPForm", "F");
    w.children = {make("TGPButton", "B"), make("TGPButton", "b")};
    refused(w);

    InterfaceStream badHeader;
    badHeader.header = TStreamHeader::Make(2);
    EXPECT_THROW(WriteInterfaceStream(badHeader), std::invalid_argument);
}

}  // namespace
}  // namespace zorbrix
