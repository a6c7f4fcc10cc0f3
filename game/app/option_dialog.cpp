/*
 * Runs the modal options dialog: three check boxes, a list of the archives found in a folder and a
 * preview picture of the chosen one. ShowOptionsDialog fills a TGlg_DrawOption from the stored
 * options, shows it and writes the choices back if the answer is OK. While it is up, HandleInput
 * turns clicks into state changes through Click and repaints with Compose, and the window loop
 * puts the result on screen. The dialog works on its own copies of the settings, so Cancel needs
 * no undoing.
 */
#include "game/app/option_dialog.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <system_error>

#include "engine/stream/gp_bitmap.h"
#include "engine/stream/resource.h"
#include "platform/graphics/draw.h"
#include "platform/graphics/picture.h"
#include "platform/text/font_library.h"
#include "platform/video/dialog_window.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix {

namespace {

constexpr int kTextHeight = 11;
constexpr const char* kTextFamily = "Arial";
constexpr const char* kArchiveExtension = ".bif";
// Archives are opened for reading only, shared with other readers.
constexpr std::uint16_t kReadShared = 64;
constexpr platform::Pixel16 kTitleColour = platform::rgb565(0xFF, 0xFF, 0x00);
constexpr platform::Pixel16 kTextColour = platform::rgb565(0x80, 0xFF, 0x00);
constexpr platform::Pixel16 kBrush = platform::rgb565(0xC0, 0xC0, 0xC0);
constexpr platform::Pixel16 kListFace = platform::rgb565(0x10, 0x18, 0x28);
constexpr platform::Pixel16 kListSelection = platform::rgb565(0x30, 0x50, 0x90);
constexpr platform::Pixel16 kBoxFace = platform::rgb565(0xF0, 0xF0, 0xF0);
constexpr platform::Pixel16 kBoxMark = platform::rgb565(0x10, 0x10, 0x10);
constexpr platform::Pixel16 kDisabledFace = platform::rgb565(0x70, 0x70, 0x70);
constexpr platform::Pixel16 kButtonFace = platform::rgb565(0x30, 0x38, 0x50);
constexpr int kMarkInset = 4;
constexpr int kLabelGap = 8;
constexpr std::chrono::milliseconds kEventWait{50};

// Needs at least one character before the extension, so a file called just ".bif" is refused; this
// also keeps the substr below in range. Case is ignored: "Main.BIF" passes.
bool IsArchiveName(const std::string& name) {
    if (name.size() <= std::string_view(kArchiveExtension).size()) {
        return false;
    }
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == kArchiveExtension;
}

// A missing or unreadable picture gives an empty image, which the callers replace by a plain fill
// or, for the background, treat as a reason not to open.
platform::Image ReadPicture(TGPResource& archive, const std::string& item) {
    std::unique_ptr<TGPBitmap> bitmap;
    if (archive.ReadBitmap("BMP", item, bitmap) == ImageKind::Unknown || !bitmap || bitmap->Empty()) {
        return {};
    }
    return std::move(bitmap->Image);
}

// Draws without a transparent colour and without scaling; what reaches beyond the place is clipped
// away.
void DrawImage(platform::Surface16& target, const platform::Image& image, const platform::Rect& place) {
    if (image.empty() || place.empty()) {
        return;
    }
    const platform::Picture picture = platform::Picture::FromImage(image, platform::PictureOptions{});
    target.SetClip(place);
    platform::drawPattern(target, picture, 0, place.left, place.top);
    target.ResetClip();
}

}  // namespace

TGlg_DrawOption::TGlg_DrawOption(MessageWindowHooks hooks, std::filesystem::path resourceDir)
    : hooks_(std::move(hooks)), resourceDir_(std::move(resourceDir)) {
    // The folder is listed before anything can be selected, since SelectArchive opens nothing that
    // is not in Items.
    FormCreate();
}

TGlg_DrawOption::~TGlg_DrawOption() = default;

void TGlg_DrawOption::FormCreate() {
    // The folder is read by its path: the process's current folder stays where it is, so that
    // nothing else is looked up from the archive folder afterwards.
    Items.clear();
    std::error_code error;
    // The error_code forms are used so that a missing or unreadable folder ends in an empty or
    // shorter list instead of an exception. The names stay in the order the file system gives
    // them.
    std::filesystem::directory_iterator it(resourceDir_, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        // Does not follow links, so a symbolic link to an archive is not a regular file here and
        // is left out.
        const std::filesystem::file_status status = it->symlink_status(error);
        if (error || !std::filesystem::is_regular_file(status)) {
            continue;
        }
        const std::string name = it->path().filename().string();
        if (IsArchiveName(name)) {
            Items.push_back(name);
        }
    }
}

