#pragma once

#include <filesystem>
#include <memory>

#include "engine/rules/game_values.h"
#include "gui/handler_table.h"
#include "platform/video/input_component.h"

namespace zorbrix {

class TDlg_Zorbrix;
class GameRules;
class GameSetup;
class GameMenus;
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
    InternetInGame* Internet() const { return internet_.get(); }
    TGameValues& Values() { return values_; }
    platform::InputComponent& Input() { return input_; }

    // The pause of the game (the window keys "P" and Pause).
    void TogglePause();
    // A screenshot of the back surface as a bitmap file.
    void SaveScreenshot(const std::filesystem::path& file) const;

private:
    void Bind();

    TDlg_Zorbrix& window_;
    TGameValues values_;
    platform::InputComponent input_;
    THandlerTable handlers_;
    std::unique_ptr<GameRules> rules_;
    std::unique_ptr<GameSetup> setup_;
    std::unique_ptr<GameMenus> menus_;
    std::unique_ptr<InternetInGame> internet_;
    bool pausePermitted_ = false;
};

}  // namespace zorbrix
