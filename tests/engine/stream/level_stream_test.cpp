/*
 * Exercises the level pack reader by writing packs with WriteLevelStream, storing them as plain
 * files or as an archive item, and opening them through TLevelStream. Opening reads the header,
 * the game record and the level index; a level record is parsed when LoadLevel asks for it, so
 * damage inside a level surfaces there and not at open. content() and level() build the reference
 * pack that tests alter or cut, and expectSameLevel compares what comes back with what went in.
 * Damage is reported either as ErrorCode -1 or as an exception, and the tests pin down which. The
 * placement test works one layer lower, on the field order that reader and writer share.
 */
#include "engine/stream/level_stream.h"

#include <gtest/gtest.h>

#include "engine/stream/archive_builder.h"
#include "engine/stream/level_layout.h"
#include "engine/stream/level_stream_writer.h"
#include "engine/stream/resource.h"
#include "engine/stream/stream_errors.h"
#include "stream_test_support.h"

namespace zorbrix {
namespace {

// Gives the seed-based fields different offsets, so two of them swapped in the layout come back
// unequal instead of passing unnoticed. The four byte fields wrap: with seed 1000, Media is 1001
// mod 256 = 233. AddParamInt2 is negative to cover the sign, and the quarter in MaxSpeedUp is
// exact in binary, so it can be compared with EXPECT_EQ.
std::shared_ptr<TGPGObj_1> placement(std::int32_t idClass, std::int32_t seed, bool keep) {
    auto p = std::make_shared<TGPGObj_1>();
    p->IDClass = idClass;
    p->Media = static_cast<std::uint8_t>(seed + 1);
    p->CPBMoving = static_cast<std::uint8_t>(seed + 2);
    p->TicksPerRotate = static_cast<std::uint8_t>(seed + 3);
    p->ProcessingEvents = static_cast<std::uint8_t>(seed + 4);
    p->MDName = "md" + std::to_string(seed);
    p->MaxSpeed = seed + 5;
    p->MaxSpeedUp = 0.25 + seed;
    p->ConnectWeapon = 1;
    p->CurrentWeapon = seed + 6;
    p->SizeWeapon = seed + 7;
    // The line break inside the text shows that strings come back byte for byte, neither cut nor
    // converted at the line end.
    p->IDWeapon = "1\r\n8";
    p->DefaultSlide = 1;
    p->Toughness = seed + 8;
    p->Rotate = 1;
    p->PriceForDeath = seed + 9;
    p->MinDamage = seed + 10;
    p->MaxDamage = seed + 11;
    p->AddParamInt1 = seed + 12;
    p->AddParamInt2 = -(seed + 13);
    p->AddParamInt3 = seed + 14;
    p->X = seed + 15;
    p->Y = seed + 16;
    p->Column = seed + 17;
    p->OrderType = 4;
    p->OrderParam = seed + 18;
    p->Weight = seed + 19;
    p->Keep = keep;
    p->MinSpeed = seed + 20;
    return p;
}

// Adds groups under keys 0, 4 and 2 in that order, so position and key differ: key 4 sits at
// position 1. Group 2 stays without placements to cover an empty list, and group 0 holds a
// placement with Keep set and one without. Seeds 100 apart keep the numbers of one placement clear
// of the next, since the offsets in placement() go no higher than 20.
TStructureOfLevel_1 level(const std::string& name, int seed) {
    TStructureOfLevel_1 l;
    l.SpeedFactors = {1.0, 1.25, 1.5, 0, 0, 0.5};
    l.PrizePercent = 20 + seed;
    l.MonsterPercent = 3;
    l.MonsterLimit = 2;
    l.Groups.Add(0).Placements = {placement(12, seed, true), placement(12, seed + 100, false)};
    l.Groups.Add(4).Placements = {placement(62, seed + 200, true)};
    l.Groups.Add(2);
    l.LevelName = name;
    l.Elements = std::vector<TElement>{{3}, {7}};
    l.BallLimit = 3;
    l.PaddleLine = 490;
    l.Group5Limit = 4;
    l.HoldTicks = 100;
    l.BarrierTicks = 300;
    l.ChargeMax = 600;
    return l;
}

// Builds the reference pack. A level entry is key, flag and record, so {1, 9, ...} means key 1
// with LevelFlag 9. Seed 1000 for the second level sets its record apart from the first
// (PrizePercent 1020 against 20), so loading the wrong one fails the comparison. The result is
// returned by value, and tests can change their copy freely.
TLevelStreamContent content() {
    TLevelStreamContent c;
    c.Header = TStreamHeader::Make(kLevelStreamVersion, "First Pack", "Previews\\first.bmp");
    c.GameRecord.PixSetName = "PixSet\\first.gp";
    c.GameRecord.UseInterfaceScript = true;
    c.GameRecord.FieldLeft = 34;
    c.GameRecord.FieldTop = 48;
    c.GameRecord.FieldWidth = 576;
    c.GameRecord.FieldHeight = 512;
    THierarchyOfInterface panel;
    panel.IDClass = 1;
    // The first panel has a child and the second has none, which covers the nested list both
    // filled and empty.
    panel.SubPanels.push_back(THierarchyOfInterface{5, {}});
    c.GameRecord.Panels = {panel, THierarchyOfInterface{2, {}}};
    c.GameRecord.Fonts = std::vector<std::string>{"Arial:-18"};
    c.Identification.Text1 = "id";
    c.Levels.push_back({1, 9, level("One", 0)});
    c.Levels.push_back({2, 0, level("Two", 1000)});
    return c;
}

void expectSamePlacement(const TGPGObj_1& a, const TGPGObj_1& b) {
    EXPECT_EQ(a.IDClass, b.IDClass);
    EXPECT_EQ(a.Media, b.Media);
    EXPECT_EQ(a.CPBMoving, b.CPBMoving);
    EXPECT_EQ(a.TicksPerRotate, b.TicksPerRotate);
    EXPECT_EQ(a.ProcessingEvents, b.ProcessingEvents);
    EXPECT_EQ(a.MDName, b.MDName);
    EXPECT_EQ(a.MaxSpeed, b.MaxSpeed);
    EXPECT_EQ(a.MaxSpeedUp, b.MaxSpeedUp);
    EXPECT_EQ(a.ConnectWeapon, b.ConnectWeapon);
    EXPECT_EQ(a.CurrentWeapon, b.CurrentWeapon);
    EXPECT_EQ(a.SizeWeapon, b.SizeWeapon);
    EXPECT_EQ(a.IDWeapon, b.IDWeapon);
    EXPECT_EQ(a.DefaultSlide, b.DefaultSlide);
    EXPECT_EQ(a.Toughness, b.Toughness);
    EXPECT_EQ(a.Rotate, b.Rotate);
    EXPECT_EQ(a.PriceForDeath, b.PriceForDeath);
    EXPECT_EQ(a.MinDamage, b.MinDamage);
    EXPECT_EQ(a.MaxDamage, b.MaxDamage);
    EXPECT_EQ(a.AddParamInt1, b.AddParamInt1);
    EXPECT_EQ(a.AddParamInt2, b.AddParamInt2);
    EXPECT_EQ(a.AddParamInt3, b.AddParamInt3);
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Y, b.Y);
    EXPECT_EQ(a.Column, b.Column);
    EXPECT_EQ(a.OrderType, b.OrderType);
    EXPECT_EQ(a.OrderParam, b.OrderParam);
    EXPECT_EQ(a.Weight, b.Weight);
    EXPECT_EQ(a.Keep, b.Keep);
    EXPECT_EQ(a.MinSpeed, b.MinSpeed);
    // RefCount is checked on the loaded side alone: a placement fresh from the stream starts at
    // zero, whatever the source object holds.
    EXPECT_EQ(b.RefCount, 0);
}

// The ASSERT checks on sizes come before the loops that index both sides, so a shorter result
// cannot be read past its end. An ASSERT leaves this function but not the test that called it,
// which carries on after the failure is recorded. LevelFlag is not compared here, because it is
// stored beside the record and not in it.
void expectSameLevel(const TStructureOfLevel_1& a, const TStructureOfLevel_1& b) {
    EXPECT_EQ(a.SpeedFactors, b.SpeedFactors);
    EXPECT_EQ(a.PrizePercent, b.PrizePercent);
    EXPECT_EQ(a.MonsterPercent, b.MonsterPercent);
    EXPECT_EQ(a.MonsterLimit, b.MonsterLimit);
    ASSERT_EQ(a.Groups.Count(), b.Groups.Count());
    for (std::size_t g = 0; g < a.Groups.Count(); ++g) {
        // Groups are matched by position and then by key, so a change in stored order fails too.
        EXPECT_EQ(a.Groups.Group(g).Key, b.Groups.Group(g).Key);
        ASSERT_EQ(a.Groups.Group(g).Placements.size(), b.Groups.Group(g).Placements.size());
        for (std::size_t p = 0; p < a.Groups.Group(g).Placements.size(); ++p) {
            expectSamePlacement(*a.Groups.Group(g).Placements[p], *b.Groups.Group(g).Placements[p]);
        }
    }
    EXPECT_EQ(a.LevelName, b.LevelName);
    // An absent list and an empty one are different states, so presence must agree before either
    // side is dereferenced.
    ASSERT_EQ(a.Elements.has_value(), b.Elements.has_value());
    if (a.Elements) {
        ASSERT_EQ(a.Elements->size(), b.Elements->size());
        for (std::size_t e = 0; e < a.Elements->size(); ++e) {
            EXPECT_EQ((*a.Elements)[e].IDClass, (*b.Elements)[e].IDClass);
        }
    }
    EXPECT_EQ(a.BallLimit, b.BallLimit);
    EXPECT_EQ(a.PaddleLine, b.PaddleLine);
    EXPECT_EQ(a.Group5Limit, b.Group5Limit);
    EXPECT_EQ(a.HoldTicks, b.HoldTicks);
    EXPECT_EQ(a.BarrierTicks, b.BarrierTicks);
    EXPECT_EQ(a.ChargeMax, b.ChargeMax);
}

// The header the game prepares: signature, 136 and 2.
TStreamHeader callerHeader() {
    // Version 2 differs from the 11 stored in the files, which lets tests tell whether opening
    // replaced the caller's header or left it alone.
    return TStreamHeader::Make(2);
}

// Googletest builds a new fixture for each test, so a test gets its own TempDir and the default
// name "pack.lvl" does not clash between tests.
class LevelStreamTest : public ::testing::Test {
protected:
    std::string WritePlain(const TLevelStreamContent& c, const std::string& name = "pack.lvl") {
        // Offset 0 says that the pack starts at the beginning of its file, so the offsets in its
        // index are plain file positions.
        return dir.Write(name, WriteLevelStream(c, 0));
    }
    test::TempDir dir;
};

TEST_F(LevelStreamTest, PlainFileRoundTrip) {
    const auto c = content();
    const std::string path = WritePlain(c);
    TStreamHeader header = callerHeader();
    // With a null archive the stream opens the file by its path. The header goes in as the
    // expected one and comes back filled from the file.
    TLevelStream s(path, FileMode::fmOpenRead, header, nullptr);
    ASSERT_EQ(s.ErrorCode(), 0);
    EXPECT_EQ(header.Title(), "First Pack");
    EXPECT_EQ(header.PictureName(), "Previews\\first.bmp");
    EXPECT_EQ(header.Version(), 11);
    EXPECT_EQ(s.Version(), 11);
    EXPECT_EQ(s.Stream()->Version, 11);
    const TRecordInterfaceGame* g = s.GameRecord();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Version, 11);
    EXPECT_EQ(g->PixSetName, c.GameRecord.PixSetName);
    EXPECT_TRUE(g->UseInterfaceScript);
    EXPECT_EQ(g->FieldLeft, 34);
    EXPECT_EQ(g->FieldTop, 48);
    EXPECT_EQ(g->FieldWidth, 576);
    EXPECT_EQ(g->FieldHeight, 512);
    ASSERT_EQ(g->Panels.size(), 2u);
    EXPECT_EQ(g->Panels[0].IDClass, 1);
    ASSERT_EQ(g->Panels[0].SubPanels.size(), 1u);
    EXPECT_EQ(g->Panels[0].SubPanels[0].IDClass, 5);
    EXPECT_EQ(g->Fonts, c.GameRecord.Fonts);
    ASSERT_EQ(s.LevelCount(), 2);
    for (int i = 0; i < 2; ++i) {
        auto l = s.LoadLevel(i);
        expectSameLevel(c.Levels[static_cast<std::size_t>(i)].Record, *l);
        // The flag travels in the pack's level entry, and LoadLevel puts it on the level it
        // returns.
        EXPECT_EQ(l->LevelFlag, c.Levels[static_cast<std::size_t>(i)].LevelFlag);
    }
    // The inner try checks the message text and then rethrows, so that EXPECT_THROW can still
    // check the type. Index 2 is the first one out of range for two levels.
    EXPECT_THROW(
        {
            try {
                s.LoadLevel(2);
            } catch (const EListError& e) {
                EXPECT_STREQ(e.what(), "List index out of bounds (2)");
                throw;
            }
        },
        EListError);
    EXPECT_THROW(s.LoadLevel(-1), EListError);
}

