// The starter pack's scripted classes, run by the real units the content compiler made: a gem
// brick bursts into shards with a flash and a sound, a comet leaves a trail of phantoms.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/rules/kernel_rules.h"
#include "engine/script/script_runner.h"
#include "engine/stream/pixset_names.h"
#include "tests/engine/object/object_world.h"

namespace zorbrix {
namespace {

// Class ids are looked up through the name tables SetUp reads from the pack, so they must agree
// with the starter content. A pack with another numbering would make these tests create other
// classes.
constexpr std::int32_t kBrickRed = 12;
constexpr std::int32_t kComet = 33;
constexpr std::int32_t kShard = 157;
constexpr std::int32_t kBurst = 13;
constexpr std::int32_t kTrailGlow = 11;
constexpr std::int32_t kTrailSpark = 14;
constexpr std::uint32_t kBrickNation = 0;
constexpr std::uint32_t kMonsterNation = 2;
constexpr std::uint32_t kFragmentNation = 6;

// Builds a kernel on the starter files: the pack supplies names, classes and pictures, and the
// content archive the compiled units. Messages from scripts gather in log, which the tests expect
// to stay empty.
class StarterScripts : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("ZORBRIX_BIN_DIR");
        const std::string resource = bin != nullptr ? std::string(bin) + "/Resource/" : std::string();
        // With an error code, exists returns false instead of throwing, so an unreadable path
        // leads to the skip as well.
        std::error_code ec;
        if (resource.empty() || !std::filesystem::exists(resource + "Starter.ig", ec) ||
            !std::filesystem::exists(resource + "Demo2.bif", ec)) {
            // Skipping here leaves SetUp at once and the test body is not run. TearDown still is,
            // with a null kernel, which reset accepts.
            GTEST_SKIP() << "no starter content in $ZORBRIX_BIN_DIR/Resource";
        }
        ClearAnimationCaches();
        content = std::make_unique<TGPResource>(resource + "Demo2.bif", FileMode::fmShareDenyNone);
        auto pack = std::make_unique<TGPResource>(resource + "Starter.ig", FileMode::fmShareDenyNone);
        auto tables = pack->ItemReader("Strings", "PixSetGP");
        // The name tables must be read before the pack is moved into the kernel further down,
        // since the local pointer is empty after that.
        ASSERT_TRUE(tables.has_value());
        ASSERT_EQ(ReadPixSet(*tables, kPixSetMaskLevelPack, names), kPixSetOk);
        TKernelDevices devices;
        devices.Display = &display;
        // A fixed seed makes random choices repeat from run to run.
        devices.RandomSeed = 11;
        devices.TimerEnvironment = std::make_unique<platform::BackToBackTimerEnvironment>();
        kernel = std::make_unique<TGPKernel>(std::move(devices));
        kernel->SetResourceDir(resource);
        InstallObjectPools(*kernel);
        TGPMap::Create(*kernel, 0, 34, 48, 9, 9, 9, 9, 64);
        kernel->SetLevelArchive(std::move(pack));
        kernel->SetContentArchive(content.get());
        kernel->SetClassNames(ClassNameTablesOf(names));
        InstallScripts(*kernel, [this](std::string_view tag, std::string_view message) {
            log += std::string(tag) + ": " + std::string(message) + "\n";
        });
    }
    void TearDown() override {
        // The kernel goes first, while the content archive, the display and the log it was given
        // still exist.
        kernel.reset();
        ClearAnimationCaches();
    }

    TGPObject* Make(std::uint32_t nation, std::int32_t idClass, std::int32_t x, std::int32_t y) {
        return dynamic_cast<TGPObject*>(kernel->NationByKey(nation).NewObject(x, y, idClass, false));
    }
    // Live phantoms of the map by class.
    std::map<std::int32_t, int> MapPhantoms() const {
        // Classes without a live phantom have no entry. Indexing the returned map then gives 0,
        // while at() throws.
        std::map<std::int32_t, int> count;
        for (TGPStructure* child : *kernel->Map()->Children()) {
            if (!child->Carrion) {
                ++count[child->IDClass];
            }
        }
        return count;
    }

    testing::ObjectDisplay display;
    PixSetNames names;
    std::unique_ptr<TGPResource> content;
    std::unique_ptr<TGPKernel> kernel;
    std::string log;
};

TEST_F(StarterScripts, AGemBrickBurstsIntoShardsWithAFlashAndASound) {
    TGPObject* brick = Make(kBrickNation, kBrickRed, 96, 64);
    ASSERT_NE(brick, nullptr);
    ASSERT_NE(brick->ScriptUnit, nullptr) << log;
    // Drops whatever making the brick may have queued, so that the six words counted below belong
    // to its death.
    RulesOf(*kernel).CommandLine().Clear();
    brick->Die(true);

    EXPECT_EQ(kernel->NationByKey(kFragmentNation).Objects().Count(), 4);
    for (TGPStructure* shard : kernel->NationByKey(kFragmentNation).Objects()) {
        EXPECT_EQ(shard->IDClass, kShard);
    }
    EXPECT_EQ(MapPhantoms()[kBurst], 1);
    const auto words = RulesOf(*kernel).CommandLine().Words();
    ASSERT_EQ(words.size(), 6u) << "one sound request";
    EXPECT_EQ(static_cast<std::uint32_t>(words[1]), 0xFFFF0001u)
        << "the breaking sound, wave 1 of the bricks";
    EXPECT_EQ(log, "");

    // Shards live a second and go.
    kernel->Start();
    // The fragment nation must fall from 4 shards to 0 within these 30 ticks.
    for (int t = 0; t < 30; ++t) {
        kernel->Tick();
    }
    EXPECT_EQ(kernel->NationByKey(kFragmentNation).Objects().Count(), 0);
}

TEST_F(StarterScripts, ACometLeavesATrailOfPhantoms) {
    TGPObject* comet = Make(kMonsterNation, kComet, 200, 200);
    ASSERT_NE(comet, nullptr);
    ASSERT_NE(comet->ScriptUnit, nullptr) << log;
    for (int tick = 0; tick < 3; ++tick) {
        comet->SetX(200 + 10 * tick);
        // The event is raised by hand and the kernel never ticks, so the phantoms do not age and
        // all three steps can be counted at the end.
        comet->RunEvent(TCodeEvent::ONENLARGEVELOCITY);
    }
    const std::map<std::int32_t, int> trail = MapPhantoms();
    EXPECT_EQ(trail.at(kTrailGlow), 3) << "each tick leaves a fresh glow behind";
    EXPECT_EQ(trail.at(kTrailSpark), 3);
    std::vector<std::int32_t> xs;
    for (TGPStructure* child : *kernel->Map()->Children()) {
        // The cast checks nothing; it relies on this id belonging to a phantom class among the
        // map's children.
        if (child->IDClass == kTrailGlow) {
            xs.push_back(static_cast<TGPPhantom*>(child)->X);
        }
    }
    // The comet stood at 200, 210 and 220, and each glow lies 8 further right. Three different
    // values also show that it was not one phantom being moved along, and the comparison expects
    // the children in the order they were made.
    EXPECT_EQ(xs, (std::vector<std::int32_t>{208, 218, 228})) << "centred where the comet was";
    EXPECT_EQ(log, "");
}

}  // namespace
}  // namespace zorbrix
