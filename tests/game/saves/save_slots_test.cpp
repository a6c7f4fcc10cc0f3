/*
 * Drives the save archive through its whole life: a level start is written to slot 0, SaveToSlot
 * moves it into a player slot and empties slot 0, and reads and load checks report each slot as a
 * game, empty or damaged. Because slot 0 is used up, every further slot save needs a new level
 * start first. Damage is made by editing the file's bytes or by building an archive item by item,
 * and refused saves must leave the file byte for byte as it was. Thumbnails and picture file names
 * are checked without an archive.
 */
#include "game/saves/save_slots.h"

#include <gtest/gtest.h>

#include "engine/stream/archive_builder.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "engine/stream/save_archive.h"
#include "platform/graphics/bmp.h"
#include "platform/system/temp_folder.h"
#include "save_fixtures.h"

namespace zorbrix {
namespace {

using test::FileBytes;
using test::Frame;
using test::GameRecord;
using Kind = TSaveOutcome::Kind;

class SaveSlots : public ::testing::Test {
protected:
    // Prepare returns an empty string when it has nothing to report. A failed assertion here keeps
    // the test body from running.
    void SetUp() override { ASSERT_EQ(saves.Prepare(), ""); }

    // Offset of an item in the archive file.
    std::size_t OffsetOf(std::string_view section, int slot) {
        // Opens the archive anew on each call, so the offset fits the file as it is now, after
        // whatever saves came before. The item must exist.
        TGPResource archive(saves.ArchivePath().string(), FileMode::fmOpenRead);
        return static_cast<std::size_t>(archive.FindItem(section, SaveItemName(slot))->Offset);
    }

