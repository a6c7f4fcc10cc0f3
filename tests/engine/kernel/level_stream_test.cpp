/*
 * Checks how the kernel takes over a level stream: it merges the stream's fonts into a list of its
 * own, ignores a null or already current stream, and keeps the stream object after the level's
 * pack is freed. StreamSource writes a one-level stream into a file object it owns, and Open lays
 * a TLevelStream over that file for the kernel to own. The stream borrows the file by raw pointer,
 * so the source has to live as long as the stream is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/stream/archive_builder.h"
#include "engine/stream/level_stream.h"
#include "engine/stream/level_stream_writer.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "world_fixture.h"

namespace zorbrix {
namespace {

using testing::FixtureWorld;

struct StreamSource {
    explicit StreamSource(std::vector<std::string> fonts, std::string name = "pack.lvl") {
        TLevelStreamContent content;
        content.GameRecord.PixSetName = "Set";
        content.GameRecord.FieldWidth = 576;
        content.GameRecord.FieldHeight = 512;
        if (!fonts.empty()) {
            content.GameRecord.Fonts = std::move(fonts);
        }
        content.Levels.emplace_back();
        // The 0 is the stream's offset within its file: here the stream is the whole file, while
        // the pack test passes on the offset given by the builder.
        file = std::make_unique<TMissionStream>(name, WriteLevelStream(content, 0));
    }
    std::unique_ptr<TLevelStream> Open() {
        TStreamHeader header = TStreamHeader::Make(2);
        return std::make_unique<TLevelStream>(file->FileName(), FileMode::fmOpenRead, header, file.get());
    }
    std::unique_ptr<TMissionStream> file;
};

TEST(SetLevelStream, FontsMergeOnceWithoutRegardToCase) {
    FixtureWorld world;
    StreamSource first({"Arial", "Zorbrix:-zorbrix.ttf"});
    StreamSource second({"ARIAL", "Courier"});
    StreamSource none({});
    world.kernel->SetLevelStream(first.Open());
    EXPECT_EQ(world.kernel->FontList(), (std::vector<std::string>{"Arial", "Zorbrix:-zorbrix.ttf"}));
    // ARIAL matches the stored Arial, whose first spelling stays, so only Courier is added at the
    // end: 2 + 1 = 3 names.
    world.kernel->SetLevelStream(second.Open());
    EXPECT_EQ(world.kernel->FontList(),
              (std::vector<std::string>{"Arial", "Zorbrix:-zorbrix.ttf", "Courier"}));
    world.kernel->SetLevelStream(none.Open());
    EXPECT_EQ(world.kernel->FontList().size(), 3u);
    ASSERT_NE(world.kernel->LevelStream(), nullptr);
    EXPECT_EQ(world.kernel->LevelStream()->LevelCount(), 1);
}

TEST(SetLevelStream, NothingOrTheCurrentStreamChangesNothing) {
    FixtureWorld world;
    StreamSource first({"Arial"});
    world.kernel->SetLevelStream(nullptr);
    EXPECT_EQ(world.kernel->LevelStream(), nullptr);
    world.kernel->SetLevelStream(first.Open());
    TLevelStream* current = world.kernel->LevelStream();
    // This makes a second owner of an object the kernel already owns. The kernel has to release
    // the argument without deleting it, or its own pointer would dangle and the object would be
    // deleted twice.
    world.kernel->SetLevelStream(std::unique_ptr<TLevelStream>(current));
    EXPECT_EQ(world.kernel->LevelStream(), current);
    EXPECT_EQ(world.kernel->FontList().size(), 1u);
}

TEST(ReleaseLevel, TheFreedPackIsNeverReadAgainThroughTheLevelStream) {
    FixtureWorld world;
    TLevelStreamContent content;
    content.GameRecord.PixSetName = "Set";
    content.Levels.emplace_back();
    ArchiveBuilder builder;
    builder.AddItem("Subjects", "Subject",
                    [&content](std::size_t offset) { return WriteLevelStream(content, offset); });
    auto pack = std::make_unique<TGPResource>("pack.ig", builder.Build());
    ASSERT_EQ(pack->ReadStatus(), 0);
    ASSERT_TRUE(pack->SeekItem("Subjects", "Subject"));
    TStreamHeader header = TStreamHeader::Make(2);
    auto stream = std::make_unique<TLevelStream>("pack.ig", FileMode::fmOpenRead, header, pack.get());
    ASSERT_EQ(stream->ErrorCode(), 0);
    // A load that works while the pack is alive shows that the throw at the end comes from the
    // release.
    EXPECT_NO_THROW(stream->LoadLevel(0));
    // Moving the unique_ptr does not move the pack itself, so the stream's raw pointer stays valid
    // until ReleaseLevel.
    world.kernel->SetLevelArchive(std::move(pack));
    world.kernel->SetLevelStream(std::move(stream));
    world.kernel->ReleaseLevel();
    EXPECT_EQ(world.kernel->LevelArchive(), nullptr);
    ASSERT_NE(world.kernel->LevelStream(), nullptr);
    EXPECT_ANY_THROW(world.kernel->LevelStream()->LoadLevel(0));
}

}  // namespace
}  // namespace zorbrix
