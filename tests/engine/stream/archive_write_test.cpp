/*
 * Exercises writing into a TGPResource archive: creating a save archive, overwriting records and
 * thumbnails in place, and committing a changed directory. Writers mostly live in an inner block
 * that closes them, and the path is then reopened or read raw, so the outcome is judged from the
 * file. In-place writing depends on sizes staying the same: a thumbnail of another byte size or a
 * directory that has grown is refused. The BitmapTest cases cover how ReadBitmap classifies stored
 * bytes and what it leaves in the caller's pointer.
 */
#include <gtest/gtest.h>

#include "engine/stream/archive_builder.h"
#include "engine/stream/byte_writer.h"
#include "engine/stream/name_hash.h"
#include "engine/stream/resource.h"
#include "engine/stream/save_archive.h"
#include "platform/graphics/bmp.h"
#include "platform/graphics/jpeg.h"
#include "stream_test_support.h"

namespace zorbrix {
namespace {

constexpr std::uint16_t kReadWriteExclusive = FileMode::fmOpenReadWrite | FileMode::fmShareExclusive;

// Builds a one-colour image: each index is 0 and palette entry 0 holds the colour. The rgb array
// repeats that colour, so the indexed and the direct view of the pixels agree.
platform::Image palettized(int w, int h, std::uint32_t colour) {
    platform::Image image;
    image.width = w;
    image.height = h;
    image.bitsPerPixel = 8;
    image.palette.assign(256, 0);
    image.palette[0] = colour;
    // Widening w before the multiplication makes the product a size_t rather than an int.
    image.indices.assign(static_cast<std::size_t>(w) * h, 0);
    image.rgb.assign(image.indices.size(), colour);
    return image;
}

// slot(3) gives "Save_3". Archives created with 6 hold slots 0 to 6, so slot(7) and slot(9) name
// items that do not exist.
std::string slot(int n) {
    return "Save_" + std::to_string(n);
}

class ArchiveWriteTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

// Repeats by hand the steps behind CreateSaveArchive. The files are compared byte for byte, so the
// order in which names are added and data is written matters as much as the contents.
TEST_F(ArchiveWriteTest, SaveArchiveBuiltStepByStepEqualsTheBuilderOutput) {
    const std::string built = dir.File("built.sav");
    CreateSaveArchive(built, 6, false);

    const std::string manual = dir.File("manual.sav");
    {
        TGPResource a(manual, FileMode::fmCreate);
        TGPHashCollection* user = a.Root().AddSection("Save_User").SubDirectory();
        TGPHashCollection* bmp = a.Root().AddSection("Save_BMP").SubDirectory();
        // The bound is inclusive: 6 is the last slot number, which makes seven slots.
        for (int n = 0; n <= 6; ++n) {
            user->Add(slot(n));
            bmp->Add(slot(n));
        }
        // Writing the directory before the offsets are known reserves its space, and the item data
        // follows it. The names must all be added by now, because a later name would lengthen the
        // directory, while a changed offset does not.
        ASSERT_TRUE(a.WriteDirectory());
        std::vector<std::uint8_t> zeros(kSaveRecordSize, 0);
        for (int n = 0; n <= 6; ++n) {
            // The position is taken before the write, so the offset names the first byte of the
            // record.
            user->SetItemOffset(slot(n), static_cast<std::int32_t>(a.Position()));
            a.Write(zeros);
        }
        auto red = platform::encodeBmp(palettized(160, 120, 0xFF0000));
        for (int n = 0; n <= 6; ++n) {
            bmp->SetItemOffset(slot(n), static_cast<std::int32_t>(a.Position()));
            a.Write(red);
        }
        // Commit comes after both loops because it writes the directory again, now with the final
        // offsets, and brings its checksum up to date.
        ASSERT_TRUE(a.Commit());
    }
    EXPECT_EQ(test::ReadFile(manual), test::ReadFile(built));
}

TEST_F(ArchiveWriteTest, SaveArchiveHoldsSevenEmptySlotsAndRedThumbnails) {
    const std::string path = dir.File("save.sav");
    CreateSaveArchive(path, 6, false);
    TGPResource a(path, FileMode::fmOpenRead | FileMode::fmShareExclusive);
    ASSERT_EQ(a.ReadStatus(), 0);
    for (int n = 0; n <= 6; ++n) {
        std::array<std::uint8_t, kSaveRecordSize> record{};
        // The non-zero fill proves that the read really stores zeros; a read that left the array
        // alone would fail the comparison.
        record.fill(7);
        EXPECT_TRUE(a.ReadSaveRecord("Save_User", slot(n), record));
        EXPECT_EQ(record, (std::array<std::uint8_t, kSaveRecordSize>{}));
        std::unique_ptr<TGPBitmap> bitmap;
        ASSERT_EQ(a.ReadBitmap("Save_BMP", slot(n), bitmap), ImageKind::Bmp);
        EXPECT_EQ(bitmap->Width(), 160);
        EXPECT_EQ(bitmap->Height(), 120);
        EXPECT_EQ(bitmap->Image.bitsPerPixel, 8);
        EXPECT_EQ(bitmap->Image.At(80, 60), 0xFF0000u);
    }
    EXPECT_EQ(a.FindItem("Save_User", slot(7)), nullptr);
    auto header = a.Header();
    // The checksum is the name hash of the directory bytes alone, which begin at offset 16 and run
    // for DirectoryLength bytes.
    EXPECT_EQ(header.DirectoryChecksum,
              NameHash(a.Bytes().subspan(16, static_cast<std::size_t>(header.DirectoryLength))));
}

TEST_F(ArchiveWriteTest, ExistingSaveArchiveIsRebuiltOnlyWhenForced) {
    // Three bytes are no valid archive, yet the unforced call leaves them as they are: the
    // existence of the file decides, not its contents.
    const std::string path = dir.Write("save.sav", test::Bytes({1, 2, 3}));
    CreateSaveArchive(path, 6, false);
    EXPECT_EQ(test::ReadFile(path), test::Bytes({1, 2, 3}));
    CreateSaveArchive(path, 6, true);
    TGPResource a(path, FileMode::fmOpenRead);
    EXPECT_EQ(a.ReadStatus(), 0);
    EXPECT_NE(a.FindItem("Save_BMP", slot(6)), nullptr);
}

TEST_F(ArchiveWriteTest, SaveRecordsAreWrittenInPlace) {
    const std::string path = dir.File("save.sav");
    CreateSaveArchive(path, 6, false);
    const auto before = test::ReadFile(path);
    std::array<std::uint8_t, kSaveRecordSize> record{};
    record[0] = 1;
    // Marking a byte far into the record as well as the first one exposes a write that stops
    // short.
    record[143] = 0xAB;
    {
        // A read-only handle refuses the write by returning false. Its block ends before the
        // exclusive open below, so the two handles never overlap.
        TGPResource ro(path, FileMode::fmOpenRead);
        EXPECT_FALSE(ro.WriteSaveRecord("Save_User", slot(3), record));
    }
    {
        TGPResource a(path, kReadWriteExclusive);
        ASSERT_EQ(a.ReadStatus(), 0);
        EXPECT_TRUE(a.WriteSaveRecord("Save_User", slot(3), record));
        // A missing slot is refused rather than added; the size comparison at the end of the test
        // confirms that nothing was appended.
        EXPECT_FALSE(a.WriteSaveRecord("Save_User", slot(9), record));
    }
    TGPResource a(path, FileMode::fmOpenRead);
    std::array<std::uint8_t, kSaveRecordSize> back{};
    EXPECT_TRUE(a.ReadSaveRecord("Save_User", slot(3), back));
    EXPECT_EQ(back, record);
    EXPECT_EQ(test::ReadFile(path).size(), before.size());
}

TEST_F(ArchiveWriteTest, ThumbnailsAreOverwrittenOnlyWithTheSameByteSize) {
    const std::string path = dir.File("save.sav");
    CreateSaveArchive(path, 6, false);
    TGPBitmap blue;
    blue.Image = palettized(160, 120, 0x0000FF);
    TGPBitmap small;
    small.Image = palettized(80, 60, 0x00FF00);
    TGPBitmap trueColour;
    trueColour.Image = palettized(160, 120, 0x00FF00);
    // Without palette and indices only rgb still describes the pixels. The write is refused
    // although width and height match the stored thumbnail, so equal dimensions are not enough.
    trueColour.Image.palette.clear();
    trueColour.Image.indices.clear();
    {
        TGPResource a(path, kReadWriteExclusive);
        EXPECT_TRUE(a.WriteBitmap("Save_BMP", slot(2), blue));
        // Taken after the successful write, to show that the four refused writes below do not
        // change the archive's length.
        const auto afterBlue = a.Bytes().size();
        EXPECT_FALSE(a.WriteBitmap("Save_BMP", slot(3), small));
        EXPECT_FALSE(a.WriteBitmap("Save_BMP", slot(3), trueColour));
        // Not a BMP at the item: nothing is written there.
        EXPECT_FALSE(a.WriteBitmap("Save_User", slot(3), blue));
        EXPECT_FALSE(a.WriteBitmap("Save_BMP", slot(9), blue));
        EXPECT_EQ(a.Bytes().size(), afterBlue);
    }
    TGPResource a(path, FileMode::fmOpenRead);
    std::unique_ptr<TGPBitmap> b;
    ASSERT_EQ(a.ReadBitmap("Save_BMP", slot(2), b), ImageKind::Bmp);
    EXPECT_EQ(b->Image.At(0, 0), 0x0000FFu);
    ASSERT_EQ(a.ReadBitmap("Save_BMP", slot(3), b), ImageKind::Bmp);
    // Slot 3 is still red after both refused writes, so the size is checked before any pixel is
    // replaced.
    EXPECT_EQ(b->Image.At(0, 0), 0xFF0000u);
    std::array<std::uint8_t, kSaveRecordSize> record{};
    EXPECT_TRUE(a.ReadSaveRecord("Save_User", slot(3), record));
    EXPECT_EQ(record, (std::array<std::uint8_t, kSaveRecordSize>{}));
}

TEST_F(ArchiveWriteTest, CommitRewritesTheDirectoryAndChecksum) {
    ArchiveBuilder b;
    b.AddItem("Cfg", "GPCfg", std::vector<std::uint8_t>(8, 1));
    b.AddItem("Cfg", "MsgPos", std::vector<std::uint8_t>(8, 2));
    b.AddItem("Strings", "Title", std::vector<std::uint8_t>(4, 0));
    const std::string path = dir.Write("c.bif", b.Build());
    std::int32_t msgPos = 0;
    {
        TGPResource a(path, FileMode::fmOpenReadWrite);
        ASSERT_EQ(a.ReadStatus(), 0);
        // This offset is later given to GPCfg as well, so both names then refer to the same data.
        // That makes the change easy to recognise after reopening.
        msgPos = a.FindSection("Cfg")->ItemOffset("MsgPos");
        // "Strings" is never looked at before the commit; its items must survive.
        EXPECT_TRUE(a.FindSection("Cfg")->SetItemOffset("GPCfg", msgPos));
        EXPECT_TRUE(a.Commit());
    }
    TGPResource a(path, FileMode::fmOpenRead);
    ASSERT_EQ(a.ReadStatus(), 0);
    EXPECT_EQ(a.FindSection("Cfg")->ItemOffset("GPCfg"), msgPos);
    EXPECT_NE(a.FindItem("Strings", "Title"), nullptr);
    const auto& h = a.Header();
    // The hash is computed afresh from the committed bytes; a Commit that changed an offset but
    // kept the old checksum would fail here.
    EXPECT_EQ(h.DirectoryChecksum,
              NameHash(a.Bytes().subspan(16, static_cast<std::size_t>(h.DirectoryLength))));
}

TEST_F(ArchiveWriteTest, CommitKeepsSectionsWhoseNamesDifferOnlyInCase) {
    // "ab" and "Ab" share a bucket and match each other, so a lookup by name reaches only one.
    ArchiveBuilder b;
    b.AddItem("ab", "x", std::vector<std::uint8_t>(4, 1));
    b.AddItem("Ab", "y", std::vector<std::uint8_t>(4, 2));
    const std::string path = dir.Write("case.bif", b.Build());
    std::int32_t length = 0;
    {
        TGPResource a(path, FileMode::fmOpenReadWrite);
        ASSERT_EQ(a.ReadStatus(), 0);
        length = a.Header().DirectoryLength;
        EXPECT_TRUE(a.Commit());
        // An unchanged length shows that Commit wrote both sections. Had it gathered them by name,
        // one would have been written twice or lost.
        EXPECT_EQ(a.Header().DirectoryLength, length);
    }
    TGPResource a(path, FileMode::fmOpenRead);
    ASSERT_EQ(a.ReadStatus(), 0);
    EXPECT_EQ(a.Header().DirectoryLength, length);
    // Entries are counted instead of looked up, since a lookup cannot tell the two names apart.
    EXPECT_EQ(a.Root().ItemCount(), 2u);
}

TEST_F(ArchiveWriteTest, ADirectoryThatNoLongerFitsIsNotWritten) {
    ArchiveBuilder b;
    b.AddItem("S", "a", std::vector<std::uint8_t>(8, 1));
    const auto bytes = b.Build();
    const std::string path = dir.Write("g.bif", bytes);
    {
        TGPResource ro(path, FileMode::fmOpenRead);
        EXPECT_FALSE(ro.Commit());
    }
    {
        TGPResource a(path, FileMode::fmOpenReadWrite);
        // The new name has 18 characters instead of 1, so the directory would grow by 17 bytes and
        // run over the data behind it. Both WriteDirectory and Commit have to refuse.
        a.FindItem("S", "a")->SetName("a much longer name");
        EXPECT_FALSE(a.WriteDirectory());
        EXPECT_FALSE(a.Commit());
    }
    // The whole file is compared, so even a partly written header or directory would be noticed.
    EXPECT_EQ(test::ReadFile(path), bytes);
}

class BitmapTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

// The length is a separate argument so that a test can store a prefix that disagrees with the data
// behind it.
std::vector<std::uint8_t> prefixed(const std::vector<std::uint8_t>& data, std::int32_t length) {
    ByteWriter w;
    w.I32(length);
    w.Bytes(data);
    return w.Take();
}

TEST_F(BitmapTest, KindsAndDecodeFailures) {
    platform::Image photo;
    photo.width = 16;
    photo.height = 8;
    photo.bitsPerPixel = 24;
    photo.rgb.assign(16 * 8, 0x3366CC);
    const auto jpeg = platform::encodeJpeg(photo);
    const auto bmp = platform::encodeBmp(palettized(4, 4, 0x123456));
    auto brokenBmp = bmp;
    // Thirty bytes keep the BMP signature but are fewer than the usual 14 + 40 bytes of headers,
    // so the kind is recognisable while decoding fails.
    brokenBmp.resize(30);

    ArchiveBuilder b;
    b.AddItem("BMP", "bmp", bmp);
    b.AddItem("BMP", "jpeg", prefixed(jpeg, static_cast<std::int32_t>(jpeg.size())));
    b.AddItem("BMP", "gif", test::Bytes({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}));
    b.AddItem("BMP", "other", test::Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    b.AddItem("BMP", "broken", brokenBmp);
    // The prefix promises 1 << 30 = 1,073,741,824 bytes, but only 40 follow.
    b.AddItem("BMP", "cutjpeg",
              prefixed(std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 40), 1 << 30));
    TGPResource a(dir.Write("p.bif", b.Build()), FileMode::fmOpenRead);
    ASSERT_EQ(a.ReadStatus(), 0);

    std::unique_ptr<TGPBitmap> bitmap;
    EXPECT_EQ(a.ReadBitmap("BMP", "missing", bitmap), ImageKind::Unknown);
    EXPECT_EQ(bitmap, nullptr);

    ASSERT_EQ(a.ReadBitmap("BMP", "bmp", bitmap), ImageKind::Bmp);
    EXPECT_EQ(bitmap->Width(), 4);
    EXPECT_EQ(bitmap->Image.At(1, 1), 0x123456u);

    TGPBitmap* same = bitmap.get();
    ASSERT_EQ(a.ReadBitmap("BMP", "jpeg", bitmap), ImageKind::Jpeg);
    EXPECT_EQ(bitmap.get(), same);  // an existing bitmap is reused
    EXPECT_EQ(bitmap->Width(), 16);
    // The source had 24 bits per pixel; a JPEG read from an archive comes back reduced to 8.
    EXPECT_EQ(bitmap->Image.bitsPerPixel, 8);

    // GIF data is recognised but not decoded, so the caller gets an existing, empty bitmap.
    EXPECT_EQ(a.ReadBitmap("BMP", "gif", bitmap), ImageKind::Gif);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(bitmap->Empty());

    EXPECT_EQ(a.ReadBitmap("BMP", "other", bitmap), ImageKind::Unknown);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(bitmap->Empty());

    // Unknown has two outcomes: unrecognised data leaves an empty bitmap, while data that fails to
    // decode resets the pointer to null. Callers must test the pointer before using it.
    EXPECT_EQ(a.ReadBitmap("BMP", "broken", bitmap), ImageKind::Unknown);
    EXPECT_EQ(bitmap, nullptr);
    EXPECT_EQ(a.ReadBitmap("BMP", "cutjpeg", bitmap), ImageKind::Unknown);
    EXPECT_EQ(bitmap, nullptr);
}

TEST_F(BitmapTest, PlainFilesHoldJpegWithoutALengthPrefix) {
    platform::Image photo;
    photo.width = 8;
    photo.height = 8;
    photo.bitsPerPixel = 24;
    photo.rgb.assign(64, 0xFFFFFF);
    const auto path = dir.Write("pic.jpg", platform::encodeJpeg(photo));
    TGPBitmap b;
    EXPECT_EQ(b.LoadFromFile(path), ImageKind::Jpeg);
    EXPECT_EQ(b.Width(), 8);
    // The bitmap still holds the JPEG here, so this also shows that a failed load discards the
    // earlier image.
    EXPECT_EQ(b.LoadFromFile(dir.File("none.bmp")), ImageKind::Unknown);
    EXPECT_TRUE(b.Empty());
}

}  // namespace
}  // namespace zorbrix
