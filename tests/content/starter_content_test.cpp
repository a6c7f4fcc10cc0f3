// The starter content as the project ships it: it builds, holds what the game reads, and
// build -> unpack -> build gives the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/one_cursor.h"
#include "engine/sprite/one_slide.h"
#include "engine/stream/config_records.h"
#include "engine/stream/interface_stream.h"
#include "engine/stream/level_stream.h"
#include "engine/stream/pixset_names.h"
#include "engine/stream/resource.h"
#include "engine/stream/sound_list.h"
#include "platform/graphics/bmp.h"
#include "tests/tools/pack_test_tree.h"
#include "tools/artgen/demo_assets.h"
#include "tools/artgen/starter_assets.h"
#include "tools/pack/dumper.h"

namespace zorbrix::pack::testing {
namespace {

namespace fs = std::filesystem;

// Builds the project's content once for the whole suite and lets the tests examine the result from
// several sides. The suite setup generates artwork into a temporary tree and builds the archives
// from it and the source's content folder; Out then gives the tests paths to the finished files.
// The tests share that one output and only read it, so they don't depend on each other's order.
// Some open an archive as the game's own readers do, through TGPResource, and others look at raw
// entries through ArchiveView.
class StarterContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* src = std::getenv("ZORBRIX_SOURCE_DIR");
        ASSERT_NE(src, nullptr) << "the tests run with ZORBRIX_SOURCE_DIR set";
        tree_ = new TestTree();
        // Both generators write into the same folder, and they must run before the build, because
        // that folder is the only asset directory the build is given.
        ASSERT_TRUE(artgen::writeStarterAssets(tree_->Root() / "generated"));
        ASSERT_TRUE(artgen::writeDemoAssets(tree_->Root() / "generated"));
        BuildOptions o;
        o.contentDir = fs::path(src) / "content";
        o.outDir = tree_->Out();
        o.assetDirs = {tree_->Root() / "generated"};
        // The output directory is made before the build, which writes its archives there and
        // reports problems through diag.
        fs::create_directories(o.outDir);
        Diagnostics diag;
        ASSERT_TRUE(buildContent(o, diag)) << ::testing::PrintToString(diag.Messages());
    }
    static void TearDownTestSuite() {
        delete tree_;
        // Cleared after the delete so the static pointer doesn't outlive the tree it pointed to.
        tree_ = nullptr;
    }
    static fs::path Out(const char* name) { return tree_->Out() / name; }
    static TestTree* tree_;
};

TestTree* StarterContent::tree_ = nullptr;

// Unpacks the built archives into the source side of a second tree, builds that tree and compares
// the outputs byte for byte. Anything that unpacking loses or building reorders shows up as a
// difference.
TEST_F(StarterContent, BuildUnpackBuildGivesTheSameBytes) {
    TestTree second;
    // Both archives go into one source tree, so the single build below has to produce both of them
    // again, and the MIDI file as well.
    unpackArchive(ArchiveView::Open(Out("Demo2.bif")), second.Src());
    unpackArchive(ArchiveView::Open(Out("Starter.ig")), second.Src());
    // The unpacked tree names its files relative to itself, so it can be moved and still build.
    const auto loose = readBinaryFile(second.Src() / "loose.zs");
    const std::string looseText(loose.begin(), loose.end());
    // A quoted string that starts with a slash would be an absolute path, which would tie the
    // unpacked tree to the place where it was written.
    EXPECT_EQ(looseText.find(" \"/"), std::string::npos) << looseText;
    EXPECT_NE(looseText.find("\"MIDI/Starter.mid\""), std::string::npos) << looseText;
    ASSERT_EQ(second.Build(), std::vector<std::string>{});
    for (const char* f : {"Demo2.bif", "Starter.ig", "MIDI/Starter.mid"}) {
        EXPECT_EQ(readBinaryFile(Out(f)), readBinaryFile(second.Out() / f)) << f;
    }
}

