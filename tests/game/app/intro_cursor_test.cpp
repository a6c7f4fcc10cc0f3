// The intro's length, and the game's own pointer: shown over the menus, gone while a level is
// played.

#include <gtest/gtest.h>

#include "engine/object/gp_mouse.h"
#include "game/app/game_harness.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix {
namespace {

namespace vk = platform::vk;
using test::GameHarness;
using test::KeyPresser;
using test::ShownForm;

constexpr std::uint32_t kLimit = 3000;
// Ticks of play watched after the first level's message is closed.
constexpr int kPlayTicks = 40;
TEST(PlayCursor, ThePointerShowsOverTheMenusAndNotDuringPlay) {
    GameHarness game;
    GameArguments arguments;
    arguments.ticks = kLimit;
    bool seenInMenu = false;
    int playTicks = 0;
    int shownInPlay = 0;
    game.Run(arguments, [&](TDlg_Zorbrix& w, GameFlow&, KeyPresser& keys) {
        TGPKernel& kernel = *w.Kernel();
        auto* mouse = dynamic_cast<TGPMouse*>(kernel.Mouse());
        ASSERT_NE(mouse, nullptr);
        const std::string form = ShownForm(kernel);
        if (kernel.Condition == ck_Play) {
            shownInPlay += mouse->Hidden() ? 0 : 1;
            if (++playTicks >= kPlayTicks) {
                w.Close();
            }
            return;
        }
        seenInMenu = seenInMenu || (form == "MainPanel" && !mouse->Hidden());
        if (keys.Busy()) {
            return;
        }
        if ((form == "Zorbrix_Logo" && w.TicksRun() > 20) || form == "Zorbrix2_Logo_") {
            keys.Press(w.Journal(), vk::Space);
        } else if (form == "MainPanel" || form == "NewGames" || form == "MessageBox") {
            keys.Press(w.Journal(), vk::Return);
        }
    });
    EXPECT_TRUE(seenInMenu);
    EXPECT_EQ(playTicks, kPlayTicks);
    EXPECT_EQ(shownInPlay, 0);
}

// Left alone, the intro's logos and the title give way to the main menu within seconds.
TEST(Intro, WithoutAKeyTheMainMenuComesWithinTenSecondsOfTicks) {
    constexpr std::uint32_t kTenSeconds = 10000 / 22;
    GameHarness game;
    GameArguments arguments;
    arguments.ticks = 3000;
    std::uint64_t titleAt = 0;
    std::uint64_t menuAt = 0;
    game.Run(arguments, [&](TDlg_Zorbrix& w, GameFlow&, KeyPresser&) {
        const std::string form = ShownForm(*w.Kernel());
        if (form == "Zorbrix2_Logo_" && titleAt == 0) {
            titleAt = w.TicksRun();
        }
        if (form == "MainPanel") {
            menuAt = w.TicksRun();
            w.Close();
        }
    });
    EXPECT_GT(titleAt, 100u);  // the logos do stand a while
    EXPECT_GT(menuAt, titleAt);
    EXPECT_LT(menuAt, kTenSeconds);
}

}  // namespace
}  // namespace zorbrix