    // The folder has to be declared before the saves object, whose initializer uses its path.
    test::TempFolder folder;
    TSaveGames saves{folder / "saves.gpr"};
};

TEST_F(SaveSlots, AFreshArchiveHasSixEmptySlots) {
    EXPECT_TRUE(std::filesystem::exists(saves.ArchivePath()));
    const auto slots = saves.ReadPlayerSlots();
    ASSERT_EQ(slots.size(), 6u);
    for (const TSaveSlot& s : slots) {
        EXPECT_EQ(s.Status, TSlotStatus::Empty) << s.Number << ": " << s.Problem;
    }
    // No level has started yet, so slot 0 is empty and there is nothing to copy.
    EXPECT_EQ(saves.SaveToSlot(1).What, Kind::NothingToSave);
}

TEST_F(SaveSlots, RoundTripThroughTheLevelStartSave) {
    const TSaveRecord record = GameRecord("ANN", 4321);
    ASSERT_EQ(saves.SaveLevelStart(record, Frame(0xFF0000)).What, Kind::Saved);
    const TSaveSlot level = saves.ReadSlot(kLevelStartSlot);
    ASSERT_EQ(level.Status, TSlotStatus::Game) << level.Problem;

    const TSaveOutcome saved = saves.SaveToSlot(3);
    ASSERT_EQ(saved.What, Kind::Saved) << saved.Error;
    const TSaveSlot slot = saves.ReadSlot(3);
    ASSERT_EQ(slot.Status, TSlotStatus::Game) << slot.Problem;
    EXPECT_EQ(slot.Record, record);
    EXPECT_EQ(slot.Thumbnail.width, 160);
    EXPECT_EQ(slot.Thumbnail.height, 120);
    // The 640 x 480 frame shrinks by four each way. A solid colour must come through the averaging
    // and the palette unchanged.
    EXPECT_EQ(slot.Thumbnail.At(80, 60), 0xFF0000u);

    // Save 0 is emptied, so the same level start cannot be saved twice.
    EXPECT_EQ(saves.ReadSlot(kLevelStartSlot).Status, TSlotStatus::Empty);
    EXPECT_EQ(saves.SaveToSlot(4).What, Kind::NothingToSave);
    EXPECT_EQ(saves.ReadSlot(4).Status, TSlotStatus::Empty);
    EXPECT_FALSE(std::filesystem::exists(saves.TemporaryPath()));

    std::filesystem::create_directories(folder / "Resource");
    // Ready needs a file of the pack's name in the folder; these three bytes are no real pack and
    // still suffice.
    test::WriteBytes(folder / "Resource" / "Starter.ig", {1, 2, 3});
    TSaveRecord loaded;
    std::string problem;
    EXPECT_EQ(saves.CheckLoad(3, folder / "Resource", loaded, problem), TLoadCheck::Ready) << problem;
    EXPECT_EQ(loaded, record);
}

TEST_F(SaveSlots, ALevelStartWithoutAPictureKeepsThePreviousOne) {
    ASSERT_EQ(saves.SaveLevelStart(GameRecord("ANN", 1), Frame(0x00FF00)).What, Kind::Saved);
    ASSERT_EQ(saves.SaveLevelStart(GameRecord("ANN", 2), platform::Image{}).What, Kind::Saved);
    const TSaveSlot level = saves.ReadSlot(kLevelStartSlot);
    ASSERT_EQ(level.Status, TSlotStatus::Game);
    // The score comes from the second save and the green from the first: an empty image replaces
    // the record but leaves the stored picture.
    EXPECT_EQ(level.Record.Score, 2);
    EXPECT_EQ(level.Thumbnail.At(0, 0), 0x00FF00u);
}

TEST_F(SaveSlots, LoadChecksOfEmptyDamagedAndOtherPackSlots) {
    const auto resource = folder / "Resource";
    std::filesystem::create_directories(resource);
    TSaveRecord record;
    std::string problem;
    EXPECT_EQ(saves.CheckLoad(1, resource, record, problem), TLoadCheck::Empty);

    struct Case {
        const char* pack;
        TLoadCheck expected;
    };
    // Starter.ig exists in the folder for every case, so the outcome depends on the name alone. An
    // absolute path joined to a folder replaces it, and /etc/passwd exists on a usual Linux
    // system, so finding a file is not enough to be Ready.
    const Case cases[] = {
        {"Other.ig", TLoadCheck::PackMissing},    {"../Starter.ig", TLoadCheck::PackMissing},
        {"/etc/passwd", TLoadCheck::PackMissing}, {"", TLoadCheck::PackMissing},
        {"Starter.ig", TLoadCheck::Ready},
    };
    test::WriteBytes(resource / "Starter.ig", {1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        ASSERT_EQ(saves.SaveLevelStart(GameRecord("BOB", 10, c.pack), Frame(0x0000FF)).What, Kind::Saved);
        ASSERT_EQ(saves.SaveToSlot(2).What, Kind::Saved);
        EXPECT_EQ(saves.CheckLoad(2, resource, record, problem), c.expected) << problem;
        // The record is filled in even when the pack is missing.
        EXPECT_EQ(record.PlayerName, "BOB");
    }

    // A slot whose picture no longer decodes is damaged, the others are not touched.
    std::vector<std::uint8_t> bytes = FileBytes(saves.ArchivePath());
    // A BMP starts with the letters BM, so changing the first byte spoils the signature while
    // every size and offset stays as it was.
    bytes[OffsetOf(kSavePictureSection, 2)] = 'X';
    test::WriteBytes(saves.ArchivePath(), bytes);
    EXPECT_EQ(saves.CheckLoad(2, resource, record, problem), TLoadCheck::Damaged);
    EXPECT_NE(problem.find("Save_BMP/Save_2"), std::string::npos) << problem;
    EXPECT_EQ(saves.ReadSlot(1).Status, TSlotStatus::Empty);
}

TEST_F(SaveSlots, ACutArchiveReportsItsSlotsAndSavesLeaveItAlone) {
    ASSERT_EQ(saves.SaveLevelStart(GameRecord("ANN", 7), Frame(0x123456)).What, Kind::Saved);
    ASSERT_EQ(saves.SaveToSlot(1).What, Kind::Saved);
    // The second level start refills slot 0. Without it the save into slot 5 below would end as
    // NothingToSave instead of reaching the cut picture.
    ASSERT_EQ(saves.SaveLevelStart(GameRecord("ANN", 8), Frame(0x123456)).What, Kind::Saved);
    std::vector<std::uint8_t> bytes = FileBytes(saves.ArchivePath());
    // The cut falls 100 bytes into slot 4's picture: slot 1's picture before it stays whole, and
    // slot 5's picture after it is lost.
    bytes.resize(OffsetOf(kSavePictureSection, 4) + 100);
    test::WriteBytes(saves.ArchivePath(), bytes);

    const auto slots = saves.ReadPlayerSlots();
    EXPECT_EQ(slots[0].Status, TSlotStatus::Game) << slots[0].Problem;
    // Emptiness is decided by the record, so the cut picture of an unused slot does not make it
    // damaged.
    EXPECT_EQ(slots[3].Status, TSlotStatus::Empty);  // its record is still there
    // There is no slot 9; such a number reads as damaged, not as empty.
    EXPECT_EQ(saves.ReadSlot(9).Status, TSlotStatus::Damaged);

    // Saving into a slot whose picture is cut fails without touching the file.
    const TSaveOutcome r = saves.SaveToSlot(5);
    EXPECT_EQ(r.What, Kind::Failed);
    EXPECT_FALSE(r.Error.empty());
    EXPECT_EQ(FileBytes(saves.ArchivePath()), bytes);
    EXPECT_FALSE(std::filesystem::exists(saves.TemporaryPath()));
}

TEST(SaveSlotsCutItem, APictureItemCutShortIsNeverWrittenOver) {
    // Slot 2's picture declares its full size but its item holds only 1000 bytes: writing it
    // would overwrite slot 3's picture.
    test::TempFolder folder;
    const std::vector<std::uint8_t> picture = platform::encodeBmp(MakeThumbnail(Frame(0x00FF00)));
    ArchiveBuilder b;
    b.AddSection(kSaveRecordSection);
    b.AddSection(kSavePictureSection);
    for (int slot = 0; slot <= kLastPlayerSlot; ++slot) {
        // Slot 0 alone gets a game to save; a record of 144 zero bytes stands for an empty slot.
        const auto record = slot == 0 ? GameRecord("ANN", 5).Write() : std::array<std::uint8_t, 144>{};
        b.AddItem(kSaveRecordSection, SaveItemName(slot),
                  std::vector<std::uint8_t>(record.begin(), record.end()));
    }
    // The pictures are added in slot order after all the records, which puts slot 3's picture
    // right behind the short one of slot 2.
    for (int slot = 0; slot <= kLastPlayerSlot; ++slot) {
        std::vector<std::uint8_t> bytes = picture;
        if (slot == 2) {
            bytes.resize(1000);
        }
        b.AddItem(kSavePictureSection, SaveItemName(slot), bytes);
    }
    const auto path = folder / "saves.gpr";
    b.WriteFile(path.string());
    TSaveGames saves(path);
    // Prepare accepts this archive without complaint, so the short item has to be caught by the
    // save itself.
    ASSERT_EQ(saves.Prepare(), "");
    const std::vector<std::uint8_t> before = FileBytes(path);
    EXPECT_EQ(saves.SaveToSlot(2).What, Kind::Failed);
    EXPECT_EQ(FileBytes(path), before);
    // The refused save did not use up the level start, so the same game can still go into slot 3.
    EXPECT_EQ(saves.SaveToSlot(3).What, Kind::Saved);
    EXPECT_EQ(saves.ReadSlot(3).Status, TSlotStatus::Game);
}

TEST_F(SaveSlots, AnUnreadableArchiveIsKeptAsABackupAndReplaced) {
    // These 14 bytes are recognised by their count below, first in place and then in the backup.
    test::WriteBytes(saves.ArchivePath(),
                     {'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e'});
    EXPECT_EQ(saves.ReadSlot(1).Status, TSlotStatus::Damaged);
    EXPECT_EQ(saves.SaveLevelStart(GameRecord("ANN", 1), Frame(0)).What, Kind::Failed);
    EXPECT_EQ(FileBytes(saves.ArchivePath()).size(), 14u);  // a failed save never rebuilds

    // The text returned here is a notice, not a failure: the old file has been moved aside and a
    // fresh archive with empty slots is in use.
    const std::string problem = saves.Prepare();
    EXPECT_NE(problem.find("kept as"), std::string::npos) << problem;
    EXPECT_EQ(FileBytes(saves.BackupPath()).size(), 14u);
    EXPECT_EQ(saves.ReadSlot(1).Status, TSlotStatus::Empty);

    std::filesystem::remove(saves.ArchivePath());
    // A missing archive reads as damaged, not as empty, and a save into it fails, so Prepare has
    // to come first.
    EXPECT_EQ(saves.ReadSlot(1).Status, TSlotStatus::Damaged);
    EXPECT_EQ(saves.SaveToSlot(1).What, Kind::Failed);
}

TEST(SaveThumbnail, ScalesAndAverages) {
    // Left half black, right half white. Halving puts the edge at source column 160 on thumbnail
    // column 80, so no averaged 2 x 2 block mixes the two colours.
    platform::Image frame = Frame(0x000000, 320, 240);
    for (int y = 0; y < 240; ++y) {
        for (int x = 160; x < 320; ++x) {
            frame.rgb[static_cast<std::size_t>(y) * 320 + x] = 0xFFFFFF;
        }
    }
    const platform::Image t = MakeThumbnail(frame);
    EXPECT_EQ(t.width, 160);
    EXPECT_EQ(t.height, 120);
    EXPECT_EQ(t.bitsPerPixel, 8);
    EXPECT_EQ(t.palette.size(), 256u);
    EXPECT_EQ(t.At(0, 0), 0x000000u);
    EXPECT_EQ(t.At(159, 119), 0xFFFFFFu);
    // A picture smaller than the thumbnail is enlarged; an empty one gives black.
    EXPECT_EQ(MakeThumbnail(Frame(0xFF00FF, 3, 2)).At(159, 119), 0xFF00FFu);
    EXPECT_EQ(MakeThumbnail(platform::Image{}).At(5, 5), 0u);
}

// Slashes, reserved characters and control characters each become an underscore, while dots within
// a longer title stay. A title of just two dots becomes a single underscore. In the last case the
// seven characters after the c give seven underscores.
TEST(SavePictureFile, TheTitleBecomesASafeNamePart) {
    EXPECT_EQ(SlotPictureName(3, "Starter Pack"), "Save_3_Starter Pack");
    EXPECT_EQ(SlotPictureName(1, "../../etc/x"), "Save_1_.._.._etc_x");
    EXPECT_EQ(SlotPictureName(2, ".."), "Save_2__");
    EXPECT_EQ(SlotPictureName(2, "a:b*c?\"<>|\\\x01"), "Save_2_a_b_c_______");

    test::TempFolder folder;
    std::string error;
    ASSERT_TRUE(TSaveGames::WriteSlotPicture(folder.Path(), 1, "../x", MakeThumbnail(Frame(0xFF0000)), error))
        << error;
    const auto file = folder.Path() / "Save_1_.._x.BMP";
    ASSERT_TRUE(std::filesystem::exists(file));
    TGPBitmap bitmap;
    EXPECT_EQ(bitmap.LoadFromFile(file.string()), ImageKind::Bmp);
    EXPECT_EQ(bitmap.Width(), 160);
    // A folder that does not exist makes the write return false.
    EXPECT_FALSE(
        TSaveGames::WriteSlotPicture(folder.Path() / "missing", 1, "x", MakeThumbnail(Frame(0)), error));
}

}  // namespace
}  // namespace zorbrix
