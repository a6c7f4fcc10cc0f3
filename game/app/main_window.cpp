/*
 * Carries the program from start to end: FormCreate finds folders, options and the content
 * archive, FormShow builds the kernel, Run turns the loop and FormDestroy takes everything down,
 * in that order. Frames come from the kernel's timer into RunTick, which takes one tick of input
 * from the journal, hands it to the kernel and then calls the hooks. Message boxes stop that timer
 * and put it back. Close merely sets terminated_, pauses the kernel and asks the loop to quit; the
 * objects are freed in FormDestroy.
 */
#include "game/app/main_window.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/object/gp_mouse.h"
#include "engine/object/gp_weapon.h"
#include "engine/object/object_pools.h"
#include "engine/rules/game_rules.h"
#include "engine/script/script_runner.h"
#include "engine/stream/data_fields.h"
#include "engine/stream/interface_stream.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "engine/stream/save_archive.h"
#include "game/app/message_window.h"
#include "game/app/option_dialog.h"
#include "game/startup/project_dir.h"
#include "gui/interfaces_stream.h"
#include "platform/system/free_memory.h"
#include "platform/system/shell_open.h"
#include "platform/video/message_box.h"
#include "platform/video/timer_environment.h"
#include "platform/video/virtual_keys.h"
#include "sound/kernel_sound.h"

namespace zorbrix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kInstanceName = "zorbrix";
// The maker's page, behind the link of the windowed about text (a setting of this edition).
constexpr const char* kMakerPage = "https://zorbrix.example/games";
constexpr int kMessageExit = 10;
constexpr int kPictureExit = 10;
// The options dialog was confirmed with another content archive: it takes effect at the next start.
constexpr int kMessageArchiveChanged = 18;
constexpr int kPictureInfo = 7;
constexpr std::uint32_t kHeadlessDefaultTicks = 100;
constexpr std::uint32_t kHeadlessDefaultSeed = 1;
// The mouse cursor sprite is drawn over everything.
constexpr std::uint32_t kMouseCursorKind = 0x80000;
// How often the archives' pages read since the last time and the heap's free pages are given
// back (about three seconds at the frame timer's rate): pictures and sounds are decoded from the
// archives once, and the buffers of loading are freed, then both sit unused.
constexpr std::uint64_t kArchivePageReleaseTicks = 128;

// A field's value for the digest line: "-" when the field is absent.
std::string FieldValue(TGPField* field) {
    if (field == nullptr) {
        return "-";
    }
    std::string text = "-";
    AsText(field, text);
    return text;
}

std::string WithSlash(const fs::path& folder) {
    // A slash is added only where none stands at the end: "/home/a/game" becomes "/home/a/game/",
    // and that text passes through unchanged.
    std::string text = folder.string();
    if (text.empty() || text.back() != '/') {
        text += '/';
    }
    return text;
}

}  // namespace

TDlg_Zorbrix::TDlg_Zorbrix(GameArguments arguments, WindowEnvironment environment)
    : arguments_(std::move(arguments)), environment_(std::move(environment)), log_(fs::path(".")) {}

TDlg_Zorbrix::~TDlg_Zorbrix() {
    FormDestroy();
}

void TDlg_Zorbrix::Message(std::string_view title, std::string_view text) {
    std::ostream& out = environment_.errors != nullptr ? *environment_.errors : std::cerr;
    out << "zorbrix: " << title << ": " << text << '\n';
    platform::ShowDesktopMessageBox(title, text);
}

void TDlg_Zorbrix::SetSystemCursorVisible(bool visible) {
    // The wish is kept even while there is no video, and CreateVideo applies it to the backend it
    // makes.
    cursorHidden_ = !visible;
    if (video_) {
        video_->SetSystemCursorVisible(visible);
    }
}

