/*
 * Checks TMissionStream over files and over bytes in memory: reading, writing, seeking and the
 * readers it hands out. A stream has one position that Seek, Read and Write share, while ReaderAt
 * starts a reader at an offset of its own. Open errors differ by mode, and a write to a read-only
 * stream throws.
 */
#include "engine/stream/mission_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/stream/stream_errors.h"
#include "stream_test_support.h"

namespace zorbrix {
namespace {

// Writing four bytes at offset 2 overwrites two and appends two, so the size grows from 4 to 6.
// The later seek to 8 leaves bytes 6 and 7 as the gap.
TEST(MissionStream, WritesReachTheFileAndTheReaders) {
    test::TempDir dir;
    const std::string path = dir.Write("s.bin", test::Bytes({1, 2, 3, 4}));
    {
        TMissionStream s(path, FileMode::fmOpenReadWrite);
        EXPECT_TRUE(s.Writable());
        s.Seek(2);
        s.Write(test::Bytes({9, 9, 9, 9}));
        EXPECT_EQ(s.Size(), 6u);
        EXPECT_EQ(s.Position(), 6u);
        ByteReader r = s.ReaderAt(1);
        EXPECT_EQ(r.AbsolutePosition(), 1u);
        EXPECT_EQ(r.U8(), 2);
        EXPECT_EQ(r.U8(), 9);
        // Writing past the end leaves zeros in between.
        s.Seek(8);
        s.Write(test::Bytes({7}));
    }
    EXPECT_EQ(test::ReadFile(path), test::Bytes({1, 2, 9, 9, 9, 9, 0, 0, 7}));
}

// A read past the end is short, not an error: from offset 1 of three bytes it returns 2, then 0. A
// reader exactly at the end is still valid with nothing remaining, but one placed beyond the end
// has failed.
TEST(MissionStream, ReadsStopAtTheEnd) {
    TMissionStream s("memory", test::Bytes({1, 2, 3}));
    std::array<std::uint8_t, 5> buf{};
    s.Seek(1);
    EXPECT_EQ(s.Read(buf), 2u);
    EXPECT_EQ(s.Read(buf), 0u);
    s.Seek(100);
    EXPECT_EQ(s.Read(buf), 0u);
    EXPECT_TRUE(s.Reader().Failed());
    EXPECT_TRUE(s.ReaderAt(3).Ok());
    EXPECT_EQ(s.ReaderAt(3).Remaining(), 0u);
}

// A path that cannot be opened gives EFOpenError, while a failed fmCreate gives EFCreateError. A
// stream over memory refuses writes just like a file opened for reading.
TEST(MissionStream, OpenFailuresAndReadOnlyWrites) {
    test::TempDir dir;
    EXPECT_THROW(TMissionStream(dir.File("none"), FileMode::fmOpenRead), EFOpenError);
    EXPECT_THROW(TMissionStream(dir.File("no/such/folder/x"), FileMode::fmCreate), EFCreateError);
    EXPECT_THROW(TMissionStream(dir.File(""), FileMode::fmOpenRead), EFOpenError);  // a folder
    const std::string path = dir.Write("r.bin", test::Bytes({1}));
    TMissionStream ro(path, FileMode::fmOpenRead | FileMode::fmShareDenyNone);
    EXPECT_FALSE(ro.Writable());
    EXPECT_THROW(ro.Write(test::Bytes({2})), EWriteError);
    TMissionStream memory("memory", test::Bytes({1}));
    EXPECT_THROW(memory.Write(test::Bytes({2})), EWriteError);
    TMissionStream created(dir.File("new.bin"), FileMode::fmCreate);
    EXPECT_EQ(created.Size(), 0u);
    created.Write(test::Bytes({5, 6}));
    EXPECT_EQ(created.Bytes().size(), 2u);
}

TEST(MissionStream, AReadOnlyStreamSeesTheFileAndLaterWritesToIt) {
    test::TempDir dir;
    // Three blocks of 4096 bytes and a partial one. The pattern puts 0x00 and 0x1F at offset 4096,
    // so finding 0xAB and 0xCD there can only come from the second stream.
    std::vector<std::uint8_t> contents(3 * 4096 + 5);
    for (std::size_t i = 0; i < contents.size(); ++i) {
        contents[i] = static_cast<std::uint8_t>(i * 31);
    }
    const std::string path = dir.Write("archive.bin", contents);
    TMissionStream reader(path, FileMode::fmOpenRead | FileMode::fmShareDenyNone);
    ASSERT_EQ(reader.Size(), contents.size());
    EXPECT_TRUE(std::equal(reader.Bytes().begin(), reader.Bytes().end(), contents.begin()));
    // The game stores its options in the archive it reads from through a second stream; what
    // that one writes in place is what the reader finds afterwards, also after its pages went.
    {
        TMissionStream writer(path, FileMode::fmOpenReadWrite);
        writer.Seek(4096);
        writer.Write(test::Bytes({0xAB, 0xCD}));
    }
    reader.ReleaseReadPages();
    ByteReader r = reader.ReaderAt(4096);
    EXPECT_EQ(r.U8(), 0xAB);
    EXPECT_EQ(r.U8(), 0xCD);
    std::array<std::uint8_t, 3> tail{};
    reader.Seek(contents.size() - 3);
    EXPECT_EQ(reader.Read(tail), 3u);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), contents.end() - 3));

    // An empty file opens normally, and releasing its pages must work although there are none.
    const std::string empty = dir.Write("empty.bin", {});
    TMissionStream none(empty, FileMode::fmOpenRead);
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_TRUE(none.ReaderAt(0).Ok());
    none.ReleaseReadPages();
}

}  // namespace
}  // namespace zorbrix
