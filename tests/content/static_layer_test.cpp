// The kernel's static layer (background and bricks composed once, only what moves drawn each
// frame) gives the very frame the whole redraw gives, at every tick of a level the autopilot
// plays: bricks break and go, capsules fall and monsters fly over bricks. The changed parts the
// layered frames report hold every pixel that differs from the frame before. The status display
// keeps its pixels while it shows the same values and nothing drew on its panels; one whose
// widgets do not all lie on opaque panels is drawn every frame, with the same frames either way.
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
#include "engine/object/gp_effects.h"
#include "engine/object/gp_object.h"
#include "engine/stream/data_fields.h"
#include "gui/gp_font.h"
#include "gui/gp_hud.h"
#include "platform/graphics/surface16.h"
#include "platform/text/font_library.h"
#include "tests/content/pack_level_kernel.h"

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
    platform::FontLibrary* TextFonts() override { return &fonts_; }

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
    platform::FontLibrary fonts_;
};

// Which status display the level is played with.
enum class THud {
    None,
    // The game's own layout for the pack's panels 1 (status column) and 2 (lives above the field).
    Panels,
    // As Panels, with a text over the field and the score sticking out of its panel.
    Loose,
};

void PlaceText(TGPText& text, std::int32_t left, std::int32_t top, TGPAlignment alignment, std::int32_t width,
               std::int32_t height, std::uint8_t size) {
    text.Left = left;
    text.Top = top;
    text.Alignment = alignment;
    text.PatternWidth = width;
    text.PatternHeight = height;
    text.Font->Size = size;
}

void BuildHud(TGPKernel& kernel, THud hud) {
    if (hud == THud::None) {
        return;
    }
    TGPFieldVariables& f = GameFields();
    TGPPanel& status = CreateHudWidget<TGPPanel>(&kernel, 1);
    auto& level = CreateHudWidget<TGPDataText>(&status, &f.fd_Level, TGPFieldType::ftInteger, 1);
    PlaceText(level, 29, 122, gaCenter, 157, 20, 18);
    level.TxtFormat = "Level %D";
    level.Offset = 1;
    auto& player = CreateHudWidget<TGPText>(&status, 1);
    PlaceText(player, 29, 55, gaCenter, 157, 40, 25);
    player.Text = "Tester";
    auto& score = CreateHudWidget<TGPDataText>(&status, &f.fd_Count, TGPFieldType::ftInteger, 1);
    PlaceText(score, hud == THud::Loose ? -60 : 50, 185, gaRightJustify, 130, 20, 18);
    score.TxtFormat = "%D";
    auto& letters = CreateHudWidget<TGPCountArray>(&status, &f.fd_Prizes, TGPFieldType::ftArray, 19);
    letters.Left = 30;
    letters.Top = 416;
    auto& charge = CreateHudWidget<TGPProgress>(&status, &f.fd_Count_1, TGPFieldType::ftInteger, 17);
    charge.Left = 21;
    charge.Top = 469;
    charge.MinValue = 0;
    charge.SetMaxValue(110);
    auto& difficulty = CreateHudWidget<TGPIcon>(&status, &f.fd_Difficulty, TGPFieldType::ftInteger, 23);
    difficulty.Left = 43;
    difficulty.Top = 333;
    difficulty.SetIconClasses({23, 24, 25});
    TGPPanel& livesPanel = CreateHudWidget<TGPPanel>(&kernel, 2);
    auto& lives = CreateHudWidget<TGPCount>(&livesPanel, &f.fd_Life, TGPFieldType::ftInteger, 18);
    lives.Left = 18;
    lives.Top = 16;
    lives.MinValue = 0;
    lives.MaxValue = 24;
    if (hud == THud::Loose) {
        auto& banner = CreateHudWidget<TGPText>(&kernel, 1);
        PlaceText(banner, 200, 300, gaCenter, 200, 30, 20);
        banner.Text = "Ready";
    }
    SetValue(f.fd_Level, Variant(std::int32_t{0}));
    SetValue(f.fd_Life, Variant(std::int32_t{5}));
    SetValue(f.fd_Count, Variant(std::int32_t{0}));
    SetValue(f.fd_Difficulty, Variant(std::int32_t{2}));
}

// Every few ticks a brick takes a burst (drawn right after it, so the bricks after it cover it)
// and the map a glow over another brick (drawn before every brick). Both play once and go.
constexpr std::uint64_t kEffectEvery = 25;
constexpr std::int32_t kBurstClass = 13;
constexpr std::int32_t kGlowClass = 11;
constexpr std::int32_t kCentred = 3;
constexpr std::int32_t kPhantomVisible = 6;

void AttachEffects(TGPKernel& kernel, std::uint64_t tick) {
    if (kernel.Nations().Count() == 0 || kernel.Map() == nullptr) {
        return;
    }
    std::vector<TGPObject*> bricks;
    for (TGPStructure* object : kernel.Nations().Get(0)->Objects()) {
        if (auto* brick = dynamic_cast<TGPObject*>(object)) {
            bricks.push_back(brick);  // the paddle too: its effects reach out of the field
        }
    }
    if (bricks.empty()) {
        return;
    }
    const std::uint64_t round = tick / kEffectEvery;
    auto attach = [&](TGPStructure* owner, std::int32_t idClass, TGPObject* over) {
        if (auto* phantom = dynamic_cast<TGPPhantom*>(kernel.NewSprite(sk_Phantom, owner, idClass, false))) {
            phantom->Attach(over, kCentred);
            phantom->SetParam(kPhantomVisible, 1);
        }
    };
    TGPObject* burst = bricks[(round * 7) % bricks.size()];
    attach(burst, kBurstClass, burst);
    attach(kernel.Map(), kGlowClass, bricks[(round * 5 + 3) % bricks.size()]);
}

