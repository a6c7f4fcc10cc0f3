// The interface reader over streams built in code and over the starter content archive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/stream/framework_errors.h"
#include "engine/stream/interface_classes.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "engine/stream/stream_errors.h"
#include "gui/gp_controls.h"
#include "gui/gp_form.h"
#include "gui/gp_images.h"
#include "gui/gp_label.h"
#include "gui/interfaces_stream.h"
#include "gui/interfaces_stream_handlers.h"
#include "tests/gui/gui_fixture.h"
#include "tests/gui/stream_builder.h"

namespace zorbrix::testing {
namespace {

// Fixture that loads a form stream into a fresh kernel and logs the events its widgets raise. Each
// published handler adds its own name and the sender's Name to calls, so a test can tell both
// which handler was bound and which widget raised it.
struct StreamWorld : GuiWorld {
    StreamWorld() {
        for (const char* name : {"On_Test_Click", "On_Test_Show", "On_Test_Mouse"}) {
            target.handlers.Publish(name, TNotifyEvent([this, name](TGPStructure& s) {
                                        calls.push_back(std::string(name) + ":" + s.Name);
                                    }));
        }
    }
    // Reads the bytes as the archive's item; the reader is kept for writing back.
    void Read(const std::vector<std::uint8_t>& bytes) {
        stream = std::make_unique<TMissionStream>("mem", bytes);
        TStreamHeader header = TStreamHeader::Make(1);
        // The constructor does the whole load. When it throws, reader stays null, so the tests of
        // damaged streams look at the kernel and not at Top.
        reader = std::make_unique<TBaseInterfacesStream>("", 0, header, kernel.get(), &target, stream.get());
    }
    TGPInterface* Top(std::size_t i) const { return reader->RootWidgets.at(i); }

