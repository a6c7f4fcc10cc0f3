/*
 * Checks TDataStream, which puts a 16-byte stream header first and a 24-byte header before each
 * record body, either in a file of its own or at the current position of an archive. Reading goes
 * in pairs: ReadRecordHeader reports the body size, then ReadRecordData verifies and delivers the
 * body. A failed read sets a flag that stays set and blocks later calls, whereas a refused
 * RewriteRecord leaves it clear. Inside an archive the caller must seek to the item before each
 * record.
 */
#include "engine/stream/data_stream.h"

#include <gtest/gtest.h>

#include "engine/stream/archive_builder.h"
#include "engine/stream/name_hash.h"
#include "engine/stream/resource.h"
#include "stream_test_support.h"

namespace zorbrix {
namespace {

// The header is derived from the body, so size and checksum agree; tests that need a bad record
// alter the finished bytes.
std::vector<std::uint8_t> record(const std::vector<std::uint8_t>& body, bool checksummed = true) {
    ByteWriter w;
    TDataRecordHeader::For(body, checksummed).WriteTo(w);
    w.Bytes(body);
    return w.Take();
}

std::vector<std::uint8_t> streamHeader() {
    ByteWriter w;
    TDataStreamHeader{}.WriteTo(w);
    return w.Take();
}

class DataStreamTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(DataStreamTest, FileRoundTrip) {
    const std::string path = dir.File("cfg.dat");
    const std::vector<std::uint8_t> first{1, 2, 3, 4, 5};
    const std::vector<std::uint8_t> second(36, 9);
    {
        TDataStream out(path, FileMode::fmCreate, TDataStreamHeader{}, nullptr);
        ASSERT_FALSE(out.Failed());
        TDataRecordHeader h;
        EXPECT_EQ(out.WriteRecord(first, h), 5);
        EXPECT_EQ(h.Checksum, NameHash(first));
        TDataRecordHeader plain;
        // With the flag off, the checksum 77 is stored as given instead of being computed, which
        // lets the reading half prove that it is ignored.
        plain.ChecksumFlag = 0;
        plain.Checksum = 77;
        EXPECT_EQ(out.WriteRecord(second, plain), 36);
    }
    const auto bytes = test::ReadFile(path);
    // Stream header 16, then 24 + 5 and 24 + 36 for the two records: 105 bytes with no padding
    // between them.
    ASSERT_EQ(bytes.size(), 16u + 24 + 5 + 24 + 36);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 16), streamHeader());

    TDataStream in(path, FileMode::fmOpenRead, TDataStreamHeader{}, nullptr);
    ASSERT_FALSE(in.Failed());
    TDataRecordHeader h;
    EXPECT_EQ(in.ReadRecordHeader(h), 5);
    EXPECT_EQ(h.BodySize2, 5);
    // The buffer may be larger than the body; the return value, not the buffer size, tells how
    // many bytes are valid.
    std::array<std::uint8_t, 40> buffer{};
    EXPECT_EQ(in.ReadRecordData(buffer), 5);
    EXPECT_EQ(buffer[4], 5);
    EXPECT_EQ(in.ReadRecordHeader(h), 36);
    // Without the flag the stored checksum is not consulted.
    EXPECT_EQ(h.Checksum, 77);
    EXPECT_EQ(in.ReadRecordData(buffer), 36);
    // The end of the data is no separate state: asking for one record too many returns -1 and sets
    // the failure flag.
    EXPECT_EQ(in.ReadRecordHeader(h), -1);
    EXPECT_TRUE(in.Failed());
}

TEST_F(DataStreamTest, EmptyBodyWithChecksumHasChecksumZero) {
    TDataRecordHeader h = TDataRecordHeader::For({}, true);
    EXPECT_EQ(h.ChecksumFlag, 1);
    // Zero can thus be a genuine checksum, so ChecksumFlag, not a non-zero value, has to decide
    // whether it is checked.
    EXPECT_EQ(h.Checksum, 0);
}

