/*
 * Builds the game's parts once the window has a kernel, and wires them to one another, to the
 * kernel and to the window. The constructor only installs callbacks; OnKernelCreated later runs
 * Bind, which creates the parts in an order that gives each constructor the objects it takes by
 * reference. Beyond that the parts talk through hooks that read the member pointers when called,
 * so a hook may name a part that is built later. Menu handlers from several parts gather in one
 * table, which the window reaches through its EventTarget.
 */
#include "game/app/game_flow.h"

#include <chrono>
#include <ctime>
#include <fstream>

#include "engine/kernel/gp_kernel.h"
#include "engine/object/gp_mouse.h"
#include "engine/rules/prize_rules.h"
#include "engine/stream/gp_bitmap.h"
#include "engine/stream/resource.h"
#include "game/app/game_menus.h"
#include "game/app/game_rules.h"
#include "game/app/game_setup.h"
#include "game/app/internet_in_game.h"
#include "game/app/main_window.h"
#include "game/app/options_menu.h"
#include "game/app/save_load_menu.h"
#include "game/app/scoring_flow.h"
#include "platform/graphics/bmp.h"
#include "platform/graphics/image.h"
#include "platform/system/component_server.h"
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
    // The result is a fraction of the day from 0 at midnight to just under 1: 18:00:00 gives 64800
    // / 86400 = 0.75.
    return (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) / 86400.0;
}

}  // namespace

GameFlow::GameFlow(TDlg_Zorbrix& window) : window_(window) {
    input_.Keys() = GameKeyAssignment();
    // There may be no kernel yet at this point, and Bind dereferences it, so the wiring waits for
    // the window's callback.
    window_.OnKernelCreated = [this](TDlg_Zorbrix&) { Bind(); };
    window_.EventTarget = this;
}

GameFlow::~GameFlow() {
    // These callbacks capture this object, so they are cleared before its members are destroyed.
    // The window is held by reference and must still exist here.
    window_.OnKernelCreated = nullptr;
    window_.OnWindowKey = nullptr;
    window_.OnKeyToControl = nullptr;
    window_.OnMouseButton = nullptr;
    window_.OnJoystickInput = nullptr;
    window_.OnEngineBuilt = nullptr;
    window_.OnShutdown = nullptr;
    window_.OnGameTick = nullptr;
    window_.OnDestroyed = nullptr;
    window_.EventTarget = nullptr;
}

bool GameFlow::TakeReturnToGame(TConditionKernel& savedCondition) {
    std::uint8_t condition = 0;
    // The menus hand the condition over as a byte. When they have none to return to, or are not
    // built yet, savedCondition is left untouched.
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
    // The flag follows the form: 1 permits the pause keys, 0 withdraws that, and any other result
    // leaves it as it was. OnWindowKey relies on it because the condition is no longer ck_Play
    // while the pause shows.
    if (result == 1) {
        pausePermitted_ = true;
    } else if (result == 0) {
        pausePermitted_ = false;
    }
}

platform::Image GameFlow::CaptureFrame() const {
    TGPKernel* kernel = window_.Kernel();
    platform::Surface16* surface = kernel != nullptr ? kernel->Surface() : nullptr;
    if (surface == nullptr) {
        return {};
    }
    platform::Image image = platform::makeImage(surface->Width(), surface->Height());
    for (int y = 0; y < surface->Height(); ++y) {
        for (int x = 0; x < surface->Width(); ++x) {
            // Pixels go row by row into 0xRRGGBB words. On an 800 pixel wide surface, the pixel at
            // x = 2, y = 1 lands at index 802, and the channels 0x12, 0x34 and 0x56 become
            // 0x123456.
            const platform::Pixel16 p = surface->Pixel(x, y);
            image.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                      static_cast<std::size_t>(x)] = (static_cast<std::uint32_t>(platform::red8(p)) << 16) |
                                                     (static_cast<std::uint32_t>(platform::green8(p)) << 8) |
                                                     platform::blue8(p);
        }
    }
    return image;
}

void GameFlow::SaveScreenshot(const std::filesystem::path& file) const {
    const platform::Image image = CaptureFrame();
    // CaptureFrame returns an empty image when there is no kernel or no surface; here that becomes
    // an exception, before a file is created.
    if (image.empty()) {
        throw std::runtime_error("no drawing surface");
    }
    const std::vector<std::uint8_t> bytes = platform::encodeBmp(image);
    // An exclusive create: a name another writer took meanwhile is never overwritten.
    std::FILE* out = std::fopen(file.c_str(), "wbx");
    if (out == nullptr) {
        throw std::runtime_error("cannot create the screenshot " + file.string());
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Closing flushes buffered bytes, so it can fail even after a complete fwrite. Both results
    // are taken before either is tested, which closes the file on the failing path too.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        throw std::runtime_error("cannot write the screenshot " + file.string());
    }
}