// ReleaseFile drops a stream that TLevelStream opened itself, leaving Stream() null. The index
// stays in memory, so the next LoadLevel can open the file again and find its record.
TEST_F(LevelStreamTest, ReleasedPlainFileIsReopenedForTheNextLevel) {
    const auto c = content();
    TStreamHeader header = callerHeader();
    TLevelStream s(WritePlain(c), FileMode::fmOpenRead, header, nullptr);
    ASSERT_EQ(s.ErrorCode(), 0);
    EXPECT_TRUE(s.OwnsStream());
    s.ReleaseFile();
    EXPECT_EQ(s.Stream(), nullptr);
    auto l = s.LoadLevel(1);
    expectSameLevel(c.Levels[1].Record, *l);
    ASSERT_NE(s.Stream(), nullptr);
    // The reopened stream must carry the pack version again, since the version set at the first
    // open went away with the old stream.
    EXPECT_EQ(s.Stream()->Version, 11);
}

// Puts the pack behind another item in an archive. The item writer receives the offset at which
// its bytes will start and passes it to WriteLevelStream, so the index holds positions in the
// whole archive and not in the item.
TEST_F(LevelStreamTest, LevelPackOffsetsAreArchiveOffsets) {
    const auto c = content();
    ArchiveBuilder b;
    // Read as a little-endian integer, these bytes are 0x000C0526, which is the 787750 expected
    // further down.
    b.AddItem("Default", "TypeIG", std::vector<std::uint8_t>{0x26, 0x05, 0x0C, 0x00});
    b.AddItem("Subjects", "Subject",
              ArchiveBuilder::ItemWriter([&](std::size_t offset) { return WriteLevelStream(c, offset); }));
    TGPResource a(dir.Write("pack.ig", b.Build()), FileMode::fmOpenRead | FileMode::fmShareDenyNone);
    ASSERT_EQ(a.ReadStatus(), 0);
    ASSERT_TRUE(a.SeekItem("Subjects", "Subject"));
    // If the item began at 0, archive offsets and item offsets would be equal and the test would
    // prove nothing.
    ASSERT_GT(a.Position(), 0u);
    TStreamHeader header = callerHeader();
    // The archive must already stand on the item, because the constructor is given no item name.
    // The pack is read from there, and "pack.ig" is not the path the archive was written to.
    TLevelStream s("pack.ig", FileMode::fmOpenRead, header, &a);
    ASSERT_EQ(s.ErrorCode(), 0);
    EXPECT_FALSE(s.OwnsStream());
    EXPECT_EQ(a.Version, 11);
    expectSameLevel(c.Levels[0].Record, *s.LoadLevel(0));
    s.ReleaseFile();
    // A borrowed archive is not let go by ReleaseFile; it remains the stream, and the next level
    // loads from it directly.
    EXPECT_EQ(s.Stream(), &a);
    expectSameLevel(c.Levels[1].Record, *s.LoadLevel(1));
    EXPECT_EQ(a.ReadInteger("Default", "TypeIG"), 787750);
    // Once the archive is forgotten there is nothing to read from, and a valid index gives a read
    // error instead of a list error.
    s.ForgetArchive();
    EXPECT_THROW(s.LoadLevel(0), EReadError);
}

