#include "game/app/game_flow.h"

#include <chrono>
#include <ctime>
#include <fstream>

#include "engine/kernel/gp_kernel.h"
#include "engine/rules/prize_rules.h"
#include "game/app/game_menus.h"
#include "game/app/game_rules.h"
#include "game/app/game_setup.h"
#include "game/app/internet_in_game.h"
#include "game/app/main_window.h"
#include "platform/graphics/bmp.h"
#include "platform/graphics/image.h"
#include "platform/system/shell_open.h"

namespace zorbrix {

namespace {

constexpr int kVkPause = 19;
constexpr int kVkP = 80;
// The maker's games page (a setting of this edition).
constexpr const char* kMakerPage = "https://zorbrix.example/games";

double LocalTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) / 86400.0;
}

}  // namespace

GameFlow::GameFlow(TDlg_Zorbrix& window) : window_(window) {
    input_.keyAssignment() = GameKeyAssignment();
    window_.OnKernelCreated = [this](TDlg_Zorbrix&) { Bind(); };
    window_.EventTarget = this;
}

GameFlow::~GameFlow() {
    window_.OnKernelCreated = nullptr;
    window_.OnWindowKey = nullptr;
    window_.OnKeyToControl = nullptr;
    window_.OnGameTick = nullptr;
    window_.OnDestroyed = nullptr;
    window_.EventTarget = nullptr;
}

bool GameFlow::TakeReturnToGame(TConditionKernel& savedCondition) {
    std::uint8_t condition = 0;
    if (menus_ && menus_->TakeReturnToGame(condition)) {
        savedCondition = static_cast<TConditionKernel>(condition);
        return true;
    }
    return false;
}

void GameFlow::TogglePause() {
    if (!menus_) {
        return;
    }
    // While the pause shows, its keys are allowed to end it.
    const std::int32_t result = menus_->ToggleMenuForm("Pause", true);
    if (result == 1) {
        pausePermitted_ = true;
    } else if (result == 0) {
        pausePermitted_ = false;
    }
}

void GameFlow::SaveScreenshot(const std::filesystem::path& file) const {
    TGPKernel* kernel = window_.Kernel();
    platform::Surface16* surface = kernel != nullptr ? kernel->Surface() : nullptr;
    if (surface == nullptr) {
        throw std::runtime_error("no drawing surface");
    }
    platform::Image image = platform::makeImage(surface->width(), surface->height());
    for (int y = 0; y < surface->height(); ++y) {
        for (int x = 0; x < surface->width(); ++x) {
            const platform::Pixel16 p = surface->pixel(x, y);
            image.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                      static_cast<std::size_t>(x)] = (static_cast<std::uint32_t>(platform::red8(p)) << 16) |
                                                     (static_cast<std::uint32_t>(platform::green8(p)) << 8) |
                                                     platform::blue8(p);
        }
    }
    const std::vector<std::uint8_t> bytes = platform::encodeBmp(image);
    // An exclusive create: a name another writer took meanwhile is never overwritten.
    std::FILE* out = std::fopen(file.c_str(), "wbx");
    if (out == nullptr) {
        throw std::runtime_error("cannot create the screenshot " + file.string());
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        throw std::runtime_error("cannot write the screenshot " + file.string());
    }
}

