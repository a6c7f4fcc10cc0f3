/*
 * Shows a modal message box and blocks until it has an answer, either in a desktop window or from
 * scripted input when there is no desktop. WinMessageBox sets the texts and button states, loads
 * pictures and layout, has Compose paint the whole box into frame_, and RunModal then picks the
 * window loop or the script. Both routes pass their events to HandleInput, which relies on
 * TrackClick of the base class to turn pointer moves and button events into clicks. ModalPointers
 * switches the pointers for the length of the call and switches them back on every way out.
 */
#include "game/app/message_window.h"

#include <chrono>
#include <exception>

#include "engine/stream/gp_bitmap.h"
#include "engine/stream/resource.h"
#include "platform/graphics/draw.h"
#include "platform/graphics/picture.h"
#include "platform/text/font_library.h"
#include "platform/video/dialog_window.h"
#include "platform/video/virtual_keys.h"
#include "platform/video/window_shape.h"

namespace zorbrix {

namespace {

constexpr int kTextHeight = 11;
constexpr int kLinkHeight = 16;
constexpr const char* kTextFamily = "Arial";
// 65408 as the dialog framework gives colours (blue, green, red from the top byte down).
constexpr platform::Pixel16 kTextColour = platform::rgb565(0x80, 0xFF, 0x00);
constexpr platform::Pixel16 kLinkColour = platform::rgb565(0x60, 0xD0, 0xFF);
constexpr platform::Pixel16 kPlainButtonFace = platform::rgb565(0x30, 0x38, 0x50);
constexpr platform::Pixel16 kPlainButtonText = platform::rgb565(0xE0, 0xF0, 0xFF);
constexpr platform::Pixel16 kDisabledShade = platform::rgb565(0x40, 0x40, 0x40);
// A disabled button is drawn half way to the shade.
constexpr int kDisabledAlpha = 150;
// The box's timer: its first tick runs the connection test.
constexpr std::chrono::milliseconds kTimerInterval{100};
// The wait RunWindow asks for before it looks at its timer again; a value above kTimerInterval
// would delay the connection test while no events arrive.
constexpr std::chrono::milliseconds kEventWait{50};
// The black of BMP pictures is their transparent key.
constexpr std::uint32_t kPictureKey = 0;

// Builds a little-endian value byte by byte, so neither the alignment of the data nor the byte
// order of the machine matters: C3 00 00 00 gives 195. The shifts are done unsigned to keep a high
// top byte from overflowing an int. The caller must make sure that at + 3 lies inside the span.
std::int32_t ReadInt32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[at]) |
                                     (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
                                     (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
                                     (static_cast<std::uint32_t>(bytes[at + 3]) << 24));
}

// Any failure gives an empty image rather than an error, and callers test empty() to choose a
// fallback. The pixels are moved out of the bitmap, which is dropped on return.
platform::Image ReadPicture(TGPResource& archive, const std::string& item) {
    std::unique_ptr<TGPBitmap> bitmap;
    if (archive.ReadBitmap("BMP", item, bitmap) == ImageKind::Unknown || !bitmap || bitmap->Empty()) {
        return {};
    }
    return std::move(bitmap->Image);
}

// Puts the picture's top left corner at the place's and clips to the place, so a larger picture is
// cut off and not scaled. With keyed set, pixels of kPictureKey let the background show through.
// The clip is reset at the end because later drawing on the same surface lies elsewhere.
void DrawImage(platform::Surface16& target, const platform::Image& image, const platform::Rect& place,
               bool keyed) {
    if (image.empty() || place.empty()) {
        return;
    }
    platform::PictureOptions options;
    options.transparent = keyed;
    options.transparentColour = kPictureKey;
    const platform::Picture picture = platform::Picture::FromImage(image, options);
    target.SetClip(place);
    platform::drawPattern(target, picture, 0, place.left, place.top);
    target.ResetClip();
}

void Shade(platform::Surface16& target, const platform::Rect& place) {
    // A layout may put a control partly outside the box, so the loops run over the part that lies
    // on the surface.
    const platform::Rect area = place.Intersect(target.Bounds());
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            target.SetPixel(x, y, platform::blend565(target.Pixel(x, y), kDisabledShade, kDisabledAlpha));
        }
    }
}

}  // namespace

