#pragma once

#include <filesystem>
#include <memory>

#include "engine/rules/game_values.h"
#include "gui/handler_table.h"
#include "netquill/internet_game_interface.h"
#include "platform/graphics/image.h"
#include "platform/system/com_abi.h"
#include "platform/video/input_component.h"

namespace zorbrix {

class TDlg_Zorbrix;
class GameRules;
class GameSetup;
class GameMenus;
class OptionsMenu;
class SaveLoadMenu;
class ScoringFlow;
class InternetInGame;
struct InterfaceStream;

// The game's own flow on the main window's kernel: when the kernel is created it binds the
// kernel's events to the in-game rules and the game set-up, and publishes the menu handlers the
// interface data binds by name. The main window is the forms' event target through it.
class GameFlow : public IEventTarget {
public:
    explicit GameFlow(TDlg_Zorbrix& window);
    ~GameFlow() override;
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // IEventTarget.
    const THandlerTable& PublishedHandlers() const override { return handlers_; }
    bool MouseControl() const override { return values_.MouseControl; }
    bool TakeReturnToGame(TConditionKernel& savedCondition) override;

    TDlg_Zorbrix& Window() { return window_; }
    GameRules* Rules() const { return rules_.get(); }
    GameSetup* Setup() const { return setup_.get(); }
    GameMenus* Menus() const { return menus_.get(); }
    OptionsMenu* Options() const { return options_.get(); }
    SaveLoadMenu* SaveLoad() const { return saveLoad_.get(); }
    ScoringFlow* Scoring() const { return scoring_.get(); }
    InternetInGame* Internet() const { return internet_.get(); }
    TGameValues& Values() { return values_; }
    platform::InputComponent& Input() { return input_; }

    // The pause of the game (the window keys "P" and Pause).
    void TogglePause();
    // A screenshot of the back surface as a bitmap file.
    void SaveScreenshot(const std::filesystem::path& file) const;
    // The back surface as it was last drawn.
    platform::Image CaptureFrame() const;
    // The internet library's component, created on first use; nullptr once it could not be
    // created or a call of it failed.
    netquill::IInternetGame* Library();

private:
    void Bind();
    // The window keys of saving (F2, during play) and loading (F3, on the main panel or during play).
    bool SaveLoadKey(int vk);
    platform::Image LevelPreview() const;

    TDlg_Zorbrix& window_;
    TGameValues values_;
    platform::InputComponent input_;
    THandlerTable handlers_;
    std::unique_ptr<GameRules> rules_;
    std::unique_ptr<GameSetup> setup_;
    std::unique_ptr<GameMenus> menus_;
    std::unique_ptr<OptionsMenu> options_;
    std::unique_ptr<SaveLoadMenu> saveLoad_;
    std::unique_ptr<ScoringFlow> scoring_;
    platform::ComPtr<netquill::IInternetGame> library_;
    bool libraryOff_ = false;
    std::unique_ptr<InternetInGame> internet_;
    bool pausePermitted_ = false;
};

}  // namespace zorbrix