    GuiTarget target;
    std::vector<std::string> calls;
    std::unique_ptr<TMissionStream> stream;
    // Declared after stream and target, whose addresses it was given, so it is destroyed before
    // them.
    std::unique_ptr<TBaseInterfacesStream> reader;
};

TEST(InterfaceReader, EveryClassListsThePairsOfItsRecordInStoredOrder) {
    // The counts fix the stored format: a reader that expects one pair more or less would take
    // every later record at the wrong place.
    const struct {
        const char* cls;
        std::size_t pairs;
    } table[] = {{"TGPForm", 27},      {"TGPButton", 31},     {"TGPCheckBox", 32}, {"TGPTrackBar", 36},
                 {"TGPEdit", 37},      {"TGPCustomGrid", 44}, {"TGPLabel", 36},    {"TGPImage", 22},
                 {"TGPRollImage", 23}, {"TGPSlideShow", 26},  {"TGPLogo", 28}};
    GuiWorld world;
    for (const auto& row : table) {
        SCOPED_TRACE(row.cls);
        TGPInterface* widget = CreateWidgetByClassName(row.cls, *world.kernel);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->ClassName(), row.cls);
        const auto live = widget->Published().All();
        ASSERT_EQ(live.size(), row.pairs);
        // The content compiler writes by the stream's own table: both must agree pair by pair.
        const WidgetClassSpec* stored = FindWidgetClass(row.cls);
        ASSERT_NE(stored, nullptr);
        ASSERT_EQ(stored->properties.size(), row.pairs);
        for (std::size_t i = 0; i < row.pairs; ++i) {
            EXPECT_EQ(live[i].spec.name, stored->properties[i].name) << "pair " << i + 1;
            EXPECT_EQ(live[i].spec.kind, stored->properties[i].kind) << "pair " << i + 1;
            EXPECT_EQ(live[i].spec.width, stored->properties[i].width) << "pair " << i + 1;
            EXPECT_EQ(live[i].spec.enumType, stored->properties[i].enumType) << "pair " << i + 1;
        }
    }
    EXPECT_EQ(CreateWidgetByClassName("TGPSlider", *world.kernel), nullptr);
    // Class names are matched in their exact case, unlike widget names, which FindWidget and the
    // check for duplicates compare without it.
    EXPECT_EQ(CreateWidgetByClassName("tgpform", *world.kernel), nullptr);
}

TEST(InterfaceReader, BuildsFormsWithTheirChildrenAndSetsPropertiesThroughTheirSetters) {
    StreamWorld w;
    // Only the pairs that matter are given; RawWidget supplies the rest of the class's record.
    // Values go in as text and are turned into each property's type: $10 is hexadecimal and gives
    // 16, and ck_MainInterface is read as the name of an enum value.
    RawWidget form("TGPForm", {{"Name", "Main"},
                               {"Paint", "Back"},
                               {"PatternWidth", "800"},
                               {"Condition", "ck_MainInterface"},
                               {"TimeShow", "$10"},
                               {"OnGPShow", "On_Test_Show"}});
    form.Child(RawWidget("TGPImage", {{"Name", "Pic"}, {"Left", "-12"}, {"Alignment", "gaCenter"}}));
    form.Child(
        RawWidget("TGPButton", {{"Name", "Ok"}, {"Enabled", "True"}, {"OnGPMouseDown", "On_Test_Mouse"}}));
    w.Read(RawStream({form, RawWidget("TGPForm", {{"Name", "Second"}})}, 1, {"a", "b"}));

    EXPECT_EQ(w.reader->NameList, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(w.reader->Version, 1);
    ASSERT_EQ(w.reader->RootWidgets.size(), 2u);
    auto* main = dynamic_cast<TGPForm*>(w.Top(0));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Name, "Main");
    EXPECT_EQ(main->Paint, "Back");
    EXPECT_EQ(main->PatternWidth, 800);
    EXPECT_EQ(main->Condition, ck_MainInterface);
    EXPECT_EQ(main->TimeShow, 16);
    EXPECT_EQ(main->EventTarget, &w.target);
    EXPECT_EQ(w.kernel->FindWidget("main"), main);
    ASSERT_EQ(main->WidgetCount(), 2);
    auto* pic = dynamic_cast<TGPImage*>(main->WidgetAt(0));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->Left, -12);
    EXPECT_EQ(pic->Alignment, gaCenter);
    EXPECT_EQ(pic->ParentWidget(), main);
    auto* ok = dynamic_cast<TGPButton*>(main->WidgetAt(1));
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ok->OnGPMouseDown);
    // Calling the events shows that each pair was bound to the handler it names and not merely to
    // some handler.
    ok->OnGPMouseDown(*ok);
    ASSERT_TRUE(main->OnGPShow);
    main->OnGPShow(*main);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"On_Test_Mouse:Ok", "On_Test_Show:Main"}));
    // The stream's position is left after the forms.
    EXPECT_EQ(w.stream->Position(), w.stream->Size());
}

TEST(InterfaceReader, AnImageRecordIsExactly22PairsAndTheChildCount) {
    StreamWorld w;
    RawWidget image("TGPImage", {{"Name", "Im"}, {"Top", "7"}});
    ASSERT_EQ(image.pairs.size(), 22u);
    RawWidget grid("TGPCustomGrid", {{"Name", "G"}, {"NameEdit", "E"}});
    ASSERT_EQ(grid.pairs.size(), 44u);
    // The form behind the two records is the check: had either been read one pair too long or too
    // short, its name would not come out as After.
    w.Read(RawStream({image, grid, RawWidget("TGPForm", {{"Name", "After"}})}));
    ASSERT_EQ(w.reader->RootWidgets.size(), 3u);
    EXPECT_EQ(w.Top(0)->Top, 7);
    EXPECT_EQ(w.Top(1)->Name, "G");
    EXPECT_EQ(w.Top(2)->Name, "After");
}

TEST(InterfaceReader, APairNamedForAnotherPropertyIsConsumedAndTheRestStayAligned) {
    StreamWorld w;
    RawWidget image("TGPImage", {{"Paint", "P"}, {"Top", "9"}});
    // Puts a pair for Left where the record has its Name. The reader takes it off the stream but
    // sets neither property, so Left stays 0, the widget keeps the name made from its class, and
    // Top behind it still gets its 9.
    image.pairs[static_cast<std::size_t>(image.Slot("Name"))] = {"Left", "5"};
    w.Read(RawStream({image}));
    TGPInterface* im = w.Top(0);
    EXPECT_EQ(im->Name, "TGPImage0");
    EXPECT_EQ(im->Left, 0);
    EXPECT_EQ(dynamic_cast<TGPImage*>(im)->Paint, "P");
    EXPECT_EQ(im->Top, 9);
}