// Keeps copies of the two callbacks, so the hooks object may be moved or destroyed while this one
// lives.
ModalPointers::ModalPointers(const MessageWindowHooks& hooks)
    : showSystem_(hooks.SetSystemCursorVisible), suspendGame_(hooks.SuspendGameCursor) {
    if (showSystem_) {
        showSystem_(true);
    }
}

// Undoes the steps in reverse: the game's pointer comes back before the system's is hidden.
// suspended_ keeps the game's pointer from being resumed when the box gave up before SuspendGame
// was called.
ModalPointers::~ModalPointers() {
    if (suspended_ && suspendGame_) {
        suspendGame_(false);
    }
    if (showSystem_) {
        showSystem_(false);
    }
}

// Kept apart from the constructor so that a box which cannot be shown returns without having
// touched the game's pointer.
void ModalPointers::SuspendGame() {
    if (suspendGame_) {
        suspendGame_(true);
        suspended_ = true;
    }
}

TDlg_FormRgn::~TDlg_FormRgn() = default;

void TDlg_FormRgn::SetBackground(platform::Image picture) {
    background_ = std::move(picture);
    // A flag of its own rather than a test for an empty region_, so a picture that yields no runs
    // still counts as built.
    if (!regionBuilt_) {
        region_ = platform::ShapeRuns(background_);
        regionBuilt_ = true;
    }
}

// Positions are taken from move events alone; a press or release uses the last tracked point, so a
// script must move the pointer before it clicks. Pressing one control and releasing on another, or
// on none, is no click.
const TDialogControl* TDlg_FormRgn::TrackClick(const platform::InputEvent& event, int originX, int originY) {
    using Kind = platform::InputEvent::Kind;
    const bool left = event.code == static_cast<int>(platform::MouseButton::Left);
    switch (event.kind) {
        case Kind::MouseMove:
            pointerX_ = event.x - originX;
            pointerY_ = event.y - originY;
            break;
        case Kind::MouseDown:
            if (left) {
                pressed_ = ControlAt(pointerX_, pointerY_);
            }
            break;
        case Kind::MouseUp:
            if (left) {
                const TDialogControl* released = ControlAt(pointerX_, pointerY_);
                const TDialogControl* pressed = pressed_;
                // Cleared before the comparison, so a second release without a new press finds
                // nothing to match.
                pressed_ = nullptr;
                if (released != nullptr && released == pressed) {
                    return released;
                }
            }
            break;
        default:
            break;
    }
    return nullptr;
}

void TDlg_FormRgn::ResetPointer() {
    pressed_ = nullptr;
    pointerX_ = -1;
    pointerY_ = -1;
}

// The origin turns surface coordinates into window pixels. A 400 x 300 dialog on an 800 x 600
// surface starts at (200, 150), so a scripted pointer at (440, 400) becomes (240, 250), which is
// inside the default place of DB_Ok. A tick without input is not an end: the loop simply asks for
// the next one.
int TDlg_FormRgn::AnswerFromScript(const MessageWindowHooks& hooks, int width, int height) {
    const int originX = (hooks.SurfaceWidth - width) / 2;
    const int originY = (hooks.SurfaceHeight - height) / 2;
    std::vector<platform::InputEvent> events;
    for (;;) {
        events.clear();
        if (!hooks.NextScriptedInput || !hooks.NextScriptedInput(events)) {
            return kModalCancel;
        }
        if (const int answer = HandleInput(events, originX, originY); answer != kModalNone) {
            return answer;
        }
    }
}

TDlg_GPMessage::TDlg_GPMessage(MessageWindowHooks hooks) : hooks_(std::move(hooks)) {}

// Defined here because the header only declares DialogWindow, and destroying window_ needs the
// complete type.
TDlg_GPMessage::~TDlg_GPMessage() = default;

