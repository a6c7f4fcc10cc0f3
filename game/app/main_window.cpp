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
#include "game/startup/project_dir.h"
#include "gui/interfaces_stream.h"
#include "platform/video/message_box.h"
#include "platform/video/timer_environment.h"
#include "platform/video/virtual_keys.h"
#include "sound/kernel_sound.h"

namespace zorbrix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kInstanceName = "zorbrix";
constexpr std::uint32_t kHeadlessDefaultTicks = 100;
constexpr std::uint32_t kHeadlessDefaultSeed = 1;
// The mouse cursor sprite is drawn over everything.
constexpr std::uint32_t kMouseCursorKind = 0x80000;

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
    cursorHidden_ = !visible;
    if (video_) {
        video_->setSystemCursorVisible(visible);
    }
}

bool TDlg_Zorbrix::FormCreate() {
    created_ = true;
    std::string folderProblem;
    locations_ = ResolveGameFolders(environment_.programDir, &folderProblem);
    dirs_ = platform::ProgramFoldersFor(WithSlash(locations_.gameDir));
    log_ = ProgramLog(locations_.gameDir);
    log_.WriteLog("----------------- BEGIN SESSION: ", SessionDateTime());
    if (!folderProblem.empty()) {
        log_.WriteLog("GameFolder", folderProblem);
    }

    ErrorUi ui;
    ui.frameTimerEnabled = [this] { return kernel_ && kernel_->Timer().enabled(); };
    ui.setFrameTimerEnabled = [this](bool on) {
        if (kernel_) {
            kernel_->Timer().setEnabled(on);
        }
    };
    ui.isFullScreen = [this] { return video_ && video_->fullScreen(); };
    ui.leaveFullScreen = [this] {
        if (video_) {
            video_->setFullScreen(false);
        }
    };
    ui.showSystemCursor = [this] { SetSystemCursorVisible(true); };
    ui.messageBox = [this](std::string_view title, std::string_view text) { Message(title, text); };
    ui.endProgram = [this] {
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
        options_.Bif.clear();
        return false;
    }
    try {
        archive_ = std::make_unique<TGPResource>(archivePath_, FileMode::fmShareDenyNone);
    } catch (const std::exception& e) {
        log_.WriteLog("TGPResource.Create", FormatStepFailure(e));
    }
    if (!archive_ || archive_->ReadStatus() != 0) {
        errors_->ShowError(ErrorReporter::kFatal, kMessageCannotOpen, archiveName_);
        options_.Bif.clear();
        archive_.reset();
        return false;
    }
    log_.WriteLog("TGPResource.Create: ", "");
    texts_ = GameTexts(archive_.get(), language_.LangCode);
    if (auto tables = archive_->ItemReader("Strings", "PixSetGP")) {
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
    log_.WriteLog("Video: ", std::string(video_->presentPath()));
    video_->setSystemCursorVisible(!cursorHidden_);
    display_ = std::make_unique<GameDisplay>(*video_, input_);
    try {
        auto fonts = std::make_unique<platform::FontLibrary>();
        fonts->addFontFolder(dirs_.FontsDir);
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
            return {800, 600};
        }
        // The desktop is known once the video backend runs; a window needs no full screen.
        try {
            CreateVideo(arguments_.display == DisplayMode::FullScreen);
        } catch (const std::exception& e) {
            log_.WriteLog("TDXDraw.Initialize", FormatStepFailure(e));
            return {0, 0};
        }
        const platform::DisplaySize size = video_->desktopSize();
        return {size.width, size.height};
    };
    hooks.initDisplay = [this] {
        if (!video_) {
            CreateVideo(arguments_.display == DisplayMode::FullScreen);
        }
    };
    const std::vector<std::string> languageArgs = arguments_.languageArguments();
    SystemCheckResult result = CheckSystem(hooks, *errors_, options_.Language, languageArgs);
    language_ = result.language;
    if (display_) {
        display_->SetFontCharset(language_.FontCharset);
    }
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
    kernel_->Timer().setExceptionHandler([this](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            log_.LogException(e);
        } catch (...) {
            log_.LogException("unknown", "an error without a message");
        }
    });

    interfaceHeader_ = TStreamHeader::Make(kInterfaceStreamVersion);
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
                TBaseInterfacesStream reader({}, 0, interfaceHeader_, kernel_.get(), EventTarget,
                                             archive_.get());
            }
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
            kernel_->SetCondition(ck_MainInterface);
            auto mouse = std::make_unique<TGPMouse>(*kernel_, 1);
            mouse->KindFlags |= kMouseCursorKind;
            kernel_->SetMouse(std::move(mouse));
            kernel_->ScreenOriginX = 0;
            kernel_->ScreenOriginY = 0;
            if (kernel_->ShowForm("Zorbrix_Logo", nullptr) == nullptr) {
                if (TGPStructure* main = kernel_->ShowForm("MainPanel", nullptr)) {
                    kernel_->CenterCursorOn(*main);
                }
            }
            TGPField*& difficulty = GameFields().fd_Difficulty;
            if (difficulty == nullptr) {
                kernel_->Data().AddField(nullptr, TGPFieldType::ftInteger, difficulty);
            }
            SetValue(difficulty, 1);
            kernel_->Start();
            kernel_->Timer().setOnTimer([this](TGPTimer&) { RunTick(); });
        } catch (const std::exception& e) {
            std::string detail = FormatStepFailure(e);
            if (const std::string where = InterfaceErrorDetail(e); !where.empty()) {
                detail += " (" + where + ")";
            }
            log_.WriteLog("CreateGameKernel", detail);
            errors_->ShowError(ErrorReporter::kFatal, kMessageFormsFailed, "BIF");
        }
    }
    log_.WriteLog("CreateGameKernel", "");
}