TEST_F(StarterContent, ContentArchiveHoldsNamesSoundsCursorAndConfiguration) {
    TGPResource res(Out("Demo2.bif").string(), FileMode::fmOpenRead);
    ASSERT_EQ(res.ReadStatus(), 0);
    auto pix = res.ItemReader("Strings", "PixSetGP");
    ASSERT_TRUE(pix);
    PixSetNames names;
    // The name table is read with the mask for the content archive; a level pack's table is read
    // with kPixSetMaskLevelPack instead.
    ASSERT_EQ(ReadPixSet(*pix, kPixSetMaskContent, names), kPixSetOk);
    EXPECT_EQ(names.Name(3, 1), "Arrow");

    auto sounds = LoadSoundList(res);
    ASSERT_TRUE(sounds);
    EXPECT_GE(sounds->names.size(), 20u);
    for (const std::string& line : sounds->names) {
        // The sound list holds only names, so each one has to match an item in the Wav section.
        EXPECT_TRUE(res.FindItem("Wav", line)) << line;
    }
    auto cursor = res.ItemReader("Cursors", "Arrow");
    ASSERT_TRUE(cursor);
    TOneCursor c;
    ReadRecord(*cursor, c);
    // The record's IDName has to be the id under which set 3 of the name table holds "Arrow", so
    // that looking up by number and by name leads to the same cursor.
    EXPECT_EQ(c.IDName, 1);
    std::unique_ptr<TGPBitmap> bitmap;
    // The cursor record doesn't hold its picture; its IDClasse selects the item in BMP_Cursors.
    EXPECT_EQ(res.ReadBitmap("BMP_Cursors", c.IDClasse, bitmap), ImageKind::Bmp);

    // each record keeps the size the game rewrites in place
    ArchiveView v = ArchiveView::Open(Out("Demo2.bif"));
    const std::pair<const char*, std::size_t> sizes[] = {{"DataStream", 16},         {"GPCfg", 64},
                                                         {"KeyAssignList", 456},     {"KeyChange_Mouse", 60},
                                                         {"KeyChange_Joystick", 60}, {"MsgPos", 208}};
    for (const auto& [item, size] : sizes) {
        const ArchiveView::Entry* e = v.Find("Cfg", item);
        ASSERT_NE(e, nullptr) << item;
        EXPECT_EQ(e->size, size) << item;
    }
    auto cfg = v.Bytes("Cfg", "GPCfg");
    // The options begin 24 bytes into the record, which leaves 40 of its 64 bytes for them. The
    // shipped values must equal a default-constructed TGameOptions, so changing a default in the
    // code means changing the content too.
    auto options = TGameOptions::Read(std::span<const std::uint8_t>(cfg).subspan(24));
    ASSERT_TRUE(options);
    EXPECT_EQ(*options, TGameOptions{});
    EXPECT_FALSE(res.ReadString("Strings", "Message_3_419").empty());
    EXPECT_EQ(res.ReadString("Strings", "Subject_409"), "Level pack");
    std::vector<std::string> help;
    ASSERT_TRUE(res.ReadStringList("Strings", "Title_Key_419", help));
    EXPECT_EQ(help.size(), 17u);
}

struct ClassExpect {
    std::int32_t id;
    const char* name;
};

