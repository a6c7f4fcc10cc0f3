// Trees that use every kind of statement: what they build reads back through the engine's own
// readers, and build -> unpack -> build gives the same bytes.
#include <gtest/gtest.h>

#include <map>

#include "engine/script/code_unit_io.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/one_slide.h"
#include "engine/stream/archive_builder.h"
#include "engine/stream/interface_stream.h"
#include "engine/stream/level_stream.h"
#include "engine/stream/level_stream_writer.h"
#include "engine/stream/resource.h"
#include "engine/stream/sound_list.h"
#include "platform/graphics/bmp.h"
#include "platform/graphics/jpeg.h"
#include "platform/graphics/png.h"
#include "tests/tools/pack_test_tree.h"
#include "tools/artgen/sound_synth.h"
#include "tools/pack/dumper.h"

namespace zorbrix::pack::testing {
namespace {

namespace fs = std::filesystem;

// Builds a content archive and a level pack from source text, then checks that the engine's
// readers return what the source said and that unpacking and building again gives identical bytes.
// The RoundTrip fixture writes the sources and the generated pictures, sounds and MIDI data, and
// builds them afresh for each test, so the expected numbers in the tests come from the two long
// source texts. The tests outside the fixture make small trees or put archives together directly
// with ArchiveBuilder, for item names, name clashes, missing classes and bad input. The last one
// checks that a huge pattern size does not stall the build.
platform::Image checker(int w, int h) {
    platform::Image img;
    img.width = w;
    img.height = h;
    img.bitsPerPixel = 24;
    // Rows are added from top to bottom, so pixel (x, y) is at index y * w + x.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // a black (transparent) border around a gradient
            bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            // Red grows with x and green with y. Since x is below w, x * 255 / w stays below 255
            // and cannot spill into the next channel. The constant blue part keeps inner pixels
            // apart from black even where red and green are small, which the picture test relies
            // on.
            img.rgb.push_back(
                edge ? 0 : static_cast<std::uint32_t>((x * 255 / w) << 16 | (y * 255 / h) << 8 | 0x40));
        }
    }
    return img;
}

// Becomes D.bif/all.zs. Several values are repeated as expectations in the tests below, so the two
// must change together. Click is listed twice on purpose, to show that a repeated sound line is
// kept. Hello is given in two languages, to show that each is stored under its own key and code
// page.
const char* kContent = R"(cursor 1 Arrow {
    picture "art/a.png"
    PatternWidth 8
    PatternHeight 8
    OffsetX 1
}
effect 2 Spark {
    picture "art/a.png"
    StyleImposition siStandart
    fiReal 0.25
}
sounds {
    base widgets 0
    base balls 2
    line Click
    line Click
    line Bounce
}
wave Click "snd/click.wav"
wave Bounce "snd/click.wav"
picture BMP Menu "art/menu.png"
picture BMP Back "art/back.jpg"
picture BMP Wide "art/menu.png" jpeg 80
language 419 {
    text Hello "Привет, %S"
    list Title_Key {
        line "Помощь"
        line "-"
    }
}
language 409 {
    text Hello "Hello, %S"
}
strings {
    text Name_Rank_1 "Private"
}
defaults {
    SizeLevel 12
    SpeedDifficulty 8 30 12 30 16 30
    SuperSpeedup 1.1 1.3 1.5
}
item Extra Blob file "raw/blob.bin"
item Extra Number int -5
form Main {
    Paint "Menu"
    PatternWidth 16
    PatternHeight 16
    Condition ck_MainInterface
    Cursor 1
    Visible False
    OnGPShow On_Link_MainPanel_Show
    TGPButton Start {
        Left 10
        Top 20
        Paint "Menu"
        OnGPMouseDown On_Link_NewGame_Show
        OnGPEnter On_Link_Enter_Button
    }
    TGPLabel Title {
        Text "Zorbrix"
        FontDX 1.5
        Alignment gaCenter
        PaintAlways True
    }
}
)";