void TDlg_GPMessage::ApplyLayout(std::span<const std::uint8_t> entries) {
    for (TDialogControl* control :
         {&MessageTitle, &MessageText, &MessageImage, &DB_Ok, &DB_Cancel, &OrvaneUrlLabel}) {
        // Hidden controls keep their old place, so Visible has to be settled before this is
        // called; WinMessageBox sets it for the link first. The sign of Tag is tested before the
        // cast, which would turn -1 into a huge index.
        if (!control->Visible || control->Tag < 0 ||
            static_cast<std::size_t>(control->Tag) >= kMessageLayoutEntries) {
            continue;
        }
        // An entry is 16 bytes long, so DB_Ok with Tag 3 reads bytes 48 to 63. An entry that the
        // span does not hold in full is skipped and the control stays put.
        const std::size_t at = static_cast<std::size_t>(control->Tag) * 16;
        if (at + 16 > entries.size()) {
            continue;
        }
        const std::int32_t left = ReadInt32(entries, at);
        const std::int32_t top = ReadInt32(entries, at + 4);
        std::int32_t width = ReadInt32(entries, at + 8);
        std::int32_t height = ReadInt32(entries, at + 12);
        // The layout writes 0 for "as big as the control is" (a picture button's picture).
        if (width <= 0) {
            // Taken from Place before it is overwritten below. The default DB_Ok is 313 - 238 = 75
            // wide, so an entry with left 200 and width 0 ends at 275.
            width = control->Place.Width();
        }
        if (height <= 0) {
            height = control->Place.Height();
        }
        control->Place = platform::Rect{left, top, left + width, top + height};
    }
}

// Title, text and picture are left out because they answer no click. Where places overlap, the
// earlier control in this list wins, and a disabled one lets the point fall through to the next.
const TDialogControl* TDlg_GPMessage::ControlAt(int x, int y) const {
    for (const TDialogControl* control : {&DB_Ok, &DB_Cancel, &OrvaneUrlLabel}) {
        if (control->Visible && control->Enabled && control->Place.Contains(x, y)) {
            return control;
        }
    }
    return nullptr;
}

// Gives the controls their pictures and natural sizes. It must run before ApplyLayout, which falls
// back on these sizes for entries that have none.
void TDlg_GPMessage::LoadPictures(TGPResource& archive, int picture) {
    // A button keeps a picture it once had.
    if (okPicture_.empty()) {
        okPicture_ = ReadPicture(archive, "Win_Button_Ok");
    }
    if (cancelPicture_.empty()) {
        cancelPicture_ = ReadPicture(archive, "Win_Button_Cancel");
    }
    // Repeated for each box even when the pictures are already held, because the layout of the
    // last box may have changed the sizes. An 80 x 24 picture makes DB_Ok at (238, 245) end at
    // (318, 269).
    for (auto [control, image] : {std::pair{&DB_Ok, &okPicture_}, std::pair{&DB_Cancel, &cancelPicture_}}) {
        if (!image->empty()) {
            control->Place.right = control->Place.left + image->width;
            control->Place.bottom = control->Place.top + image->height;
        }
    }
    // Dropped first, so a box without a picture, or with one the archive lacks, does not show the
    // picture of the box before it.
    image_ = {};
    if (picture < 0) {
        MessageImage.Place.right = MessageImage.Place.left;
        MessageImage.Place.bottom = MessageImage.Place.top;
    } else {
        image_ = ReadPicture(archive, "MessageImage_" + std::to_string(picture));
        if (!image_.empty()) {
            MessageImage.Visible = true;
            // Emptied by an earlier box without a picture: it takes this picture's size again.
            if (MessageImage.Place.empty()) {
                MessageImage.Place.right = MessageImage.Place.left + image_.width;
                MessageImage.Place.bottom = MessageImage.Place.top + image_.height;
            }
        }
    }
}