// The two other boxes can be used only while this one is checked; their own marks are kept, so
// switching it off and on loses nothing. It has to be called after any direct change of
// AutoCheckChecked, because Enabled is not derived anywhere else here.
void TGlg_DrawOption::CB_AutoCheckClick() {
    CB_UpData.Enabled = AutoCheckChecked;
    CB_Top.Enabled = AutoCheckChecked;
}

void TGlg_DrawOption::ListBoxBifClick() {
    // A negative ItemIndex stands for no row chosen. The sign is tested before the cast to an
    // unsigned index.
    if (ItemIndex >= 0 && static_cast<std::size_t>(ItemIndex) < Items.size()) {
        SelectArchive(Items[static_cast<std::size_t>(ItemIndex)]);
    }
}

// Makes a name the current choice and loads its preview. The name is kept even when it is not
// listed or cannot be opened, so pressing OK without picking another leaves the stored value as it
// was.
void TGlg_DrawOption::SelectArchive(const std::string& name) {
    // Clicking the chosen row again returns here and spares opening the archive a second time.
    if (name == Selection) {
        return;
    }
    Selection = name;
    // Emptied first, so the picture of the previous archive does not stay beside the new name.
    Preview = {};
    // Only a name the folder listed is opened: a stored name never leads out of the folder.
    if (std::find(Items.begin(), Items.end(), name) != Items.end()) {
        try {
            // Open just for this one read: the archive closes at the end of the block, while
            // Preview owns its pixels.
            TGPResource archive((resourceDir_ / name).string(), kReadShared);
            Preview = ReadPicture(archive, "PreViewBif");
        } catch (const std::exception&) {
            Preview = {};
        }
    }
    // Needed when the name comes from the stored options and no row is marked yet. After a click
    // the row is already set and stays.
    if (ItemIndex < 0) {
        const auto at = std::find(Items.begin(), Items.end(), Selection);
        if (at != Items.end()) {
            ItemIndex = static_cast<int>(at - Items.begin());
        }
    }
}

// Only the small square of a check box answers, as its label is drawn outside Place. While
// CB_AutoCheck is off the two dependent boxes are disabled and clicks on them find nothing.
const TDialogControl* TGlg_DrawOption::ControlAt(int x, int y) const {
    for (const TDialogControl* control :
         {&DB_Ok, &DB_Cancel, &CB_AutoCheck, &CB_Top, &CB_UpData, &ListBoxBif}) {
        if (control->Visible && control->Enabled && control->Place.Contains(x, y)) {
            return control;
        }
    }
    return nullptr;
}

// Takes y in window pixels, where the button was released. OK and Cancel do not come here, since
// HandleInput answers them itself.
void TGlg_DrawOption::Click(const TDialogControl* control, int y) {
    if (control == &CB_AutoCheck) {
        AutoCheckChecked = !AutoCheckChecked;
        CB_AutoCheckClick();
    } else if (control == &CB_Top) {
        TopChecked = !TopChecked;
    } else if (control == &CB_UpData) {
        UpDataChecked = !UpDataChecked;
    } else if (control == &ListBoxBif) {
        // Whole rows from the top of the list: a point two and a half row heights down gives row
        // 2. A point below the last name changes nothing.
        const int row = (y - ListBoxBif.Place.top) / kArchiveListItemHeight;
        if (row >= 0 && static_cast<std::size_t>(row) < Items.size()) {
            ItemIndex = row;
            ListBoxBifClick();
        }
    }
}

// Stops at the first event that gives an answer and ignores the rest of the batch. Return and
// Escape always answer, whatever the state of the controls.
int TGlg_DrawOption::HandleInput(const std::vector<platform::InputEvent>& events, int originX, int originY) {
    for (const platform::InputEvent& e : events) {
        if (const TDialogControl* clicked = TrackClick(e, originX, originY)) {
            if (clicked == &DB_Ok) {
                return kModalOk;
            }
            if (clicked == &DB_Cancel) {
                return kModalCancel;
            }
            Click(clicked, PointerY());
            // A click may change a mark, the chosen row, the preview or which boxes are enabled,
            // so the whole frame is painted again. RunWindow presents it afterwards.
            Compose();
        } else if (e.kind == platform::InputEvent::Kind::KeyDown) {
            if (e.code == platform::vk::Return) {
                return kModalOk;
            }
            if (e.code == platform::vk::Escape) {
                return kModalCancel;
            }
        }
    }
    return kModalNone;
}

