#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/stream/level_stream.h"
#include "engine/stream/level_stream_writer.h"
#include "engine/stream/mission_stream.h"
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
    world.kernel->SetLevelStream(std::unique_ptr<TLevelStream>(current));
    EXPECT_EQ(world.kernel->LevelStream(), current);
    EXPECT_EQ(world.kernel->FontList().size(), 1u);
}

}  // namespace
}  // namespace zorbrix