// Becomes P.ig/all.zs. The ZS delimiter is needed because the hud line contains a closing
// parenthesis followed by a quote, which would end a plain raw string early. Being raw, the text
// passes "2\r\n8" on with its backslashes, and the pack parser turns them into a line break. Level
// 10 stands before level 5 to show that source order is kept. The two waves are there because a
// pack must supply the sounds that the content archive's sound list names.
const char* kPack = R"ZS(pack {
    title "Round Trip"
    preview "RT"
    TypeIG 989898
    Field 34 48 576 512
    panel 1
    panel 2 {
        panel 7
    }
    font "Arial"
}
music "Theme.mid"
wave Click "snd/click.wav"
wave Bounce "snd/click.wav"
hud {
    line "TGPCount.Create(OwnerClass=2,IDClass=18,Field=fd_Life,Left=18,Top=16)"
    line "; a comment line"
}
element 1 Sky {
    picture "art/back.jpg"
    PatternWidth 16
}
interface 1 MainPanel {
    picture "art/a.png"
    Left 610
}
weapon 2 {
    MaxDamage 2
    IDFlyClass 4
    TimeOfDelays 30
}
class 1 Paddle {
    picture "art/a.png"
    definition {
        DefaultSlide 1
        MaxSpeedUp 1.5
        IDWeapon "2\r\n8"
    }
    slide {
        PatternWidth 16
        LinesWidth 2
    }
    state Birth {
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Move {
        picture "art/b.png"
        Type_Ord_Default 3
        StyleAniSprite swSize
    }
}
class 12 Brick {
    definition {
        DefaultSlide 2
        Toughness 3
        ProcessingEvents True
        MDName "Brick.cpc"
    }
    state Quietness {
        DefaultAniSprite 2
    }
}
script Brick {
    section VAR {
        var FX TGPPHANTOM
        var Count INTEGER
        var Piece TGPOBJECT
    }
    section ONCOLLISION {
        phantom-bind FX MAP 2
        phantom-set FX 7 SELF.X
        phantom-attach FX SELF 0
        sound SELF 0 0 1
        splinter SELF 3 Brick -1
        object-bind Piece SELF Brick
        object-bind-property Piece Count Y 12
        object-create Piece 1 SELF.Y
        skip 42
    }
}
level 10 "Second" {
    group bricks {
        place Brick 48 0
    }
}
level 5 "First" {
    LevelFlag 3
    SpeedFactors 1.5 2 2.5
    PrizePercent 12
    Elements Sky 4
    group paddle {
        place Paddle 200 470 {
            Keep False
        }
    }
    group bricks {
        grid 0 24 48 24 {
            key B Brick
            key T Brick {
                Toughness 256
                Column 0
            }
            row "B.T"
            row " BB"
        }
    }
}
)ZS";

class RoundTrip : public ::testing::Test {
protected:
    // Pictures and waves are written once per archive folder, because the statements name them by
    // paths inside their own folder.
    void SetUp() override {
        auto png = platform::encodePng(checker(16, 8));
        // Twice as wide as the first picture, so a test can tell from the width alone which of the
        // two was stored.
        auto png2 = platform::encodePng(checker(32, 8));
        tree_.Binary("D.bif/art/a.png", png).Binary("P.ig/art/a.png", png).Binary("P.ig/art/b.png", png2);
        tree_.Binary("D.bif/art/menu.png", png2);
        auto jpg = platform::encodeJpeg(checker(16, 16), 80);
        tree_.Binary("D.bif/art/back.jpg", jpg).Binary("P.ig/art/back.jpg", jpg);
        // A real synthesized sound is used, since the build refuses a wave without samples.
        auto wav = artgen::encodeWave(artgen::synthesize("Menu_Click"));
        tree_.Binary("D.bif/snd/click.wav", wav).Binary("P.ig/snd/click.wav", wav);
        tree_.Binary("D.bif/raw/blob.bin", {1, 2, 3, 4, 5});
        tree_.Binary("music/theme.mid", {'M', 'T', 'h', 'd'});
        // Lies outside both archive folders and declares the loose MIDI file. The pack's music
        // statement needs this, as it may only name a MIDI file of the content folder.
        tree_.File("loose.zs", "midi \"Theme.mid\" \"music/theme.mid\"\n");
        tree_.File("D.bif/all.zs", kContent).File("P.ig/all.zs", kPack);
        // A fatal failure in SetUp keeps the test body from running, so no test reads archives
        // from a failed build.
        ASSERT_EQ(tree_.Build(), std::vector<std::string>{});
    }
    fs::path Out(const char* name) const { return tree_.Out() / name; }
    // GoogleTest makes a new fixture object for each test, so a test may build again or add
    // folders without touching another one.
    TestTree tree_;
};