TEST(InterfaceReader, AnEventPairBindsTheEventItNamesAndUnknownHandlersBindNothing) {
    StreamWorld w;
    RawWidget button("TGPButton", {{"Name", "B"}, {"OnGPExit", "On_No_Such_Handler"}});
    // Events go by the name in the pair, not by the slot: the OnGPMouseDown slot here binds
    // OnGPClick and leaves OnGPMouseDown empty. An event name the widget lacks binds nothing, even
    // with a published handler.
    button.pairs[static_cast<std::size_t>(button.Slot("OnGPMouseDown"))] = {"OnGPClick", "On_Test_Click"};
    button.pairs[static_cast<std::size_t>(button.Slot("OnGPEnter"))] = {"OnGPNoSuchEvent", "On_Test_Click"};
    w.Read(RawStream({button}));
    auto* b = dynamic_cast<TGPButton*>(w.Top(0));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->OnGPMouseDown);
    ASSERT_TRUE(b->OnGPClick);
    b->OnGPClick(*b);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"On_Test_Click:B"}));
    EXPECT_FALSE(b->OnGPExit);
    EXPECT_FALSE(b->OnGPEnter);
}

TEST(InterfaceReader, IgnoredValuesLeaveThePropertyAndTheLoadGoesOn) {
    StreamWorld w;
    // A float or enum value that cannot be read is dropped: abc leaves FontDX at 0 and gaSideways
    // leaves Alignment at gaNo. Integers are stricter; the same abc given for Left stops the load
    // in the test of damaged streams.
    RawWidget label("TGPLabel", {{"Name", "L"},
                                 {"FontDX", "abc"},
                                 {"FontDY", "1.5"},
                                 {"Alignment", "gaSideways"},
                                 {"PaintAlways", "True"}});
    w.Read(RawStream({label, RawWidget("TGPForm", {{"Name", "Next"}})}));
    auto* l = dynamic_cast<TGPLabel*>(w.Top(0));
    ASSERT_NE(l, nullptr);
    EXPECT_FLOAT_EQ(l->Font->DX, 0.0f);
    EXPECT_FLOAT_EQ(l->Font->DY, 1.5f);
    EXPECT_EQ(l->Alignment, gaNo);
    EXPECT_TRUE(l->PaintAlways);
    EXPECT_EQ(w.Top(1)->Name, "Next");
}

TEST(InterfaceReader, AHeaderOfVersion2IsRefused) {
    StreamWorld w;
    try {
        w.Read(RawStream({RawWidget("TGPForm")}, 2));
        FAIL() << "read a version 2 header";
    } catch (const EFLReadHeder& e) {
        EXPECT_STREQ(e.what(), "Ошибка заголовка файла .");
    }
    // The version is refused before a widget is made, so the kernel stays empty.
    EXPECT_EQ(w.kernel->WidgetCount(), 0);
}

