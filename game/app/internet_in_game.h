#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/app/internet_features.h"
#include "game/app/update_flow.h"
#include "gui/handler_table.h"

namespace zorbrix {

class TDlg_Zorbrix;
class TGPKernel;
class GameMenus;

// The internet features on the running game: the component created when the kernel exists,
// the update check's messages and dialog in the game's message box, the result posted to the
// world top list at game over, and the downloaded files used once the window is gone.
class InternetInGame {
public:
    InternetInGame(TDlg_Zorbrix& window, TGPKernel& kernel, GameMenus& menus);
    ~InternetInGame();
    InternetInGame(const InternetInGame&) = delete;
    InternetInGame& operator=(const InternetInGame&) = delete;

    // The handlers the forms bind by name: "On_Link_Updata_Show".
    void Publish(THandlerTable& table);
    // Creates the component; the start-up update check follows when it is due.
    void Start();
    // Every frame: the update check's next step.
    void Tick();
    // At game over: posts the result when the player allows it and returns the handler that
    // tells the player the place (or the failure) before `back` runs.
    TNotifyEvent PostGameResult(TNotifyEvent back);
    // After the window is gone: the library ends, and a confirmed update is installed or opened.
    void Destroy();

    bool LibraryAvailable() const { return features_.LibraryAvailable(); }
    // The component the features made; null when they could not.
    netquill::IInternetGame* InternetGame() const { return features_.InternetGame(); }
    InternetFeatures& Features() { return features_; }
    UpdateFlow& Updates() { return *updates_; }
    std::int32_t LastWorldPlace() const { return lastPlace_; }

private:
    UpdatePrompts MakePrompts();
    void ShowDialog(const TGlg_UpDate& dialog);
    void IdleWhileDownloading();

    TDlg_Zorbrix& window_;
    TGPKernel& kernel_;
    GameMenus& menus_;
    InternetFeatures features_;
    std::unique_ptr<UpdateFlow> updates_;
    bool startupCheckPending_ = false;
    bool dialogShown_ = false;
    bool posted_ = false;
    TNotifyEvent tellPlace_;
    std::int32_t lastPlace_ = -1;
    std::uint64_t lastIdleDraw_ = 0;
};

// The messages of the world top list.
inline constexpr int kMessageWorldPlace = 39;
inline constexpr int kMessageWorldFailed = 40;

}  // namespace zorbrix