// Nothing is written to the second tree by hand, so whatever its build needs, the MIDI file
// included, must come out of the two unpacked archives. Both are unpacked before the build because
// the pack is checked against the content archive's sound list.
TEST_F(RoundTrip, BuildUnpackBuildGivesTheSameBytes) {
    TestTree second;
    ASSERT_NO_THROW(unpackArchive(ArchiveView::Open(Out("D.bif")), second.Src()));
    ASSERT_NO_THROW(unpackArchive(ArchiveView::Open(Out("P.ig")), second.Src()));
    ASSERT_EQ(second.Build(), std::vector<std::string>{});
    for (const char* a : {"D.bif", "P.ig"}) {
        EXPECT_EQ(readBinaryFile(Out(a)), readBinaryFile(second.Out() / a)) << a;
    }
    EXPECT_EQ(readBinaryFile(Out("MIDI/Theme.mid")), readBinaryFile(second.Out() / "MIDI/Theme.mid"));
}

// The first result is read into memory before the second build replaces the file. A time stamp or
// an unstable item order in the output would show up here.
TEST_F(RoundTrip, BuildingTwiceGivesTheSameBytes) {
    auto first = readBinaryFile(Out("P.ig"));
    ASSERT_EQ(tree_.Build(), std::vector<std::string>{});
    EXPECT_EQ(first, readBinaryFile(Out("P.ig")));
}

// The language number becomes a suffix of the item name, so Hello turns into Hello_419 and
// Hello_409, while a text from the plain strings block keeps its name. The expected bytes are
// written as escapes because the source text is UTF-8 and the stored text is code page 1251, where
// the first letter, U+041F, is the single byte CF.
TEST_F(RoundTrip, TextsAreStoredInTheirLanguagesCodePage) {
    TGPResource res(Out("D.bif").string(), FileMode::fmOpenRead);
    ASSERT_EQ(res.ReadStatus(), 0);
    EXPECT_EQ(res.ReadString("Strings", "Hello_419"), "\xCF\xF0\xE8\xE2\xE5\xF2, %S");
    EXPECT_EQ(res.ReadString("Strings", "Hello_409"), "Hello, %S");
    EXPECT_EQ(res.ReadString("Strings", "Name_Rank_1"), "Private");
    std::vector<std::string> keys;
    ASSERT_TRUE(res.ReadStringList("Strings", "Title_Key_419", keys));
    EXPECT_EQ(keys, (std::vector<std::string>{"\xCF\xEE\xEC\xEE\xF9\xFC", "-"}));
    EXPECT_EQ(res.ReadInteger("Default", "SizeLevel"), 12);
    EXPECT_EQ(res.ReadInteger("Extra", "Number"), -5);
    auto list = LoadSoundList(res);
    ASSERT_TRUE(list);
    // The repeated Click must survive: lines are addressed by position, and dropping one would
    // move Bounce from index 2 to 1.
    EXPECT_EQ(list->names, (std::vector<std::string>{"Click", "Click", "Bounce"}));
    EXPECT_EQ(list->bases[4], 2);
}