bool TDlg_Zorbrix::FormCreate() {
    // Set before anything can fail, so FormDestroy also cleans up after a start that returned
    // false halfway.
    created_ = true;
    std::string folderProblem;
    locations_ = ResolveGameFolders(environment_.programDir, &folderProblem);
    dirs_ = platform::ProgramFoldersFor(WithSlash(locations_.gameDir));
    log_ = ProgramLog(locations_.gameDir);
    log_.WriteLog("----------------- BEGIN SESSION: ", SessionDateTime());
    // The problem arose before the log lay in the game folder, so it is held back and written
    // here.
    if (!folderProblem.empty()) {
        log_.WriteLog("GameFolder", folderProblem);
    }

    // The reporter is built before the video and the kernel, so each callback looks at video_ or
    // kernel_ when it is called and copes with either being absent.
    ErrorUi ui;
    ui.frameTimerEnabled = [this] { return kernel_ && kernel_->Timer().Enabled(); };
    ui.setFrameTimerEnabled = [this](bool on) {
        if (kernel_) {
            kernel_->Timer().SetEnabled(on);
        }
    };
    ui.isFullScreen = [this] { return video_ && video_->FullScreen(); };
    ui.leaveFullScreen = [this] {
        if (video_) {
            video_->SetFullScreen(false);
        }
    };
    ui.showSystemCursor = [this] { SetSystemCursorVisible(true); };
    ui.messageBox = [this](std::string_view title, std::string_view text) { Message(title, text); };
    ui.endProgram = [this] {
        // A fatal error makes the exit code 1, but Close just asks for the end, so the caller of
        // ShowError still has to return by itself.
        exitCode_ = 1;
        Close();
    };
    errors_ = std::make_unique<ErrorReporter>(log_, SystemMessageTable(), std::move(ui));
    SetSystemCursorVisible(false);

    version_ = ProgramVersionInfo();
    if (!version_.ProductName.empty()) {
        caption_ = VersionCaption(version_);
    }

    // One instance per user: a second start brings the first to the front and ends.
    {
        bool otherRunning = false;
        std::string error;
        const fs::path runtime = environment_.runtimeDir.empty()
                                     ? platform::SingleInstance::DefaultRuntimeFolder()
                                     : environment_.runtimeDir;
        instance_ = platform::SingleInstance::Acquire(runtime, kInstanceName, &otherRunning, &error);
        if (!instance_) {
            // Two cases end up without an instance. If another game is running, it is told to come
            // forward and this start stops; if the lock could not be taken for another reason,
            // that is logged and the game starts without it.
            if (otherRunning) {
                platform::SingleInstance::Send(runtime, kInstanceName, platform::InstanceMessage::Restore);
                terminated_ = true;
                return false;
            }
            log_.WriteLog("CheckSingleInstance", error);
        }
    }

    registry_.emplace(
        environment_.registryDir.empty() ? platform::Registry::DefaultFolder() : environment_.registryDir,
        [this](std::string_view warning) { log_.WriteLog("Registry", warning); });
    // Read before CheckTheSystem, which passes options_.Language to the language choice.
    options_ = LoadOptionsProject(*registry_, version_, log_);

    if (!CheckTheSystem()) {
        return false;
    }

    log_.WriteLog("SystemTestInfo: ", "");
    kernelCreated_ = false;
    SetProjectDir(*registry_, version_.CompanyName, version_.ProductName, version_.FileDescription,
                  dirs_.ProgramDir, log_, currentVersion_);

    const std::string savePath = dirs_.ResourceDir + kSaveArchiveName;
    try {
        std::error_code ec;
        // An existing save archive is left as it is. If a new one cannot be created, that is
        // logged and the start goes on.
        if (!fs::exists(savePath, ec)) {
            CreateSaveArchive(savePath, kSaveArchiveLastSlot, false);
        }
    } catch (const std::exception& e) {
        log_.LogException(e);
    }
    log_.WriteLog("CreateSaveRes: ", "");

    archiveName_ = kContentArchiveName;
    archivePath_ = dirs_.ResourceDir + archiveName_;
    std::error_code ec;
    if (!fs::is_regular_file(archivePath_, ec)) {
        errors_->ShowError(ErrorReporter::kFatal, kMessageCannotOpen, archiveName_);
        // The options are written back in FormDestroy if they were loaded, and the cleared Bif
        // goes with them.
        options_.Bif.clear();
        return false;
    }
    try {
        archive_ = std::make_unique<TGPResource>(archivePath_, FileMode::fmShareDenyNone);
    } catch (const std::exception& e) {
        log_.WriteLog("TGPResource.Create", FormatStepFailure(e));
    }
    // A constructor that throws leaves archive_ empty, while a damaged file may give an object
    // with a status other than 0; both count as not openable. The reset matters because
    // CreateGameKernel takes an existing archive as its leave to start.
    if (!archive_ || archive_->ReadStatus() != 0) {
        errors_->ShowError(ErrorReporter::kFatal, kMessageCannotOpen, archiveName_);
        options_.Bif.clear();
        archive_.reset();
        return false;
    }
    log_.WriteLog("TGPResource.Create: ", "");
    // Needs both the opened archive and the language that CheckTheSystem chose, so it cannot move
    // further up.
    texts_ = GameTexts(archive_.get(), language_.LangCode);
    if (auto tables = archive_->ItemReader("Strings", "PixSetGP")) {
        // A damaged table is logged and the start goes on; CreateGameKernel later takes the class
        // names from whatever names_ holds.
        if (ReadPixSet(*tables, kPixSetMaskContent, names_) != kPixSetOk) {
            log_.WriteLog("PixSetGP", "the picture names of the content archive are damaged");
        }
    }
    // F10 is taken by the window so that the desktop's menu key does not reach it; nothing acts
    // on it.
    log_.WriteLog("RegisterHotKey: ", "");
    return true;
}