netquill::IInternetGame* GameFlow::Library() {
    // This test comes before the cached component, so a library that was created but failed later
    // is withheld as well.
    if (libraryOff_) {
        return nullptr;
    }
    if (!library_) {
        std::string error;
        // Found through the window's registry store: a run with a store of its own (a test, a
        // second user) never loads a library registered in another store.
        const platform::Registry* registry = window_.UserRegistry();
        const platform::HRESULT created =
            registry != nullptr
                ? platform::CreateInstance(*registry, netquill::CLSID_InternetGame,
                                           netquill::IID_IInternetGame, library_.Out(), &error)
                : platform::CreateInstance(netquill::CLSID_InternetGame, netquill::IID_IInternetGame,
                                           library_.Out(), &error);
        if (created != platform::S_OK) {
            // The failure is remembered, so the creation is tried and logged once instead of on
            // every request.
            libraryOff_ = true;
            window_.Log().WriteLog("InternetGame", error);
            return nullptr;
        }
    }
    return library_.get();
}

platform::Image GameFlow::LevelPreview() const {
    TGPResource* pack = window_.Kernel() != nullptr ? window_.Kernel()->LevelArchive() : nullptr;
    if (pack == nullptr || !setup_) {
        return {};
    }
    // LevelIndex counts from 0 and the item names from 1, so index 0 looks for "LevelPreView_1".
    const std::string item = "LevelPreView_" + std::to_string(setup_->LevelIndex() + 1);
    std::unique_ptr<TGPBitmap> bitmap;
    // A preview is optional: a missing item, an unknown image kind or no bitmap all give an empty
    // image, which LevelStarted passes on to the save menu as it is.
    if (pack->FindItem("PreView_Level", item) == nullptr ||
        pack->ReadBitmap("PreView_Level", item, bitmap) == ImageKind::Unknown || !bitmap) {
        return {};
    }
    return std::move(bitmap->Image);
}

// Returns true when the key is used up, which keeps OnWindowKey from trying it as a pause key. The
// save key counts only during play; the load key is used up in every condition. Kernel, menus and
// save menu must exist, which holds because OnWindowKey is installed at the end of Bind.
bool GameFlow::SaveLoadKey(int vk) {
    TGPKernel& kernel = *window_.Kernel();
    if (vk == kSaveGameKey && kernel.Condition == ck_Play) {
        // The frame is captured before the save form is toggled, so the picture comes from the
        // running level. The return condition and the toggle follow only if the form could be
        // prepared.
        if (saveLoad_->OpenSaveForm(CaptureFrame())) {
            menus_->SetReturnToGame(ck_Play);
            menus_->ToggleMenuForm(std::string(kSaveForm));
        }
        return true;
    }
    if (vk == kLoadGameKey) {
        if (kernel.Condition == ck_Play) {
            menus_->SetReturnToGame(ck_Play);
            menus_->ToggleMenuForm(std::string(kLoadForm));
        } else {
            saveLoad_->OpenLoadForm();
        }
        return true;
    }
    return false;
}