TEST_F(RoundTrip, PicturesAreStoredAsTheGameReadsThem) {
    ArchiveView v = ArchiveView::Open(Out("D.bif"));
    auto menu = v.Bytes("BMP", "Menu");
    platform::Image img = platform::decodeBmp(menu);
    EXPECT_EQ(img.width, 32);
    EXPECT_EQ(img.At(0, 0), 0u) << "the transparent key stays pure black";
    // Leaves out the border, so x runs from 1 to 30 in a row that is neither the first nor the
    // last of the eight.
    for (int x = 1; x < 31; ++x) {
        EXPECT_NE(img.At(x, 4), 0u);
        // narrowed to RGB565: the low bits of each channel repeat the high ones
        std::uint32_t p = img.At(x, 4);
        // Takes the top five bits of red and expects the whole byte to be rebuilt from them. At x
        // = 16 the source red is 16 * 255 / 32 = 127, whose top five bits are 15, and 15 << 3 | 15
        // >> 2 gives 123. An unchanged 127 would therefore fail.
        EXPECT_EQ((p >> 16) & 0xFF, (((p >> 19) & 0x1F) << 3) | (((p >> 19) & 0x1F) >> 2));
    }
    auto back = v.Bytes("BMP", "Back");
    // The item starts with a four-byte length, lowest byte first, and the picture data follows.
    // The top byte is cast before shifting because moving a set high bit into the sign of an int
    // would go wrong.
    std::uint32_t n = back[0] | back[1] << 8 | back[2] << 16 | static_cast<std::uint32_t>(back[3]) << 24;
    ASSERT_LE(n + 4, back.size());
    // JFIF stands at offset 6 of such a JPEG file, and the four length bytes before it make that
    // 10.
    EXPECT_EQ(std::string(back.begin() + 10, back.begin() + 14), "JFIF");
    TGPResource res(Out("D.bif").string(), FileMode::fmOpenRead);
    std::unique_ptr<TGPBitmap> bitmap;
    EXPECT_EQ(res.ReadBitmap("BMP", "Back", bitmap), ImageKind::Jpeg);
    EXPECT_EQ(res.ReadBitmap("BMP", "Wide", bitmap), ImageKind::Jpeg) << "a PNG stored as JPEG on request";
    EXPECT_EQ(res.ReadBitmap("BMP", "Menu", bitmap), ImageKind::Bmp);
}

