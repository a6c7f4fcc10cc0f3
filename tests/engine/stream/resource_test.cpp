/*
 * Tests how an archive file is opened, searched and read, using files that ArchiveBuilder makes or
 * that are put together byte by byte. Opening reads the header and the root directory and leaves a
 * result in ReadStatus: 0 for usable, 1 when the file ends within or right after the directory, -1
 * when it is rejected. A section's own directory is read at the first lookup in it, and item bytes
 * are reached through offsets counted from the start of the file. Broken archives open without an
 * exception, so the tests look at status, empty results and messages.
 */
#include "engine/stream/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

#include "engine/stream/archive_builder.h"
#include "engine/stream/byte_writer.h"
#include "engine/stream/gp_bitmap.h"
#include "engine/stream/name_hash.h"
#include "engine/stream/stream_errors.h"
#include "engine/stream/stream_utils.h"
#include "stream_test_support.h"

namespace zorbrix {
namespace {

// A 4-byte length followed by the characters, so "text" becomes 8 bytes.
std::vector<std::uint8_t> longString(std::string_view s) {
    ByteWriter w;
    w.String(s);
    return w.Take();
}

std::vector<std::uint8_t> int32Item(std::int32_t v) {
    ByteWriter w;
    w.I32(v);
    return w.Take();
}

// A header over the given directory bytes (checksum right unless told otherwise), then Tail.
std::vector<std::uint8_t> rawArchive(const std::vector<std::uint8_t>& directory,
                                     std::vector<std::uint8_t> tail, bool rightChecksum = true) {
    ByteWriter w;
    // The header takes 16 bytes: this number, the signature with its length byte, the directory
    // size and the checksum, 4 bytes each. The directory therefore starts at offset 16.
    w.I32(16);
    w.Bytes(test::Bytes({3, 'G', 'P', 'R'}));
    w.I32(static_cast<std::int32_t>(directory.size()));
    w.I32(NameHash(directory) ^ (rightChecksum ? 0 : 1));
    w.Bytes(directory);
    w.Bytes(tail);
    return w.Take();
}

// One section "S" whose sub-directory holds one item "i".
std::vector<std::uint8_t> oneSectionDirectory(std::int32_t sectionOffset, std::int32_t itemOffset) {
    // Both levels share one block of bytes. Each takes 17 here: count 4, name 4 + 1, offset 4,
    // followers 4. After the 16-byte header the sub-directory begins at 33 and whatever follows it
    // at 50.
    ByteWriter w;
    w.I32(1);
    w.String("S");
    w.I32(sectionOffset);
    w.I32(0);
    w.I32(1);
    w.String("i");
    w.I32(itemOffset);
    w.I32(0);
    return w.Take();
}

// Gives each test a folder of its own, since googletest builds a new fixture for every test.
// Archives opened in a test body are destroyed before the fixture, so they are gone when the
// folder is removed. Writing again under the default name replaces the first file, so a test that
// keeps one archive while writing another passes a second name.
class ArchiveTest : public ::testing::Test {
protected:
    std::string Write(const std::vector<std::uint8_t>& bytes, const std::string& name = "a.bif") {
        return dir.Write(name, bytes);
    }
    test::TempDir dir;
};

TEST_F(ArchiveTest, BuilderAndReaderAgree) {
    ArchiveBuilder b;
    b.AddItem("Strings", "Title_419", longString("Zorbrix"));
    b.AddItem("Strings", "Title_Key_419", [] {
        ByteWriter w;
        WriteStringList(w, {"Left", "Right", ""});
        return w.Take();
    }());
    b.AddItem("Strings", "MIDI_List", [] {
        ByteWriter w;
        WriteTextBlock(w, {"one.mid", "two.mid"});
        return w.Take();
    }());
    b.AddItem("Default", "SizeLevel", int32Item(10));
    b.AddItem("Default", "SpeedDifficulty", test::Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
    b.AddSection("Empty");
    TGPResource a(Write(b.Build()), FileMode::fmOpenRead | FileMode::fmShareDenyNone);
    ASSERT_EQ(a.ReadStatus(), 0);
    EXPECT_EQ(a.ReadString("Strings", "Title_419"), "Zorbrix");
    EXPECT_EQ(a.ReadInteger("Default", "SizeLevel"), 10);
    // ReadStringList appends to the list it is given, while ReadTextBlock below replaces the
    // contents; the starting entries make the difference visible.
    std::vector<std::string> list{"kept"};
    EXPECT_TRUE(a.ReadStringList("Strings", "Title_Key_419", list));
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "Left", "Right", ""}));
    std::vector<std::string> lines{"replaced"};
    EXPECT_TRUE(a.ReadTextBlock("Strings", "MIDI_List", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"one.mid", "two.mid"}));
    std::array<std::uint8_t, 8> buf{};
    EXPECT_TRUE(a.ReadBuffer("Default", "SpeedDifficulty", buf));
    EXPECT_EQ(buf[7], 8);
    ASSERT_NE(a.FindSection("Empty"), nullptr);
    EXPECT_EQ(a.FindSection("Empty")->ItemCount(), 0u);
}