// The flags come first because the layout skips hidden controls, then background, pictures and
// layout, and Compose comes last because it paints from all of them.
int TDlg_GPMessage::WinMessageBox(std::string_view title, std::string_view text, TGPResource* archive,
                                  int buttonMode, int picture, int messageNumber) {
    ModalPointers pointers(hooks_);
    MessageNumber = messageNumber;
    Title = title.empty() ? std::string("Message") : std::string(title);
    Text = std::string(text);
    TextCentred = messageNumber == kWindowMessageAbout;
    OrvaneUrlLabel.Visible = TextCentred;
    DB_Ok.Enabled = buttonMode != kButtonsNone;
    // Mode 0 leaves OK alone usable and mode 1 both. The explicit test for kButtonsNone is needed
    // since -1 % 2 is -1, not 0, and would otherwise count as odd and enable Cancel.
    DB_Cancel.Enabled = buttonMode != kButtonsNone && buttonMode % 2 != 0;
    // The background is read once and kept, so later boxes can be shown without an archive.
    // Without it there is nothing to size a window by, and the call returns before the game's
    // pointer is put away.
    if (!HasBackground()) {
        platform::Image picture0 =
            archive != nullptr ? ReadPicture(*archive, "Acr_MessageBox") : platform::Image{};
        if (picture0.empty()) {
            return kModalNone;
        }
        SetBackground(std::move(picture0));
    }
    // With no archive the controls keep the pictures and places they have; the same goes for the
    // places when the layout entry cannot be read.
    if (archive != nullptr) {
        LoadPictures(*archive, picture);
        std::array<std::uint8_t, kMessageLayoutSize> layout{};
        if (archive->ReadBuffer("Cfg", "MsgPos", layout)) {
            ApplyLayout(layout);
        }
    }
    pointers.SuspendGame();
    timerEnabled_ = messageNumber == kWindowMessageConnectionTest;
    Compose();
    return RunModal();
}

// Starts again from the background each time, so nothing of an earlier box remains. The size of
// frame_ is also the size of the window and of the scripted dialog, which is why this runs before
// RunModal.
void TDlg_GPMessage::Compose() {
    frame_ = platform::toSurface16(background_, false);
    // Once painting has failed it is not tried again for this object: later boxes show the bare
    // background but still take answers.
    if (paintFailed_) {
        return;
    }
    // A box that cannot draw its texts is still a box to answer: the picture stays as it is.
    try {
        if (MessageImage.Visible) {
            DrawImage(frame_, image_, MessageImage.Place, true);
        }
        for (auto [control, image, caption] :
             {std::tuple{&DB_Ok, &okPicture_, "OK"}, std::tuple{&DB_Cancel, &cancelPicture_, "Cancel"}}) {
            if (!control->Visible) {
                continue;
            }
            if (!image->empty()) {
                DrawImage(frame_, *image, control->Place, false);
            } else {
                frame_.Fill(control->Place, kPlainButtonFace);
                if (hooks_.Fonts != nullptr) {
                    platform::FontSpec font{kTextFamily, kTextHeight, {true, false}};
                    hooks_.Fonts->DrawText(
                        frame_, control->Place, platform::EncodedText::Utf8(caption), font,
                        platform::TextPaint(kPlainButtonText, platform::kTextCenter | platform::kTextVCenter |
                                                                  platform::kTextSingleLine));
                }
            }
            // Comes after face and caption so that both are dimmed together.
            if (!control->Enabled) {
                Shade(frame_, control->Place);
            }
        }
        if (hooks_.Fonts == nullptr) {
            return;
        }
        const platform::FontSpec title{kTextFamily, kTextHeight, {true, false}};
        hooks_.Fonts->DrawText(
            frame_, MessageTitle.Place, platform::EncodedText::Ansi(Title, hooks_.FontCharset), title,
            platform::TextPaint(kTextColour,
                                platform::kTextCenter | platform::kTextNoPrefix | platform::kTextWordBreak));
        const platform::FontSpec body{kTextFamily, kTextHeight, {}};
        hooks_.Fonts->DrawText(
            frame_, MessageText.Place, platform::EncodedText::Ansi(Text, hooks_.FontCharset), body,
            platform::TextPaint(kTextColour, (TextCentred ? platform::kTextCenter : platform::kTextLeft) |
                                                 platform::kTextWordBreak | platform::kTextNoPrefix));
        if (OrvaneUrlLabel.Visible) {
            const platform::FontSpec link{kTextFamily, kLinkHeight, {true, false}};
            hooks_.Fonts->DrawText(
                frame_, OrvaneUrlLabel.Place, platform::EncodedText::Utf8(hooks_.LinkText), link,
                platform::TextPaint(kLinkColour, platform::kTextCenter | platform::kTextNoPrefix |
                                                     platform::kTextSingleLine));
        }
    } catch (const std::exception&) {
        paintFailed_ = true;
        // The failure may have left a half painted frame, so it is replaced by the plain
        // background.
        frame_ = platform::toSurface16(background_, false);
    }
}