TEST_F(RoundTrip, LevelsPlacementsAndClassesReadBack) {
    TGPResource res(Out("P.ig").string(), FileMode::fmOpenRead);
    ASSERT_EQ(res.ReadStatus(), 0);
    // Moves the resource to the level item first, as the level stream below is given this open
    // resource to read from.
    ASSERT_TRUE(res.SeekItem("Subjects", "Subject"));
    TStreamHeader header = TStreamHeader::Make(2);
    // Fills in header as well, which is why the title and picture name can be read from it
    // afterwards.
    TLevelStream stream("", 0, header, &res);
    ASSERT_EQ(stream.ErrorCode(), 0);
    EXPECT_EQ(header.Title(), "Round Trip");
    EXPECT_EQ(header.PictureName(), "RT");
    ASSERT_NE(stream.GameRecord(), nullptr);
    // The source never gives this name; it follows the pack's folder, P.ig.
    EXPECT_EQ(stream.GameRecord()->PixSetName, "P.pix");
    ASSERT_EQ(stream.GameRecord()->Panels.size(), 2u);
    EXPECT_EQ(stream.GameRecord()->Panels[1].SubPanels.at(0).IDClass, 7);
    ASSERT_EQ(stream.LevelCount(), 2);
    EXPECT_EQ(stream.LevelIndex()->Entry(0).Key, 10) << "levels keep their source order";
    // The argument is a position, not the level's number: position 1 is the second level in the
    // source, the one with key 5.
    auto first = stream.LoadLevel(1);
    EXPECT_EQ(first->LevelName, "First");
    EXPECT_EQ(first->LevelFlag, 3);
    EXPECT_EQ(first->SpeedFactors[1], 2.0);
    EXPECT_EQ(first->PaddleLine, 490);
    ASSERT_TRUE(first->Elements);
    // The source says "Sky 4": a name is resolved to its declared number, here 1, and a plain
    // number is kept as it is.
    EXPECT_EQ((*first->Elements)[0].IDClass, 1);
    EXPECT_EQ((*first->Elements)[1].IDClass, 4);
    const TStructurNation_1& paddle = first->Groups.Group(0);
    EXPECT_EQ(paddle.Key, 3);
    const TGPGObj_1& p = *paddle.Placements.at(0);
    EXPECT_EQ(p.IDClass, 1);
    // Keep comes from the placement's own block. The values checked after it are not in that block
    // and must have been taken over from the class.
    EXPECT_FALSE(p.Keep);
    EXPECT_EQ(p.OrderType, 11) << "the class's start state behaviour";
    EXPECT_EQ(p.MaxSpeedUp, 1.5);
    EXPECT_EQ(p.IDWeapon, "2\r\n8");
    const auto& bricks = first->Groups.Group(1).Placements;
    // The grid starts at (0, 24) with steps of 48 and 24. Row "B.T" gives bricks at x 0 and 96,
    // and row " BB" gives x 48 and 96 at y 24 + 24 = 48. The dot and the space are empty cells,
    // which leaves four bricks, stored row by row.
    ASSERT_EQ(bricks.size(), 4u);
    EXPECT_EQ(bricks[0]->X, 0);
    EXPECT_EQ(bricks[0]->Toughness, 3);
    EXPECT_EQ(bricks[0]->Column, 2) << "the start state's column";
    EXPECT_EQ(bricks[1]->X, 96);
    // The key's own value replaces the class's 3, and 256 shows that it is not cut to a byte.
    EXPECT_EQ(bricks[1]->Toughness, 256);
    // An explicit zero must win over the state's column 2, so zero cannot be treated as "not
    // given".
    EXPECT_EQ(bricks[1]->Column, 0);
    EXPECT_EQ(bricks[2]->X, 48);
    EXPECT_EQ(bricks[2]->Y, 48);
    EXPECT_EQ(bricks[0]->MDName, "Brick.cpc");

    ArchiveView v = ArchiveView::Open(Out("P.ig"));
    auto slides = v.Bytes("Classes_Unit", "Paddle");
    ByteReader r(slides);
    // A class is stored with seven slides, one per state in fixed order, although the source
    // describes only two for Paddle. They are read one after another from the same reader, so a
    // record of the wrong size would spoil those behind it.
    std::array<TOneSlide, 7> s;
    for (auto& slide : s) {
        ReadRecord(r, slide);
    }
    EXPECT_EQ(s[0].IDSlide, "Paddle_Birth");
    EXPECT_EQ(s[3].IDSlide, "Paddle_Move");
    // State numbers start at 1 while the array starts at 0, so Move is slide 3 with condition 4.
    EXPECT_EQ(s[3].IDCondition, 4);
    // Set once in the class's slide block and passed on to the state, whereas StyleAniSprite comes
    // from the state itself.
    EXPECT_EQ(s[3].LinesWidth, 2);
    EXPECT_EQ(s[3].StyleAniSprite, TStyleAniSprite::swSize);
    // Move brings its own picture, 32 pixels wide. Sail has none and falls back to the class
    // picture, which is 16 wide.
    EXPECT_EQ(platform::decodeBmp(v.Bytes("BMP_Unit", "Paddle_Move")).width, 32);
    EXPECT_EQ(platform::decodeBmp(v.Bytes("BMP_Unit", "Paddle_Sail")).width, 16);
    EXPECT_FALSE(v.Find("BMP_Unit", "Brick_Work")) << "a class without pictures stores none";
    auto unit = readCodeUnit(v.Bytes("Code_Unit", "Brick"));
    EXPECT_NE(unit.Find("ONCOLLISION"), nullptr);
    std::string script = dumpItem(v, "Code_Unit", "Brick");
    EXPECT_NE(script.find("phantom-set FX 7 SELF.X"), std::string::npos) << script;
    EXPECT_NE(script.find("object-bind Piece SELF Brick"), std::string::npos) << script;
    // The script named the class Brick here and gave the number 12 in object-bind-property. The
    // dump prints the number in the first case and the name in the second, so the form depends on
    // the instruction, not on how the source was written.
    EXPECT_NE(script.find("splinter SELF 3 12 -1"), std::string::npos) << script;
    EXPECT_NE(script.find("object-bind-property Piece Count Y Brick"), std::string::npos) << script;
    std::vector<std::string> music;
    ASSERT_TRUE(res.ReadStringList("Strings", "MIDI_List", music));
    EXPECT_EQ(music, std::vector<std::string>{"Theme.mid"});
    EXPECT_EQ(res.ReadInteger("Default", "TypeIG"), 989898);
}