// Follows each class by its number through the pack: the name table gives its name, the name finds
// its slides and definition, and each slide names its picture. A break in any of these links fails
// here.
TEST_F(StarterContent, LevelPackHoldsClassesWithSevenSlidesAndPictures) {
    TGPResource res(Out("Starter.ig").string(), FileMode::fmOpenRead);
    ASSERT_EQ(res.ReadStatus(), 0);
    auto pix = res.ItemReader("Strings", "PixSetGP");
    ASSERT_TRUE(pix);
    PixSetNames names;
    ASSERT_EQ(ReadPixSet(*pix, kPixSetMaskLevelPack, names), kPixSetOk);
    EXPECT_EQ(names.Name(3, 1), "Arrow") << "a pack repeats the content archive's cursor names";
    // The ids and names must agree with the pack's name table. The ids 12 to 14 also take part in
    // the toughness check further down.
    const ClassExpect classes[] = {{1, "Paddle"},      {62, "Ball"},        {12, "Brick_Red"},
                                   {13, "Brick_Blue"}, {14, "Brick_Green"}, {15, "Brick_Steel"},
                                   {42, "Prize_Wide"}, {43, "Prize_Multi"}, {32, "Blob"}};
    for (const ClassExpect& ce : classes) {
        EXPECT_EQ(names.Name(1, ce.id), ce.name);
        auto slides = res.ItemReader("Classes_Unit", ce.name);
        ASSERT_TRUE(slides) << ce.name;
        // The reader isn't rewound between passes, so the seven slide records are read one after
        // another and their order matters: the record at k = 0 must carry condition 1, the one at
        // k = 6 condition 7.
        for (int k = 0; k < 7; ++k) {
            TOneSlide s;
            ReadRecord(*slides, s);
            EXPECT_EQ(s.IDName, ce.id);
            EXPECT_EQ(s.IDCondition, k + 1);
            EXPECT_LE(s.HTicksPerChange, 170);
            std::string item = std::string(ce.name) + "_" + std::string(kStateNames[k]);
            EXPECT_EQ(s.IDSlide, item);
            std::unique_ptr<TGPBitmap> bitmap;
            ASSERT_EQ(res.ReadBitmap("BMP_Unit", item, bitmap), ImageKind::Bmp) << item;
            ArchiveView v = ArchiveView::Open(Out("Starter.ig"));
            platform::Image img = platform::decodeBmp(v.Bytes("BMP_Unit", item));
            // The picture is a sheet of equal patterns, so its size must be the pattern size times
            // the number of patterns in that direction. A pattern 48 wide with 4 across needs a
            // picture 192 wide.
            EXPECT_EQ(img.width, s.PatternWidth * s.LinesWidth) << item;
            EXPECT_EQ(img.height, s.PatternHeight * s.LinesHeight) << item;
        }
        auto def = res.ItemReader("GeneralObject_Unit", ce.name);
        ASSERT_TRUE(def) << ce.name;
        TGPGeneralObject d;
        ReadRecord(*def, d);
        // Toughness rises with the id: 12 gives 1, 13 gives 2 and 14 gives 3. Brick_Steel, id 15,
        // is left out of this rule. All three share the one code item "Brick".
        if (ce.id >= 12 && ce.id <= 14) {
            EXPECT_EQ(d.Toughness, ce.id - 11) << "one damage column per hit point";
            EXPECT_TRUE(d.ProcessingEvents);
            EXPECT_TRUE(res.FindItem("Code_Unit", "Brick"));
        }
    }
    std::unique_ptr<TGPBitmap> background;
    EXPECT_EQ(res.ReadBitmap("BMP_MapElement", "Space", background), ImageKind::Jpeg);
}

TEST_F(StarterContent, PreviewsHaveTheSaveSlotFormat) {
    ArchiveView v = ArchiveView::Open(Out("Starter.ig"));
    for (const char* item : {"Starter", "LevelPreView_1", "LevelPreView_2", "LevelPreView_3"}) {
        auto bytes = v.Bytes("PreView_Level", item);
        // The length is asserted before decoding, so a preview of the wrong size stops the test
        // with its item name.
        ASSERT_EQ(bytes.size(), platform::bmpFileSize(160, 120, true)) << item;
        platform::Image img = platform::decodeBmp(bytes);
        EXPECT_EQ(img.bitsPerPixel, 8) << item;
        EXPECT_EQ(img.width, 160);
        EXPECT_EQ(img.height, 120);
    }
    // Levels 1 and 2 must not share the same picture.
    EXPECT_NE(v.Bytes("PreView_Level", "LevelPreView_1"), v.Bytes("PreView_Level", "LevelPreView_2"));
}