TEST_F(ArchiveTest, MissingSectionsAndItemsGiveEmptyResultsAndKeepThePosition) {
    ArchiveBuilder b;
    b.AddItem("Strings", "A", longString("x"));
    TGPResource a(Write(b.Build()), FileMode::fmOpenRead);
    ASSERT_EQ(a.ReadStatus(), 0);
    // No item starts at this position, so a failed lookup that moved the file would show in the
    // Position check below.
    a.Seek(5);
    EXPECT_EQ(a.FindSection("Nope"), nullptr);
    EXPECT_FALSE(a.SeekItem("Strings", "B"));
    EXPECT_FALSE(a.SeekItem("Nope", "A"));
    EXPECT_EQ(a.ReadString("Strings", "B"), "");
    EXPECT_EQ(a.ReadInteger("Strings", "B"), 0);
    std::array<std::uint8_t, 2> buf{9, 9};
    EXPECT_FALSE(a.ReadBuffer("Strings", "B", buf));
    EXPECT_EQ(buf[0], 9);
    std::vector<std::string> list{"kept"};
    EXPECT_FALSE(a.ReadStringList("Strings", "B", list));
    EXPECT_FALSE(a.ReadTextBlock("Strings", "B", list));
    EXPECT_EQ(list, std::vector<std::string>{"kept"});
    EXPECT_FALSE(a.ItemReader("Strings", "B").has_value());
    EXPECT_FALSE(a.FindSection("Strings")->Seek("B", a));
    EXPECT_EQ(a.Position(), 5u);
    // A hit does move the file, to the item's Offset, which counts from the start of the file.
    EXPECT_TRUE(a.FindSection("Strings")->Seek("A", a));
    EXPECT_EQ(a.Position(), static_cast<std::size_t>(a.FindItem("Strings", "A")->Offset));
}

TEST_F(ArchiveTest, EmptyArchiveHasAFourByteDirectoryAndReadsBackAsEndOfFile) {
    std::vector<std::uint8_t> bytes = ArchiveBuilder().Build();
    ASSERT_EQ(bytes.size(), 20u);
    ByteReader in(bytes);
    EXPECT_EQ(in.I32(), 16);
    in.Skip(4);
    EXPECT_EQ(in.I32(), 4);
    // The checksum covers the directory bytes alone: here the 4 bytes of a zero chain count.
    EXPECT_EQ(in.I32(), NameHash(test::Bytes({0, 0, 0, 0})));
    EXPECT_EQ(in.I32(), 0);
    TGPResource a(Write(bytes), FileMode::fmOpenRead);
    // The directory runs to the end of the file: callers reject such an archive.
    EXPECT_EQ(a.ReadStatus(), 1);
}

TEST_F(ArchiveTest, NamesInOneBucketAreAllFoundAndEachSectionHasItsOwnDirectory) {
    // Shared buckets force the lookups to walk a chain and compare names. Each value spells its
    // own section and item, so a wrong match would show.
    auto sections = test::NamesInOneBucket("Sec", 3);
    auto items = test::NamesInOneBucket("It", 4);
    ArchiveBuilder b;
    for (const auto& s : sections) {
        for (const auto& i : items) {
            b.AddItem(s, i, longString(s + "/" + i));
        }
    }
    TGPResource a(Write(b.Build()), FileMode::fmOpenRead);
    ASSERT_EQ(a.ReadStatus(), 0);
    // Count gives chains, not names: three sections in one bucket make 1.
    EXPECT_EQ(a.Root().Count(), 1);
    std::set<std::int32_t> offsets;
    for (const auto& s : sections) {
        offsets.insert(a.Root().FindItem(s)->Offset);
        for (const auto& i : items) {
            EXPECT_EQ(a.ReadString(s, i), s + "/" + i);
        }
    }
    EXPECT_EQ(offsets.size(), sections.size());
}