void TDlg_Zorbrix::CreateVideo(bool fullScreen) {
    platform::VideoOptions options;
    options.backend = arguments_.display == DisplayMode::Headless ? platform::VideoOptions::Backend::Headless
                                                                  : platform::VideoOptions::Backend::Sdl;
    options.fullScreen = fullScreen;
    options.present = arguments_.present;
    options.title = caption_;
    video_ = platform::createVideoBackend(options);
    log_.WriteLog("Video: ", std::string(video_->PresentPath()));
    // Applies the cursor state asked for while there was no backend; FormCreate hides the cursor
    // before this runs.
    video_->SetSystemCursorVisible(!cursorHidden_);
    // The display is built on *video_ and input_, so the backend has to be there first.
    display_ = std::make_unique<GameDisplay>(*video_, input_);
    try {
        auto fonts = std::make_unique<platform::FontLibrary>();
        fonts->AddFontFolder(dirs_.FontsDir);
        display_->SetFonts(std::move(fonts));
    } catch (const std::exception& e) {
        // Without typefaces the forms are drawn without their texts.
        log_.WriteLog("FontLibrary", FormatStepFailure(e));
    }
}

bool TDlg_Zorbrix::CheckTheSystem() {
    SystemCheckHooks hooks;
    hooks.screenSize = [this]() -> ScreenSize {
        if (arguments_.display == DisplayMode::Headless) {
            // A headless run reports a fixed size without making a backend; the initDisplay hook
            // makes it afterwards.
            return {800, 600};
        }
        // The desktop is known once the video backend runs; a window needs no full screen.
        try {
            CreateVideo(arguments_.display == DisplayMode::FullScreen);
        } catch (const std::exception& e) {
            log_.WriteLog("TDXDraw.Initialize", FormatStepFailure(e));
            // A backend that cannot be made is reported as a screen of 0 by 0, so the exception
            // does not leave the hook.
            return {0, 0};
        }
        const platform::DisplaySize size = video_->DesktopSize();
        return {size.width, size.height};
    };
    hooks.initDisplay = [this] {
        // In the window and full-screen modes the size question has normally made the video
        // already, and a second backend must not replace it.
        if (!video_) {
            CreateVideo(arguments_.display == DisplayMode::FullScreen);
        }
    };
    const std::vector<std::string> languageArgs = arguments_.LanguageArguments();
    SystemCheckResult result = CheckSystem(hooks, *errors_, options_.Language, languageArgs);
    language_ = result.language;
    systemInfo_ = result.info;
    // The machine the run is on, for reading a player's log; a check that stopped before the
    // information was collected (a screen too small) has nothing to tell.
    if (result.info.TotalPhysicalMemory != 0) {
        log_.WriteLog("CollectSystemInfo", platform::DescribeSystemInfo(result.info));
    }
    if (display_) {
        // The display was made before the language was chosen, so the character set is handed over
        // now.
        display_->SetFontCharset(language_.FontCharset);
    }
    // An error shown during the check may have called Close, so a passed result alone is not
    // enough to go on.
    return result.passed && !terminated_;
}

void TDlg_Zorbrix::FormShow() {
    if (terminated_) {
        return;
    }
    CreateGameKernel();
}

void TDlg_Zorbrix::FormActivate() {
    SetSystemCursorVisible(false);
}