TEST_F(StarterContent, LevelsFollowTheRulesTheGameRelyOn) {
    TGPResource res(Out("Starter.ig").string(), FileMode::fmOpenRead);
    // The seek comes first because the level stream is handed the resource itself, without a
    // section or item name, and so reads from the item selected here.
    ASSERT_TRUE(res.SeekItem("Subjects", "Subject"));
    TStreamHeader header = TStreamHeader::Make(2);
    TLevelStream stream("", 0, header, &res);
    ASSERT_EQ(stream.ErrorCode(), 0);
    EXPECT_EQ(header.PictureName(), "Starter") << "the preview is the pack's base name";
    EXPECT_FALSE(stream.GameRecord()->PixSetName.empty());
    EXPECT_EQ(res.ReadInteger("Default", "TypeIG"), 787878);
    ASSERT_EQ(stream.LevelCount(), 3);
    for (std::int32_t i = 0; i < 3; ++i) {
        auto level = stream.LoadLevel(i);
        std::set<std::int32_t> keys;
        int players = 0, mainBalls = 0, bricks = 0;
        for (std::size_t g = 0; g < level->Groups.Count(); ++g) {
            const TStructurNation_1& group = level->Groups.Group(g);
            keys.insert(group.Key);
            for (const auto& p : group.Placements) {
                // Only a kept paddle, class 1 in group 3, counts as a player. Exactly one is
                // required per level, as with the ball of class 62 in group 4.
                if (group.Key == 3 && p->IDClass == 1 && p->Keep) {
                    ++players;
                }
                if (group.Key == 4 && p->IDClass == 62) {
                    ++mainBalls;
                    EXPECT_GT(p->Y, 512 - 100) << "the first ball starts on the paddle";
                }
                if (group.Key == 1 || group.Key == 2) {
                    EXPECT_TRUE(p->Keep);
                    EXPECT_NE(p->OrderType, 0) << "drops must start their behaviour";
                }
                if (group.Key == 0) {
                    ++bricks;
                    EXPECT_GE(p->X, 0);
                    // X is the left edge and a brick is 48 wide, so the last allowed position is
                    // 528, where the brick ends exactly at 576.
                    EXPECT_LE(p->X + 48, 576);
                }
            }
        }
        EXPECT_EQ(players, 1) << i;
        EXPECT_EQ(mainBalls, 1) << i;
        EXPECT_GT(bricks, 20) << i;
        // Only the group's presence is required; it may hold no placements.
        EXPECT_TRUE(keys.count(2)) << "every level has a monster group";
        ASSERT_TRUE(level->Elements);
        EXPECT_GE(level->Elements->at(0).IDClass, 1);
    }
}

TEST_F(StarterContent, MenusHoldTheWidgetsTheGameFindsByName) {
    ArchiveView v = ArchiveView::Open(Out("Demo2.bif"));
    InterfaceStream s = ReadInterfaceStream(v.Bytes("Forms", "GPInterface"));
    const std::pair<const char*, std::vector<const char*>> forms[] = {
        {"MainPanel", {"BT_Hall_of_glory"}},
        {"NewGames",
         {"L_CurrentSubject", "Ed_User_Name", "CB_Difficulty_1", "CB_Difficulty_2", "CB_Difficulty_3",
          "TB_Start_NewGame", "Lb_Subject", "Lb_Player", "Lb_Difficulty", "TL_MsgSubject",
          "Im_PreViewSubject", "CG_ListSubject"}},
        {"MessageBox", {"Ed_Text", "Ed_Title", "Image_Message", "Ok_Message", "Cancel_Message"}},
        {"OptionPanel",
         {"CG_KeyAssigns", "Ed_KeyAssign", "CB_cMouse", "CB_cJoystick", "CB_cWav", "CB_cMIDI", "TB_WavValue",
          "TB_MIDIValue", "TB_Start_Option", "TB_Option_Option"}},
        {"Help", {"CG_KeyHelp", "CG_ControlHelp", "CG_ExpanKeyHelp"}},
    };
    // The asserts stop the test at the first missing form or widget, and the lookups after this
    // loop rely on that: they dereference MainPanel, OptionPanel and three of its widgets
    // unchecked, so those names must stay in the table.
    for (const auto& [form, widgets] : forms) {
        const InterfaceWidget* f = s.Widget(form);
        ASSERT_NE(f, nullptr) << form;
        EXPECT_EQ(f->className, "TGPForm");
        // An absent Cursor property reads as -1, so leaving it out fails just as setting it to -1
        // does.
        EXPECT_NE(f->Integer("Cursor").value_or(-1), -1) << form << " needs the pointer";
        for (const char* w : widgets) {
            const InterfaceWidget* c = f->Child(w);
            ASSERT_NE(c, nullptr) << form << "/" << w;
            if (c->className == "TGPLabel") {
                EXPECT_EQ(c->EnumName("PaintAlways"), "True") << w;
            }
            if (c->className == "TGPEdit" || c->className == "TGPCustomGrid") {
                EXPECT_FALSE(c->Text("FontName").value_or("").empty()) << w;
            }
        }
    }
    EXPECT_EQ(s.Widget("MainPanel")->Text("MIDIFile"), "Menu.mid");
    const InterfaceWidget* keys = s.Widget("OptionPanel")->Child("CG_KeyAssigns");
    EXPECT_EQ(keys->Text("NameEdit"), "Ed_KeyAssign") << "the grid's in-place edit is its sibling";
    EXPECT_GE(keys->Integer("RowCount").value_or(0), 6);
    for (const char* bar : {"TB_WavValue", "TB_MIDIValue"}) {
        const InterfaceWidget* b = s.Widget("OptionPanel")->Child(bar);
        // Missing bounds count as 0, so a bar with neither bound has a range of 0 and fails, while
        // Max 100 without a Min passes.
        EXPECT_GT(b->Integer("Max").value_or(0) - b->Integer("Min").value_or(0), 0) << bar;
    }
    EXPECT_NE(s.Widget("Pause"), nullptr);
    for (const char* p : {"MessageImage_3", "MessageImage_7", "MessageImage_9", "MessageImage_10",
                          "MessageImage_11", "MessageImage_27"}) {
        EXPECT_TRUE(v.Find("BMP", p)) << p;
    }
}