TEST_F(ArchiveTest, SectionNamesAreLookedUpAsStored) {
    ArchiveBuilder b;
    b.AddItem("Strings", "ab", longString("x"));
    TGPResource a(Write(b.Build()), FileMode::fmOpenRead);
    EXPECT_NE(a.FindSection("Strings"), nullptr);
    EXPECT_EQ(a.FindSection("strings"), nullptr);
    // Another letter case in the same bucket still matches.
    EXPECT_EQ(a.ReadString("Strings", "Ab"), "x");
}

TEST_F(ArchiveTest, DuplicateItemTheOneReadLastWins) {
    ArchiveBuilder b;
    b.AllowDuplicateNames(true);
    b.AddItem("S", "Save_1", longString("first"));
    b.AddItem("S", "Save_1", longString("second"));
    ArchiveBuilder strict;
    strict.AddItem("S", "Save_1", longString("first"));
    EXPECT_THROW(strict.AddItem("S", "Save_1", longString("second")), std::invalid_argument);
    TGPResource a(Write(b.Build()), FileMode::fmOpenRead);
    ASSERT_EQ(a.ReadStatus(), 0);
    // Written from the head ("second" first), so "first" is read last and heads the chain.
    EXPECT_EQ(a.ReadString("S", "Save_1"), "first");
}

TEST_F(ArchiveTest, SectionsAreLoadedOnceOnFirstUse) {
    ArchiveBuilder b;
    b.AddItem("A", "x", int32Item(1));
    b.AddItem("B", "y", int32Item(2));
    TGPResource a(Write(b.Build()), FileMode::fmOpenRead);
    // Null until the section is first asked for; looking at the root entry does not load it.
    EXPECT_EQ(a.Root().FindItem("A")->SubDirectory(), nullptr);
    TGPHashCollection* first = a.FindSection("A");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(a.FindSection("A"), first);
    EXPECT_EQ(a.Root().FindItem("B")->SubDirectory(), nullptr);
}

TEST_F(ArchiveTest, ItemReaderIsBoundedByTheEndOfTheFile) {
    ArchiveBuilder b;
    b.AddItem("S", "first", int32Item(1));
    b.AddItem("S", "last", test::Bytes({0x10, 0, 0, 0, 'a', 'b'}));
    TGPResource a(Write(b.Build()), FileMode::fmOpenRead);
    auto in = a.ItemReader("S", "last");
    ASSERT_TRUE(in.has_value());
    EXPECT_EQ(in->Remaining(), 6u);
    EXPECT_EQ(in->AbsolutePosition(), static_cast<std::size_t>(a.FindItem("S", "last")->Offset));
    // A long string claiming 16 bytes keeps the two that exist and marks the reader.
    EXPECT_EQ(ReadLongString(*in), "ab");
    EXPECT_TRUE(in->Failed());
    // One byte more than the item has. The read fails as a whole: the six bytes that exist are not
    // copied.
    std::array<std::uint8_t, 7> buf{};
    buf.fill(5);
    EXPECT_FALSE(a.ReadBuffer("S", "last", buf));
    EXPECT_EQ(buf[0], 5);
}

TEST_F(ArchiveTest, ItemReaderEndsWhereTheNextItemStarts) {
    ArchiveBuilder b;
    // T's item is added between the two of S, so an end worked out from one section's items alone
    // could come out too late.
    b.AddItem("S", "a", test::Bytes({1, 2, 3}));
    b.AddItem("T", "b", test::Bytes({4, 5, 6, 7, 8}));
    b.AddItem("S", "c", test::Bytes({9}));
    TGPResource a(Write(b.Build()), FileMode::fmOpenRead);
    for (auto [section, item, size] :
         {std::tuple{"S", "a", 3u}, std::tuple{"T", "b", 5u}, std::tuple{"S", "c", 1u}}) {
        auto in = a.ItemReader(section, item);
        ASSERT_TRUE(in.has_value());
        EXPECT_EQ(in->size(), size) << item;
    }
    // Reading past an item's own bytes fails instead of reading the next item.
    std::array<std::uint8_t, 4> four{};
    EXPECT_FALSE(a.ReadBuffer("S", "a", four));
    // A request longer than the item is refused but does not count as damage to the file.
    EXPECT_EQ(a.Damage(), "");
}

