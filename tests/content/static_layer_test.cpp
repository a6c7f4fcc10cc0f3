// The kernel's static layer (background and bricks composed once, only what moves drawn each
// frame) gives the very frame the whole redraw gives, at every tick of a level the autopilot
// plays: bricks break and go, capsules fall and monsters fly over bricks. The changed parts the
// layered frames report hold every pixel that differs from the frame before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <span>
#include <vector>

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/static_layer.h"
#include "engine/level/level_assembly.h"
#include "engine/object/gp_object.h"
#include "engine/object/gp_weapon.h"
#include "engine/object/object_pools.h"
#include "engine/rules/autopilot.h"
#include "engine/rules/game_rules.h"
#include "engine/rules/game_values.h"
#include "engine/rules/play_session.h"
#include "engine/rules/prize_rules.h"
#include "platform/graphics/surface16.h"
#include "platform/video/input_journal.h"
#include "platform/video/timer_environment.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSeed = 3;

std::uint64_t FrameHash(const platform::Surface16& frame) {
    std::uint64_t h = 1469598103934665603ull;
    for (const platform::Pixel16 p : frame.Pixels()) {
        h = (h ^ p) * 1099511628211ull;
    }
    return h;
}

// Keeps each flipped frame's hash; a flip with known changes is checked against the frame
// before it: no pixel outside the changed parts may differ.
class CheckingDisplay : public IKernelDisplay {
public:
    CheckingDisplay() : surface_(800, 600), shown_(800, 600) {}
    platform::Surface16& BackSurface() override { return surface_; }
    void Flip() override { Keep(); }
    void FlipChanged(std::span<const platform::Rect> changed) override {
        ++changedFlips;
        for (int y = 0; y < surface_.Height(); ++y) {
            for (int x = 0; x < surface_.Width(); ++x) {
                if (surface_.Pixel(x, y) == shown_.Pixel(x, y)) {
                    continue;
                }
                bool inside = false;
                for (const platform::Rect& r : changed) {
                    inside = inside || r.Contains(x, y);
                }
                if (!inside) {
                    ++missedPixels;
                }
            }
        }
        Keep();
    }
    bool ApplicationActive() const override { return true; }
    void CursorPosition(std::int32_t& x, std::int32_t& y) const override {
        x = 0;
        y = 0;
    }
    void SetCursorPosition(std::int32_t, std::int32_t) override {}

    std::vector<std::uint64_t> hashes;
    std::uint64_t changedFlips = 0;
    std::uint64_t missedPixels = 0;

private:
    void Keep() {
        hashes.push_back(FrameHash(surface_));
        shown_ = surface_;
    }
    platform::Surface16 surface_;
    platform::Surface16 shown_;
};

struct LevelFrames {
    std::vector<std::uint64_t> hashes;
    std::uint64_t digest = 0;
    std::uint64_t layered = 0;
    std::uint64_t restored = 0;
    std::uint64_t changedFlips = 0;
    std::uint64_t missedPixels = 0;
};

LevelFrames PlayLevel(const fs::path& pack, std::int32_t index, std::uint64_t ticks, bool layer) {
    platform::InputState keys;
    platform::InputJournal journal;
    CheckingDisplay display;
    TKernelDevices devices;
    devices.Display = &display;
    devices.Input = &keys;
    devices.RandomSeed = kSeed;
    devices.TimerEnvironment = std::make_unique<platform::BackToBackTimerEnvironment>();
    TGameValues values;
    auto kernel = std::make_unique<TGPKernel>(std::move(devices));
    kernel->SetStaticLayer(layer);
    auto assembly = std::make_unique<TLevelAssembly>(*kernel, values);
    kernel->SetResourceDir(pack.parent_path().string() + "/");
    InstallObjectPools(*kernel);
    InstallWeaponPool(*kernel);
    InstallGameRules(*kernel);
    TGPMap::Create(*kernel, 0, 34, 48, 9, 9, 9, 9, 64);
    assembly->OpenPack(pack.string());
    assembly->StartLevel(index);
    LevelFrames run;
    {
        TPlaySession session(*kernel, keys, journal);
        session.Hooks.ChoosePrize = [](TGPObject& brick, std::int32_t draw) {
            return ChoosePrize(brick, draw);
        };
        session.Hooks.ChooseMonster = [&values](std::int32_t draw) { return ChooseMonster(values, draw); };
        TAutopilot pilot;
        pilot.Attach(*kernel);
        session.SetAutopilot(&pilot);
        session.Begin();
        while (!session.Finished() && kernel->TickCount() < ticks) {
            kernel->Tick();
        }
    }
    run.digest = kernel->StateDigest();
    if (const TStaticLayer* staticLayer = kernel->StaticLayer()) {
        run.layered = staticLayer->LayeredFrames();
        run.restored = staticLayer->RestoredPixels();
    }
    kernel.reset();
    run.hashes = std::move(display.hashes);
    run.changedFlips = display.changedFlips;
    run.missedPixels = display.missedPixels;
    return run;
}

struct LevelCase {
    const char* pack;
    std::int32_t index;
    std::uint64_t ticks;
};

class StaticLayer : public ::testing::TestWithParam<LevelCase> {};

TEST_P(StaticLayer, LayeredFramesEqualWholeFramesAtEveryTick) {
    const char* bin = std::getenv("ZORBRIX_BIN_DIR");
    ASSERT_NE(bin, nullptr) << "the tests run with ZORBRIX_BIN_DIR set";
    const LevelCase& c = GetParam();
    const fs::path pack = fs::path(bin) / "Resource" / c.pack;
    ASSERT_TRUE(fs::exists(pack)) << pack;
    const LevelFrames whole = PlayLevel(pack, c.index, c.ticks, false);
    const LevelFrames layered = PlayLevel(pack, c.index, c.ticks, true);
    EXPECT_EQ(layered.digest, whole.digest);
    ASSERT_EQ(layered.hashes.size(), whole.hashes.size());
    ASSERT_GT(whole.hashes.size(), 100u);
    for (std::size_t i = 0; i < whole.hashes.size(); ++i) {
        ASSERT_EQ(layered.hashes[i], whole.hashes[i]) << "frame " << i + 1 << " differs";
    }
    EXPECT_EQ(whole.changedFlips, 0u);
    std::cout << c.pack << " level " << c.index << ": " << layered.layered << " of " << layered.hashes.size()
              << " frames from the layer, " << layered.restored / std::max<std::uint64_t>(layered.layered, 1)
              << " pixels copied back per frame\n";
    // Most frames came from the layer (the first, and those where something is attached to a
    // brick or the field, are drawn whole), and its changed parts never missed a pixel.
    EXPECT_GT(layered.layered, layered.hashes.size() * 3 / 4);
    EXPECT_EQ(layered.changedFlips, layered.layered);
    EXPECT_EQ(layered.missedPixels, 0u);
}

// Starter level 3 has breaking and appearing bricks and capsules; Nebula's levels 2 and 5 send
// monsters over the bricks.
INSTANTIATE_TEST_SUITE_P(Levels, StaticLayer,
                         ::testing::Values(LevelCase{"Starter.ig", 0, 1500}, LevelCase{"Starter.ig", 2, 1500},
                                           LevelCase{"Nebula.ig", 1, 1500}, LevelCase{"Nebula.ig", 4, 1500}));

}  // namespace
}  // namespace zorbrix