void GameFlow::Bind() {
    TGPKernel& kernel = *window_.Kernel();
    GameRuleHooks ruleHooks;
    ruleHooks.ToggleMenuForm = [this](const std::string& form) {
        menus_->SetReturnToGame(ck_Play);
        menus_->ToggleMenuForm(form);
    };
    ruleHooks.AskQuitGame = [this] {
        menus_->ShowMessage(
            9, 9, {}, [this](TGPStructure& s) { menus_->OnClick_Concel(s); },
            [this](TGPStructure&) { menus_->ReturnToMain(); });
    };
    ruleHooks.GameOver = [this] {
        TNotifyEvent back = [this](TGPStructure&) { menus_->ReturnToMain(); };
        if (internet_) {
            back = internet_->PostGameResult(back);
        }
        menus_->ShowMessage(2, 10, {}, back, back);
    };
    ruleHooks.CloseWindow = [this] { window_.Close(); };
    ruleHooks.SaveScreenshot = [this](const std::filesystem::path& file) { SaveScreenshot(file); };
    ruleHooks.TimeOfDay = LocalTimeOfDay;
    rules_ = std::make_unique<GameRules>(kernel, values_, input_, std::move(ruleHooks));
    rules_->ScreenshotFolder = window_.Folders().ScreenshotDir;
    rules_->ChoosePrize = [](TGPObject& brick, std::int32_t draw) {
        return zorbrix::ChoosePrize(brick, draw);
    };
    rules_->ChooseMonster = [this](std::int32_t draw) { return zorbrix::ChooseMonster(values_, draw); };

    GameSetupHooks setupHooks;
    setupHooks.FatalError = [this](int index, const std::string& parameter) {
        window_.Errors().ShowError(ErrorReporter::kFatal, index, parameter);
    };
    setupHooks.LevelMessage = [this](int message, const std::vector<std::string>& arguments) {
        menus_->ShowMessage(message, 3, arguments, nullptr, nullptr);
        return true;
    };
    setupHooks.ReturnToGame = [this](std::uint8_t condition) { menus_->SetReturnToGame(condition); };
    setupHooks.PlayerName = [this] { return menus_->PlayerName(); };
    setupHooks.Report = [this](std::string_view tag, std::string_view message) {
        window_.Log().WriteLog(tag, message);
    };
    setup_ = std::make_unique<GameSetup>(kernel, values_, *rules_, std::move(setupHooks));

    GameMenuHooks menuHooks;
    menuHooks.CloseWindow = [this] { window_.Close(); };
    menuHooks.StartNewGame = [this](std::int32_t difficulty, const std::string& pack) {
        setup_->StartNewGame(difficulty, pack);
    };
    menuHooks.DestroyGames = [&kernel] { kernel.DestroyGames(); };
    menuHooks.LibraryAvailable = [this] { return internet_ && internet_->LibraryAvailable(); };
    menuHooks.WriteLog = [this](std::string_view text, std::string_view message) {
        window_.Log().WriteLog(text, message);
    };
    menuHooks.ProductName = window_.Version().ProductName;
    menuHooks.ProductVersion = window_.Version().ProductVersion;
    menuHooks.VersionText = window_.Version().FileVersionText;
    menuHooks.ResourceDir = window_.Folders().ResourceDir;
    menuHooks.DefaultPlayerName = "Player";
    menuHooks.OpenExternal = [](const std::string& target) { return platform::ShellOpen(target).started; };
    menuHooks.MakerPage = kMakerPage;
    menus_ = std::make_unique<GameMenus>(kernel, window_.Texts(), std::move(menuHooks));
    menus_->KeyTable = [this] { return input_.keyAssignment(); };
    menus_->Publish(handlers_);
    internet_ = std::make_unique<InternetInGame>(window_, kernel, *menus_);
    internet_->Publish(handlers_);
    internet_->Start();
    window_.OnGameTick = [this](TDlg_Zorbrix&) { internet_->Tick(); };
    window_.OnDestroyed = [this](TDlg_Zorbrix&) { internet_->Destroy(); };

    rules_->BindKernel();
    setup_->BindKernel();
    setup_->OnLevelObject = [this](TGPStructure& object) { rules_->BindLevelObject(object); };
    kernel.OnConditionEvent = [](TGPKernel&, TConditionKernel) {};
    window_.OnKeyToControl = [this](int) { rules_->SwallowPendingKeys(); };
    // Leaving the window during play pauses the game; coming back resumes the music.
    kernel.SetActivateHooks(
        [&kernel](TGPTimer&) {
            if (kernel.Music() != nullptr) {
                kernel.ContinueMusic();
            }
        },
        [this, &kernel](TGPTimer&) {
            if (kernel.Condition == ck_Play) {
                TogglePause();
            }
        });
    window_.OnWindowKey = [this, &kernel](int vk) {
        if ((vk == kVkPause || vk == kVkP) && (kernel.Condition == ck_Play || pausePermitted_)) {
            TogglePause();
        }
    };
}

}  // namespace zorbrix