TEST_F(ArchiveTest, DamageNamesTheFirstPartPastTheEndOfACutFile) {
    ArchiveBuilder b;
    b.AddItem("Strings", "Title", longString("Zorbrix"));
    b.AddItem("Wav", "Bounce", test::Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
    b.AddItem("Wav", "Break", test::Bytes({9, 10, 11, 12}));
    const auto whole = b.Build();
    TGPResource good(Write(whole), FileMode::fmOpenRead);
    ASSERT_EQ(good.Damage(), "");
    // The largest offset is where the last item begins, whatever order the builder lays the data
    // out in.
    const std::size_t lastStart = static_cast<std::size_t>(
        std::max({good.FindItem("Strings", "Title")->Offset, good.FindItem("Wav", "Bounce")->Offset,
                  good.FindItem("Wav", "Break")->Offset}));
    // Every cut that loses the start of an item, or part of the directory, is damage; the
    // reader's own status may still call the archive usable.
    for (std::size_t cut = 16; cut < lastStart; ++cut) {
        std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        TGPResource a(Write(bytes, "cut.bif"), FileMode::fmOpenRead);
        EXPECT_NE(a.Damage(), "") << "cut at " << cut;
    }
    // One byte below lastStart is also the longest cut of the loop; here the message must say
    // where the lost part starts.
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(lastStart - 1));
    TGPResource a(Write(cut, "cut.bif"), FileMode::fmOpenRead);
    EXPECT_NE(a.Damage().find("starts at"), std::string::npos) << a.Damage();
}