// Builds the kernel, its rules and the forms, then lets the timer run. The kernelCreated_ flag
// makes this happen once however often the form is shown, and without an archive nothing is built.
void TDlg_Zorbrix::CreateGameKernel() {
    if (kernelCreated_ || !archive_) {
        return;
    }
    kernelCreated_ = true;
    if (kernel_) {
        errors_->ShowError(ErrorReporter::kFatal, kMessageCannotOpen, "");
        return;
    }
    options_.PlayAVI = false;

    TKernelDevices devices;
    devices.Display = display_.get();
    devices.Input = &input_;
    const bool headless = arguments_.display == DisplayMode::Headless;
    if (headless) {
        devices.TimerEnvironment = std::make_unique<platform::BackToBackTimerEnvironment>();
    }
    // A seed from the command line wins. Otherwise a headless run takes 1, so repeated runs start
    // from the same seed, and a run with a window takes the clock.
    devices.RandomSeed = arguments_.seed.value_or(
        headless ? kHeadlessDefaultSeed
                 : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // No sound output leaves the game silent.
    try {
        audio_ = platform::AudioDevice::Open(headless ? platform::AudioBackend::Headless
                                                      : platform::AudioBackendFromEnvironment());
    } catch (const std::exception& e) {
        log_.WriteLog("TDirectSound.Create", FormatStepFailure(e));
        audio_.reset();
    }
    if (audio_) {
        devices.SoundDevice = MakeKernelSoundDevice(audio_);
    }
    kernel_ = std::make_unique<TGPKernel>(std::move(devices));
    kernel_->SetResourceDir(dirs_.ResourceDir);
    kernel_->SetClassNames(ClassNameTablesOf(names_));
    InstallObjectPools(*kernel_);
    InstallWeaponPool(*kernel_);
    InstallGameRules(*kernel_);
    scriptReports_ = InstallScripts(
        *kernel_, [this](std::string_view tag, std::string_view message) { log_.WriteLog(tag, message); });
    // The type behind an exception_ptr can be learned only by throwing it again; errors not
    // derived from std::exception end in the second handler with a fixed text.
    kernel_->Timer().SetExceptionHandler([this](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            log_.LogException(e);
        } catch (...) {
            log_.LogException("unknown", "an error without a message");
        }
    });

    interfaceHeader_ = TStreamHeader::Make(kInterfaceStreamVersion);
    // Without the forms item the player gets a fatal message, and neither Start nor the timer
    // callback below is reached.
    if (archive_->FindItem("Forms", "GPInterface") == nullptr) {
        errors_->ShowError(ErrorReporter::kFatal, kMessageFormsFailed, "BIF");
    } else {
        try {
            if (!archive_->SeekItem("Forms", "GPInterface")) {
                throw std::runtime_error("the forms cannot be reached");
            }
            // The game's handlers are published before the forms bind their events to them.
            if (OnKernelCreated) {
                OnKernelCreated(*this);
            }
            {
                // The reader needs no further call: making it reads the forms and the end of the
                // block disposes of it.
                TBaseInterfacesStream reader({}, 0, interfaceHeader_, kernel_.get(), EventTarget,
                                             archive_.get());
            }
            // The kernel gets a plain pointer and archive_ keeps the ownership, so the archive
            // must outlive the kernel; FormDestroy frees them in that order.
            kernel_->SetContentArchive(archive_.get());
            try {
                InstallKernelSound(*kernel_, audio_);
            } catch (const std::exception& e) {
                // The effects stay off; the game goes on.
                log_.WriteLog("LoadSoundList", FormatStepFailure(e));
            }
            TGPMap::Create(*kernel_, 0, 34, 48, 9, 9, 9, 9, 64);
            if (kernel_->Music() != nullptr) {
                kernel_->SetMusicAutoPlay(true);
                kernel_->SetMusicRepeat(true);
            }
            if (OnEngineBuilt) {
                OnEngineBuilt(*this);
            }
            kernel_->SetCondition(ck_MainInterface);
            auto mouse = std::make_unique<TGPMouse>(*kernel_, 1);
            mouse->KindFlags |= kMouseCursorKind;
            kernel_->SetMouse(std::move(mouse));
            kernel_->ScreenOriginX = 0;
            kernel_->ScreenOriginY = 0;
            // The main menu is shown directly, with the cursor centred on it, only when the logo
            // form cannot be shown.
            if (kernel_->ShowForm("Zorbrix_Logo", nullptr) == nullptr) {
                if (TGPStructure* main = kernel_->ShowForm("MainPanel", nullptr)) {
                    kernel_->CenterCursorOn(*main);
                }
            }
            // A reference to the shared slot, not a copy of the pointer, so that the field added
            // here is found by later readers of fd_Difficulty. The value starts at 1 for each new
            // kernel.
            TGPField*& difficulty = GameFields().fd_Difficulty;
            if (difficulty == nullptr) {
                kernel_->Data().AddField(nullptr, TGPFieldType::ftInteger, difficulty);
            }
            SetValue(difficulty, 1);
            kernel_->Start();
            // Connected last: if a step above throws, RunTick is never attached, and no tick can
            // meet half-built forms.
            kernel_->Timer().SetOnTimer([this](TGPTimer&) { RunTick(); });
        } catch (const std::exception& e) {
            std::string detail = FormatStepFailure(e);
            // When the error knows its place in the forms, that place is added in brackets to the
            // log line.
            if (const std::string where = InterfaceErrorDetail(e); !where.empty()) {
                detail += " (" + where + ")";
            }
            log_.WriteLog("CreateGameKernel", detail);
            errors_->ShowError(ErrorReporter::kFatal, kMessageFormsFailed, "BIF");
        }
    }
    // Written after success and failure alike; a failure has its own line with the details before
    // this one.
    log_.WriteLog("CreateGameKernel", "");
}

