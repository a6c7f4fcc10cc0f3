#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kernel/gp_structure.h"
#include "engine/stream/save_record.h"
#include "game/saves/save_slots.h"
#include "gui/handler_table.h"
#include "platform/graphics/image.h"

namespace zorbrix {

class TGPKernel;
class GameTexts;

// The forms of saving and loading and the widgets they name.
inline constexpr std::string_view kSaveForm = "Save_Games";
inline constexpr std::string_view kLoadForm = "Load_Games";
// Pointers over a slot image: nothing happens on a click, a click saves or loads.
inline constexpr std::int32_t kCursorSlotIdle = 8;
inline constexpr std::int32_t kCursorSlotActive = 9;
// The message box of a saved game whose level pack is gone (with the pack's name), and the
// question before a saved game is replaced.
inline constexpr std::int32_t kMessagePackMissing = 26;
inline constexpr std::int32_t kPicturePackMissing = 10;
inline constexpr std::int32_t kMessageReplaceSave = 28;
inline constexpr std::int32_t kPictureReplaceSave = 9;

// What saving and loading ask of the rest of the game.
struct SaveLoadHooks {
    // The result record of the running game.
    std::function<TSaveRecord()> Snapshot;
    // The in-game message box: number, picture, arguments, Cancel and OK.
    std::function<void(std::int32_t n, std::int32_t picture, const std::vector<std::string>& arguments,
                       TNotifyEvent cancel, TNotifyEvent ok)>
        ShowMessage;
    // The generic close of a form (hides it, shows its owner, resumes play).
    TNotifyEvent CloseForm;
    // Ends the running game and starts the saved one from the pack's full file name.
    std::function<void(const TSaveRecord& record, const std::filesystem::path& packFile)> LoadGame;
    // The application's error report (the program log): tag, text.
    std::function<void(std::string_view tag, std::string_view text)> Report;
};

// Save 0 at every level start, the six player slots of the save form and the load form, with
// their thumbnails shown from picture files in the resource folder. Published by the "On_Link_"
// names the forms bind.
class SaveLoadMenu {
public:
    SaveLoadMenu(TGPKernel& kernel, const GameTexts& texts, std::filesystem::path resourceDir,
                 std::filesystem::path archivePath, SaveLoadHooks hooks);

    void Publish(THandlerTable& table);

    // A level is about to be built: what it draws from the random generator starts here.
    void LevelStarting();
    // The level-start save; Preview is the level's picture when the pack has one.
    void LevelStarted(const platform::Image& preview);
    // The save form over the running game; Frame (the picture on show) becomes the slot's
    // thumbnail. False when it was not opened.
    bool OpenSaveForm(platform::Image frame);
    // The load form over the main menu, or over the running game.
    bool OpenLoadForm();

    // Handlers.
    void LoadSave_Show(TGPStructure& sender);
    void Load_Show(TGPStructure& sender);
    void Save_Games(TGPStructure& sender);
    void Load_Games(TGPStructure& sender);
    void Enter_ImageSave(TGPStructure& sender);
    void Enter_ImageLoad(TGPStructure& sender);

    TSaveGames& Saves() { return saves_; }
    // The world's digest right after the last level start (what a loaded game starts from).
    std::uint64_t LevelStartDigest() const { return levelStartDigest_; }
    // The slot that the last click on a load form loaded, 0 when none did.
    int LoadedSlot() const { return loadedSlot_; }

private:
    // The widget names of one form.
    struct SlotWidgets {
        std::string_view Form;
        std::string_view Image;  // + slot number
        std::string_view Name;   // + slot number
        std::string_view Count;  // + slot number
        std::string_view Level;  // + slot number
    };
    static const SlotWidgets kSaveWidgets;
    static const SlotWidgets kLoadWidgets;

    void ShowSlots(const SlotWidgets& widgets);
    void ShowSlot(const SlotWidgets& widgets, const TSaveSlot& slot);
    void ClearSlot(const SlotWidgets& widgets, int n);
    void SaveInto(int slot, TGPStructure& sender);
    void ShowPicture(TGPStructure* image, int slot, const TSaveRecord& record,
                     const platform::Image& thumbnail);
    std::string SlotText(std::string_view key, std::int32_t value) const;
    void RememberActiveForm();
    void ReturnToRemembered();
    void Report(std::string_view tag, std::string_view text) const;

    TGPKernel& kernel_;
    const GameTexts& texts_;
    std::filesystem::path resourceDir_;
    TSaveGames saves_;
    SaveLoadHooks hooks_;
    platform::Image frame_;
    std::uint64_t levelStartDigest_ = 0;
    std::uint32_t levelStartRandom_ = 0;
    int loadedSlot_ = 0;
    TGPStructure* rememberedForm_ = nullptr;
    TGPStructure* rememberedOwner_ = nullptr;
};

// The slot number a slot image stands for: the last character of its name, 1 .. 6; 0 otherwise.
int SlotOfWidget(std::string_view name);

}  // namespace zorbrix