// Paints from the back forwards: the list face, then the chosen row, then the names over both.
// Once it has failed, later calls give the bare background, and the dialog goes on taking input.
void TGlg_DrawOption::Compose() {
    frame_ = platform::toSurface16(background_, false);
    if (paintFailed_) {
        return;
    }
    try {
        if (Preview.empty()) {
            frame_.Fill(ImageBif.Place, kBrush);
        } else {
            DrawImage(frame_, Preview, ImageBif.Place);
        }
        frame_.Fill(ListBoxBif.Place, kListFace);
        if (ItemIndex >= 0) {
            const int top = ListBoxBif.Place.top + ItemIndex * kArchiveListItemHeight;
            frame_.Fill(platform::Rect{ListBoxBif.Place.left, top, ListBoxBif.Place.right,
                                       std::min(top + kArchiveListItemHeight, ListBoxBif.Place.bottom)},
                        kListSelection);
        }
        for (auto [box, checked] : {std::pair{&CB_AutoCheck, AutoCheckChecked},
                                    std::pair{&CB_Top, TopChecked}, std::pair{&CB_UpData, UpDataChecked}}) {
            frame_.Fill(box->Place, box->Enabled ? kBoxFace : kDisabledFace);
            if (checked) {
                const platform::Rect& p = box->Place;
                // The mark is the box made smaller by kMarkInset on every side, so a box 16 pixels
                // wide gets a mark of 8. A disabled box still shows its mark, on the darker face.
                frame_.Fill(platform::Rect{p.left + kMarkInset, p.top + kMarkInset, p.right - kMarkInset,
                                           p.bottom - kMarkInset},
                            kBoxMark);
            }
        }
        for (auto [button, picture] :
             {std::pair{&DB_Ok, &OkPicture}, std::pair{&DB_Cancel, &CancelPicture}}) {
            if (picture->empty()) {
                frame_.Fill(button->Place, kButtonFace);
            } else {
                DrawImage(frame_, *picture, button->Place);
            }
        }
        // Without fonts the dialog stays usable: marks, chosen row and preview are already painted
        // by now.
        if (hooks_.Fonts == nullptr) {
            return;
        }
        const auto draw = [&](const platform::Rect& place, const std::string& text, bool bold,
                              platform::Pixel16 colour) {
            const platform::FontSpec font{kTextFamily, kTextHeight, {bold, false}};
            hooks_.Fonts->DrawText(frame_, place, platform::EncodedText::Ansi(text, hooks_.FontCharset), font,
                                   platform::TextPaint(colour, platform::kTextLeft | platform::kTextNoPrefix |
                                                                   platform::kTextSingleLine));
        };
        draw(L_ListBif.Place, Texts.ListBif, true, kTitleColour);
        draw(L_Internet.Place, Texts.Internet, true, kTitleColour);
        for (auto [box, text] : {std::pair{&CB_AutoCheck, &Texts.AutoCheck}, std::pair{&CB_Top, &Texts.Top},
                                 std::pair{&CB_UpData, &Texts.UpData}}) {
            const platform::Rect& p = box->Place;
            // The label starts kLabelGap right of the box and may run to the right edge of the
            // preview. It is 2 pixels taller than the box above and below, to leave the letters
            // room.
            draw(platform::Rect{p.right + kLabelGap, p.top - 2, ImageBif.Place.right, p.bottom + 2}, *text,
                 false, kTextColour);
        }
        for (std::size_t i = 0; i < Items.size(); ++i) {
            const int top = ListBoxBif.Place.top + static_cast<int>(i) * kArchiveListItemHeight;
            // The list does not scroll: names end at the last row that fits in full.
            if (top + kArchiveListItemHeight > ListBoxBif.Place.bottom) {
                break;
            }
            draw(platform::Rect{ListBoxBif.Place.left + 2, top, ListBoxBif.Place.right,
                                top + kArchiveListItemHeight},
                 Items[i], false, kTextColour);
        }
    } catch (const std::exception&) {
        paintFailed_ = true;
        frame_ = platform::toSurface16(background_, false);
    }
}

