// The windowed message box answered from scripted input, as a headless run answers it: its
// buttons by mode, its layout record, the connection test that closes it, and the box that
// cannot be shown without its picture.

#include "game/app/message_window.h"

#include <gtest/gtest.h>

#include <deque>

#include "engine/stream/archive_builder.h"
#include "engine/stream/resource.h"
#include "platform/graphics/bmp.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix {
namespace {

using platform::InputEvent;
namespace vk = platform::vk;

constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr int kBoxWidth = 380;
constexpr int kBoxHeight = 290;
// The box stands centred on the 800 x 600 surface: its pixel (x, y) is the pointer's there.
constexpr int kOriginX = (800 - kBoxWidth) / 2;
constexpr int kOriginY = (600 - kBoxHeight) / 2;

std::vector<std::uint8_t> Bmp(int width, int height, std::uint32_t colour) {
    return platform::encodeBmp(platform::makeImage(width, height, colour));
}

std::vector<std::uint8_t> Layout(int tag, std::array<std::int32_t, 4> place) {
    std::vector<std::uint8_t> bytes(kMessageLayoutSize, 0);
    for (std::size_t k = 0; k < 4; ++k) {
        const auto v = static_cast<std::uint32_t>(place[k]);
        for (std::size_t b = 0; b < 4; ++b) {
            bytes[static_cast<std::size_t>(tag) * 16 + k * 4 + b] = static_cast<std::uint8_t>(v >> (8 * b));
        }
    }
    return bytes;
}

std::unique_ptr<TGPResource> Archive(bool background, std::vector<std::uint8_t> layout = {}) {
    ArchiveBuilder b;
    if (background) {
        platform::Image box = platform::makeImage(kBoxWidth, kBoxHeight, 0x203050);
        for (int x = 0; x < kBoxWidth; ++x) {
            box.rgb[static_cast<std::size_t>(x)] = kMagenta;  // the top row lies outside the window
        }
        box.rgb[static_cast<std::size_t>(kBoxWidth) + 1] = kMagenta;  // the key at (1, 1)
        b.AddItem("BMP", "Acr_MessageBox", platform::encodeBmp(box));
    }
    b.AddItem("BMP", "Win_Button_Ok", Bmp(100, 30, 0x00A000));
    b.AddItem("BMP", "MessageImage_7", Bmp(64, 64, 0xC0C0C0));
    if (!layout.empty()) {
        b.AddItem("Cfg", "MsgPos", std::move(layout));
    }
    return std::make_unique<TGPResource>("box.bif", b.Build());
}

// A box whose script hands out one tick's events per pass.
struct ScriptedBox {
    explicit ScriptedBox(std::deque<std::vector<InputEvent>> ticks) : script(std::move(ticks)) {
        MessageWindowHooks hooks;
        hooks.Headless = true;
        hooks.NextScriptedInput = [this](std::vector<InputEvent>& events) {
            if (script.empty()) {
                return false;
            }
            events = script.front();
            script.pop_front();
            ++passes;
            return true;
        };
        hooks.SetSystemCursorVisible = [this](bool visible) { systemCursor.push_back(visible); };
        hooks.SuspendGameCursor = [this](bool suspend) { gameCursor.push_back(suspend); };
        hooks.CheckInternet = [this] {
            ++checks;
            return serverAnswers;
        };
        box = std::make_unique<TDlg_GPMessage>(std::move(hooks));
    }
    std::deque<std::vector<InputEvent>> script;
    int passes = 0;
    int checks = 0;
    bool serverAnswers = true;
    std::vector<bool> systemCursor;
    std::vector<bool> gameCursor;
    std::unique_ptr<TDlg_GPMessage> box;
};

std::vector<InputEvent> ClickAt(int x, int y) {
    return {InputEvent::MouseMove(kOriginX + x, kOriginY + y),
            InputEvent::MouseButton(true, platform::MouseButton::Left),
            InputEvent::MouseButton(false, platform::MouseButton::Left)};
}

std::vector<InputEvent> Key(int code) {
    return {InputEvent::KeyDown(code, 0, static_cast<std::uint32_t>(code)), InputEvent::KeyUp(code)};
}

TEST(MessageWindow, ButtonModesDecideWhichButtonsAnswer) {
    auto archive = Archive(true);
    struct Case {
        int mode;
        bool ok;
        bool cancel;
    };
    for (const Case c : {Case{kButtonsOk, true, false}, Case{kButtonsOkCancel, true, true},
                         Case{3, true, true}, Case{2, true, false}, Case{kButtonsNone, false, false}}) {
        ScriptedBox s({Key(vk::Escape), Key(vk::Return)});
        const int answer = s.box->WinMessageBox("Title", "Text", archive.get(), c.mode, 7, 9);
        EXPECT_EQ(s.box->DB_Ok.Enabled, c.ok) << c.mode;
        EXPECT_EQ(s.box->DB_Cancel.Enabled, c.cancel) << c.mode;
        // Escape is Cancel's key, Enter OK's; an unusable button's key does nothing, and a box
        // nobody can answer any more is closed: Cancel.
        EXPECT_EQ(answer, c.cancel ? kModalCancel : (c.ok ? kModalOk : kModalCancel)) << c.mode;
    }
}

TEST(MessageWindow, AClickOnAnEnabledButtonAnswersAndOnADisabledOneNothing) {
    auto archive = Archive(true);
    {
        ScriptedBox s({});
        s.box->WinMessageBox("", "", archive.get(), kButtonsOk, 7, 9);  // to learn the buttons' places
        const platform::Rect ok = s.box->DB_Ok.Place;
        const platform::Rect cancel = s.box->DB_Cancel.Place;
        ScriptedBox t({ClickAt(cancel.left + 2, cancel.top + 2), ClickAt(ok.left + 2, ok.top + 2)});
        EXPECT_EQ(t.box->WinMessageBox("", "", archive.get(), kButtonsOk, 7, 9), kModalOk);
        EXPECT_EQ(t.passes, 2);
    }
    {
        ScriptedBox s({});
        s.box->WinMessageBox("", "", archive.get(), kButtonsOkCancel, 7, 9);
        const platform::Rect cancel = s.box->DB_Cancel.Place;
        ScriptedBox t({ClickAt(cancel.left + 1, cancel.top + 1)});
        EXPECT_EQ(t.box->WinMessageBox("", "", archive.get(), kButtonsOkCancel, 7, 9), kModalCancel);
    }
    {
        // Pressed on OK, released beside it: no answer.
        ScriptedBox s({});
        s.box->WinMessageBox("", "", archive.get(), kButtonsOk, 7, 9);
        const platform::Rect ok = s.box->DB_Ok.Place;
        ScriptedBox t({{InputEvent::MouseMove(kOriginX + ok.left + 1, kOriginY + ok.top + 1),
                        InputEvent::MouseButton(true, platform::MouseButton::Left),
                        InputEvent::MouseMove(kOriginX + ok.right + 5, kOriginY + ok.top + 1),
                        InputEvent::MouseButton(false, platform::MouseButton::Left)}});
        EXPECT_EQ(t.box->WinMessageBox("", "", archive.get(), kButtonsOk, 7, 9), kModalCancel);
        EXPECT_EQ(t.passes, 1);
    }
}

TEST(MessageWindow, TheLayoutRecordPlacesTheVisibleControlsByTag) {
    auto archive = Archive(true, Layout(3, {10, 20, 80, 30}));
    ScriptedBox s({});
    s.box->WinMessageBox("", "", archive.get(), kButtonsOk, 7, 9);
    EXPECT_EQ(s.box->DB_Ok.Place, (platform::Rect{10, 20, 90, 50}));
    // The link is hidden outside the about text: its entry (all zero here) leaves it alone.
    EXPECT_EQ(s.box->OrvaneUrlLabel.Place, (platform::Rect{183, 210, 362, 230}));

    // A width and height of 0 keep the control's own size (the OK picture's 100 x 30).
    auto archive0 = Archive(true, Layout(3, {12, 14, 0, 0}));
    ScriptedBox t({});
    t.box->WinMessageBox("", "", archive0.get(), kButtonsOk, 7, 9);
    EXPECT_EQ(t.box->DB_Ok.Place, (platform::Rect{12, 14, 112, 44}));
}

TEST(MessageWindow, TheConnectionTestClosesTheBoxByTheServersAnswer) {
    auto archive = Archive(true);
    for (bool answers : {true, false}) {
        ScriptedBox s({Key(vk::Return)});
        s.serverAnswers = answers;
        EXPECT_EQ(s.box->WinMessageBox("", "", archive.get(), kButtonsNone, 7, kWindowMessageConnectionTest),
                  answers ? kModalOk : kModalCancel);
        EXPECT_EQ(s.checks, 1);
        EXPECT_EQ(s.passes, 0);  // no input was needed
    }
    // Any other message never asks.
    ScriptedBox s({Key(vk::Return)});
    EXPECT_EQ(s.box->WinMessageBox("", "", archive.get(), kButtonsOk, 7, 14), kModalOk);
    EXPECT_EQ(s.checks, 0);
}

TEST(MessageWindow, WithoutItsPictureTheBoxIsNotShownAndAnswersNothing) {
    auto archive = Archive(false);
    ScriptedBox s({Key(vk::Return)});
    EXPECT_EQ(s.box->WinMessageBox("Title", "Text", archive.get(), kButtonsOk, 7, 9), kModalNone);
    EXPECT_EQ(s.passes, 0);
    // The system pointer was shown for the box and hidden again; the game's was never touched.
    EXPECT_EQ(s.systemCursor, (std::vector<bool>{true, false}));
    EXPECT_TRUE(s.gameCursor.empty());
    EXPECT_EQ(s.box->WinMessageBox("", "", nullptr, kButtonsOk, 7, 9), kModalNone);
}

TEST(MessageWindow, TitleTextPictureAndShape) {
    auto archive = Archive(true);
    ScriptedBox s({Key(vk::Return)});
    EXPECT_EQ(s.box->WinMessageBox("", "Some text", archive.get(), kButtonsOk, 7, 9), kModalOk);
    EXPECT_EQ(s.box->Title, "Message");  // no title given
    EXPECT_EQ(s.box->Text, "Some text");
    EXPECT_FALSE(s.box->TextCentred);
    EXPECT_FALSE(s.box->OrvaneUrlLabel.Visible);
    EXPECT_EQ(s.gameCursor, (std::vector<bool>{true, false}));
    EXPECT_EQ(s.box->Frame().Width(), kBoxWidth);
    // The region leaves out the magenta top row and pixel (1, 1).
    const std::vector<platform::Rect>& region = s.box->Region();
    ASSERT_FALSE(region.empty());
    EXPECT_EQ(region.front(), (platform::Rect{0, 1, 1, 2}));
    EXPECT_EQ(region[1], (platform::Rect{2, 1, kBoxWidth, 2}));

    ScriptedBox about({Key(vk::Return)});
    about.box->WinMessageBox("About", "Zorbrix", archive.get(), kButtonsOk, -1, kWindowMessageAbout);
    EXPECT_TRUE(about.box->TextCentred);
    EXPECT_TRUE(about.box->OrvaneUrlLabel.Visible);
    EXPECT_EQ(about.box->MessageImage.Place.Width(), 0);  // no picture: the image is emptied
    // The next box with a picture shows it at its size again; with no archive at hand the box
    // still answers from the picture it has.
    about.script.push_back(Key(vk::Return));
    about.box->WinMessageBox("", "", archive.get(), kButtonsOk, 7, 9);
    EXPECT_EQ(about.box->MessageImage.Place.Width(), 64);
    about.script.push_back(Key(vk::Return));
    EXPECT_EQ(about.box->WinMessageBox("", "", nullptr, kButtonsOk, 7, 9), kModalOk);
}

}  // namespace
}  // namespace zorbrix