TEST_F(DataStreamTest, OnlyTheFirstHeaderWordIsCompared) {
    auto header = streamHeader();
    // Bytes 5 and 12 lie behind the first 32-bit word, bytes 0 to 3, so neither change makes the
    // stream fail.
    header[5] = 'X';
    header[12] = 0xEE;
    auto bytes = header;
    auto r = record({7});
    bytes.insert(bytes.end(), r.begin(), r.end());
    TDataStream in(dir.Write("a.dat", bytes), FileMode::fmOpenRead, TDataStreamHeader{}, nullptr);
    EXPECT_FALSE(in.Failed());
    TDataRecordHeader h;
    EXPECT_EQ(in.ReadRecordHeader(h), 1);
}

struct BadRecord {
    const char* name;
    std::vector<std::uint8_t> afterHeader;  // bytes after the 16-byte stream header
    // Size of the buffer offered to ReadRecordData, which may be too small on purpose.
    std::size_t buffer;
    bool headerFails;  // the record header read already fails
};

std::vector<BadRecord> badRecords() {
    // 28 bytes: the header fills 0 to 23, with the checksum starting at 20, and the body fills 24
    // to 27. The offsets in the cases below count from here.
    auto good = record({1, 2, 3, 4});
    auto with = [&](std::size_t at, std::uint8_t v) {
        auto b = good;
        b[at] = v;
        return b;
    };
    auto cut = [&](std::size_t n) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    };
    // A complete 24-byte header with body size -1: 4 + 4 + 16 bytes. It is long enough to be read,
    // so the failure appears only when the body is requested.
    ByteWriter negative;
    negative.I32(24);
    negative.I32(-1);
    negative.Zeros(16);
    // The cuts follow the layout: 20 bytes end inside the header, while 26 leave a whole header
    // and two of four body bytes. Flipping one bit of the checksum guarantees a different value
    // whatever it was.
    return {
        {"no record", {}, 8, true},
        {"cut in header", cut(20), 8, true},
        {"header size 23", with(0, 23), 8, true},
        {"body cut", cut(26), 8, false},
        {"body larger than the buffer", good, 3, false},
        {"negative body size", negative.Take(), 8, false},
        {"checksum differs", with(20, static_cast<std::uint8_t>(good[20] ^ 1)), 8, false},
        {"body changed", with(25, 9), 8, false},
    };
}

TEST_F(DataStreamTest, BadRecords) {
    for (const auto& c : badRecords()) {
        SCOPED_TRACE(c.name);
        auto bytes = streamHeader();
        bytes.insert(bytes.end(), c.afterHeader.begin(), c.afterHeader.end());
        const std::string path = dir.Write("bad.dat", bytes);
        TDataStream in(path, FileMode::fmOpenRead, TDataStreamHeader{}, nullptr);
        ASSERT_FALSE(in.Failed());
        TDataRecordHeader h;
        std::int32_t size = in.ReadRecordHeader(h);
        if (c.headerFails) {
            EXPECT_EQ(size, -1);
        } else {
            // The 0xCC fill shows that a failed read leaves the caller's buffer untouched, even
            // when the body is complete and only its checksum is wrong.
            std::vector<std::uint8_t> buffer(c.buffer, 0xCC);
            EXPECT_EQ(in.ReadRecordData(buffer), -1);
            EXPECT_EQ(buffer, std::vector<std::uint8_t>(c.buffer, 0xCC));
        }
        EXPECT_TRUE(in.Failed());
        // The flag sticks: nothing else is read or written.
        TDataRecordHeader again;
        EXPECT_EQ(in.ReadRecordHeader(again), -1);
        EXPECT_EQ(in.WriteRecord(std::vector<std::uint8_t>{1}, again), -1);
    }
}

