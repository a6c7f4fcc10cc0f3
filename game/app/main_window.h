#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/stream/pixset_names.h"
#include "engine/stream/stream_header.h"
#include "game/app/game_arguments.h"
#include "game/app/game_display.h"
#include "game/app/game_folders.h"
#include "game/app/game_texts.h"
#include "game/app/project_options.h"
#include "game/startup/check_system.h"
#include "game/startup/program_log.h"
#include "game/startup/show_error.h"
#include "game/startup/version_info.h"
#include "platform/system/program_folders.h"
#include "platform/system/registry.h"
#include "platform/system/single_instance.h"
#include "platform/video/frame_loop.h"
#include "platform/video/input_journal.h"
#include "platform/video/input_state.h"
#include "platform/video/video_backend.h"

namespace zorbrix {

class TGPKernel;
class TGPResource;
class TDlg_GPMessage;
class IEventTarget;
class TScriptReports;
namespace platform {
class AudioDevice;
}
struct InterfaceStream;

// The content archive this edition opens, and the save archive's name in "Resource".
inline constexpr const char* kContentArchiveName = "Demo2.bif";
inline constexpr const char* kSaveArchiveName = "SaveGames.sav";
inline constexpr int kSaveArchiveLastSlot = 6;
// The system messages of start-up.
inline constexpr int kMessageCannotOpen = 0;
inline constexpr int kMessageFormsFailed = 2;
inline constexpr int kMessageBadLevelStream = 3;
// Power notifications: a suspend is asked for, a suspend happens.
inline constexpr int kPowerQuerySuspend = 0;
inline constexpr int kPowerSuspend = 4;

// What the run needs from outside that tests replace.
struct WindowEnvironment {
    std::filesystem::path programDir;   // the executable's folder
    std::filesystem::path registryDir;  // empty: the user's registry store
    std::filesystem::path runtimeDir;   // empty: the single-instance folder of the user
    std::ostream* errors = nullptr;     // where messages go besides the log (standard error)
};

// The main window: start-up, the engine's creation when first shown, the run and the orderly
// shutdown. The game's menus and rules hang off the kernel it creates.
class TDlg_Zorbrix {
public:
    TDlg_Zorbrix(GameArguments arguments, WindowEnvironment environment);
    ~TDlg_Zorbrix();
    TDlg_Zorbrix(const TDlg_Zorbrix&) = delete;
    TDlg_Zorbrix& operator=(const TDlg_Zorbrix&) = delete;

    // The start-up steps until the content archive is open; false when the program ends
    // instead (another instance runs, a check failed, the archive is missing or damaged).
    bool FormCreate();
    // Builds the engine once and starts the kernel (CreateGameKernel).
    void FormShow();
    void FormActivate();
    // Runs the game until it ends; returns the process exit code.
    int Run();
    // The orderly shutdown; runs whatever exists, once.
    void FormDestroy();

    // The windowed message box: title "Title_Message_<n>" and text "Message_<n>" (formatted with
    // the arguments; a text that does not take them is shown as it is) in a modal window of its
    // own, with the picture "MessageImage_<picture>"; buttons by mode: -1 none usable, 0 OK,
    // odd OK and Cancel. Returns 1 OK, 2 Cancel, 0 when the box could not be shown (callers take
    // it as Cancel). Usable from start-up on, once the content archive is open; headless, the
    // input script answers it.
    int GPWinMessage(int number, int picture, int buttonMode, const std::vector<std::string>& arguments = {});
    // The internet switches and the content archive's choice; OK keeps them in Options().
    int ShowOptionsDialog();
    int WinMessageBox(std::string_view title, std::string_view text, TGPResource* archive, int buttonMode,
                      int picture, int number);
    // The exit question in a window: OK closes the main window.
    void Close1Click();
    // The connection test of the windowed box's message 37 (the internet library's).
    std::function<bool()> CheckInternet;
    TDlg_GPMessage* MessageWindow() const { return messageWindow_.get(); }

    // A power notification: a suspend minimises the window.
    void PowerBroadcast(int notification);
    // Asks the run to end after the current tick (the main window closes).
    void Close();

    int ExitCode() const { return exitCode_; }
    bool Terminated() const { return terminated_; }
    bool Minimised() const { return minimised_; }

