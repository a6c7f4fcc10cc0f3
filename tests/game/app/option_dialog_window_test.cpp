// The internet options dialog on a real desktop (an X server of the test's own): a real click
// ticks the first switch and another confirms the dialog.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/stream/resource.h"
#include "game/app/option_dialog.h"
#include "game/app/xvfb_display.h"
#include "platform/text/font_library.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;

// The click positions below assume a screen of this size with the dialog centred on it.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr const char* kTitle = "Zorbrix options test";

TEST(OptionDialogOnTheDesktop, RealClicksTickASwitchAndConfirm) {
    test::TempFolder dir;
    // Declared after dir, so the server is torn down before the folder it was given.
    test::XvfbDisplay x(dir.Path());
    ASSERT_FALSE(x.Name().empty()) << "Xvfb is missing or did not start: run scripts/setup.sh";
    x.UseForThisProcess();

    const fs::path resource = test::BuildBinDir() / "Resource";
    TGPResource archive((resource / "Demo2.bif").string(), FileMode::fmShareDenyNone);
    ASSERT_EQ(archive.ReadStatus(), 0);
    platform::FontLibrary fonts;

    // Never shown; it only tells where the controls lie.
    TGlg_DrawOption layout(MessageWindowHooks{}, resource);
    const int left = (kScreenWidth - kOptionDialogWidth) / 2;
    const int top = (kScreenHeight - kOptionDialogHeight) / 2;
    // Turns a place inside the dialog into the "x y" screen position that xdotool takes.
    auto centre = [&](const platform::Rect& r) {
        return std::to_string(left + (r.left + r.right) / 2) + " " +
               std::to_string(top + (r.top + r.bottom) / 2);
    };
    // Uses only the button's top left corner: the centre of this 20 by 20 patch puts the click 10
    // pixels right of it and 10 below.
    const platform::Rect ok{layout.DB_Ok.Place.left, layout.DB_Ok.Place.top, layout.DB_Ok.Place.left + 20,
                            layout.DB_Ok.Place.top + 20};
    // Has to start before the dialog, since ShowOptionsDialog returns only once it is answered.
    ASSERT_TRUE(x.PlayInBackground(kTitle, "xdotool mousemove " + centre(layout.CB_AutoCheck.Place) +
                                               " sleep 0.2 click 1 sleep 0.3 mousemove " + centre(ok) +
                                               " sleep 0.2 click 1"));

    // No scripted input is set here, so the answer has to come from the real clicks.
    MessageWindowHooks hooks;
    hooks.Fonts = &fonts;
    ProjectOptions options;
    options.Bif = "Demo2.bif";
    OptionDialogTexts texts;
    // The same title the background player was given to find the window by.
    texts.Title = kTitle;
    int messages = 0;
    EXPECT_EQ(ShowOptionsDialog(archive, texts, options, hooks, resource, [&] { ++messages; }), kModalOk);
    EXPECT_TRUE(options.InternetEnabled);
    EXPECT_FALSE(options.InsertTopList);
    EXPECT_EQ(options.Bif, "Demo2.bif");
    // The archive choice was not changed, so its message is not called for.
    EXPECT_EQ(messages, 0);
}

}  // namespace
}  // namespace zorbrix