int TGlg_DrawOption::ShowModal() {
    ResetPointer();
    // Must come before either route, because both take the dialog's size from frame_.
    Compose();
    return hooks_.Headless ? RunScripted() : RunWindow();
}

int TGlg_DrawOption::RunScripted() {
    return AnswerFromScript(hooks_, frame_.Width(), frame_.Height());
}

int TGlg_DrawOption::RunWindow() {
    // Made anew for each showing and released at the end, so the title and shape are set once
    // here.
    window_ = std::make_unique<platform::DialogWindow>(Texts.Title, frame_.Width(), frame_.Height());
    window_->SetShape(Region());
    window_->SetActiveAreas(
        {DB_Ok.Place, DB_Cancel.Place, CB_AutoCheck.Place, CB_Top.Place, CB_UpData.Place, ListBoxBif.Place});
    window_->Show();
    window_->Present(frame_);
    int answer = kModalNone;
    platform::PlatformEvents events;
    while (answer == kModalNone) {
        events.clear();
        window_->WaitEvents(events, kEventWait);
        for (platform::WindowEvent event : events.window) {
            if (event == platform::WindowEvent::Quit) {
                // Set before the input is looked at, so an OK in the same batch cannot override a
                // quit.
                answer = kModalCancel;
            }
        }
        if (answer == kModalNone) {
            answer = HandleInput(events.input, 0, 0);
            // Done on every pass, changed or not; this brings the repaints of HandleInput to the
            // screen and also renews a window that was covered.
            window_->Present(frame_);
        }
    }
    // Read now because the window is gone after the reset below. The hook runs last, with nothing
    // of the dialog left on the desktop.
    const bool quit = window_->QuitRequested();
    window_->Hide();
    window_.reset();
    if (quit && hooks_.QuitRequested) {
        hooks_.QuitRequested();
    }
    return answer;
}

int ShowOptionsDialog(TGPResource& archive, const OptionDialogTexts& texts, ProjectOptions& options,
                      MessageWindowHooks hooks, const std::filesystem::path& resourceDir,
                      const std::function<void()>& archiveChanged) {
    // Has to stand before the next line, which moves the hooks away. As it is made first it is
    // also destroyed last, so the pointers change back after the dialog is gone.
    ModalPointers pointers(hooks);
    TGlg_DrawOption dialog(std::move(hooks), resourceDir);
    platform::Image background = ReadPicture(archive, "Arc_Option_Win");
    if (background.empty()) {
        return kModalNone;
    }
    dialog.SetBackground(std::move(background));
    dialog.OkPicture = ReadPicture(archive, "Win_Option_Ok");
    dialog.CancelPicture = ReadPicture(archive, "Win_Option_Cancel");
    for (auto [button, picture] :
         {std::pair{&dialog.DB_Ok, &dialog.OkPicture}, std::pair{&dialog.DB_Cancel, &dialog.CancelPicture}}) {
        // A button takes the size of its picture and keeps its corner, so the clickable area
        // matches what is drawn. Without a picture the default place stays.
        if (!picture->empty()) {
            button->Place.right = button->Place.left + picture->width;
            button->Place.bottom = button->Place.top + picture->height;
        }
    }
    dialog.Texts = texts;
    dialog.AutoCheckChecked = options.InternetEnabled;
    dialog.TopChecked = options.InsertTopList;
    dialog.UpDataChecked = options.AutoUpdate;
    // Setting the mark directly does not touch the dependent boxes, so their Enabled state is
    // brought in line here.
    dialog.CB_AutoCheckClick();
    dialog.SelectArchive(options.Bif);
    pointers.SuspendGame();
    const int result = dialog.ShowModal();
    if (result == kModalOk) {
        // Starting from a copy keeps the options this dialog does not show. With any other answer
        // the caller's options are untouched.
        ProjectOptions copy = options;
        copy.InternetEnabled = dialog.AutoCheckChecked;
        copy.InsertTopList = dialog.TopChecked;
        copy.AutoUpdate = dialog.UpDataChecked;
        // Compared before Bif is overwritten in the next line; afterwards both would be equal and
        // no change would be seen.
        const bool changed = copy.Bif != dialog.Selection;
        copy.Bif = dialog.Selection;
        options = copy;
        if (changed && archiveChanged) {
            // Called after options has been assigned, so the callback can already read the new
            // archive name there. The game's pointer is still put away at this point.
            archiveChanged();
        }
    }
    return result;
}

}  // namespace zorbrix
