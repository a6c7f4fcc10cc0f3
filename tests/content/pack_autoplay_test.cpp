// Every level of every demo pack is finished by the autopilot, headless, within a bounded number
// of ticks: no brick out of reach, no ball caught in an endless loop. The ticks per level are
// printed so the difficulty curve of each pack can be read off the test's output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/kernel/class_roles.h"
#include "engine/object/gp_object.h"
#include "engine/rules/rule_support.h"
#include "platform/graphics/surface16.h"
#include "tests/content/pack_level_kernel.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;

// About twenty-two minutes of play at the game's 22 ms per tick, twice the longest level.
constexpr std::uint64_t kTickLimit = 60000;
constexpr std::uint32_t kSeed = 7;
// A player has five lives: a lost ball plays the level again from the start with the next seed
// (stricter than the game, which keeps the bricks already broken).
constexpr int kLives = 5;

// An active screen nobody looks at: the kernel only plays while its application is active.
class UnseenDisplay : public IKernelDisplay {
public:
    UnseenDisplay() : surface_(800, 600) {}
    platform::Surface16& BackSurface() override { return surface_; }
    void Flip() override {}
    bool ApplicationActive() const override { return true; }
    void CursorPosition(std::int32_t& x, std::int32_t& y) const override {
        x = 0;
        y = 0;
    }
    void SetCursorPosition(std::int32_t, std::int32_t) override {}

private:
    platform::Surface16 surface_;
};

struct LevelRun {
    std::int32_t key = 0;
    std::string name;
    TLevelSummary summary;
};

// One level in a fresh kernel with the rules and the pack's classes, played by the autopilot.
LevelRun PlayLevel(const fs::path& pack, std::int32_t index, std::uint32_t seed) {
    UnseenDisplay display;
    testing::PackLevelKernel level(display, pack, index, seed);
    TGPKernel* kernel = level.kernel.get();
    LevelRun run;
    run.key = level.started.Key;
    run.name = level.started.Name;
    {
        TPlaySession session(*kernel, level.keys, level.journal);
        TAutopilot pilot;
        level.BeginAutoplay(session, pilot);
        while (!session.Finished() && kernel->TickCount() < kTickLimit) {
            kernel->Tick();
        }
        if (!session.Finished()) {
            session.Stop(TLevelEnd::TickLimit);
        }
        run.summary = session.Summary();
        if (std::getenv("ZORBRIX_AUTOPLAY_LEFT") && run.summary.End == TLevelEnd::TickLimit) {
            for (TGPStructure* st : rule_support::NationOf(*kernel, roles::kNationBricks).Objects()) {
                if (TGPObject* b = dynamic_cast<TGPObject*>(st)) {
                    std::cout << "  left: class " << b->IDClass << " at " << b->X() << "," << b->Y() << "\n";
                }
            }
        }
    }
    level.kernel.reset();
    return run;
}

class PackAutoplay : public ::testing::TestWithParam<const char*> {};

TEST_P(PackAutoplay, TheAutopilotFinishesEveryLevel) {
    const char* bin = std::getenv("ZORBRIX_BIN_DIR");
    ASSERT_NE(bin, nullptr) << "the tests run with ZORBRIX_BIN_DIR set";
    fs::path pack = fs::path(bin) / "Resource" / GetParam();
    ASSERT_TRUE(fs::exists(pack)) << pack;
    std::int32_t count = 0;
    {
        platform::InputState keys;
        TKernelDevices devices;
        devices.Input = &keys;
        TGameValues values;
        TGPKernel kernel(std::move(devices));
        TLevelAssembly assembly(kernel, values);
        InstallObjectPools(kernel);
        TGPMap::Create(kernel, 0, 34, 48, 9, 9, 9, 9, 64);
        assembly.OpenPack(pack.string());
        count = assembly.LevelCount();
    }
    ASSERT_GE(count, 15);
    for (std::int32_t i = 0; i < count; ++i) {
        LevelRun run;
        std::uint64_t ticks = 0;
        int lives = 0;
        do {
            run = PlayLevel(pack, i, kSeed + static_cast<std::uint32_t>(lives));
            ticks += run.summary.Ticks;
            ++lives;
        } while (run.summary.End == TLevelEnd::BallLost && lives < kLives);
        std::cout << GetParam() << " level " << run.key << " \"" << run.name << "\": ticks " << ticks
                  << " lives " << lives << " (last try: " << run.summary.Line() << ")\n";
        EXPECT_EQ(run.summary.End, TLevelEnd::Cleared)
            << GetParam() << " level " << run.key << ": " << run.summary.Line();
    }
}

INSTANTIATE_TEST_SUITE_P(DemoPacks, PackAutoplay, ::testing::Values("Nebula.ig", "Crystal.ig", "Foundry.ig"));

}  // namespace
}  // namespace zorbrix
