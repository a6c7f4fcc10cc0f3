#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/kernel/gp_structure.h"
#include "engine/stream/stream_header.h"
#include "gui/handler_table.h"
#include "platform/video/input_component.h"

namespace zorbrix {

class TGPKernel;
class GameTexts;

// One level pack offered on the new-game form: its header record with the values the form
// stores in it, and the full file name the game is started with (the record keeps only 20
// characters of it).
struct TSubjectRecord {
    TStreamHeader Record;
    std::string FileName;  // full path
    std::string Title;
    std::string PreviewName;
    std::int32_t LevelCount = 0;
};

inline constexpr std::size_t kMaxSubjectRows = 10;
inline constexpr std::size_t kPlayerNameLength = 21;

// Key state bits of the released set the forms see.
inline constexpr std::uint32_t kKeysEnter = 1u << 16;
inline constexpr std::uint32_t kKeysEscape = 1u << 14;
// The window keys of saving the game (during play) and of loading one: F2 and F3, fixed, not
// states of the key table. The help form lists them after the table's keys.
inline constexpr int kSaveGameKey = 113;
inline constexpr int kLoadGameKey = 114;

// What the menus ask of the rest of the game.
struct GameMenuHooks {
    std::function<void()> CloseWindow;
    // Starts the game from the chosen pack (full file name) at the difficulty.
    std::function<void(std::int32_t difficulty, const std::string& packFile)> StartNewGame;
    // Ends a running game (DestroyGames).
    std::function<void()> DestroyGames;
    // Whether the internet library is present.
    std::function<bool()> LibraryAvailable;
    std::function<void(std::string_view text, std::string_view message)> WriteLog;
    // The about text's product name, version and further version text.
    std::string ProductName;
    std::string ProductVersion;
    std::string VersionText;
    // The folder the packs are listed in (with a trailing "/").
    std::string ResourceDir;
    std::string DefaultPlayerName;
    // Opens a file or web page with the desktop's opener; false when that fails.
    std::function<bool(const std::string& target)> OpenExternal;
    std::string MakerPage;
};

// The menu handlers of the main window: intro logos, main panel, new game, help, credits, about,
// exit, the generic close, form keys and the in-game message box. Published by their "On_Link_"
// names for the interface stream to bind.
class GameMenus {
public:
    GameMenus(TGPKernel& kernel, const GameTexts& texts, GameMenuHooks hooks);

    void Publish(THandlerTable& table);

    // The return-to-game flag and the saved game condition of the forms.
    void SetReturnToGame(std::uint8_t condition);
    bool TakeReturnToGame(std::uint8_t& condition);

    // Fills and pops up "MessageBox"; runs OK (else Cancel) at once when it cannot.
    void ShowMessage(std::int32_t n, std::int32_t picture, const std::vector<std::string>& arguments,
                     TNotifyEvent cancel, TNotifyEvent ok, TNotifyEvent hide = nullptr,
                     TGPStructure* parameter = nullptr);
    // Opens or closes a menu over the game: 1 shown, 0 hidden, -1 refused.
    std::int32_t ToggleMenuForm(const std::string& name, bool pause = false);
    // Back to the main panel after a game.
    void ReturnToMain();

    // Handlers.
    void Zorbrix_Logo_Show(TGPStructure& sender);
    void Zorbrix_Logo_Move(TGPStructure& sender);
    void Zorbrix_Logo_DXKey(TGPStructure& sender, std::uint32_t& keys);
    void Zorbrix_Logo_F_DXKey(TGPStructure& sender, std::uint32_t& keys);
    void Zorbrix_Logo_F_Hide(TGPStructure& sender);
    void MainPanel_Show(TGPStructure& sender);
    void Main_DXKey_Ok(TGPStructure& sender, std::uint32_t& keys);
    void Main_DXKey_Cancel(TGPStructure& sender, std::uint32_t& keys);
    void NewGame_Show(TGPStructure& sender);
    void NewGame_Hide(TGPStructure& sender);
    void Difficulty_CheckBox(TGPStructure& sender);
    void OnClick_Tema(TGPStructure& sender);
    void NewGame_DXKey_Ok(TGPStructure& sender, std::uint32_t& keys);
    void OnClick_StartNewGame(TGPStructure& sender);
    void CallBackMain(TGPStructure& sender);
    void Help(TGPStructure& sender);
    void ShowHelp(TGPStructure& sender);
    void OnClick_Option(TGPStructure& sender);
    void Credits_Create(TGPStructure& sender);
    void Credits_Show(TGPStructure& sender);
    void About_Show(TGPStructure& sender);
    void Zorbrix_Exit(TGPStructure& sender);
    void OnClick_Concel(TGPStructure& sender);
    void Message_DXKey_Ok(TGPStructure& sender, std::uint32_t& keys);
    void DXKeyDown(TGPStructure& sender, std::uint32_t& keys);

    // The key table the help form names (the input component's).
    std::function<platform::KeyAssignment()> KeyTable;
    // The names of the credits, row by row (a setting).
    std::vector<std::string> CreditNames;

    const std::vector<TSubjectRecord>& Subjects() const { return subjects_; }
    const std::string& PlayerName() const { return playerName_; }
    // A loaded game brings its player's name.
    void SetPlayerName(std::string_view name) {
        playerName_ = std::string(name.substr(0, kPlayerNameLength));
    }
    std::int32_t Difficulty() const { return difficulty_; }
    // The difficulty the new-game form opens with (the options' choice).
    void SetDifficulty(std::int32_t difficulty) { difficulty_ = difficulty; }
    const TSubjectRecord* ChosenPack() const { return chosen_ ? &chosenPack_ : nullptr; }
    bool MainPanelShown() const { return mainPanelShown_; }
    std::int32_t LogoFrames() const { return logoFrames_; }

private:
    TGPStructure* Form(std::string_view name) const;
    TGPStructure* ActiveForm() const;
    void ListSubjects();
    void RememberActiveForm();
    void ReturnToRemembered();

    TGPKernel& kernel_;
    const GameTexts& texts_;
    GameMenuHooks hooks_;
    std::vector<TSubjectRecord> subjects_;
    TSubjectRecord chosenPack_;
    bool chosen_ = false;
    std::string playerName_;
    std::int32_t difficulty_ = 1;
    TGPStructure* rememberedForm_ = nullptr;
    TGPStructure* rememberedOwner_ = nullptr;
    bool returnToGame_ = false;
    std::uint8_t savedCondition_ = 0;
    bool mainPanelShown_ = false;
    std::int32_t logoFrames_ = 0;
    std::int32_t logoEndFrames_ = 0;
    bool logoEnd_ = false;
    std::uint32_t lastToggle_ = 0;
    bool toggled_ = false;
    std::string songBeforeMenu_;
};

}  // namespace zorbrix
