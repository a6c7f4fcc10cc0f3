#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/graphics/surface16.h"
#include "platform/video/input_event.h"

namespace zorbrix {

class TGPResource;
namespace platform {
class DialogWindow;
class FontLibrary;
}  // namespace platform

// What a modal box answers: not shown, OK, Cancel (or closed).
inline constexpr int kModalNone = 0;
inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;
// Button modes: neither button usable, OK only; an odd mode gives OK and Cancel.
inline constexpr int kButtonsNone = -1;
inline constexpr int kButtonsOk = 0;
inline constexpr int kButtonsOkCancel = 1;
// Messages the box treats apart: the about text (centred, with the maker's link), the one that
// ends the program after it, and the connection test that closes itself.
inline constexpr int kWindowMessageAbout = 15;
inline constexpr int kWindowMessageEndsProgram = 13;
inline constexpr int kWindowMessageConnectionTest = 37;
// "Cfg"/"MsgPos": 13 places of four int32 each (left, top, width, height), by Tag.
inline constexpr std::size_t kMessageLayoutEntries = 13;
inline constexpr std::size_t kMessageLayoutSize = kMessageLayoutEntries * 16;

// One control of a windowed dialog at its place in window pixels.
struct TDialogControl {
    std::string Name;
    std::int32_t Tag = -1;
    platform::Rect Place;
    bool Visible = true;
    bool Enabled = true;
};

// What the windowed boxes need from the run.
struct MessageWindowHooks {
    // No desktop: the answers come from the input script, one tick of it per pass, with the
    // box standing centred on the game's back surface of this size.
    bool Headless = false;
    int SurfaceWidth = 800;
    int SurfaceHeight = 600;
    // The input of the script's next tick; false once the script has nothing more to give.
    std::function<bool(std::vector<platform::InputEvent>&)> NextScriptedInput;
    platform::FontLibrary* Fonts = nullptr;
    std::uint8_t FontCharset = 1;
    std::function<void(bool visible)> SetSystemCursorVisible;
    // The game's own pointer is put away (true) while the box is up, and back (false) after.
    std::function<void(bool suspend)> SuspendGameCursor;
    // The connection test of its message: whether the game server can be reached.
    std::function<bool()> CheckInternet;
    // The maker's page, opened by the link of the about text.
    std::string LinkText;
    std::function<void()> OpenLink;
    // The program was asked to end while a box was up (the box closed with Cancel).
    std::function<void()> QuitRequested;
};

// The pointers while a windowed box is up: the system's shows from the start, the game's own is
// put away by SuspendGame, and both are back as they were when this ends.
class ModalPointers {
public:
    explicit ModalPointers(const MessageWindowHooks& hooks);
    ~ModalPointers();
    ModalPointers(const ModalPointers&) = delete;
    ModalPointers& operator=(const ModalPointers&) = delete;

    void SuspendGame();

private:
    std::function<void(bool visible)> showSystem_;
    std::function<void(bool suspend)> suspendGame_;
    bool suspended_ = false;
};

// A borderless window whose shape follows its background picture: pixels of the colour of the
// picture's pixel (1, 1) are cut out, and it is dragged by any point of the picture that is not
// one of its controls.
class TDlg_FormRgn {
public:
    virtual ~TDlg_FormRgn();

    bool HasBackground() const { return !background_.empty(); }
    const platform::Image& Background() const { return background_; }
    // Sizes the window to the picture; the region is built from the first picture only.
    void SetBackground(platform::Image picture);
    const std::vector<platform::Rect>& Region() const { return region_; }
    bool PaintFailed() const { return paintFailed_; }

    TDialogControl OrvaneUrlLabel{"OrvaneUrlLabel", 5, {183, 210, 362, 230}, false, true};

    // The control a point of the window lies on that answers a click, or nullptr.
    virtual const TDialogControl* ControlAt(int x, int y) const = 0;

protected:
    // Follows the pointer (event coordinates less the origin give window pixels) and returns the
    // control a left click was both pressed and released on, or nullptr.
    const TDialogControl* TrackClick(const platform::InputEvent& event, int originX, int originY);
    void ResetPointer();
    int PointerY() const { return pointerY_; }
    // Takes input in window pixels; returns an answer, or kModalNone to go on.
    virtual int HandleInput(const std::vector<platform::InputEvent>& events, int originX, int originY) = 0;
    // Answers from the input script, the dialog (width x height) standing centred on the game's
    // surface: each tick of the script goes to HandleInput until it answers. A script with
    // nothing more to give closes the dialog, which is Cancel.
    int AnswerFromScript(const MessageWindowHooks& hooks, int width, int height);

    platform::Image background_;
    std::vector<platform::Rect> region_;
    bool regionBuilt_ = false;
    bool paintFailed_ = false;

private:
    int pointerX_ = -1;
    int pointerY_ = -1;
    const TDialogControl* pressed_ = nullptr;
};

// The windowed message box: a numbered title and text, a picture and OK/Cancel, shown modally in
// a window of its own on the desktop (or answered from the input script in a headless run).
// Made on first use and kept for the rest of the run.
class TDlg_GPMessage : public TDlg_FormRgn {
public:
    explicit TDlg_GPMessage(MessageWindowHooks hooks);
    ~TDlg_GPMessage() override;
    TDlg_GPMessage(const TDlg_GPMessage&) = delete;
    TDlg_GPMessage& operator=(const TDlg_GPMessage&) = delete;

    // Shows the box modally and returns what it answered: OK 1, Cancel 2, or 0 when it could
    // not be shown (no background picture "Acr_MessageBox" in the archive).
    int WinMessageBox(std::string_view title, std::string_view text, TGPResource* archive, int buttonMode,
                      int picture, int messageNumber);

    MessageWindowHooks& Hooks() { return hooks_; }

    // Places every visible control whose Tag is 0 to 12 by its entry; a width or height of 0
    // keeps the control's own size.
    void ApplyLayout(std::span<const std::uint8_t> entries);

    std::int32_t MessageNumber = 0;
    TDialogControl MessageTitle{"MessageTitle", 0, {195, 13, 348, 26}};
    TDialogControl MessageText{"MessageText", 1, {183, 57, 362, 218}};
    TDialogControl MessageImage{"MessageImage", 2, {0, 1, 110, 103}};
    TDialogControl DB_Ok{"DB_Ok", 3, {238, 245, 313, 270}};
    TDialogControl DB_Cancel{"DB_Cancel", 4, {371, 22, 446, 47}};
    std::string Title;
    std::string Text;
    bool TextCentred = false;

    // The picture the box showed last, as composed from its controls.
    const platform::Surface16& Frame() const { return frame_; }
    // The box's window is cut to its picture's shape (false: a plain window, or headless).
    bool Shaped() const { return shaped_; }
    const TDialogControl* ControlAt(int x, int y) const override;

private:
    void LoadPictures(TGPResource& archive, int picture);
    void Compose();
    int RunModal();
    int RunScripted();
    int RunWindow();
    int HandleInput(const std::vector<platform::InputEvent>& events, int originX, int originY) override;
    int CheckConnection();

    MessageWindowHooks hooks_;
    platform::Image okPicture_;
    platform::Image cancelPicture_;
    platform::Image image_;
    platform::Surface16 frame_;
    std::unique_ptr<platform::DialogWindow> window_;
    bool shaped_ = false;
    bool timerEnabled_ = false;
};

}  // namespace zorbrix