void TDlg_Zorbrix::HandleTypedInput(const std::vector<platform::InputEvent>& events) {
    for (const platform::InputEvent& e : events) {
        if (e.kind == platform::InputEvent::Kind::KeyDown) {
            if (e.code == platform::vk::Return && (e.modifiers & platform::kModAlt) != 0 && video_ &&
                arguments_.display != DisplayMode::Headless) {
                video_->setFullScreen(!video_->fullScreen());
                continue;
            }
            std::int32_t key = e.code;
            const std::uint32_t shift = (e.modifiers & platform::kModShift) != 0 ? kShiftState : 0;
            const bool toControl =
                kernel_->FocusControl != nullptr &&
                (kernel_->Condition == ck_Interface || kernel_->Condition == ck_MainInterface);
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
        }
    }
}

void TDlg_Zorbrix::RunTick() {
    if (terminated_ || !kernel_) {
        return;
    }
    ++tick_;
    if (instance_) {
        // Another start of the game asks this one to come forward or to end.
        for (const platform::InstanceMessage m : instance_->Poll()) {
            if (m == platform::InstanceMessage::Terminate) {
                Close();
                return;
            }
            minimised_ = false;
        }
    }
    const std::vector<platform::InputEvent>& events = journal_.beginTick(tick_);
    input_ = journal_.state();
    HandleTypedInput(events);
    kernel_->Tick();
    ++ticksRun_;
    if (arguments_.digestEveryTick) {
        std::cout << kernel_->DigestLine() << '\n';
    }
    if (AfterTick) {
        AfterTick(*this);
    }
    if (arguments_.ticks && ticksRun_ >= *arguments_.ticks) {
        Close();
    }
}

void TDlg_Zorbrix::Close() {
    terminated_ = true;
    if (kernel_) {
        // A tick the timer hands over before the loop ends must not move the world on.
        kernel_->Paused = true;
    }
    if (loop_) {
        loop_->quit();
    }
}

void TDlg_Zorbrix::PowerBroadcast(int notification) {
    if (notification == kPowerQuerySuspend || notification == kPowerSuspend) {
        minimised_ = true;
        if (display_) {
            display_->SetActive(false);
        }
        if (kernel_) {
            kernel_->Timer().setAppActive(false);
        }
    }
}

int TDlg_Zorbrix::Run() {
    if (terminated_ || !kernel_ || !video_) {
        return exitCode_;
    }
    if (!arguments_.inputScript.empty()) {
        try {
            journal_.startReplay(platform::readInputScriptFile(arguments_.inputScript));
        } catch (const std::exception& e) {
            Message("Input script", e.what());
            return 1;
        }
    }
    if (!arguments_.record.empty()) {
        auto out = std::make_unique<std::ofstream>(arguments_.record, std::ios::trunc);
        if (!*out) {
            Message("Record", "cannot write '" + arguments_.record + "'");
            return 1;
        }
        journal_.startRecording(std::move(out));
    }
    if (arguments_.display == DisplayMode::Headless) {
        if (!arguments_.ticks && arguments_.inputScript.empty()) {
            arguments_.ticks = kHeadlessDefaultTicks;
        }
        platform::MainThreadHandover& handover = kernel_->Timer().handover();
        platform::PlatformEvents events;
        while (!terminated_) {
            events.clear();
            video_->pollEvents(events);
            for (const platform::InputEvent& e : events.input) {
                journal_.submit(e);
            }
            if (!handover.runPending()) {
                handover.waitPending(std::chrono::milliseconds(1));
            }
            if (!arguments_.ticks && journal_.replayFinished()) {
                Close();
            }
        }
    } else {
        loop_ = std::make_unique<platform::FrameLoop>(*video_, journal_, kernel_->Timer());
        loop_->onWindowEvent = [this](platform::WindowEvent event) {
            if (event == platform::WindowEvent::Activated) {
                display_->SetActive(true);
                minimised_ = false;
                FormActivate();
            } else if (event == platform::WindowEvent::Deactivated) {
                display_->SetActive(false);
            }
        };
        if (terminated_) {
            loop_->quit();
        }
        loop_->run();
        terminated_ = true;
    }
    if (kernel_) {
        kernel_->Timer().setEnabled(false);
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
        exitCode_ = 1;
    }
    return exitCode_;
}

void TDlg_Zorbrix::FormDestroy() {
    if (!created_ || destroyed_) {
        return;
    }
    destroyed_ = true;
    try {
        if (registry_ && options_.Loaded) {
            SaveOptionsProject(*registry_, version_, options_, language_.LangCode, log_);
        }
        if (kernel_) {
            kernel_->Timer().setEnabled(false);
        }
        // The loop is tied to the kernel's timer: it goes first.
        loop_.reset();
        kernel_.reset();
        archive_.reset();
    } catch (const std::exception& e) {
        log_.LogException(e);
    }
    log_.WriteLog("----------------- END SESSION: ", SessionDateTime());
}

}  // namespace zorbrix
