/*
 * Connects the save and load forms to the archive of saved games. At a level start the game's
 * record goes into the level-start slot; a click on the save form later copies that slot into a
 * player slot, with the frame handed to OpenSaveForm as its thumbnail, so what is saved is the
 * start of the level and not the moment of the click. LevelStarting must run before the level is
 * built and LevelStarted after it, because the first captures the random state that the second
 * stores. Clicks that need an answer go through a message box, and the form that was active is
 * remembered and shown again afterwards.
 */
#include "game/app/save_load_menu.h"

#include <exception>

#include "engine/kernel/gp_kernel.h"
#include "engine/sprite/dx_register.h"
#include "game/app/form_widgets.h"
#include "game/app/game_texts.h"
#include "gui/gp_images.h"
#include "gui/txt_format.h"
#include "platform/graphics/picture.h"
#include "platform/system/utilities.h"

namespace zorbrix {

using namespace form_widgets;

namespace {

constexpr std::string_view kDefaultSlotPicture = "Save_Default";
constexpr std::string_view kMessageBoxForm = "MessageBox";

std::string Numbered(std::string_view prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}

// Save_Games and Load_Games use this to ignore clicks while a question or notice is open. A
// message box that is active but hidden does not count.
bool MessageBoxActive(const TGPKernel& kernel) {
    const TGPStructure* form = kernel.ActiveForm;
    return form != nullptr && form->Visible && form->Name == kMessageBoxForm;
}

}  // namespace

const SaveLoadMenu::SlotWidgets SaveLoadMenu::kSaveWidgets{kSaveForm, "Im_Save_", "Save_Name_", "Save_Count_",
                                                           "Save_Level_"};
const SaveLoadMenu::SlotWidgets SaveLoadMenu::kLoadWidgets{kLoadForm, "Im_Load_", "Lb_Load_",
                                                           "Lb_Load_Count_", "Lb_Load_Level_"};

int SlotOfWidget(std::string_view name) {
    if (name.empty()) {
        return 0;
    }
    const char last = name.back();
    // The last character alone decides: "Im_Save_3" gives 3, while a name ending in a letter or in
    // 0 falls outside the range and gives 0, which callers treat as no slot.
    const int n = last - '0';
    return n >= kFirstPlayerSlot && n <= kLastPlayerSlot ? n : 0;
}

SaveLoadMenu::SaveLoadMenu(TGPKernel& kernel, const GameTexts& texts, std::filesystem::path resourceDir,
                           std::filesystem::path archivePath, SaveLoadHooks hooks)
    : kernel_(kernel),
      texts_(texts),
      resourceDir_(std::move(resourceDir)),
      saves_(std::move(archivePath)),
      hooks_(std::move(hooks)) {}

void SaveLoadMenu::Publish(THandlerTable& t) {
    auto notify = [&](const char* name, void (SaveLoadMenu::*m)(TGPStructure&)) {
        t.Publish(name, TNotifyEvent([this, m](TGPStructure& s) { (this->*m)(s); }));
    };
    notify("On_Link_LoadSave_Show", &SaveLoadMenu::LoadSave_Show);
    notify("On_Link_Load_Show", &SaveLoadMenu::Load_Show);
    notify("On_Link_Save_Games", &SaveLoadMenu::Save_Games);
    notify("On_Link_Load_Games", &SaveLoadMenu::Load_Games);
    notify("On_Link_Enter_ImageSave", &SaveLoadMenu::Enter_ImageSave);
    notify("On_Link_Enter_ImageLoad", &SaveLoadMenu::Enter_ImageLoad);
}

void SaveLoadMenu::Report(std::string_view tag, std::string_view text) const {
    if (hooks_.Report) {
        hooks_.Report(tag, text);
    }
}

void SaveLoadMenu::LevelStarting() {
    // Taken before the level draws from the generator; by LevelStarted the state may have moved
    // on, and the saved record could no longer rebuild the same level.
    levelStartRandom_ = kernel_.KernelRandom().State();
}

void SaveLoadMenu::LevelStarted(const platform::Image& preview) {
    // Taken before the hook is checked, so LevelStartDigest is up to date even when no save is
    // made.
    levelStartDigest_ = kernel_.StateDigest();
    if (!hooks_.Snapshot) {
        return;
    }
    // A save that fails costs only this level start: the player slots are never given up for it.
    if (const std::string problem = saves_.Prepare(); !problem.empty()) {
        Report("SaveLevelStart", problem);
    }
    // A problem from Prepare is reported but does not stop the attempt; the save below reports its
    // own outcome.
    TSaveRecord record = hooks_.Snapshot();
    record.LevelRandom = levelStartRandom_;
    const TSaveOutcome out = saves_.SaveLevelStart(record, preview);
    if (out.What == TSaveOutcome::Kind::Failed) {
        Report("SaveLevelStart", out.Error);
    }
}

// Checks that saving is possible now and keeps the frame for SaveInto; it does not show the form
// itself. A refused call leaves the frame kept earlier in place.
bool SaveLoadMenu::OpenSaveForm(platform::Image frame) {
    if (kernel_.Condition != ck_Play || kernel_.FindWidget(kSaveForm) == nullptr) {
        return false;
    }
    frame_ = std::move(frame);
    return true;
}

// Opens the form when the visible main panel is the active form and the kernel is in its main
// interface condition; otherwise nothing changes and the result is false.
bool SaveLoadMenu::OpenLoadForm() {
    TGPStructure* active = kernel_.ActiveForm;
    if (kernel_.FindWidget(kLoadForm) == nullptr || kernel_.Condition != ck_MainInterface ||
        active == nullptr || !active->Visible || active->Name != "MainPanel") {
        return false;
    }
    kernel_.HideForm(active->Name);
    // The main panel is passed as the owner. The pointer was taken before the panel was hidden,
    // since the active form may change with that.
    kernel_.ShowForm(kLoadForm, active);
    return true;
}

// Falls back to the bare number when the text is missing or its format is refused, so a label for
// score 1200 shows at least "1200".
std::string SaveLoadMenu::SlotText(std::string_view key, std::int32_t value) const {
    const std::string format = texts_.Text(key);
    if (format.empty()) {
        return std::to_string(value);
    }
    try {
        return FormatInteger(format, value);
    } catch (const std::exception&) {
        // A slot label that does not format still says what it counts.
        return std::to_string(value);
    }
}

// Puts the widgets of one slot into the look of an empty slot. ShowSlots runs this over the whole
// form first, because ShowSlot leaves a slot without a game untouched.
void SaveLoadMenu::ClearSlot(const SlotWidgets& widgets, int n) {
    const TGPStructure* form = kernel_.FindWidget(widgets.Form);
    if (auto* image = Find<TGPImage>(form, Numbered(widgets.Image, n))) {
        image->FromFile = false;
        image->SetPaint(kDefaultSlotPicture);
    }
    for (std::string_view label : {widgets.Name, widgets.Count, widgets.Level}) {
        SetLabel(form, Numbered(label, n), "");
    }
}

// Writes the thumbnail to a picture file and points the widget at it by name. If the file cannot
// be written, the widget keeps the picture it already had.
void SaveLoadMenu::ShowPicture(TGPStructure* widget, int slot, const TSaveRecord& record,
                               const platform::Image& thumbnail) {
    auto* image = dynamic_cast<TGPImage*>(widget);
    if (image == nullptr) {
        return;
    }
    std::string error;
    if (!TSaveGames::WriteSlotPicture(resourceDir_, slot, record.PackTitle, thumbnail, error)) {
        Report("SaveGames", error);
        return;
    }
    const std::string name = SlotPictureName(slot, record.PackTitle);
    // Form pictures are kept for the run by name: a slot saved again under the same name must
    // show its new picture, not the one read before.
    TDXRegisterForms& pictures = kernel_.FormImages();
    if (const int index = pictures.Find(name); index >= 0) {
        // The kept picture is overwritten in place, so its entry and index stay valid. When the
        // name is not registered yet, there is nothing stale to replace.
        if (platform::Picture* kept = pictures.At(index)) {
            *kept = platform::Picture::FromImage(thumbnail, platform::PictureOptions{});
        }
    }
    image->FromFile = true;
    image->SetPaint(name);
}

void SaveLoadMenu::ShowSlot(const SlotWidgets& widgets, const TSaveSlot& slot) {
    const TGPStructure* form = kernel_.FindWidget(widgets.Form);
    if (form == nullptr || slot.Status != TSlotStatus::Game) {
        return;
    }
    const int n = slot.Number;
    ShowPicture(Find<TGPImage>(form, Numbered(widgets.Image, n)), n, slot.Record, slot.Thumbnail);
    SetLabel(form, Numbered(widgets.Name, n), slot.Record.PlayerName);
    SetLabel(form, Numbered(widgets.Count, n), SlotText("Count", slot.Record.Score));
    SetLabel(form, Numbered(widgets.Level, n), SlotText("Level", slot.Record.Level));
}

void SaveLoadMenu::ShowSlots(const SlotWidgets& widgets) {
    if (const std::string problem = saves_.Prepare(); !problem.empty()) {
        Report("SaveGames", problem);
    }
    for (int n = kFirstPlayerSlot; n <= kLastPlayerSlot; ++n) {
        ClearSlot(widgets, n);
    }
    // A damaged slot is reported and still passed on; ShowSlot ignores it, so the cleared widgets
    // remain.
    for (const TSaveSlot& slot : saves_.ReadPlayerSlots()) {
        if (slot.Status == TSlotStatus::Damaged) {
            // Shown as empty; the log says why.
            Report("SaveGames", slot.Problem);
        }
        ShowSlot(widgets, slot);
    }
}

void SaveLoadMenu::LoadSave_Show(TGPStructure&) {
    ShowSlots(kSaveWidgets);
}

void SaveLoadMenu::Load_Show(TGPStructure&) {
    ShowSlots(kLoadWidgets);
}

void SaveLoadMenu::Enter_ImageSave(TGPStructure& sender) {
    if (auto* image = dynamic_cast<TGPInterface*>(&sender)) {
        // The level-start slot is tested, not the slot under the pointer, because that is what a
        // click copies. An empty player slot therefore still shows the active pointer once a
        // level-start save exists.
        const bool game = saves_.ReadSlot(kLevelStartSlot).Status == TSlotStatus::Game;
        image->SetCursor(game ? kCursorSlotActive : kCursorSlotIdle);
    }
}

void SaveLoadMenu::Enter_ImageLoad(TGPStructure& sender) {
    auto* image = dynamic_cast<TGPInterface*>(&sender);
    const int n = SlotOfWidget(sender.Name);
    if (image != nullptr && n != 0) {
        // Here the slot under the pointer matters, since its own game is what a click would load.
        const bool game = saves_.ReadSlot(n).Status == TSlotStatus::Game;
        image->SetCursor(game ? kCursorSlotActive : kCursorSlotIdle);
    }
}

// Must run before the message box is shown, as the box then becomes the active form. A form that
// is not a TGPBaseInterface is remembered without an owner.
void SaveLoadMenu::RememberActiveForm() {
    rememberedForm_ = kernel_.ActiveForm;
    auto* base = dynamic_cast<TGPBaseInterface*>(rememberedForm_);
    rememberedOwner_ = base != nullptr ? base->Owner : nullptr;
}

void SaveLoadMenu::ReturnToRemembered() {
    kernel_.HideForm(kMessageBoxForm);
    if (rememberedForm_ != nullptr) {
        kernel_.ShowForm(rememberedForm_->Name, rememberedOwner_);
        // Cleared so that a second call hides the message box but does not show an old form again.
        rememberedForm_ = nullptr;
        rememberedOwner_ = nullptr;
    }
}

void SaveLoadMenu::Save_Games(TGPStructure& sender) {
    const int n = SlotOfWidget(sender.Name);
    // A held button clicks in every frame: the question already asked is not asked again.
    if (n == 0 || MessageBoxActive(kernel_)) {
        return;
    }
    // Checked before asking anything, so the player is not asked to replace a game when there is
    // nothing to put in its place.
    const TSaveSlot level = saves_.ReadSlot(kLevelStartSlot);
    if (level.Status != TSlotStatus::Game) {
        if (level.Status == TSlotStatus::Damaged) {
            Report("SaveGames", level.Problem);
        }
        return;
    }
    // An empty or damaged slot is overwritten without a question. The same happens to a slot with
    // a game when no message hook is set.
    if (saves_.ReadSlot(n).Status != TSlotStatus::Game || !hooks_.ShowMessage) {
        SaveInto(n, sender);
        return;
    }
    // The slot holds a game: it is replaced only when the player says so.
    TGPStructure* image = &sender;
    RememberActiveForm();
    hooks_.ShowMessage(
        kMessageReplaceSave, kPictureReplaceSave, {}, [this](TGPStructure&) { ReturnToRemembered(); },
        [this, n, image](TGPStructure&) {
            // The save form has to be back before SaveInto runs, because SaveInto ends by closing
            // the form of the sender. The widget pointer captured here must stay valid until the
            // box is answered.
            ReturnToRemembered();
            SaveInto(n, *image);
        });
}

// Copies the level-start save into slot n with the frame kept by OpenSaveForm. Unless the copy
// succeeds, the form stays open and its widgets are unchanged.
void SaveLoadMenu::SaveInto(int n, TGPStructure& sender) {
    const TSaveOutcome out = saves_.SaveToSlot(n, frame_);
    if (out.What == TSaveOutcome::Kind::NothingToSave) {
        return;
    }
    if (out.What == TSaveOutcome::Kind::Failed) {
        Report("SaveGames", out.Error);
        return;
    }
    // The slot is read back from the archive, so the form shows what was really stored.
    ShowSlot(kSaveWidgets, saves_.ReadSlot(n));
    if (auto* image = dynamic_cast<TGPInterface*>(&sender)) {
        image->SetCursor(kCursorSlotIdle);
    }
    if (hooks_.CloseForm) {
        hooks_.CloseForm(sender);
    }
}

// Everything that can refuse the load is settled before the current game is ended, so a refused
// click leaves that game as it was.
void SaveLoadMenu::Load_Games(TGPStructure& sender) {
    const int n = SlotOfWidget(sender.Name);
    if (n == 0 || MessageBoxActive(kernel_)) {
        return;
    }
    TSaveRecord record;
    std::string problem;
    switch (saves_.CheckLoad(n, resourceDir_, record, problem)) {
        case TLoadCheck::Empty:
            return;
        case TLoadCheck::Damaged:
            Report("LoadGames", problem);
            return;
        case TLoadCheck::PackMissing:
            Report("LoadGames", problem);
            if (hooks_.ShowMessage) {
                RememberActiveForm();
                // Cancel and OK do the same here: there is no choice to make, just a return to the
                // form.
                auto back = [this](TGPStructure&) { ReturnToRemembered(); };
                hooks_.ShowMessage(kMessagePackMissing, kPicturePackMissing, {record.PackFileName}, back,
                                   back);
            }
            return;
        case TLoadCheck::Ready:
            break;
    }
    // The lookup ignores case and yields the actual path of the pack, which LoadGame needs instead
    // of the bare name in the record.
    const auto pack = platform::FindNoCase(resourceDir_, record.PackFileName);
    if (!pack || !hooks_.LoadGame) {
        return;
    }
    loadedSlot_ = n;
    // The old game is ended and destroyed before the hook starts the saved one, so that the
    // teardown cannot touch the new game.
    kernel_.EndGames();
    kernel_.DestroyGames();
    kernel_.HideForm(kLoadForm);
    hooks_.LoadGame(record, *pack);
}

}  // namespace zorbrix