void TDlg_Zorbrix::HandleTypedInput(const std::vector<platform::InputEvent>& events) {
    for (const platform::InputEvent& e : events) {
        if (e.kind == platform::InputEvent::Kind::KeyDown) {
            // Alt+Return switches between window and full screen and is kept from the kernel and
            // the hooks. In a headless run the condition fails and the key is passed on like
            // others.
            if (e.code == platform::vk::Return && (e.modifiers & platform::kModAlt) != 0 && video_ &&
                arguments_.display != DisplayMode::Headless) {
                video_->SetFullScreen(!video_->FullScreen());
                continue;
            }
            std::int32_t key = e.code;
            const std::uint32_t shift = (e.modifiers & platform::kModShift) != 0 ? kShiftState : 0;
            // Looked up before KeyDown, because the key itself may move the focus or change the
            // condition. OnKeyToControl is about the control that had the focus when the key
            // arrived.
            const bool toControl =
                kernel_->FocusControl != nullptr &&
                (kernel_->Condition == ck_Interface || kernel_->Condition == ck_MainInterface);
            // The kernel works on the separate variable key, while the hooks after it are given
            // the untouched e.code.
            kernel_->KeyDown(nullptr, key, shift);
            if (toControl && OnKeyToControl) {
                OnKeyToControl(e.code);
            }
            if (OnWindowKey) {
                OnWindowKey(e.code);
            }
        } else if (e.kind == platform::InputEvent::Kind::MouseDown ||
                   e.kind == platform::InputEvent::Kind::MouseUp) {
            if (OnMouseButton) {
                OnMouseButton(e.kind == platform::InputEvent::Kind::MouseDown,
                              static_cast<platform::MouseButton>(e.code));
            }
        } else if (e.kind == platform::InputEvent::Kind::JoyButtonDown ||
                   e.kind == platform::InputEvent::Kind::JoyButtonUp ||
                   e.kind == platform::InputEvent::Kind::JoyAxis) {
            if (OnJoystickInput) {
                OnJoystickInput(e);
            }
        }
    }
}

void TDlg_Zorbrix::RunTick() {
    // A tick may still arrive after Close, and it must not use up journal input or move the game.
    if (terminated_ || !kernel_) {
        return;
    }
    // Numbers the journal's ticks. Message boxes advance it too while a script is replayed, so it
    // can run ahead of ticksRun_, which counts kernel ticks and decides the tick limit.
    ++tick_;
    const std::vector<platform::InputEvent>& events = journal_.BeginTick(tick_);
    // The kernel was given a pointer to input_, so the state is renewed before the events are
    // handled and the kernel moves; all of them then see the same tick.
    input_ = journal_.State();
    HandleTypedInput(events);
    kernel_->Tick();
    ++ticksRun_;
    // The first release comes after tick 128, the next after 256.
    if (ticksRun_ % kArchivePageReleaseTicks == 0) {
        ReleaseUnusedMemory();
    }
    if (OnGameTick) {
        OnGameTick(*this);
    }
    if (arguments_.digestEveryTick) {
        std::cout << kernel_->DigestLine() << '\n';
    }
    // Comes after the digest line and before the tick limit, so the hook still sees the last tick
    // of a limited run.
    if (AfterTick) {
        AfterTick(*this);
    }
    // With a limit of 100 the hundredth tick runs in full, and the run is closed after it.
    if (arguments_.ticks && ticksRun_ >= *arguments_.ticks) {
        Close();
    }
}