TEST_F(DataStreamTest, BadStreamHeaderOrMissingFileSetsTheFlag) {
    auto header = streamHeader();
    // This changes the first word, the one part of the stream header that is compared.
    header[0] = 17;
    TDataStream wrong(dir.Write("w.dat", header), FileMode::fmOpenRead, TDataStreamHeader{}, nullptr);
    EXPECT_TRUE(wrong.Failed());
    TDataStream shortFile(dir.Write("s.dat", test::Bytes({16, 0})), FileMode::fmOpenRead, TDataStreamHeader{},
                          nullptr);
    EXPECT_TRUE(shortFile.Failed());
    // A missing file does not throw from the constructor; callers have to ask Failed().
    TDataStream missing(dir.File("none.dat"), FileMode::fmOpenRead, TDataStreamHeader{}, nullptr);
    EXPECT_TRUE(missing.Failed());
    TDataRecordHeader h;
    EXPECT_EQ(missing.ReadRecordHeader(h), -1);
}

TEST_F(DataStreamTest, RecordsInsideAnArchiveAreRewrittenInPlaceOnlyWhenTheSizeMatches) {
    const std::vector<std::uint8_t> options(40, 1);
    ArchiveBuilder b;
    b.AddItem("Cfg", "DataStream", streamHeader());
    b.AddItem("Cfg", "GPCfg", record(options));
    b.AddItem("Cfg", "KeyChange_Mouse", record(std::vector<std::uint8_t>(36, 0)));
    const std::string path = dir.Write("c.bif", b.Build());
    const auto before = test::ReadFile(path);
    {
        TGPResource a(path, FileMode::fmOpenReadWrite);
        ASSERT_EQ(a.ReadStatus(), 0);
        // The stream works at the archive's current position, so the archive must stand at the
        // stream header before the constructor runs. The path stays empty because the archive
        // supplies the storage.
        ASSERT_TRUE(a.SeekItem("Cfg", "DataStream"));
        TDataStream out("", FileMode::fmCreate, TDataStreamHeader{}, &a);
        ASSERT_FALSE(out.Failed());
        ASSERT_TRUE(a.SeekItem("Cfg", "GPCfg"));
        TDataRecordHeader h;
        EXPECT_EQ(out.RewriteRecord(std::vector<std::uint8_t>(39, 2), h), -1);
        EXPECT_FALSE(out.Failed());
        // The position is set again before each attempt, because RewriteRecord works on the record
        // found there and the refused call may have moved it.
        ASSERT_TRUE(a.SeekItem("Cfg", "GPCfg"));
        EXPECT_EQ(out.RewriteRecord(std::vector<std::uint8_t>(40, 2), h), 40);
        ASSERT_TRUE(a.SeekItem("Cfg", "KeyChange_Mouse"));
        // 40 bytes over a stored body of 36 would run 4 bytes past the record, so the call is
        // refused.
        EXPECT_EQ(out.RewriteRecord(std::vector<std::uint8_t>(40, 3), h), -1);
    }
    EXPECT_EQ(test::ReadFile(path).size(), before.size());
    TGPResource a(path, FileMode::fmOpenRead);
    ASSERT_TRUE(a.SeekItem("Cfg", "DataStream"));
    TDataStream in("", FileMode::fmOpenRead, TDataStreamHeader{}, &a);
    ASSERT_FALSE(in.Failed());
    ASSERT_TRUE(a.SeekItem("Cfg", "GPCfg"));
    TDataRecordHeader h;
    EXPECT_EQ(in.ReadRecordHeader(h), 40);
    std::array<std::uint8_t, 40> body{};
    EXPECT_EQ(in.ReadRecordData(body), 40);
    EXPECT_EQ(body[39], 2);
    ASSERT_TRUE(a.SeekItem("Cfg", "KeyChange_Mouse"));
    EXPECT_EQ(in.ReadRecordHeader(h), 36);
    std::array<std::uint8_t, 36> mouse{};
    EXPECT_EQ(in.ReadRecordData(mouse), 36);
    // The neighbouring record still holds its zeros, so neither the accepted nor the refused
    // rewrite spilled into it.
    EXPECT_EQ(mouse[0], 0);
}

}  // namespace
}  // namespace zorbrix