struct LevelFrames {
    std::vector<std::uint64_t> hashes;
    std::uint64_t digest = 0;
    std::uint64_t layered = 0;
    std::uint64_t restored = 0;
    std::uint64_t changedFlips = 0;
    std::uint64_t missedPixels = 0;
    std::uint64_t hudKept = 0;
    std::uint64_t effectFrames = 0;
    std::uint64_t hudRepaired = 0;
};

LevelFrames PlayLevel(const fs::path& pack, std::int32_t index, std::uint64_t ticks, bool layer, THud hud,
                      bool effects) {
    CheckingDisplay display;
    testing::PackLevelKernel level(display, pack, index, kSeed, layer);
    TGPKernel* kernel = level.kernel.get();
    BuildHud(*kernel, hud);
    LevelFrames run;
    {
        TPlaySession session(*kernel, level.keys, level.journal);
        TAutopilot pilot;
        level.BeginAutoplay(session, pilot);
        while (!session.Finished() && kernel->TickCount() < ticks) {
            if (effects && kernel->TickCount() % kEffectEvery == 0) {
                AttachEffects(*kernel, kernel->TickCount());
            }
            kernel->Tick();
        }
    }
    run.digest = kernel->StateDigest();
    if (const TStaticLayer* staticLayer = kernel->StaticLayer()) {
        run.layered = staticLayer->LayeredFrames();
        run.restored = staticLayer->RestoredPixels();
        run.hudKept = staticLayer->Hud().KeptFrames();
        run.effectFrames = staticLayer->EffectFrames();
        run.hudRepaired = staticLayer->Hud().RepairedFrames();
    }
    level.kernel.reset();
    run.hashes = std::move(display.hashes);
    run.changedFlips = display.changedFlips;
    run.missedPixels = display.missedPixels;
    return run;
}

struct LevelCase {
    const char* pack;
    std::int32_t index;
    std::uint64_t ticks;
    THud hud = THud::None;
    bool effects = false;
};

class StaticLayer : public ::testing::TestWithParam<LevelCase> {};

TEST_P(StaticLayer, LayeredFramesEqualWholeFramesAtEveryTick) {
    const char* bin = std::getenv("ZORBRIX_BIN_DIR");
    ASSERT_NE(bin, nullptr) << "the tests run with ZORBRIX_BIN_DIR set";
    const LevelCase& c = GetParam();
    const fs::path pack = fs::path(bin) / "Resource" / c.pack;
    ASSERT_TRUE(fs::exists(pack)) << pack;
    const LevelFrames whole = PlayLevel(pack, c.index, c.ticks, false, c.hud, c.effects);
    const LevelFrames layered = PlayLevel(pack, c.index, c.ticks, true, c.hud, c.effects);
    EXPECT_EQ(layered.digest, whole.digest);
    ASSERT_EQ(layered.hashes.size(), whole.hashes.size());
    ASSERT_GT(whole.hashes.size(), 100u);
    for (std::size_t i = 0; i < whole.hashes.size(); ++i) {
        ASSERT_EQ(layered.hashes[i], whole.hashes[i]) << "frame " << i + 1 << " differs";
    }
    EXPECT_EQ(whole.changedFlips, 0u);
    std::cout << c.pack << " level " << c.index << ": " << layered.layered << " of " << layered.hashes.size()
              << " frames from the layer, " << layered.restored / std::max<std::uint64_t>(layered.layered, 1)
              << " pixels copied back per frame, " << layered.effectFrames
              << " with effects among the bricks, status display kept in " << layered.hudKept
              << " and drawn again in part in " << layered.hudRepaired << '\n';
    // Most frames came from the layer (the first, and those where the paddle holds the ball, are
    // drawn whole), and its changed parts never missed a pixel.
    EXPECT_GT(layered.layered, layered.hashes.size() * 3 / 4);
    EXPECT_EQ(layered.changedFlips, layered.layered);
    EXPECT_EQ(layered.missedPixels, 0u);
    if (c.effects) {
        EXPECT_GT(layered.effectFrames, layered.layered / 2);
    }
    switch (c.hud) {
        case THud::None:
            EXPECT_EQ(layered.hudKept, 0u);
            break;
        case THud::Panels:
            // Only frames where a value changed draw it, and those where the paddle reached over
            // a panel draw that part of it again.
            EXPECT_GT(layered.hudKept, layered.layered / 2);
            EXPECT_GT(layered.hudRepaired, 0u);
            break;
        case THud::Loose:
            EXPECT_EQ(layered.hudKept, 0u);
            break;
    }
}

// Starter level 3 has breaking and appearing bricks and capsules; Nebula's levels 2 and 5 send
// monsters over the bricks. With the status display the score, the letters and the charge change
// as the autopilot plays; with effects the bricks and the map carry phantoms among the bricks.
INSTANTIATE_TEST_SUITE_P(Levels, StaticLayer,
                         ::testing::Values(LevelCase{"Starter.ig", 0, 1500}, LevelCase{"Starter.ig", 2, 1500},
                                           LevelCase{"Nebula.ig", 1, 1500}, LevelCase{"Nebula.ig", 4, 1500},
                                           LevelCase{"Starter.ig", 0, 1500, THud::Panels},
                                           LevelCase{"Starter.ig", 2, 1500, THud::Panels},
                                           LevelCase{"Nebula.ig", 4, 1500, THud::Panels},
                                           LevelCase{"Starter.ig", 2, 1500, THud::Loose},
                                           LevelCase{"Starter.ig", 2, 1500, THud::Panels, true},
                                           LevelCase{"Nebula.ig", 4, 1500, THud::None, true}));

}  // namespace
}  // namespace zorbrix