void TDlg_Zorbrix::ReleaseUnusedMemory() {
    if (archive_) {
        archive_->ReleaseReadPages();
    }
    // The level archive belongs to the kernel and may be absent, as may the kernel itself.
    if (const TGPResource* pack = kernel_ ? kernel_->LevelArchive() : nullptr) {
        pack->ReleaseReadPages();
    }
    platform::ReturnFreeHeapMemory();
}

void TDlg_Zorbrix::PollInstance() {
    if (!instance_) {
        return;
    }
    // Another start of the game asks this one to come forward or to end.
    for (const platform::InstanceMessage m : instance_->Poll()) {
        // An order to end stops the handling, and messages behind it are dropped. Any other
        // message counts as a request to come forward.
        if (m == platform::InstanceMessage::Terminate) {
            log_.WriteLog("zorbrix_Terminate", "");
            Close();
            return;
        }
        minimised_ = false;
        if (video_) {
            video_->RaiseWindow();
        }
        log_.WriteLog("zorbrix_Restore", "");
    }
}

// Makes the message window on first use and keeps it for later boxes. Its hooks look at the
// members when they are called, so a kernel or video made later is found.
void TDlg_Zorbrix::EnsureMessageWindow() {
    if (!messageWindow_) {
        MessageWindowHooks hooks;
        hooks.Headless = arguments_.display == DisplayMode::Headless;
        hooks.NextScriptedInput = [this](std::vector<platform::InputEvent>& events) {
            if (!journal_.Replaying() || journal_.ReplayFinished()) {
                return false;
            }
            // The frame timer is stopped behind a box, so RunTick cannot feed the script. The box
            // takes the script's next tick itself, and the replay goes on from the following one
            // when the game resumes. Once the script is used up, false is returned.
            events = journal_.BeginTick(++tick_);
            return true;
        };
        hooks.SetSystemCursorVisible = [this](bool visible) { SetSystemCursorVisible(visible); };
        hooks.SuspendGameCursor = [this](bool suspend) {
            TGPStructure* mouse = kernel_ ? kernel_->Mouse() : nullptr;
            auto* pointer = dynamic_cast<IKernelMouse*>(mouse);
            if (mouse == nullptr || pointer == nullptr) {
                return;
            }
            // The pointer comes back only where it was shown: over the game it stays away.
            if (suspend) {
                gameCursorWasHidden_ = (mouse->KindFlags & kMouseCursorKind) != 0;
                mouse->Hide();
            } else if (!gameCursorWasHidden_) {
                mouse->Show(nullptr);
            } else {
                pointer->SetButtonDown(false);
            }
        };
        // Without a CheckInternet callback the answer is false.
        hooks.CheckInternet = [this] { return CheckInternet && CheckInternet(); };
        hooks.LinkText = kMakerPage;
        hooks.OpenLink = [] { platform::ShellOpen(kMakerPage); };
        hooks.QuitRequested = [this] { Close(); };
        messageWindow_ = std::make_unique<TDlg_GPMessage>(std::move(hooks));
    }
    // The typefaces and the language may have come since the box was made.
    MessageWindowHooks& hooks = messageWindow_->Hooks();
    hooks.Fonts = display_ ? display_->TextFonts() : nullptr;
    hooks.FontCharset = language_.FontCharset;
}

int TDlg_Zorbrix::ShowOptionsDialog() {
    if (!archive_) {
        return kModalNone;
    }
    EnsureMessageWindow();
    const OptionDialogTexts texts{texts_.Text("OptionBox_Title"), texts_.Text("CB_AutoCheck"),
                                  texts_.Text("CB_Top"),          texts_.Text("CB_UpData"),
                                  texts_.Text("L_Internet"),      texts_.Text("L_ListBif")};
    const std::filesystem::path resource = std::filesystem::path(archivePath_).parent_path();
    // The game stands still behind the dialog; its timer starts afresh afterwards.
    const bool timerWasOn = kernel_ && kernel_->Timer().Enabled();
    if (kernel_) {
        kernel_->Timer().SetEnabled(false);
    }
    int result = kModalNone;
    bool changed = false;
    try {
        // The qualified name picks the free function of the namespace; the plain name would find
        // this method.
        result = zorbrix::ShowOptionsDialog(*archive_, texts, options_, messageWindow_->Hooks(), resource,
                                            [&changed] { changed = true; });
    } catch (const std::exception& e) {
        log_.WriteLog("ShowOptionsDialog", FormatStepFailure(e));
    }
    if (changed) {
        // Shown after the dialog has closed and while the timer is still off. WinMessageBox finds
        // it stopped and leaves it so, and the game resumes only below.
        GPWinMessage(kMessageArchiveChanged, kPictureInfo, kButtonsOk);
    }
    if (kernel_ && timerWasOn) {
        kernel_->Timer().SetEnabled(true);
        kernel_->Timer().Restart();
    }
    return result;
}