TEST_F(StarterContent, StatusDisplayHasTheClassesOfTheBuiltInLayout) {
    TGPResource res(Out("Starter.ig").string(), FileMode::fmOpenRead);
    auto pix = res.ItemReader("Strings", "PixSetGP");
    ASSERT_TRUE(pix);
    PixSetNames names;
    ASSERT_EQ(ReadPixSet(*pix, kPixSetMaskLevelPack, names), kPixSetOk);
    // Ids are turned into names through set 4 for effects and set 5 for interface classes, since
    // the class sections are keyed by name.
    for (std::int32_t id : {2, 17, 18, 19, 23, 24, 25, 26, 27}) {
        const std::string& n = names.Name(4, id);
        EXPECT_TRUE(res.FindItem("Classes_Effects", n)) << id;
    }
    for (std::int32_t id : {1, 2}) {
        EXPECT_TRUE(res.FindItem("Classes_Interface", names.Name(5, id))) << id;
    }
    ASSERT_TRUE(res.SeekItem("Subjects", "Subject"));
    TStreamHeader header = TStreamHeader::Make(2);
    TLevelStream stream("", 0, header, &res);
    ASSERT_NE(stream.GameRecord(), nullptr);
    // The order of the panels matters as well as their number: class 1 comes first, then class 2.
    ASSERT_EQ(stream.GameRecord()->Panels.size(), 2u);
    EXPECT_EQ(stream.GameRecord()->Panels[0].IDClass, 1);
    EXPECT_EQ(stream.GameRecord()->Panels[1].IDClass, 2);
}

// Compares the files in the build's Resource folder with the ones this suite has just built, so a
// folder left behind by a content change is noticed.
TEST_F(StarterContent, TheBuildPutsTheContentIntoTheResourceFolder) {
    const char* bin = std::getenv("ZORBRIX_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    fs::path resource = fs::path(bin) / "Resource";
    for (const char* f : {"Starter.ig", "MIDI/Starter.mid"}) {
        ASSERT_TRUE(fs::exists(resource / f)) << f;
        EXPECT_EQ(readBinaryFile(resource / f), readBinaryFile(Out(f))) << f << " is out of date";
    }
    // The game rewrites the configuration records of the content archive in place when it
    // ends, so those may differ; every other item must be what the source says.
    ASSERT_TRUE(fs::exists(resource / "Demo2.bif"));
    ArchiveView built = ArchiveView::Open(resource / "Demo2.bif");
    ArchiveView fresh = ArchiveView::Open(Out("Demo2.bif"));
    // Equal counts, together with finding each fresh item below, also reveal an item that stayed
    // in the built archive after it was removed from the source.
    ASSERT_EQ(built.Entries().size(), fresh.Entries().size());
    for (const auto& e : fresh.Entries()) {
        const ArchiveView::Entry* b = built.Find(e.section, e.item);
        ASSERT_NE(b, nullptr) << e.section << "/" << e.item;
        // Size is compared for the Cfg items too: rewriting in place may change their bytes but
        // not their length.
        EXPECT_EQ(b->size, e.size) << e.section << "/" << e.item;
        if (e.section != "Cfg") {
            EXPECT_EQ(built.Bytes(*b), fresh.Bytes(e)) << e.section << "/" << e.item << " is out of date";
        }
    }
}

}  // namespace
}  // namespace zorbrix::pack::testing