TEST(InterfaceReader, DamagedStreamsStopWithTheWidgetPathAndField) {
    auto main = [](RawWidget child) {
        RawWidget form("TGPForm", {{"Name", "Main"}});
        form.Child(std::move(child));
        return form;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string className;  // of the exception
        std::string message;
        // Looked for inside the longer text that InterfaceErrorDetail gives: the path of widget
        // names, the class and the pair, counted from 1 in stored order.
        std::string detail;
    };
    // The second row puts OK next to Ok: names in one container clash whatever their case. Its
    // path shows TGPImage1, as the name that failed was never set. The 70000 in the third row is
    // past 65535, the most that 16 bits hold.
    std::vector<Case> cases = {
        {"integer that is not a number",
         RawStream({main(RawWidget("TGPButton", {{"Name", "Ok"}, {"Left", "abc"}}))}), "EConvertError",
         "'abc' is not a valid integer value", "Main/Ok (TGPButton), pair 29 (Left)"},
        {"duplicate name in one container",
         RawStream(
             {main(RawWidget("TGPButton", {{"Name", "Ok"}})).Child(RawWidget("TGPImage", {{"Name", "OK"}}))}),
         "EComponentError", "A component named OK already exists",
         "Main/TGPImage1 (TGPImage), pair 12 (Name)"},
        {"frame counter beyond 16 bits",
         RawStream({RawWidget("TGPForm", {{"Name", "F"}, {"TicksShow", "70000"}})}), "ERangeError",
         "Range check error", "F (TGPForm), pair 24 (TicksShow)"},
        {"class the reader does not know", RawStream({main(RawWidget("TGPSlider"))}), "EFLReadHeder",
         "Ошибка заголовка файла .", "unknown widget class \"TGPSlider\""},
        {"child count beyond the bytes left",
         [&] {
             RawWidget form("TGPForm", {{"Name", "Main"}});
             // The form claims over two thousand million children and has no bytes behind it, so
             // the load has to end in a read error that names the form.
             form.childCount = 0x7FFFFFFF;
             return RawStream({form});
         }(),
         "EReadError", "Stream read error", "Main"},
    };
    {
        RawWidget form("TGPForm", {{"Name", "Neg"}});
        auto bytes = RawStream({form});
        // The child count is the last four bytes.
        bytes[bytes.size() - 1] = 0xFF;
        bytes[bytes.size() - 2] = 0xFF;
        bytes[bytes.size() - 3] = 0xFF;
        bytes[bytes.size() - 4] = 0xFF;
        cases.push_back(
            {"negative count", bytes, "EFLReadHeder", "Ошибка заголовка файла .", "negative child count"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamWorld w;
        try {
            w.Read(c.bytes);
            ADD_FAILURE() << "the load went through";
        } catch (const Exception& e) {
            EXPECT_EQ(e.ClassName(), c.className);
            EXPECT_EQ(std::string(e.what()), c.message);
            EXPECT_NE(InterfaceErrorDetail(e).find(c.detail), std::string::npos) << InterfaceErrorDetail(e);
        }
    }
}

TEST(InterfaceReader, EveryTruncationIsAReadErrorAndKeepsTheWidgetsMadeSoFar) {
    RawWidget form("TGPForm", {{"Name", "Main"}, {"Paint", "Back"}});
    form.Child(RawWidget("TGPLogo", {{"Name", "Logo"}, {"StepUp", "5"}}));
    form.Child(RawWidget("TGPLabel", {{"Name", "L"}, {"Text", "Hi"}}));
    const std::vector<std::uint8_t> whole = RawStream({form});
    // Tries every third length from 0 up to, but not including, the whole stream, so a load that
    // goes through is a failure at each step.
    for (std::size_t n = 0; n < whole.size(); n += 3) {
        SCOPED_TRACE(n);
        StreamWorld w;
        try {
            w.Read(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
            ADD_FAILURE() << "a cut stream was read whole";
        } catch (const EReadError&) {
        } catch (const EFLReadHeder&) {
            // A header error is right only while the cut falls inside the header; past it, running
            // out of bytes has to be a read error.
            EXPECT_LT(n, TStreamHeader::kSize);
        }
        // Counts just the widgets directly under the kernel: the form is there or not, and its
        // children count under the form.
        EXPECT_LE(w.kernel->WidgetCount(), 1);
    }
}

TEST(InterfaceReader, WithoutAKernelNothingIsRead) {
    GuiTarget target;
    TMissionStream stream("mem", RawStream({}));
    TStreamHeader header = TStreamHeader::Make(1);
    try {
        TBaseInterfacesStream reader("", 0, header, nullptr, &target, &stream);
        FAIL();
    } catch (const EFLInterfacesCreat& e) {
        EXPECT_STREQ(e.what(), "Ошибка создания Interfaces aKernel = nil");
    }
}

TEST(InterfaceReader, AStreamFileLoadsItsPictureNamesOnlyFromInsideTheResourceFolder) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "interface_file";
    std::filesystem::create_directories(dir);
    // An empty name means there is no picture file to load. The next two point out of the folder,
    // one by a step up and one by an absolute path; the last stays inside but does not exist. All
    // three end in EStreamError.
    const struct {
        const char* picture;
        bool loads;
    } table[] = {{"", true}, {"../outside.pix", false}, {"/etc/passwd", false}, {"missing.pix", false}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.picture);
        const std::filesystem::path file = dir / "menus.gpi";
        const auto bytes = RawStream({RawWidget("TGPForm", {{"Name", "Main"}})}, 1, {}, row.picture);
        // The temporary file stream is destroyed at the end of this statement, which flushes and
        // closes the file before the reader opens it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        GuiWorld world;
        world.kernel->SetResourceDir(dir.string() + "/");
        GuiTarget target;
        TStreamHeader header = TStreamHeader::Make(1);
        if (row.loads) {
            TBaseInterfacesStream reader(file.string(), 0, header, world.kernel.get(), &target, nullptr);
            EXPECT_EQ(reader.RootWidgets.size(), 1u);
            EXPECT_EQ(reader.FileName, file.string());
        } else {
            EXPECT_THROW(
                TBaseInterfacesStream(file.string(), 0, header, world.kernel.get(), &target, nullptr),
                EStreamError);
            // The picture name is dealt with before the forms, so a refused one leaves no widget
            // behind.
            EXPECT_EQ(world.kernel->WidgetCount(), 0);
        }
    }
}

std::string StarterArchive() {
    // Unlike the benchmark this has no fallback folder: without the variable the path is empty and
    // the test fails at its first assertion.
    const char* bin = std::getenv("ZORBRIX_BIN_DIR");
    return bin != nullptr ? std::string(bin) + "/Resource/Demo2.bif" : std::string();
}

TEST(InterfaceReader, EveryFormOfTheStarterContentWritesBackToItsStoredBytes) {
    const std::string path = StarterArchive();
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    TGPResource archive(path, FileMode::fmShareDenyNone);
    ASSERT_EQ(archive.ReadStatus(), 0);
    ASSERT_TRUE(archive.SeekItem("Forms", "GPInterface"));
    // SeekItem leaves the archive at the item's first byte and the reader moves it on, so the
    // positions before and after mark exactly the bytes the forms took up.
    const std::size_t start = archive.Position();

    StreamWorld w;
    // Every handler the game publishes, so that every event of the data binds.
    for (std::string_view name : kPublishedHandlerNames) {
        switch (HandlerShapeOf(name)) {
            case HandlerShape::InputKeys:
                w.target.handlers.Publish(name, TDXKeyDown([](TGPStructure&, std::uint32_t&) {}));
                break;
            case HandlerShape::ControlKey:
                w.target.handlers.Publish(name,
                                          TGPKeyEvent([](TGPStructure&, std::int16_t&, std::uint32_t) {}));
                break;
            default:
                w.target.handlers.Publish(name, TNotifyEvent([](TGPStructure&) {}));
                break;
        }
    }
    TStreamHeader header = TStreamHeader::Make(1);
    TBaseInterfacesStream reader("", 0, header, w.kernel.get(), &w.target, &archive);
    const std::size_t end = archive.Position();
    ASSERT_GT(end, start);
    // A view into the archive's own bytes and not a copy, so the archive has to live until the
    // comparison is done.
    const auto stored = archive.Bytes().subspan(start, end - start);

    ASSERT_GE(reader.RootWidgets.size(), 6u);
    for (const char* form : {"MainPanel", "NewGames", "OptionPanel", "Help", "MessageBox", "Pause"}) {
        EXPECT_NE(w.kernel->FindWidget(form), nullptr) << form;
    }
    const std::vector<std::uint8_t> written = reader.WriteBack();
    // Has to stop the test when the sizes differ: std::equal is given only the start of stored and
    // would read on past its end.
    ASSERT_EQ(written.size(), stored.size());
    EXPECT_TRUE(std::equal(written.begin(), written.end(), stored.begin()));
}

}  // namespace
}  // namespace zorbrix::testing