// A later entry with the same key takes the place of the earlier one without moving it. Keys 5, 7,
// 5 give two levels: position 0 is key 5 with the last record and flag 3, and position 1 is key 7.
// Index 2 is therefore out of range, although three levels were written.
TEST_F(LevelStreamTest, RepeatedKeyReplacesTheEarlierEntry) {
    auto c = content();
    c.Levels.clear();
    c.Levels.push_back({5, 1, level("five-old", 0)});
    c.Levels.push_back({7, 2, level("seven", 0)});
    c.Levels.push_back({5, 3, level("five-new", 0)});
    TStreamHeader header = callerHeader();
    TLevelStream s(WritePlain(c), FileMode::fmOpenRead, header, nullptr);
    ASSERT_EQ(s.LevelCount(), 2);
    EXPECT_EQ(s.LevelIndex()->Entry(0).Key, 5);
    auto first = s.LoadLevel(0);
    EXPECT_EQ(first->LevelName, "five-new");
    EXPECT_EQ(first->LevelFlag, 3);
    EXPECT_EQ(s.LoadLevel(1)->LevelName, "seven");
    EXPECT_THROW(s.LoadLevel(2), EListError);
}

// Overwrites one byte of a good pack per case. A refused header leaves the object usable but
// empty: ErrorCode is -1, there is no game record or stream, the level count is 0, and LoadLevel
// fails as a list error.
TEST_F(LevelStreamTest, HeaderSignatureAndVersion) {
    struct Case {
        const char* name;
        std::size_t at;
        std::uint8_t value;
        std::int32_t error;
    };
    // The "good" case writes the value that is already there, as a control. Versions 10 and 12 are
    // the neighbours of 11, so the match has to be exact in both directions.
    const Case cases[] = {
        {"good", 0, 3, 0},
        {"version 10", 8, 10, -1},
        {"version 12", 8, 12, -1},
        {"first byte 4", 0, 4, -1},
        {"first byte 2", 0, 2, -1},
        {"signature KLB", 3, 'B', -1},
        // Only the signature and the version are compared.
        {"header size", 4, 0, 0},
        {"title bytes", 40, 0xFF, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto bytes = WriteLevelStream(content(), 0);
        bytes[k.at] = k.value;
        TStreamHeader header = callerHeader();
        TLevelStream s(dir.Write("h.lvl", bytes), FileMode::fmOpenRead, header, nullptr);
        EXPECT_EQ(s.ErrorCode(), k.error);
        if (k.error != 0) {
            EXPECT_EQ(s.GameRecord(), nullptr);
            EXPECT_EQ(s.LevelCount(), 0);
            EXPECT_EQ(s.Stream(), nullptr);
            EXPECT_EQ(header.Version(), 2);  // the caller's header is left alone
            EXPECT_THROW(s.LoadLevel(0), EListError);
        }
    }
}

// Unlike a wrong signature, an empty PixSetName makes the constructor throw. The message ends with
// the path just as the caller passed it, followed by a full stop.
TEST_F(LevelStreamTest, EmptyPixSetNameRaisesTheHeaderError) {
    auto c = content();
    c.GameRecord.PixSetName.clear();
    const std::string path = WritePlain(c, "nopix.lvl");
    TStreamHeader header = callerHeader();
    try {
        TLevelStream s(path, FileMode::fmOpenRead, header, nullptr);
        FAIL() << "no exception";
    } catch (const EFLReadTextures& e) {
        EXPECT_EQ(std::string(e.what()), "Ошибка заголовка файла " + path + ".");
        EXPECT_STREQ(e.ClassName(), "EFLReadTextures");
    }
}

// Absent fonts stay absent after loading and do not turn into an empty list. Asking an absent
// element list for index 0 gives the same EListError as an index past the end of a filled one.
TEST_F(LevelStreamTest, AbsentListsAndGroupLookup) {
    auto c = content();
    c.GameRecord.Fonts.reset();
    c.GameRecord.Panels.clear();
    c.Levels[0].Record.Elements.reset();
    TStreamHeader header = callerHeader();
    TLevelStream s(WritePlain(c), FileMode::fmOpenRead, header, nullptr);
    ASSERT_EQ(s.ErrorCode(), 0);
    EXPECT_FALSE(s.GameRecord()->Fonts.has_value());
    EXPECT_TRUE(s.GameRecord()->Panels.empty());
    auto l = s.LoadLevel(0);
    EXPECT_THROW(l->GetElement(0), EListError);
    auto l2 = s.LoadLevel(1);
    EXPECT_EQ(l2->GetElement(1).IDClass, 7);
    EXPECT_THROW(l2->GetElement(2), EListError);
    // Both calls must give the same object: key 4 was added second, so it is at position 1.
    EXPECT_EQ(&l2->Groups.GroupByKey(4), &l2->Groups.Group(1));
    EXPECT_EQ(l2->Groups.Count(), 3u);
    // Looking up an unknown key is not a plain read. It appends an empty group with that key, and
    // the count goes from 3 to 4.
    TStructurNation_1& added = l2->Groups.GroupByKey(6);
    EXPECT_EQ(added.Key, 6);
    EXPECT_TRUE(added.Placements.empty());
    EXPECT_EQ(l2->Groups.Count(), 4u);
}

// Placements are shared, so a holder keeps one alive after its level is destroyed.
TEST_F(LevelStreamTest, PlacementsOutliveTheirLevelWhileAttached) {
    TStreamHeader header = callerHeader();
    TLevelStream s(WritePlain(content()), FileMode::fmOpenRead, header, nullptr);
    std::shared_ptr<TGPGObj_1> held;
    {
        auto l = s.LoadLevel(0);
        held = l->Groups.Group(0).Placements[0];
        held->RefCount = 1;
    }
    EXPECT_EQ(held->IDClass, 12);
    // A count of 1 shows that the level gave up its share on destruction and that the stream keeps
    // none of its own.
    EXPECT_EQ(held.use_count(), 1);
}

// Stored order of a placement, written out field by field.
TEST(PlacementLayout, FieldOrderEndsWithKeepAndMinSpeed) {
    ByteWriter w;
    w.I32(101);                          // IDClass
    w.Bytes(test::Bytes({1, 2, 3, 4}));  // Media, CPBMoving, TicksPerRotate, ProcessingEvents
    w.String("mdl");                     // MDName
    w.I32(102);                          // MaxSpeed
    w.F64(2.5);                          // MaxSpeedUp
    w.U8(1);                             // ConnectWeapon
    w.I32(103);                          // CurrentWeapon
    w.I32(104);                          // SizeWeapon
    w.String("8");                       // IDWeapon
    w.U8(5);                             // DefaultSlide
    w.I32(105);                          // Toughness
    w.U8(6);                             // Rotate
    // Fourteen values follow. 106 to 113 run from PriceForDeath to Y, 114 and 115 are unused, 116
    // is Column, 117 is OrderType, and 118 and 119 are unused.
    for (int v = 106; v <= 119; ++v) {   // PriceForDeath .. the second unused value after OrderType
        w.I32(v);
    }
    w.I32(120);  // OrderParam
    w.I32(121);  // Weight
    w.U8(1);     // Keep
    w.I32(122);  // MinSpeed
    // 112 bytes cover the fixed fields and the two 4-byte string lengths; 3 and 1 are the
    // characters of "mdl" and "8".
    ASSERT_EQ(w.size(), 112u + 3 + 1);

    TGPGObj_1 p;
    ByteReader in(w.data());
    level_layout::LayoutReader io(in);
    level_layout::LayoutPlacement(io, p);
    ASSERT_TRUE(in.Ok());
    // Nothing may be left over. Otherwise the next placement in a group would start at the wrong
    // byte.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(p.IDClass, 101);
    EXPECT_EQ(p.ProcessingEvents, 4);
    EXPECT_EQ(p.MDName, "mdl");
    EXPECT_EQ(p.MaxSpeed, 102);
    EXPECT_EQ(p.MaxSpeedUp, 2.5);
    EXPECT_EQ(p.SizeWeapon, 104);
    EXPECT_EQ(p.IDWeapon, "8");
    EXPECT_EQ(p.DefaultSlide, 5);
    EXPECT_EQ(p.Toughness, 105);
    EXPECT_EQ(p.Rotate, 6);
    EXPECT_EQ(p.PriceForDeath, 106);
    EXPECT_EQ(p.MinDamage, 107);
    EXPECT_EQ(p.MaxDamage, 108);
    EXPECT_EQ(p.AddParamInt1, 109);
    EXPECT_EQ(p.AddParamInt2, 110);
    EXPECT_EQ(p.AddParamInt3, 111);
    EXPECT_EQ(p.X, 112);
    EXPECT_EQ(p.Y, 113);
    // Y is 113 and Column 116, which shows that the two values in between were skipped and not
    // assigned.
    EXPECT_EQ(p.Column, 116);
    EXPECT_EQ(p.OrderType, 117);
    EXPECT_EQ(p.OrderParam, 120);
    EXPECT_EQ(p.Weight, 121);
    EXPECT_TRUE(p.Keep);
    EXPECT_EQ(p.MinSpeed, 122);

    // The writer walks the same layout, so it gives the same bytes back.
    ByteWriter again;
    level_layout::LayoutWriter out(again);
    level_layout::LayoutPlacement(out, p);
    std::vector<std::uint8_t> expected = w.data();
    // Unused values are written as zeros.
    for (std::size_t at : {79u, 83u, 95u, 99u}) {
        for (std::size_t i = 0; i < 4; ++i) {
            expected[at + i] = 0;
        }
    }
    EXPECT_EQ(again.data(), expected);
}

// Truncating the stream anywhere before the end of its index makes it a bad stream; truncating
// a level record anywhere makes its load a read error.
TEST_F(LevelStreamTest, TruncatedStreams) {
    const auto bytes = WriteLevelStream(content(), 0);
    std::size_t indexEnd = 0;
    std::size_t lastLevel = 0;
    {
        TStreamHeader header = callerHeader();
        TLevelStream s(dir.Write("full.lvl", bytes), FileMode::fmOpenRead, header, nullptr);
        // The first level record directly follows the index, so its offset is also the index's
        // end.
        indexEnd = static_cast<std::size_t>(s.LevelIndex()->Entry(0).Offset);
        lastLevel = static_cast<std::size_t>(s.LevelIndex()->Entry(1).Offset);
    }
    for (std::size_t n = 0; n < indexEnd; ++n) {
        SCOPED_TRACE(n);
        TStreamHeader header = callerHeader();
        TLevelStream s(
            dir.Write("cut.lvl", std::vector<std::uint8_t>(bytes.begin(),
                                                           bytes.begin() + static_cast<std::ptrdiff_t>(n))),
            FileMode::fmOpenRead, header, nullptr);
        EXPECT_EQ(s.ErrorCode(), -1);
        EXPECT_EQ(s.LevelCount(), 0);
    }
    // These cuts fall inside the second record, and the first one, which lies before it, must
    // still load. The uncut length is left out because nothing would be wrong with it.
    for (std::size_t n = lastLevel; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        TStreamHeader header = callerHeader();
        TLevelStream s(
            dir.Write("cut.lvl", std::vector<std::uint8_t>(bytes.begin(),
                                                           bytes.begin() + static_cast<std::ptrdiff_t>(n))),
            FileMode::fmOpenRead, header, nullptr);
        ASSERT_EQ(s.ErrorCode(), 0);
        EXPECT_NO_THROW(s.LoadLevel(0));
        EXPECT_THROW(s.LoadLevel(1), EReadError);
    }
}

// Counts and offsets that cannot be right, patched into an otherwise good stream.
TEST_F(LevelStreamTest, ImpossibleCountsAndOffsets) {
    // Offsets into the written stream: header 136, PixSetName (4 + 15), two bytes, 5 int32,
    // then the panel count.
    const auto good = WriteLevelStream(content(), 0);
    const std::size_t panelCount = 136 + 4 + 15 + 2 + 20;
    // Returns a changed copy, so cases do not affect one another. The value is stored low byte
    // first; the cast to unsigned makes the shifts well defined, and -1 becomes four 0xFF bytes.
    auto patch = [&](std::size_t at, std::int32_t v) {
        auto b = good;
        for (std::size_t i = 0; i < 4; ++i) {
            b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
        }
        return b;
    };
    // Confirms the computed position, 177, by reading the two panels of content() there. If the
    // layout or PixSetName changes, this fails instead of letting the patches hit some other
    // field.
    ByteReader check(good);
    check.Skip(panelCount);
    ASSERT_EQ(check.I32(), 2);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"negative panel count", patch(panelCount, -1)},
        {"huge panel count", patch(panelCount, 0x7FFFFFFF)},
        {"negative sub-panel count", patch(panelCount + 4 + 4 + 24 + 4, -2)},
        {"huge PixSetName length", patch(136, 0x40000000)},
        {"negative PixSetName length", patch(136, -4)},
    };
    {
        // Panels nested a hundred deep.
        TLevelStreamContent deep = content();
        THierarchyOfInterface p{1, {}};
        // Wrapping the innermost panel a hundred times gives 101 levels. The writer accepts that
        // depth, while the reader must refuse it.
        for (int i = 0; i < 100; ++i) {
            p = THierarchyOfInterface{1, {p}};
        }
        deep.GameRecord.Panels = {p};
        cases.push_back({"panels nested too deeply", WriteLevelStream(deep, 0)});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TStreamHeader header = callerHeader();
        TLevelStream s(dir.Write("bad.lvl", c.bytes), FileMode::fmOpenRead, header, nullptr);
        EXPECT_EQ(s.ErrorCode(), -1);
    }

    // Level records: an offset outside the file, and a group count that cannot fit.
    TStreamHeader header = callerHeader();
    std::size_t indexAt = 0;
    std::size_t levelAt = 0;
    {
        TLevelStream s(dir.Write("good.lvl", good), FileMode::fmOpenRead, header, nullptr);
        levelAt = static_cast<std::size_t>(s.LevelIndex()->Entry(0).Offset);
        indexAt = levelAt - 32;  // two 16-byte entries
    }
    struct LevelCase {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const LevelCase levelCases[] = {
        {"offset past the end", patch(indexAt + 8, 1 << 30)},
        {"negative offset", patch(indexAt + 8, -1)},
        {"negative group count", patch(levelAt + 4 + 48 + 16, -1)},
        {"huge group count", patch(levelAt + 4 + 48 + 16, 0x20000000)},
        {"huge placement count", patch(levelAt + 4 + 48 + 16 + 8, 0x7FFFFFF0)},
    };
    for (const auto& c : levelCases) {
        SCOPED_TRACE(c.name);
        TStreamHeader h = callerHeader();
        TLevelStream s(dir.Write("badlevel.lvl", c.bytes), FileMode::fmOpenRead, h, nullptr);
        // Opening succeeds even with a bad offset or record, as neither is followed until
        // LoadLevel.
        ASSERT_EQ(s.ErrorCode(), 0);
        EXPECT_THROW(s.LoadLevel(0), EReadError);
    }
}

// A file that cannot be opened throws from the constructor, in contrast to unreadable contents,
// which set ErrorCode.
TEST_F(LevelStreamTest, MissingFileThrowsOpenError) {
    TStreamHeader header = callerHeader();
    EXPECT_THROW(TLevelStream(dir.File("none.lvl"), FileMode::fmOpenRead, header, nullptr), EFOpenError);
}

}  // namespace
}  // namespace zorbrix