int TDlg_Zorbrix::WinMessageBox(std::string_view title, std::string_view text, TGPResource* archive,
                                int buttonMode, int picture, int number) {
    EnsureMessageWindow();
    const bool timerWasOn = kernel_ && kernel_->Timer().Enabled();
    if (kernel_) {
        kernel_->Timer().SetEnabled(false);
    }
    // The game stands still behind the box; its timer starts afresh afterwards.
    auto after = [&] {
        if (kernel_ && timerWasOn) {
            kernel_->Timer().SetEnabled(true);
            kernel_->Timer().Restart();
        }
        // This message ends the program whichever button was used, and also when showing it
        // failed.
        if (number == kWindowMessageEndsProgram) {
            Close();
        }
    };
    int result = kModalNone;
    try {
        result = messageWindow_->WinMessageBox(title, text, archive, buttonMode, picture, number);
    } catch (...) {
        // The timer has to come back even if the box throws, so the same steps run here before the
        // exception goes on to the caller.
        after();
        throw;
    }
    after();
    return result;
}

// Looks up title and text by number, so number 10 uses "Title_Message_10" and "Message_10"; the
// about box makes its text from the version data. Failures end here in the log and give
// kModalNone, which callers can treat like an unanswered box.
int TDlg_Zorbrix::GPWinMessage(int number, int picture, int buttonMode,
                               const std::vector<std::string>& arguments) {
    try {
        const std::string title = texts_.Text("Title_Message_" + std::to_string(number));
        std::string text;
        if (number == kWindowMessageAbout) {
            text = version_.ProductName + "\n\nVersion " + version_.ProductVersion + "\n\n" +
                   version_.FileVersionText + "\n\n";
        } else {
            const std::string format = texts_.Text("Message_" + std::to_string(number));
            // A text that does not take the arguments is shown as it is.
            text = FormatTexts(format, arguments).value_or(format);
        }
        return WinMessageBox(title, text, archive_.get(), buttonMode, picture, number);
    } catch (const std::exception& e) {
        log_.WriteLog("GPWinMessage", FormatStepFailure(e));
        return kModalNone;
    }
}

void TDlg_Zorbrix::Close1Click() {
    // Only OK ends the game; a box that could not be shown gives kModalNone and the game goes on.
    if (GPWinMessage(kMessageExit, kPictureExit, kButtonsOkCancel) == kModalOk) {
        Close();
    }
}

void TDlg_Zorbrix::Close() {
    terminated_ = true;
    if (kernel_) {
        // A tick the timer hands over before the loop ends must not move the world on.
        kernel_->Paused = true;
    }
    // A headless run has no loop_ and watches terminated_ instead. Close may be called from inside
    // a tick, so nothing is freed here.
    if (loop_) {
        loop_->Quit();
    }
}

void TDlg_Zorbrix::PowerBroadcast(int notification) {
    // Other notifications are ignored. The minimised_ flag is cleared again when the window is
    // activated or another start asks for the game.
    if (notification == kPowerQuerySuspend || notification == kPowerSuspend) {
        minimised_ = true;
        if (display_) {
            display_->SetActive(false);
        }
        if (kernel_) {
            kernel_->Timer().SetAppActive(false);
        }
    }
}

