// The windowed message box on a real desktop (an X server of the test's own): the box stands in a
// window cut to its picture's shape and answers a real click on its OK button.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/stream/resource.h"
#include "game/app/message_window.h"
#include "game/app/xvfb_display.h"
#include "platform/text/font_library.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr const char* kTitle = "Zorbrix box test";

TEST(MessageWindowOnTheDesktop, AShapedBoxAnswersAClickOnOK) {
    test::TempFolder dir;
    test::XvfbDisplay x(dir.Path());
    ASSERT_FALSE(x.Name().empty()) << "Xvfb is missing or did not start: run scripts/setup.sh";
    x.UseForThisProcess();

    const fs::path content = test::BuildBinDir() / "Resource/Demo2.bif";
    TGPResource archive(content.string(), FileMode::fmShareDenyNone);
    ASSERT_EQ(archive.ReadStatus(), 0) << content;
    platform::FontLibrary fonts;

    // Where OK will be: the same box answered headless tells its layout.
    MessageWindowHooks quiet;
    quiet.Headless = true;
    TDlg_GPMessage layout(quiet);
    layout.WinMessageBox(kTitle, "", &archive, kButtonsOkCancel, 10, 10);
    const int left = (kScreenWidth - layout.Frame().Width()) / 2;
    const int top = (kScreenHeight - layout.Frame().Height()) / 2;
    const platform::Rect ok = layout.DB_Ok.Place;
    const int clickX = left + (ok.left + ok.right) / 2;
    const int clickY = top + (ok.top + ok.bottom) / 2;

    // A player who waits for the box, looks at it, and clicks OK.
    const fs::path shape = dir.Path() / "shape.txt";
    const fs::path shot = dir.Path() / "box.png";
    ASSERT_TRUE(x.PlayInBackground(kTitle, "xwininfo -shape -name '" + std::string(kTitle) + "' > '" +
                                               shape.string() + "'; import -window root '" + shot.string() +
                                               "' 2>/dev/null; xdotool mousemove " + std::to_string(clickX) +
                                               " " + std::to_string(clickY) + " sleep 0.2 click 1"));

    MessageWindowHooks hooks;
    hooks.Fonts = &fonts;
    int cursorShown = 0;
    hooks.SetSystemCursorVisible = [&](bool visible) { cursorShown += visible ? 1 : -1; };
    TDlg_GPMessage box(hooks);
    const int answer = box.WinMessageBox(kTitle, "Quit Zorbrix?", &archive, kButtonsOkCancel, 10, 10);
    EXPECT_EQ(answer, kModalOk);
    EXPECT_EQ(cursorShown, 0);  // shown for the box, hidden after it
    EXPECT_TRUE(box.Shaped());
    const std::string extents = test::ReadText(shape);
    // Cut to the picture less its key-coloured surround: 3 pixels in from each edge.
    EXPECT_NE(extents.find("Window shape extents:  374x284+3+3"), std::string::npos) << extents;
    if (const char* keep = std::getenv("ZORBRIX_KEEP_SHOT")) {
        fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace zorbrix
