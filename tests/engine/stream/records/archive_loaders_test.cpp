/*
 * Runs the record loaders against whole archives and plain files instead of loose bytes.
 * contentArchive() builds an archive with name tables, sounds, forms and configuration, which one
 * test reads in memory and another rewrites on disk. Some loaders find their item themselves;
 * others read where the archive stands, so SeekItem has to come first. The pixset names go into
 * one global table shared by the tests in this process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/stream/archive_builder.h"
#include "engine/stream/config_records.h"
#include "engine/stream/interface_stream.h"
#include "engine/stream/pixset_names.h"
#include "engine/stream/resource.h"
#include "engine/stream/sound_list.h"
#include "engine/stream/stream_errors.h"

namespace zorbrix {
namespace {

// A content archive with every record this folder reads.
std::vector<std::uint8_t> contentArchive() {
    ArchiveBuilder b;
    PixSetFile pix;
    // Runs are counted from 0 here but from 1 in the global table, where names are too: runs[2]
    // with "Hand" second is read back as Name(3, 2).
    pix.runs[2] = {"Arrow", "Hand"};
    b.AddItem("Strings", "PixSetGP", WritePixSet(pix));
    SoundList sounds;
    sounds.bases = {1, 2, 3, 4, 5, 6, 7};
    sounds.names = {"Enter", "Leave"};
    b.AddItem("Strings", "ListWave", WriteSoundList(sounds));
    InterfaceStream forms;
    InterfaceWidget main;
    main.className = "TGPForm";
    main.Set(PropertySetting::Text("Name", "MainPanel"));
    forms.widgets = {main};
    b.AddItem("Forms", "GPInterface", WriteInterfaceStream(forms));
    for (auto& [item, bytes] : DefaultConfigItems()) {
        b.AddItem("Cfg", item, std::move(bytes));
    }
    return b.Build();
}

TEST(ArchiveLoaders, ReadEveryRecordFromTheContentArchive) {
    TGPResource archive("Demo2.bif", contentArchive());
    ASSERT_EQ(archive.ReadStatus(), 0);

    // LoadPixSetGP is given no item name, so the archive must be placed on the item beforehand.
    // The sound and interface loaders below need no such step.
    ASSERT_TRUE(archive.SeekItem("Strings", "PixSetGP"));
    ASSERT_EQ(LoadPixSetGP("", kPixSetMaskContent, &archive), kPixSetOk);
    EXPECT_EQ(GlobalPixSetNames().Name(3, 2), "Hand");

    const auto sounds = LoadSoundList(archive);
    ASSERT_TRUE(sounds.has_value());
    EXPECT_EQ(sounds->bases[6], 7);
    // Sound names are counted from 0, unlike the pixset names above, so 1 is the second name.
    EXPECT_EQ(sounds->Name(1), "Leave");

    const auto forms = LoadInterfaceStream(archive, TStreamHeader::Make(kInterfaceStreamVersion));
    ASSERT_TRUE(forms.has_value());
    EXPECT_NE(forms->Widget("MainPanel"), nullptr);

    // The data stream is likewise opened at the archive's current position, and config records are
    // then looked up by name through it.
    ASSERT_TRUE(archive.SeekItem("Cfg", "DataStream"));
    TDataStream stream("", 0, TDataStreamHeader{}, &archive);
    ASSERT_FALSE(stream.Failed());
    std::array<std::uint8_t, TGameOptions::kSize> options{};
    ASSERT_TRUE(ReadConfigRecord(archive, stream, kGameOptionsItem, options));
    EXPECT_EQ(TGameOptions::Read(options), TGameOptions());
    std::array<std::uint8_t, TKeyAssignTable::kSize> keys{};
    ASSERT_TRUE(ReadConfigRecord(archive, stream, kKeyAssignItem, keys));
    EXPECT_EQ(TKeyAssignTable::Read(keys), TKeyAssignTable::Defaults());
    std::array<std::uint8_t, TGameOptions::kSize> missing{};
    EXPECT_FALSE(ReadConfigRecord(archive, stream, "NoSuchItem", missing));
    // A body of another size is refused without touching the buffer.
    std::array<std::uint8_t, 36> wrongSize{};
    // The fill value makes a write into the buffer visible after the refused call.
    wrongSize.fill(0xEE);
    EXPECT_FALSE(ReadConfigRecord(archive, stream, kGameOptionsItem, wrongSize));
    EXPECT_EQ(wrongSize[0], 0xEE);
}

// Changes one option on disk, closes the archive and reads it again. A body replaces a record only
// at equal length, which keeps the file size and the other records' positions as they were.
TEST(ArchiveLoaders, ConfigRecordsAreRewrittenInPlaceOnlyWhenTheSizeMatches) {
    // The process id keeps test processes running at the same time from sharing a file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("zorbrix_cfg_" + std::to_string(::getpid()) + ".bif");
    {
        const auto bytes = contentArchive();
        // The temporary stream is destroyed at the end of the statement, so the file is complete
        // before its size is taken.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const auto size = std::filesystem::file_size(path);
    {
        TGPResource archive(path.string(), FileMode::fmOpenReadWrite);
        ASSERT_EQ(archive.ReadStatus(), 0);
        ASSERT_TRUE(archive.SeekItem("Cfg", "DataStream"));
        TDataStream stream("", FileMode::fmCreate, TDataStreamHeader{}, &archive);
        TGameOptions changed;
        changed.SoundVolume = -1500;
        EXPECT_TRUE(WriteConfigRecord(archive, stream, kGameOptionsItem, changed.Write()));
        // 20 bytes do not match the key table's size, so the write is refused. The defaults read
        // back after reopening show that nothing was partly written.
        const std::array<std::uint8_t, 20> shorter{};
        EXPECT_FALSE(WriteConfigRecord(archive, stream, kKeyAssignItem, shorter));
        EXPECT_FALSE(WriteConfigRecord(archive, stream, "NoSuchItem", shorter));
    }
    EXPECT_EQ(std::filesystem::file_size(path), size);
    TGPResource reopened(path.string(), FileMode::fmOpenRead);
    ASSERT_TRUE(reopened.SeekItem("Cfg", "DataStream"));
    TDataStream stream("", 0, TDataStreamHeader{}, &reopened);
    std::array<std::uint8_t, TGameOptions::kSize> body{};
    ASSERT_TRUE(ReadConfigRecord(reopened, stream, kGameOptionsItem, body));
    EXPECT_EQ(TGameOptions::Read(body)->SoundVolume, -1500);
    std::array<std::uint8_t, TKeyAssignTable::kSize> keys{};
    ASSERT_TRUE(ReadConfigRecord(reopened, stream, kKeyAssignItem, keys));
    EXPECT_EQ(TKeyAssignTable::Read(keys), TKeyAssignTable::Defaults());
    std::filesystem::remove(path);
}

// Creates the parent folders first, because an output stream does not make them. The stream closes
// at the end of its statement, so the file can be opened straight afterwards.
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The picture name in an interface file's header names a pixset file below the resource folder,
// and loading the forms loads that table as well. An empty name loads no table. A name that cannot
// be opened fails the whole load and leaves the global names as they were.
TEST(ArchiveLoaders, APlainInterfaceFileLoadsTheNameTablesItsHeaderNames) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zorbrix_forms_" + std::to_string(::getpid()));
    PixSetFile pix;
    pix.runs[4] = {"FromPlainFile"};
    writeFile(dir / "Resource" / "Sets" / "Forms.gps", WritePixSet(pix));
    const auto formsWith = [](std::string_view picture) {
        InterfaceStream s;
        s.header = TStreamHeader::Make(kInterfaceStreamVersion, "", picture);
        InterfaceWidget w;
        w.className = "TGPForm";
        s.widgets = {w};
        return WriteInterfaceStream(s);
    };
    // The backslash form has to find Resource/Sets/Forms.gps, so separators in the stored name are
    // not taken literally.
    writeFile(dir / "good.gpi", formsWith("Sets\\Forms.gps"));
    writeFile(dir / "none.gpi", formsWith(""));
    writeFile(dir / "outside.gpi", formsWith("../Forms.gps"));
    writeFile(dir / "missing.gpi", formsWith("Sets/Other.gps"));
    const std::string resource = (dir / "Resource").string() + "/";
    const TStreamHeader expected = TStreamHeader::Make(kInterfaceStreamVersion);

    // A known starting value makes the test independent of what earlier tests left in the global
    // table. The successful load comes last because it replaces this name; runs[4] appears as run
    // 5.
    GlobalPixSetNames().SetName(5, 1, "Before");
    EXPECT_EQ(LoadInterfaceStreamFile((dir / "none.gpi").string(), FileMode::fmOpenRead, expected, resource)
                  .widgets.size(),
              1u);
    EXPECT_EQ(GlobalPixSetNames().Name(5, 1), "Before");
    EXPECT_THROW(
        LoadInterfaceStreamFile((dir / "outside.gpi").string(), FileMode::fmOpenRead, expected, resource),
        EFOpenError);
    EXPECT_THROW(
        LoadInterfaceStreamFile((dir / "missing.gpi").string(), FileMode::fmOpenRead, expected, resource),
        EFOpenError);
    EXPECT_THROW(
        LoadInterfaceStreamFile((dir / "absent.gpi").string(), FileMode::fmOpenRead, expected, resource),
        EFOpenError);
    EXPECT_EQ(GlobalPixSetNames().Name(5, 1), "Before");
    const InterfaceStream good =
        LoadInterfaceStreamFile((dir / "good.gpi").string(), FileMode::fmOpenRead, expected, resource);
    EXPECT_EQ(good.header.PictureName(), "Sets\\Forms.gps");
    EXPECT_EQ(GlobalPixSetNames().Name(5, 1), "FromPlainFile");
    std::filesystem::remove_all(dir);
}

// An archive without the item is a normal case, answered with nullopt and not with an exception.
TEST(ArchiveLoaders, MissingItemsGiveNothing) {
    TGPResource empty("Empty.bif", ArchiveBuilder().Build());
    EXPECT_EQ(LoadSoundList(empty), std::nullopt);
    EXPECT_EQ(LoadInterfaceStream(empty, TStreamHeader::Make(1)), std::nullopt);
}

// Here the item exists but its ten bytes are too few for a sound list. That is damage, not
// absence, so the loader throws.
TEST(ArchiveLoaders, AShortItemAtTheEndOfTheFileIsAReadError) {
    ArchiveBuilder b;
    b.AddItem("Strings", "ListWave", std::vector<std::uint8_t>(10, 0));
    TGPResource archive("Bad.bif", b.Build());
    EXPECT_THROW(LoadSoundList(archive), EReadError);
}

}  // namespace
}  // namespace zorbrix