TEST_F(ArchiveTest, ABitmapThatFailsToDecodeSaysWhereAndWhy) {
    ArchiveBuilder b;
    // Begins like a BMP but does not decode, so the error names the item and its offset. The bytes
    // of "Other" match no known picture start and are turned away by kind.
    b.AddItem("BMP", "Broken", test::Bytes({'B', 'M', 0xFF, 0xFF, 0, 0, 0, 0}));
    b.AddItem("BMP", "Other", test::Bytes({'x', 'y', 'z', 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    TGPResource a(Write(b.Build()), FileMode::fmOpenRead);
    std::unique_ptr<TGPBitmap> bitmap;
    EXPECT_EQ(a.ReadBitmap("BMP", "Broken", bitmap), ImageKind::Unknown);
    EXPECT_EQ(bitmap, nullptr);
    EXPECT_NE(a.BitmapError().find("BMP/Broken at offset "), std::string::npos) << a.BitmapError();
    EXPECT_EQ(a.ReadBitmap("BMP", "Other", bitmap), ImageKind::Unknown);
    EXPECT_NE(a.BitmapError().find("not a BMP, JPEG or GIF picture"), std::string::npos) << a.BitmapError();
}

TEST_F(ArchiveTest, OffsetsOutsideTheFileAreNotFollowed) {
    // Section directory far past the end, and an item pointing past the end.
    auto bad = rawArchive(oneSectionDirectory(100000, 0), test::Bytes({1, 2, 3, 4}));
    TGPResource a(Write(bad), FileMode::fmOpenRead);
    ASSERT_EQ(a.ReadStatus(), 0);
    // The archive itself is usable; the bad offset matters only when the section is loaded, and
    // shows as an empty section with its own status.
    TGPHashCollection* s = a.FindSection("S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ItemCount(), 0u);
    EXPECT_EQ(s->ReadStatus, -1);

    // 16 for the header, 4 for the chain count and 13 for the entry of "S" put the sub-directory
    // at 33, where it really lies. Only the item offset is wrong now.
    auto dirBytes = oneSectionDirectory(16 + 4 + 13, 100000);
    TGPResource b(Write(rawArchive(dirBytes, test::Bytes({1, 2, 3, 4})), "b.bif"), FileMode::fmOpenRead);
    ASSERT_EQ(b.ReadStatus(), 0);
    ASSERT_NE(b.FindItem("S", "i"), nullptr);
    EXPECT_FALSE(b.SeekItem("S", "i"));
    // The item exists, so a reader is returned, but one that has already failed; nullopt is for
    // names that are not found.
    auto in = b.ItemReader("S", "i");
    ASSERT_TRUE(in.has_value());
    EXPECT_TRUE(in->Failed());
    EXPECT_EQ(b.ReadInteger("S", "i"), 0);
}

// One damaged or odd file with the ReadStatus it must lead to; the name only labels a failure.
struct BadArchive {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::int32_t status;
};

// Derives cases by cutting or changing one good archive, then adds directories written by hand for
// unusual counts and lengths. Where a case expects 0, at least one byte follows the directory,
// because a directory that ends with the file gives 1.
std::vector<BadArchive> badArchives() {
    std::vector<std::uint8_t> good;
    {
        ArchiveBuilder b;
        b.AddItem("Strings", "Title", longString("text"));
        good = b.Build();
    }
    auto cut = [&](std::size_t n) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    };
    auto withByte = [&](std::size_t at, std::uint8_t v) {
        auto b = good;
        b[at] = v;
        return b;
    };
    std::vector<BadArchive> cases;
    cases.push_back({"empty file", {}, -1});
    // Cuts inside and between the four header fields; 15 leaves the checksum one byte short.
    for (std::size_t n : {3u, 4u, 7u, 8u, 12u, 15u}) {
        cases.push_back({"header cut", cut(n), -1});
    }
    // Byte 4 is the signature's length and byte 7 its last letter, so these two cases change the
    // signature only.
    cases.push_back({"signature length 2", withByte(4, 2), -1});
    cases.push_back({"signature GPQ", withByte(7, 'Q'), -1});
    // Directory: chain count at 16, then name length, name "Strings", offset, followers.
    cases.push_back({"header only", cut(16), 1});
    cases.push_back({"cut in chain count", cut(18), 1});
    cases.push_back({"cut in name length", cut(22), 1});
    cases.push_back({"cut in name", cut(27), 1});
    cases.push_back({"cut in offset", cut(33), 1});
    cases.push_back({"cut in followers", cut(37), 1});
    {
        ByteWriter d;
        d.I32(1);
        d.I32(1000);  // name length past the end of the file
        d.Bytes(test::Bytes({'a', 'b'}));
        cases.push_back({"name past the end", rawArchive(d.data(), {}), 1});
    }
    {
        ByteWriter d;
        d.I32(1);
        d.I32(-5);  // read as an empty name
        d.I32(0);
        d.I32(0);
        cases.push_back({"negative name length", rawArchive(d.data(), test::Bytes({1})), 0});
    }
    {
        ByteWriter d;
        d.I32(1);
        d.String("x");
        d.I32(0);
        // Such a follower count is rejected with -1 rather than read until the file runs out,
        // which would give 1.
        d.I32(70000);
        cases.push_back({"too many followers", rawArchive(d.data(), test::Bytes({1, 2, 3, 4})), -1});
    }
    {
        ByteWriter d;
        // Reading ends when the file runs out, long before this count: after "x" only 3 bytes
        // remain, fewer than the next name length needs.
        d.I32(0x7FFFFFFF);
        d.String("x");
        d.I32(0);
        d.I32(0);
        cases.push_back({"huge chain count", rawArchive(d.data(), test::Bytes({1, 2, 3})), 1});
    }
    {
        ByteWriter d;
        d.I32(-3);
        cases.push_back({"negative chain count", rawArchive(d.data(), test::Bytes({1})), 0});
    }
    {
        ByteWriter d;
        // A 4-byte directory with a wrong checksum is rejected, whereas the 34-byte one below
        // passes with the same one-bit error.
        d.I32(0);
        cases.push_back(
            {"short directory, wrong checksum", rawArchive(d.data(), test::Bytes({1}), false), -1});
        cases.push_back({"short directory, right checksum", rawArchive(d.data(), test::Bytes({1}), true), 0});
    }
    {
        auto dirBytes = oneSectionDirectory(16 + 4 + 13, 16 + 4 + 13 + 4 + 13);
        cases.push_back(
            {"long directory, wrong checksum", rawArchive(dirBytes, test::Bytes({1, 2, 3, 4}), false), 0});
    }
    return cases;
}

TEST_F(ArchiveTest, BadInputs) {
    for (const auto& c : badArchives()) {
        SCOPED_TRACE(c.name);
        TGPResource a(Write(c.bytes), FileMode::fmOpenRead);
        EXPECT_EQ(a.ReadStatus(), c.status);
        // Lookups on a damaged archive stay harmless.
        a.FindSection("Strings");
        a.ReadString("Strings", "Title");
    }
}

TEST_F(ArchiveTest, MissingFileThrowsOpenError) {
    // File only joins the path and creates nothing, so there is no file to open.
    EXPECT_THROW(TGPResource(dir.File("missing.bif"), FileMode::fmOpenRead), EFOpenError);
}

}  // namespace
}  // namespace zorbrix