    // Parts the game's flow uses.
    ProgramLog& Log() { return log_; }
    ErrorReporter& Errors() { return *errors_; }
    TGPKernel* Kernel() const { return kernel_.get(); }
    TGPResource* Archive() const { return archive_.get(); }
    // The content archive's file, where the configuration records are written back.
    const std::string& ArchivePath() const { return archivePath_; }
    const GameTexts& Texts() const { return texts_; }
    const LanguageChoice& Language() const { return language_; }
    // What the start-up check learned of the machine (kept from the check).
    const platform::TSystemInfoRecord& SystemInfo() const { return systemInfo_; }
    const platform::ProgramFolders& Folders() const { return dirs_; }
    const GameFolders& Locations() const { return locations_; }
    const TVSFillFileInfo& Version() const { return version_; }
    const std::string& Caption() const { return caption_; }
    const ProjectOptions& Options() const { return options_; }
    // The user's registry store once start-up has opened it (components are found there).
    const platform::Registry* UserRegistry() const { return registry_ ? &*registry_ : nullptr; }
    ProjectOptions& EditOptions() { return options_; }
    platform::Registry* RegistryStore() { return registry_ ? &*registry_ : nullptr; }
    const std::string& CurrentVersion() const { return currentVersion_; }
    const std::filesystem::path& ExecutableDir() const { return environment_.programDir; }
    platform::VideoBackend* Video() const { return video_.get(); }
    platform::InputJournal& Journal() { return journal_; }
    const GameArguments& Arguments() const { return arguments_; }
    std::uint64_t TicksRun() const { return ticksRun_; }

    // Called after every tick of the run (tests, the end-to-end script's checks).
    std::function<void(TDlg_Zorbrix&)> AfterTick;
    // Called after every tick of the game, before AfterTick (the internet features' steps).
    std::function<void(TDlg_Zorbrix&)> OnGameTick;
    // Called in the shutdown once the kernel and the archive are gone (downloaded updates).
    std::function<void(TDlg_Zorbrix&)> OnDestroyed;
    // Called once the kernel exists and before it starts: the game's flow binds its handlers.
    std::function<void(TDlg_Zorbrix&)> OnKernelCreated;
    // The target the forms bind their events to (the game's flow).
    IEventTarget* EventTarget = nullptr;
    // Builds the live forms from the interface stream into the kernel; throws when it cannot.
    std::function<void(const InterfaceStream&)> BuildForms;
    // A key pressed on the window, after the kernel had it (the pause keys).
    std::function<void(int vk)> OnWindowKey;
    // A key pressed while a control had the focus (an edit takes its keys).
    std::function<void(int vk)> OnKeyToControl;
    // A mouse button pressed or released on the window.
    std::function<void(bool down, platform::MouseButton button)> OnMouseButton;
    // A joystick event of the tick's input.
    std::function<void(const platform::InputEvent& event)> OnJoystickInput;
    // The engine is built (forms, sound, music): the configuration records are loaded.
    std::function<void(TDlg_Zorbrix&)> OnEngineBuilt;
    // The orderly shutdown, while the kernel still exists: the configuration is written back.
    std::function<void(TDlg_Zorbrix&)> OnShutdown;

private:
    bool CheckTheSystem();
    void CreateVideo(bool fullScreen);
    void CreateGameKernel();
    void RunTick();
    void ReleaseUnusedMemory();
    // Takes the messages of a later start of the game: come to the front, or end.
    void PollInstance();
    void HandleTypedInput(const std::vector<platform::InputEvent>& events);
    void Message(std::string_view title, std::string_view text);
    void SetSystemCursorVisible(bool visible);

    GameArguments arguments_;
    WindowEnvironment environment_;
    GameFolders locations_;
    platform::ProgramFolders dirs_;
    ProgramLog log_;
    std::unique_ptr<ErrorReporter> errors_;
    TVSFillFileInfo version_;
    std::string caption_ = "Zorbrix";
    std::unique_ptr<platform::SingleInstance> instance_;
    std::optional<platform::Registry> registry_;
    ProjectOptions options_;
    LanguageChoice language_;
    platform::TSystemInfoRecord systemInfo_;
    GameTexts texts_;
    std::string currentVersion_;
    std::string archiveName_;
    std::string archivePath_;
    std::unique_ptr<TGPResource> archive_;
    PixSetNames names_;
    TStreamHeader interfaceHeader_ = TStreamHeader::Make(1);

    std::unique_ptr<platform::VideoBackend> video_;
    platform::InputJournal journal_;
    // The input of the current tick, as the kernel and the display read it.
    platform::InputState input_;
    std::unique_ptr<GameDisplay> display_;
    std::shared_ptr<platform::AudioDevice> audio_;
    std::shared_ptr<TScriptReports> scriptReports_;
    std::unique_ptr<TGPKernel> kernel_;
    std::unique_ptr<platform::FrameLoop> loop_;
    std::unique_ptr<TDlg_GPMessage> messageWindow_;
    void EnsureMessageWindow();
    bool gameCursorWasHidden_ = false;
    bool kernelCreated_ = false;
    bool created_ = false;
    bool destroyed_ = false;
    bool terminated_ = false;
    bool minimised_ = false;
    bool cursorHidden_ = false;
    int exitCode_ = 0;
    std::uint32_t tick_ = 0;
    std::uint64_t ticksRun_ = 0;
};

}  // namespace zorbrix