// Construction order matters: the set-up takes the rules, scoring takes both, and the internet
// features take the menus, all by reference. The hooks capture this object and look up the members
// when they run, so the rules' hooks can refer to menus_ and scoring_ although those are still
// null here.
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
            [this](TGPStructure&) { scoring_->ReturnToMain(); });
    };
    ruleHooks.GameOver = [this] { scoring_->GameOver(); };
    ruleHooks.CloseWindow = [this] { window_.Close(); };
    ruleHooks.SaveScreenshot = [this](const std::filesystem::path& file) { SaveScreenshot(file); };
    ruleHooks.TimeOfDay = LocalTimeOfDay;
    rules_ = std::make_unique<GameRules>(kernel, values_, input_, std::move(ruleHooks));
    rules_->ScreenshotFolder = window_.Folders().ScreenshotDir;
    rules_->ChoosePrize = [](TGPObject& brick, std::int32_t draw) {
        return zorbrix::ChoosePrize(brick, draw);
    };
    // Unlike the prize choice, this one needs the game values, so it captures this object; both
    // get the random draw from the rules.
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
    setupHooks.LevelFinished = [this](std::int32_t index) { return scoring_->LevelFinished(index); };
    setupHooks.LevelStarting = [this] { saveLoad_->LevelStarting(); };
    setupHooks.LevelStarted = [this] {
        saveLoad_->LevelStarted(LevelPreview());
        scoring_->LevelStarted();
    };
    setup_ = std::make_unique<GameSetup>(kernel, values_, *rules_, std::move(setupHooks));

    GameMenuHooks menuHooks;
    menuHooks.CloseWindow = [this] { window_.Close(); };
    menuHooks.StartNewGame = [this](std::int32_t difficulty, const std::string& pack) {
        setup_->StartNewGame(difficulty, pack);
    };
    menuHooks.DestroyGames = [&kernel] { kernel.DestroyGames(); };
    // The internet features are built last, so until then this answers false instead of
    // dereferencing a null pointer.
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
    menus_->KeyTable = [this] { return input_.Keys(); };
    // The menus, options, save menu and internet features all publish into this one table, from
    // which the forms' events are bound by name.
    menus_->Publish(handlers_);
    handlers_.Publish("Close1Click", TNotifyEvent([this](TGPStructure&) { window_.Close1Click(); }));

    OptionsMenuHooks optionHooks;
    optionHooks.CloseForm = [this](TGPStructure& sender) { menus_->OnClick_Concel(sender); };
    optionHooks.SetDifficulty = [this](std::int32_t d) { menus_->SetDifficulty(d); };
    optionHooks.Difficulty = [this] { return menus_->Difficulty(); };
    optionHooks.SwallowKeys = [this] { rules_->SwallowPendingKeys(); };
    optionHooks.ShowInternetOptions = [this] { window_.ShowOptionsDialog(); };
    options_ = std::make_unique<OptionsMenu>(kernel, input_, values_, std::move(optionHooks));
    options_->Log = &window_.Log();
    options_->Publish(handlers_);
    // The configuration is read from the window's archive, so loading waits until the engine is
    // built. Without an archive the options keep the values they have.
    window_.OnEngineBuilt = [this](TDlg_Zorbrix& w) {
        if (w.Archive() != nullptr) {
            options_->LoadConfiguration(*w.Archive(), w.ArchivePath(), &w.Log());
        }
    };
    window_.OnShutdown = [this](TDlg_Zorbrix&) { options_->SaveConfiguration(); };
    // The kernel's mouse is pressed while a button is held; a button also names a control.
    window_.OnMouseButton = [this, &kernel](bool down, platform::MouseButton button) {
        // The cast gives null if the kernel has no mouse or one of another type; the button still
        // reaches the options below. PressedButton changes on a press only, so after a release it
        // still names the last button pressed.
        if (auto* mouse = dynamic_cast<TGPMouse*>(kernel.Mouse())) {
            mouse->SetButtonDown(down);
            if (down) {
                mouse->PressedButton = static_cast<std::uint8_t>(button);
            }
        }
        // Releases are left out because naming a control takes just the press.
        if (down) {
            options_->DeviceInput(platform::InputEvent::MouseButton(true, button));
        }
    };
    window_.OnJoystickInput = [this](const platform::InputEvent& e) { options_->DeviceInput(e); };
    ScoringHooks scoringHooks;
    scoringHooks.ShowMessage = [this](std::int32_t n, std::int32_t picture, TNotifyEvent cancel,
                                      TNotifyEvent ok) {
        menus_->ShowMessage(n, picture, {}, std::move(cancel), std::move(ok));
    };
    scoringHooks.CloseForm = [this](TGPStructure& s) { menus_->OnClick_Concel(s); };
    scoringHooks.ShowMainPanel = [this] { menus_->ReturnToMain(); };
    scoringHooks.Texts = [this](std::string_view item) -> std::string {
        TGPResource* archive = window_.Archive();
        // A missing archive, a missing item and a failed read all end in an empty string, so the
        // caller has one case to handle.
        try {
            if (archive != nullptr && archive->FindItem("Strings", item) != nullptr) {
                return archive->ReadString("Strings", item);
            }
        } catch (const std::exception&) {
            // A text that cannot be read is a missing one.
        }
        return {};
    };
    scoringHooks.PlayerName = [this] { return menus_->PlayerName(); };
    // One component for the game: the internet features' when they made one.
    scoringHooks.Library = [this] {
        // The shared component is asked for first, and only its absence leads to Library(), which
        // may create one or return null once libraryOff_ is set.
        netquill::IInternetGame* shared = internet_ ? internet_->InternetGame() : nullptr;
        return shared != nullptr ? shared : Library();
    };
    // A finished game is posted to the world top list before the way back to the main panel.
    scoringHooks.WrapGameOverReturn = [this](TNotifyEvent back) {
        // With the internet features present, the way back is handed to them to be run after
        // posting; without them it is returned unchanged.
        return internet_ ? internet_->PostGameResult(std::move(back)) : back;
    };
    // Nothing resets this flag, so Library() returns null from here on for as long as the flow
    // lives.
    scoringHooks.LibraryFailed = [this] { libraryOff_ = true; };
    scoringHooks.WriteLog = [this](std::string_view tag, std::string_view text) {
        window_.Log().WriteLog(tag, text);
    };
    scoring_ = std::make_unique<ScoringFlow>(kernel, window_.Texts(), *rules_, *setup_, values_,
                                             std::move(scoringHooks));

    SaveLoadHooks saveHooks;
    saveHooks.Snapshot = [this] { return scoring_->Snapshot(); };
    saveHooks.ShowMessage = [this](std::int32_t n, std::int32_t picture,
                                   const std::vector<std::string>& arguments, TNotifyEvent cancel,
                                   TNotifyEvent ok) {
        menus_->ShowMessage(n, picture, arguments, std::move(cancel), std::move(ok));
    };
    saveHooks.CloseForm = [this](TGPStructure& s) { menus_->OnClick_Concel(s); };
    saveHooks.LoadGame = [this, &kernel](const TSaveRecord& record, const std::filesystem::path& pack) {
        menus_->SetPlayerName(record.PlayerName);
        // Saved levels count from 1 and the set-up's from 0, so a record of level 5 starts index
        // 4. The restoring is passed in as a callback for StartNewGame to run, and it holds its
        // own copy of the record because the reference may be gone by then.
        setup_->StartNewGame(record.Difficulty, pack.string(), record.Level - 1, [this, &kernel, record] {
            scoring_->Restore(record);
            // Seeding with the saved value makes the level's random draws repeat; a record without
            // one leaves the generator as it is.
            if (record.LevelRandom) {
                kernel.KernelRandom().Seed(*record.LevelRandom);
            }
        });
    };
    saveHooks.Report = [this](std::string_view tag, std::string_view text) {
        window_.Log().WriteLog(tag, text);
    };
    saveLoad_ = std::make_unique<SaveLoadMenu>(kernel, window_.Texts(), window_.Folders().ResourceDir,
                                               window_.Folders().ResourceDir + kSaveArchiveName,
                                               std::move(saveHooks));
    saveLoad_->Publish(handlers_);

    internet_ = std::make_unique<InternetInGame>(window_, kernel, *menus_);
    internet_->Publish(handlers_);
    internet_->Start();
    // The tick and destroy callbacks use internet_ without a null test, so they are installed only
    // after it has been created.
    window_.OnGameTick = [this](TDlg_Zorbrix&) { internet_->Tick(); };
    window_.OnDestroyed = [this](TDlg_Zorbrix&) { internet_->Destroy(); };

    rules_->BindKernel();
    setup_->BindKernel();
    // The set-up hands over each level object through this callback, and the rules attach their
    // own events to it.
    setup_->OnLevelObject = [this](TGPStructure& object) { rules_->BindLevelObject(object); };
    kernel.OnConditionEvent = [](TGPKernel&, TConditionKernel) {};
    // A key that went to a control is dropped from the rules' pending keys, so that it does not
    // also act in the game.
    window_.OnKeyToControl = [this](int) { rules_->SwallowPendingKeys(); };
    // Leaving the window during play pauses the game; coming back resumes the music.
    kernel.SetActivateHooks(
        [&kernel](TGPTimer&) {
            // Only the music resumes here; a pause started by leaving the window stays until the
            // player ends it.
            if (kernel.Music() != nullptr) {
                kernel.ContinueMusic();
            }
        },
        [this, &kernel](TGPTimer&) {
            // TogglePause works both ways, so without this test leaving the window while the pause
            // shows would end the pause.
            if (kernel.Condition == ck_Play) {
                TogglePause();
            }
        });
    window_.OnWindowKey = [this, &kernel](int vk) {
        if (SaveLoadKey(vk)) {
            return;
        }
        // During play these keys open the pause; once it shows, the condition has changed and
        // pausePermitted_ lets the same keys close it.
        if ((vk == kVkPause || vk == kVkP) && (kernel.Condition == ck_Play || pausePermitted_)) {
            TogglePause();
        }
    };
}

}  // namespace zorbrix