// Widgets are found by walking down from the form, as Start and Title are stored as its children.
// Each kind of property has its own accessor: handler, enumeration, integer and real.
TEST_F(RoundTrip, FormsAreOneInterfaceStream) {
    ArchiveView v = ArchiveView::Open(Out("D.bif"));
    InterfaceStream s = ReadInterfaceStream(v.Bytes("Forms", "GPInterface"));
    const InterfaceWidget* main = s.Widget("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->className, "TGPForm");
    EXPECT_EQ(main->Handler("OnGPShow"), "On_Link_MainPanel_Show");
    EXPECT_EQ(main->EnumName("Condition"), "ck_MainInterface");
    const InterfaceWidget* start = main->Child("Start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->Integer("Top"), 20);
    EXPECT_EQ(start->Handler("OnGPEnter"), "On_Link_Enter_Button");
    EXPECT_EQ(main->Child("Title")->Real("FontDX"), 1.5);
}

TEST_F(RoundTrip, DumpPrintsItemsInTheNotation) {
    ArchiveView p = ArchiveView::Open(Out("P.ig"));
    std::string level = dumpItem(p, "Subjects", "Subject");
    EXPECT_NE(level.find("level 5 \"First\" {"), std::string::npos) << level;
    // The grid is not kept as a grid: its cell T comes out as a placement at x 2 * 48 = 96, y 24.
    // The closing brace directly after Column 0 shows that only values differing from the class
    // are printed.
    EXPECT_NE(
        level.find("        place Brick 96 24 {\n            Toughness 256\n            Column 0\n        }"),
        std::string::npos)
        << level;
    EXPECT_NE(level.find("        place Paddle 200 470 {\n            Keep False\n        }"),
              std::string::npos)
        << level;
    EXPECT_NE(dumpItem(p, "GeneralObject_Unit", "Brick").find("MDName \"Brick.cpc\""), std::string::npos);
    EXPECT_NE(dumpItem(p, "Classes_Weapons", "Fire_Bal").find("weapon 2 {"), std::string::npos);
    ArchiveView d = ArchiveView::Open(Out("D.bif"));
    // Compared as a whole, since the dump has to turn the stored code page bytes back into UTF-8
    // and put the language block around the text again.
    EXPECT_EQ(dumpItem(d, "Strings", "Hello_419"), "language 419 {\n    text Hello \"Привет, %S\"\n}\n");
    EXPECT_NE(dumpItem(d, "Strings", "ListWave").find("    base balls 2\n"), std::string::npos);
    EXPECT_NE(dumpItem(d, "Forms", "GPInterface").find("    TGPButton Start {\n"), std::string::npos);
    EXPECT_NE(dumpItem(d, "Strings", "PixSetGP").find("name cursors 1 Arrow"), std::string::npos);
    EXPECT_THROW(dumpItem(d, "Strings", "Missing"), PackError);
    EXPECT_NE(listArchive(d).find("Forms/GPInterface  offset "), std::string::npos);
}

TEST_F(RoundTrip, ExtractWritesEveryItem) {
    ArchiveView v = ArchiveView::Open(Out("D.bif"));
    fs::path dir = tree_.Root() / "x";
    extractArchive(v, dir);
    // Each item lands at section/item below the target folder, and its file must hold the stored
    // bytes unchanged, whatever the item's kind.
    for (const auto& e : v.Entries()) {
        EXPECT_EQ(readBinaryFile(dir / e.section / e.item), v.Bytes(e)) << e.section << "/" << e.item;
    }
}

// The archive is put together directly with ArchiveBuilder, which takes such names as they are.
// The harmless item goes in first, so a tool that checked names only while writing would already
// have created the output folder.
TEST(RoundTripErrors, ItemNamesThatWouldLeaveTheFolderAreRefused) {
    for (const char* bad : {"../evil", "a/b", "..", ""}) {
        TestTree t;
        ArchiveBuilder b;
        b.AddItem("Strings", "Fine", std::vector<std::uint8_t>{0, 0, 0, 0});
        b.AddItem("BMP", bad, std::vector<std::uint8_t>{1, 2, 3});
        b.WriteFile((t.Root() / "x.bif").string());
        ArchiveView v = ArchiveView::Open(t.Root() / "x.bif");
        EXPECT_THROW(extractArchive(v, t.Root() / "out"), PackError) << bad;
        EXPECT_THROW(unpackArchive(v, t.Root() / "tree"), PackError) << bad;
        EXPECT_FALSE(std::filesystem::exists(t.Root() / "evil"));
        EXPECT_FALSE(std::filesystem::exists(t.Root() / "out")) << "nothing is written before the check";
    }
}

// Find must match case in both section and item, while FindAnyCase ignores it in both. That is why
// "bmp/logo" and "BMP/lOgO" each have four look-alikes: three in BMP and one in bmp. "zebr" finds
// nothing, as the beginning of a name is not a match.
TEST(RoundTripErrors, LookupsFindExactNamesAndLookAlikesByOffset) {
    TestTree t;
    ArchiveBuilder b;
    // The names are deliberately out of alphabetical order, so results sorted by name would not
    // pass as sorted by offset.
    for (const char* name : {"logo", "Zebra", "LOGO", "Logo", "apple"}) {
        b.AddItem("BMP", name, std::vector<std::uint8_t>{1, 2, 3});
    }
    b.AddItem("bmp", "logo", std::vector<std::uint8_t>{4});
    b.WriteFile((t.Root() / "x.bif").string());
    ArchiveView v = ArchiveView::Open(t.Root() / "x.bif");
    struct Case {
        const char* section;
        const char* item;
        bool exact;
        std::size_t lookAlikes;
    };
    for (const Case& c :
         {Case{"BMP", "Logo", true, 4}, Case{"BMP", "lOgO", false, 4}, Case{"bmp", "logo", true, 4},
          Case{"BMP", "Zebra", true, 1}, Case{"BMP", "zebr", false, 0}, Case{"Wav", "logo", false, 0},
          Case{"BMP", "", false, 0}}) {
        const ArchiveView::Entry* e = v.Find(c.section, c.item);
        // Stops the test on a mismatch, so the pointer is used below only when an entry was
        // expected and found.
        ASSERT_EQ(e != nullptr, c.exact) << c.section << "/" << c.item;
        if (e) {
            EXPECT_EQ(e->section, c.section);
            EXPECT_EQ(e->item, c.item);
        }
        const auto found = v.FindAnyCase(c.section, c.item);
        ASSERT_EQ(found.size(), c.lookAlikes) << c.section << "/" << c.item;
        // Starts at 1 to compare each entry with the one before it. With no result or a single one
        // there is nothing to compare.
        for (std::size_t i = 1; i < found.size(); ++i) {
            EXPECT_LT(found[i - 1]->offset, found[i]->offset) << "look-alikes come by offset";
        }
    }
}

TEST(RoundTripErrors, NamesThatShareAFileNameUnpackToFilesOfTheirOwn) {
    // '.', ' ' and '_' all become '_' in a file name; "Hit_2" is the name the second one would take.
    TestTree t;
    std::string source;
    // The first three names all lead to Hit_Wall, and the fourth already owns the name a numbered
    // second file would get. If two scripts shared a file, one would be lost and the rebuilt
    // archive would differ.
    for (const char* name : {"Hit.Wall", "Hit Wall", "Hit_Wall", "Hit_Wall_2"}) {
        source += "script \"" + std::string(name) +
                  "\" {\n    section ONCOLLISION {\n        sound SELF 0 0 0\n    }\n}\n";
    }
    t.File("D.bif/s.zs", source);
    ASSERT_EQ(t.Build(), std::vector<std::string>{});
    TestTree second;
    unpackArchive(ArchiveView::Open(t.Out() / "D.bif"), second.Src());
    ASSERT_EQ(second.Build(), std::vector<std::string>{});
    EXPECT_EQ(readBinaryFile(t.Out() / "D.bif"), readBinaryFile(second.Out() / "D.bif"));
}

TEST(RoundTripErrors, UnpackingIntoASinkNamesTheSameFilesAsTheFolder) {
    TestTree t;
    t.Binary("D.bif/raw/blob.bin", {1, 2, 3});
    t.File("D.bif/s.zs",
           "item Extra Blob file \"raw/blob.bin\"\nscript A {\n    section ONCOLLISION {\n        sound SELF "
           "0 0 0\n    }\n}\n");
    ASSERT_EQ(t.Build(), std::vector<std::string>{});
    // Collects the unpacked files in memory, keyed by the relative path the unpacker passes.
    struct Memory : UnpackSink {
        std::map<std::string, std::vector<std::uint8_t>> files;
        void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) override {
            files[relative] = bytes;
        }
    } memory;
    ArchiveView v = ArchiveView::Open(t.Out() / "D.bif");
    unpackArchive(v, memory);
    unpackArchive(v, t.Root() / "tree");
    std::map<std::string, std::vector<std::uint8_t>> onDisk;
    for (const auto& f : fs::recursive_directory_iterator(t.Root() / "tree" / "D.bif")) {
        if (f.is_regular_file()) {
            // Paths are taken relative to the archive's own folder and written with forward
            // slashes on each platform, so they can equal the keys the sink received.
            onDisk[fs::relative(f.path(), t.Root() / "tree" / "D.bif").generic_string()] =
                readBinaryFile(f.path());
        }
    }
    // Without this, two empty maps would compare equal and the test would pass with nothing
    // unpacked.
    EXPECT_FALSE(memory.files.empty());
    EXPECT_EQ(memory.files, onDisk);
}

// The compiler refuses a placement whose class has no definitions, so the level is built as engine
// records and written directly. The dump has no name for class 99 and must print the number
// instead.
TEST(RoundTripErrors, LevelDumpPrintsPlacementsOfClassesThePackLacks) {
    auto content = std::make_shared<TLevelStreamContent>();
    content->GameRecord.PixSetName = "x.pix";
    TLevelStreamContent::Level level;
    level.Key = 1;
    auto p = std::make_shared<TGPGObj_1>();
    p->IDClass = 99;
    p->X = 5;
    p->Y = 6;
    p->Toughness = 3;
    level.Record.Groups.Add(0).Placements.push_back(p);
    content->Levels.push_back(std::move(level));
    ArchiveBuilder b;
    // The item is given as a function that receives a position and returns its bytes. Capturing
    // the shared pointer by value keeps the content alive for as long as the builder holds the
    // function.
    b.AddItem("Subjects", "Subject", [content](std::size_t at) { return WriteLevelStream(*content, at); });
    TestTree t;
    b.WriteFile((t.Root() / "x.ig").string());
    std::string text = dumpItem(ArchiveView::Open(t.Root() / "x.ig"), "Subjects", "Subject");
    // The expected text ends after Toughness, without a closing brace, so further properties may
    // follow it.
    EXPECT_NE(text.find("        place 99 5 6 {\n            Toughness 3\n"), std::string::npos) << text;
}

// Seventeen meaningless bytes and a file that does not exist must both end in PackError, so a
// caller needs to handle only one kind of failure.
TEST(RoundTripErrors, NotAnArchive) {
    TestTree t;
    t.Binary("junk.bif", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
    EXPECT_THROW(ArchiveView::Open(t.Src() / "junk.bif"), PackError);
    EXPECT_THROW(ArchiveView::Open(t.Src() / "missing.bif"), PackError);
}

}  // namespace
}  // namespace zorbrix::pack::testing

namespace zorbrix::pack::testing {
namespace {

// The placement at (500, 480) lies inside the play field, so the position itself gives no report
// and the preview has a brick to draw. A loop over the pattern size would show up as a test that
// does not finish, not as a failed comparison.
TEST(LevelPreview, APatternFarLargerThanItsPictureDrawsThePictureOnce) {
    // The preview loops over the picture, not over a pattern size from the data: two thousand
    // million pixels wide would otherwise keep the build busy for minutes.
    TestTree t;
    t.Binary("P.ig/art/a.png", platform::encodePng(checker(16, 8)));
    t.File("P.ig/all.zs",
           "pack {\n    title \"T\"\n}\n"
           "class 12 Brick {\n    picture \"art/a.png\"\n    slide {\n"
           "        PatternWidth 2000000000\n        PatternHeight 2000000000\n    }\n}\n"
           "level 1 \"L\" {\n    group bricks {\n        place Brick 500 480\n    }\n}\n");
    EXPECT_EQ(t.Build(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zorbrix::pack::testing