int TDlg_Zorbrix::Run() {
    // A start that ended early leaves nothing to run; the exit code is 1 if a fatal error set it.
    if (terminated_ || !kernel_ || !video_) {
        return exitCode_;
    }
    if (!arguments_.inputScript.empty()) {
        try {
            // The script and the recording are set up before the first pass of either loop, so
            // both begin with the first tick.
            journal_.StartReplay(platform::readInputScriptFile(arguments_.inputScript));
        } catch (const std::exception& e) {
            Message("Input script", e.what());
            return 1;
        }
    }
    if (!arguments_.record.empty()) {
        // An existing recording is emptied at once, before it is known whether this run will get
        // far.
        auto out = std::make_unique<std::ofstream>(arguments_.record, std::ios::trunc);
        if (!*out) {
            Message("Record", "cannot write '" + arguments_.record + "'");
            return 1;
        }
        journal_.StartRecording(std::move(out));
    }
    if (arguments_.display == DisplayMode::Headless) {
        // A headless run with neither a limit nor a script would never end, so it gets 100 ticks.
        // With a script alone it ends when the replay is finished.
        if (!arguments_.ticks && arguments_.inputScript.empty()) {
            arguments_.ticks = kHeadlessDefaultTicks;
        }
        platform::MainThreadHandover& handover = kernel_->Timer().Handover();
        platform::PlatformEvents events;
        while (!terminated_) {
            events.clear();
            video_->PollEvents(events);
            for (const platform::InputEvent& e : events.input) {
                journal_.Submit(e);
            }
            // Ticks are handed over by the timer and run here on the main thread. When none is
            // waiting, the loop sleeps for up to a millisecond instead of spinning.
            if (!handover.RunPending()) {
                handover.WaitPending(std::chrono::milliseconds(1));
            }
            PollInstance();
            // A given tick limit takes precedence: the run then continues past the end of the
            // script until RunTick reaches the limit.
            if (!arguments_.ticks && journal_.ReplayFinished()) {
                Close();
            }
        }
    } else {
        loop_ = std::make_unique<platform::FrameLoop>(*video_, journal_, kernel_->Timer());
        // Heard while the window is inactive too, when the frame timer does not tick.
        loop_->OnEachPass = [this] { PollInstance(); };
        loop_->onWindowEvent = [this](platform::WindowEvent event) {
            if (event == platform::WindowEvent::Activated) {
                display_->SetActive(true);
                minimised_ = false;
                FormActivate();
            } else if (event == platform::WindowEvent::Deactivated) {
                display_->SetActive(false);
            }
        };
        // Close can quit a loop only once loop_ exists, so an earlier request to end is passed on
        // here.
        if (terminated_) {
            loop_->Quit();
        }
        loop_->Run();
        // The loop may also end without Close; the flag makes any late tick return at once.
        terminated_ = true;
    }
    if (kernel_) {
        // Stopped before the digest and the snapshot, so that both describe the same final state.
        kernel_->Timer().SetEnabled(false);
    }
    if (arguments_.digest && kernel_) {
        std::cout << "ticks " << ticksRun_ << " condition " << static_cast<int>(kernel_->Condition)
                  << " form "
                  << (kernel_->ActiveForm != nullptr ? kernel_->ActiveForm->Name : std::string("-"))
                  << " score " << FieldValue(GameFields().fd_Count) << " level "
                  << FieldValue(GameFields().fd_Level) << " lives " << FieldValue(GameFields().fd_Life)
                  << "\n"
                  << kernel_->DigestLine() << std::endl;
    }
    if (!arguments_.snapshot.empty() && !platform::writeSnapshot(*video_, arguments_.snapshot)) {
        Message("Snapshot", "cannot write '" + arguments_.snapshot + "'");
        // A snapshot that cannot be written turns an otherwise good run into exit code 1.
        exitCode_ = 1;
    }
    return exitCode_;
}

// Takes the program down in a fixed order, once, and only if FormCreate was entered; both an
// explicit call and the destructor may come here.
void TDlg_Zorbrix::FormDestroy() {
    if (!created_ || destroyed_) {
        return;
    }
    destroyed_ = true;
    try {
        // OnShutdown still finds the kernel and the archive alive, whereas OnDestroyed below runs
        // when both are normally gone.
        if (kernel_ && OnShutdown) {
            OnShutdown(*this);
        }
        // Options that were never loaded are not saved, so a start that stopped early leaves the
        // stored settings alone.
        if (registry_ && options_.Loaded) {
            SaveOptionsProject(*registry_, version_, options_, language_.LangCode, log_);
        }
        if (kernel_) {
            kernel_->Timer().SetEnabled(false);
        }
        // The loop is tied to the kernel's timer: it goes first.
        loop_.reset();
        messageWindow_.reset();
        // The kernel holds plain pointers to the archive, so it is freed before the archive.
        kernel_.reset();
        archive_.reset();
    } catch (const std::exception& e) {
        log_.LogException(e);
    }
    // A separate try block, so that OnDestroyed is called even when a step above threw.
    try {
        if (OnDestroyed) {
            OnDestroyed(*this);
        }
    } catch (const std::exception& e) {
        log_.LogException(e);
    }
    log_.WriteLog("----------------- END SESSION: ", SessionDateTime());
}

}  // namespace zorbrix