// Turns the timer off before the test, so it runs once per box. The hook is called within the
// window loop, which handles no events until it returns. Without a hook the answer is Cancel.
int TDlg_GPMessage::CheckConnection() {
    timerEnabled_ = false;
    return hooks_.CheckInternet && hooks_.CheckInternet() ? kModalOk : kModalCancel;
}

// The first event that answers ends the box and the rest of the batch is dropped. A click on the
// link opens the page and leaves the box up. With both buttons disabled no key or click answers
// here.
int TDlg_GPMessage::HandleInput(const std::vector<platform::InputEvent>& events, int originX, int originY) {
    for (const platform::InputEvent& e : events) {
        if (const TDialogControl* clicked = TrackClick(e, originX, originY)) {
            if (clicked == &DB_Ok) {
                return kModalOk;
            }
            if (clicked == &DB_Cancel) {
                return kModalCancel;
            }
            if (clicked == &OrvaneUrlLabel && hooks_.OpenLink) {
                hooks_.OpenLink();
            }
        } else if (e.kind == platform::InputEvent::Kind::KeyDown) {
            // OK is the default button and Cancel the cancel button, as in any dialog.
            if (e.code == platform::vk::Return && DB_Ok.Enabled) {
                return kModalOk;
            }
            if (e.code == platform::vk::Escape && DB_Cancel.Enabled) {
                return kModalCancel;
            }
        }
    }
    return kModalNone;
}

int TDlg_GPMessage::RunModal() {
    // The object outlives its boxes, so a press or position left from the last one must not
    // complete a click in this one.
    ResetPointer();
    return hooks_.Headless ? RunScripted() : RunWindow();
}

int TDlg_GPMessage::RunScripted() {
    shaped_ = false;
    // The connection test answers at once here, without waiting for the timer or taking a tick
    // from the script.
    if (timerEnabled_) {
        return CheckConnection();
    }
    return AnswerFromScript(hooks_, frame_.Width(), frame_.Height());
}

int TDlg_GPMessage::RunWindow() {
    // A window of the right size is used again with its shape. Otherwise the old one is released
    // before the new one is made, and the shape is set anew.
    if (!window_ || window_->Width() != frame_.Width() || window_->Height() != frame_.Height()) {
        window_.reset();
        window_ = std::make_unique<platform::DialogWindow>(Title, frame_.Width(), frame_.Height());
        shaped_ = window_->SetShape(Region());
    }
    window_->SetTitle(Title);
    std::vector<platform::Rect> active;
    for (const TDialogControl* control : {&DB_Ok, &DB_Cancel, &OrvaneUrlLabel}) {
        // Asks for Visible alone, so a disabled button is still listed as an active area.
        if (control->Visible) {
            active.push_back(control->Place);
        }
    }
    window_->SetActiveAreas(std::move(active));
    window_->Show();
    window_->Present(frame_);
    // Measured from after the first Present, so the box is drawn before the connection test can
    // hold up the loop.
    const auto shown = std::chrono::steady_clock::now();
    int answer = kModalNone;
    platform::PlatformEvents events;
    while (answer == kModalNone) {
        events.clear();
        window_->WaitEvents(events, kEventWait);
        for (platform::WindowEvent event : events.window) {
            if (event == platform::WindowEvent::Quit) {
                // A quit answers even when both buttons are disabled, and it goes before any input
                // that arrived in the same batch.
                answer = kModalCancel;
            } else if (event == platform::WindowEvent::Activated) {
                window_->Present(frame_);
            }
        }
        if (answer == kModalNone) {
            answer = HandleInput(events.input, 0, 0);
        }
        // Looked at last, so an answer from the user goes before the test.
        if (answer == kModalNone && timerEnabled_ &&
            std::chrono::steady_clock::now() - shown >= kTimerInterval) {
            answer = CheckConnection();
        }
    }
    // Ending the program is reported after the box is hidden, and in addition to the Cancel
    // answer. The window itself is kept for the next box.
    const bool quit = window_->QuitRequested();
    window_->Hide();
    if (quit && hooks_.QuitRequested) {
        hooks_.QuitRequested();
    }
    return answer;
}

}  // namespace zorbrix
