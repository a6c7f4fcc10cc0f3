// The game's internet features against the real internet library and a real game server on
// loopback: the component's creation step by step, the result of a game played to its end on
// the world top list, and the update check with signed downloads, their installation after a
// restart, refused and incomplete downloads and a cancelled one.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/kernel/gp_kernel.h"
#include "engine/rules/autopilot.h"
#include "engine/stream/data_fields.h"
#include "game/app/game_flow.h"
#include "game/app/game_harness.h"
#include "game/app/game_menus.h"
#include "game/app/game_rules.h"
#include "game/app/internet_in_game.h"
#include "game/app/main_window.h"
#include "game/startup/project_dir.h"
#include "game/startup/version_info.h"
#include "platform/signature/file_signature.h"
#include "platform/system/class_registration.h"
#include "platform/system/component_server.h"
#include "platform/system/registry_ini_file.h"
#include "platform/video/virtual_keys.h"
#include "server/running_server.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;
namespace vk = platform::vk;
using server::testing::RunningServer;
using test::KeyPresser;

// Plays headless games by simulated key presses against servers on loopback and checks the
// dialogs, the files on disk, the log and the top list page that result. Except for the plain text
// tests, a test prepares the registry options and the server data first and then starts the game,
// whose per-tick callback looks at the name of the shown form and presses a key, records state or
// closes the window. Dialogs and flows exist only during a run, so callbacks copy what the
// expectations need afterwards. The registry store is shared by the whole suite, while data
// folders and signing keys belong to one test.
constexpr std::uint64_t kTickLimit = 60000;

// Makes missing parent folders and replaces earlier content. The stream is a temporary, so the
// file is closed when the statement ends and the next step can read or run it.
void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ShownName(const TGPKernel& kernel) {
    return test::ShownForm(kernel);
}

// A game run's own folders, the library registered in its registry store and the options set.
class InternetGame : public ::testing::Test {
protected:
    // The library keeps the registry store it first saw for as long as it is loaded, so every
    // run of this process shares one store; each test sets all the options it relies on.
    static void SetUpTestSuite() {
        // The folder has to exist before the environment variable is set from its path.
        store_ = std::make_unique<test::TempFolder>();
        ::setenv("ZORBRIX_CONFIG_DIR", (store_->Path() / "config").c_str(), 1);
    }
    static void TearDownTestSuite() { store_.reset(); }

    void SetUp() override {
        ASSERT_FALSE(test::BuildBinDir().empty());
        config_ = store_->Path() / "config";
        fs::create_directories(harness_.Path() / "run");
        // Replaces the folder's mode, so that only the owner has access.
        fs::permissions(harness_.Path() / "run", fs::perms::owner_all);
        ::setenv("XDG_DATA_HOME", (harness_.Path() / "data").c_str(), 1);
        opened_ = harness_.Path() / "opened.txt";
        const fs::path opener = harness_.Path() / "opener.sh";
        // The script appends its first argument as one line to opened.txt, so a test can read
        // which files were handed to the opener and how often, and no real viewer starts.
        WriteFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened_.string() + "'\n");
        // A file written through a stream is not executable, and the script has to be started as a
        // program.
        fs::permissions(opener, fs::perms::owner_all);
        ::setenv("ZORBRIX_OPENER", opener.c_str(), 1);
        // A proxy set in the caller's environment could draw the loopback requests away from the
        // test server. Both spellings are in use, so both are cleared.
        for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"}) {
            ::unsetenv(v);
        }
        // A new pair for each test: the public half goes into the game's options, the secret half
        // into the server's key file.
        keys_ = platform::GenerateSigningKeyPair();
    }

    // The canonical path is absolute and free of symbolic links, and resolving it throws if the
    // library file does not exist.
    void Register() {
        std::string error;
        ASSERT_EQ(platform::RegisterServer(fs::canonical(test::BuildBinDir() / "libNetquill.so"), &error),
                  platform::S_OK)
            << error;
    }

    // Writes into the section named after the product, below the company's key, in the shared
    // store. A value stays there for later tests until something overwrites it.
    void SetOption(const std::string& name, const std::string& value) {
        platform::Registry registry(config_);
        const TVSFillFileInfo& version = ProgramVersionInfo();
        platform::RegistryIniFile ini(registry, ProductRegistryKey(version.CompanyName));
        ini.WriteString(version.ProductName, name, value);
    }
    // A literal 0 selects this overload, since int is an exact match and a string would need a
    // conversion.
    void SetOption(const std::string& name, int value) {
        platform::Registry registry(config_);
        const TVSFillFileInfo& version = ProgramVersionInfo();
        platform::RegistryIniFile ini(registry, ProductRegistryKey(version.CompanyName));
        ini.WriteInteger(version.ProductName, name, value);
    }
    // Sets the whole group of options at once, because values from an earlier test may still be in
    // the store. The automatic check is switched off here, so a test that wants it has to switch
    // it on after this call.
    void UseServer(int port, bool topList, int timeOutMs = 5000) {
        SetOption("CheckInternet", 1);
        SetOption("InsertTopList", topList ? 1 : 0);
        SetOption("AutoUpDate", 0);
        SetOption("GameServer", "127.0.0.1:" + std::to_string(port));
        SetOption("ServerTimeOut", timeOutMs);
        // Must match the secret key that ServerData writes for the server, or the game would
        // refuse each signed download.
        SetOption("UpdatePublicKey", platform::KeyToHex(keys_.publicKey));
        // What an installation records: without a content version nothing is checked.
        SetOption("CurrentVersion", "1.00");
    }

    // The server's update folder with a signing key beside it.
    fs::path ServerData() {
        const fs::path data = harness_.Path() / "server";
        fs::create_directories(data / "updates" / "files");
        WriteFile(harness_.Path() / "sign.key", platform::KeyToHex(keys_.secretKey) + "\n");
        return data;
    }
    // Names the key file that ServerData writes, so that method has to run first; its result is
    // the folder to pass in.
    server::ServerSettings SignedServer(const fs::path& data) {
        server::ServerSettings s;
        s.dataDir = data;
        s.signKeyFile = harness_.Path() / "sign.key";
        return s;
    }

    // Runs the game to the main menu, then `atMenu` once there each tick until it returns true,
    // then the window closes.
    struct Run {
        // Stays at -1 unless the game returns an exit code.
        int exitCode = -1;
        std::uint64_t ticks = 0;
        std::string errors;
    };
    // Skips both logos with Space and hands each other idle tick to the callback. That includes
    // ticks on other forms, such as a message box or the new game list, so a callback has to look
    // at the form's name itself.
    Run ToMainMenu(const std::function<bool(TDlg_Zorbrix&, GameFlow&, KeyPresser&)>& atMenu) {
        GameArguments arguments;
        arguments.ticks = static_cast<std::uint32_t>(kTickLimit);
        Run r;
        r.exitCode = RunGame(arguments, [&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
            // Stored before the early return below, so it ends up as the last tick seen even while
            // keys were still being played.
            r.ticks = w.TicksRun();
            // A key press takes several ticks to play out. Waiting for it keeps the same form from
            // getting a second press before it has reacted to the first.
            if (keys.Busy() || w.Terminated()) {
                return;
            }
            const std::string name = ShownName(*w.Kernel());
            // The first logo is left alone up to tick 20. Those ticks fall through to the last
            // branch, where the name test keeps them away from the callback.
            if (name == "Zorbrix_Logo" && w.TicksRun() > 20) {
                keys.Press(w.Journal(), vk::Space);
            } else if (name == "Zorbrix2_Logo_") {
                keys.Press(w.Journal(), vk::Space);
            } else if (name != "Zorbrix_Logo" && atMenu(w, flow, keys)) {
                w.Close();
            }
        });
        // The stream belongs to the test and is not cleared, so after a second run this text also
        // holds the errors of the first.
        r.errors = errors_.str();
        return r;
    }

    // Runs the game to the main menu and starts the update check there once, after `before`
    // (may be empty); the offer of files that the check brings is confirmed and marks
    // `offerSeen`. Every other tick goes to `then` until it returns true.
    Run CheckForUpdates(bool& offerSeen, const std::function<void(UpdateFlow&)>& before,
                        const std::function<bool(TDlg_Zorbrix&, UpdateFlow&, KeyPresser&)>& then) {
        // Lives outside the callback, so the check is started on the first menu tick only and
        // later visits to the menu go to the caller's function.
        bool asked = false;
        return ToMainMenu([&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
            UpdateFlow& updates = flow.Internet()->Updates();
            const std::string name = ShownName(*w.Kernel());
            if (!asked && name == "MainPanel") {
                asked = true;
                // Runs ahead of the click, so a progress handler installed here is in place before
                // the check begins.
                if (before) {
                    before(updates);
                }
                updates.UpDataClick();
                return false;
            }
            // A box with the check running and no download dialog open is the offer. Boxes that
            // appear after the check has ended do not match and go to the caller's function.
            if (name == "MessageBox" && !updates.Dialog() && updates.Running()) {
                offerSeen = true;
                keys.Press(w.Journal(), vk::Return);
                return false;
            }
            return then(w, updates, keys);
        });
    }

    // Runs the game headless in this test's folders with the shared registry store.
    int RunGame(GameArguments arguments,
                const std::function<void(TDlg_Zorbrix&, GameFlow&, KeyPresser&)>& onTick) {
        WindowEnvironment environment;
        environment.programDir = test::BuildBinDir();
        environment.registryDir = config_;
        environment.runtimeDir = harness_.Path() / "run";
        // The run writes through this pointer, so the stream has to outlive it; as a fixture
        // member it does.
        environment.errors = &errors_;
        return test::RunHeadlessGame(std::move(arguments), environment, onTick);
    }
    fs::path GameResource() const { return harness_.Path() / "data/zorbrix/Resource"; }

    static inline std::unique_ptr<test::TempFolder> store_;
    // Every run within one test uses this same folder, which is how a second start sees what the
    // first one installed.
    test::TempFolder harness_;
    std::ostringstream errors_;
    fs::path config_;
    fs::path opened_;
    platform::SigningKeyPair keys_;
};

TEST(InternetTexts, LanguageAndServerAddress) {
    // A three-digit language code is padded with a leading zero to four digits; one that already
    // has four stays as it is.
    EXPECT_EQ(LibraryLanguage("419"), "0419");
    EXPECT_EQ(LibraryLanguage("0407"), "0407");
    struct Case {
        const char* address;
        bool ok;
        const char* host;
        int port;
    };
    // An address without a port gets port 80. A written port has to be a whole number from 1 to
    // 65535, so 0, 65536, 8x and an empty one are refused, as are an empty host and a host with a
    // space or a slash.
    for (const Case& c :
         {Case{"127.0.0.1:8080", true, "127.0.0.1", 8080},
          Case{"scores.example.org", true, "scores.example.org", 80}, Case{"", false, "", 0},
          Case{":80", false, "", 0}, Case{"host:0", false, "", 0}, Case{"host:65536", false, "", 0},
          Case{"host:8x", false, "", 0}, Case{"host:", false, "", 0}, Case{"ho st:80", false, "", 0},
          Case{"host/../x:80", false, "", 0}}) {
        std::string host;
        std::int32_t port = 0;
        EXPECT_EQ(SplitServerAddress(c.address, host, port), c.ok) << c.address;
        // The outputs are compared only for accepted addresses; what a refused one leaves in them
        // is not part of the check.
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        }
    }
    EXPECT_EQ(DateFromText(DateText(20000)), 20000);
    // Text that is no valid date gives 0. The list covers a day that February lacks, a month 13, a
    // trailing letter and a date before 1970.
    for (const char* bad : {"", "yesterday", "2024-02-31", "2024-13-01", "2024-01-01x", "1969-12-31"}) {
        EXPECT_EQ(DateFromText(bad), 0) << bad;
    }
    // Only a lower bound, so the result does not depend on the day the test runs.
    EXPECT_GT(TodayDate(), DateFromText("2024-01-01"));
}

// Each creation step that fails leaves the library off and the game running.
TEST_F(InternetGame, EveryFailingCreationStepLeavesTheLibraryOff) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool available;
        const char* failedStep;
    };
    const fs::path gameDir = harness_.Path() / "data" / "zorbrix";
    {
        platform::Registry registry(config_);
        // An earlier test may have left the library registered in the shared store, and the first
        // case needs it to be absent.
        platform::UnregisterComponentClass(registry, netquill::CLSID_InternetGame,
                                           netquill::kInternetGameProgId);
    }
    SetOption("GameServer", "127.0.0.1:8080");
    // The cases run in this order on the same store and folders, and each builds on what the
    // earlier ones left behind. The address case registers the real library, the folder case
    // relies on that registration, and the last one only removes the obstacle. Reordering them
    // would change which step fails.
    const std::vector<Case> cases = {
        {"not registered", [] {}, false, "CreateInstance"},
        {"registered to a missing library",
         [&] {
             platform::Registry registry(config_);
             // The entry exists but points to a file that does not, so the lookup finds a class
             // and loading it fails.
             platform::ClassRegistration entry{netquill::CLSID_InternetGame, netquill::kInternetGameProgId,
                                               "gone", harness_.Path() / "gone" / "libNetquill.so"};
             ASSERT_TRUE(platform::RegisterComponentClass(registry, entry));
         },
         false, "CreateInstance"},
        {"a server address that is none",
         [&] {
             // With the real library registered the instance can be created, and the failure moves
             // on to the setup step. Port 99999 lies above the limit of 65535.
             Register();
             SetOption("GameServer", "127.0.0.1:99999");
         },
         false, "SetInternetSetup"},
        {"a download folder that cannot be made",
         [&] {
             // Restores a valid address first, so that the blocked folder is the only reason left
             // for the setup to fail.
             SetOption("GameServer", "127.0.0.1:8080");
             // A plain file that already has the folder's name keeps the folder from being made.
             WriteFile(gameDir / "UpDate", "a file where the folder belongs");
         },
         false, "SetInternetSetup"},
        {"everything in place", [&] { fs::remove(gameDir / "UpDate"); }, true, ""},
    };
    for (const Case& c : cases) {
        c.prepare();
        // Starts as the opposite of the expected value, so a run that never reaches the menu fails
        // the case instead of passing by default.
        bool available = !c.available;
        std::string failed = "?";
        bool menuAvailable = !c.available;
        const Run r = ToMainMenu([&](TDlg_Zorbrix&, GameFlow& flow, KeyPresser&) {
            available = flow.Internet()->LibraryAvailable();
            failed = flow.Internet()->Features().FailedStep();
            menuAvailable = flow.Internet()->LibraryAvailable();
            // One look is enough: the window closes on the first tick that reaches the callback.
            return true;
        });
        EXPECT_EQ(r.exitCode, 0) << c.what << r.errors;
        EXPECT_EQ(available, c.available) << c.what;
        EXPECT_EQ(menuAvailable, c.available) << c.what;
        EXPECT_EQ(failed, c.failedStep) << c.what;
    }
    // A failed creation registered the library from the program's folder for the next start.
    platform::Registry registry(config_);
    EXPECT_TRUE(platform::FindInprocServer(registry, netquill::CLSID_InternetGame));
}

// The autopilot plays; once it has points the game is let go to its end, and the result is on the
// world top list the server shows.
TEST_F(InternetGame, AGamePlayedToItsEndReachesTheWorldTopList) {
    Register();
    // This server gets no signing key, since the test posts a result and downloads nothing. Its
    // data folder is new, so the top list starts without entries.
    RunningServer server([&] {
        server::ServerSettings s;
        s.dataDir = harness_.Path() / "server";
        return s;
    }());
    UseServer(server.Port(), true);

    TAutopilot pilot;
    bool playing = false;
    bool lettingGo = false;
    bool gameOverSeen = false;
    bool placeSeen = false;
    std::int32_t score = -1;
    // Tells a place that was never read from -1, the value that LastWorldPlace is compared with
    // below.
    std::int32_t place = -2;
    std::uint64_t tick = 0;
    GameArguments arguments;
    arguments.ticks = static_cast<std::uint32_t>(kTickLimit);
    const int code = RunGame(arguments, [&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
        TGPKernel& kernel = *w.Kernel();
        platform::InputJournal& journal = w.Journal();
        tick = w.TicksRun();
        const std::string name = ShownName(kernel);
        // There are no rules until a game has been set up, so the pointer is tested before the
        // flag.
        if (flow.Rules() != nullptr && flow.Rules()->GameRunning) {
            // Keeps the highest count seen, so a later reset of the field cannot lose the final
            // score.
            score = std::max(score, test::FieldInt(GameFields().fd_Count));
        }
        // This branch handles all ticks in play and returns, so the form handling further down
        // sees only ticks outside play.
        if (kernel.Condition == ck_Play) {
            if (!playing) {
                // Attached once, on the first tick in play.
                pilot.Attach(kernel);
                playing = true;
            }
            if (!lettingGo && score > 0) {
                // Points are on the board: the last life goes with the next lost ball.
                for (const platform::InputEvent& e : pilot.Release()) {
                    journal.Submit(e);
                }
                // Comes after the release events were submitted. Detaching first could leave a key
                // down that the autopilot was holding.
                pilot.Detach();
                lettingGo = true;
                SetValue(GameFields().fd_Life, 1);
            }
            if (!lettingGo) {
                for (const platform::InputEvent& e : pilot.Produce()) {
                    journal.Submit(e);
                }
            } else if (!keys.Busy()) {
                // Even ticks press Space and odd ones Left. Nothing steers after the ball any
                // more, so it gets lost sooner or later and the last life goes with it.
                keys.Press(journal, tick % 2 == 0 ? vk::Space : vk::Left);
            }
            return;
        }
        // Play can pause while the autopilot is still attached. Letting go of its keys keeps them
        // from acting on the form that is now shown.
        if (playing && !lettingGo) {
            for (const platform::InputEvent& e : pilot.Release()) {
                journal.Submit(e);
            }
        }
        if (keys.Busy()) {
            return;
        }
        if (name == "Zorbrix_Logo" && tick > 20) {
            keys.Press(journal, vk::Space);
        } else if (name == "Zorbrix2_Logo_") {
            keys.Press(journal, vk::Space);
        } else if (name == "MainPanel" && kernel.Condition == ck_MainInterface) {
            // Before the game, Return opens the new game form. After it, the menu is left alone
            // until the place has been read, and only then is the window closed.
            if (placeSeen) {
                w.Close();
            } else if (!playing) {
                keys.Press(journal, vk::Return);
            }
        } else if (name == "NewGames") {
            keys.Press(journal, vk::Return);
        } else if (name == "MessageBox") {
            // Tells two boxes apart by their order. The first one after letting go, once
            // LastWorldPlace is no longer -1, counts as the game-over box; a box on a later idle
            // tick counts as the one with the place. The busy test above keeps the press on the
            // first box from being followed at once by a second look at it.
            if (lettingGo && flow.Internet()->LastWorldPlace() != -1 && !gameOverSeen) {
                gameOverSeen = true;  // the game-over box: the place follows it
            } else if (gameOverSeen) {
                placeSeen = true;
                place = flow.Internet()->LastWorldPlace();
            }
            keys.Press(journal, vk::Return);
        }
        if (tick > kTickLimit) {
            w.Close();
        }
    });
    ASSERT_EQ(code, 0) << errors_.str();
    ASSERT_TRUE(gameOverSeen) << "no game over within " << tick << " ticks, score " << score << " lives "
                              << test::FieldInt(GameFields().fd_Life) << " letting go " << lettingGo;
    EXPECT_TRUE(placeSeen);
    // The server began with an empty list, so the only result on it has to be first.
    EXPECT_EQ(place, 1);
    ASSERT_GT(score, 0);
    httplib::Client client = server.Client();
    auto page = client.Get("/cgi-bin/get_top.pl");
    // The result is empty when the request fails, and the lines below dereference it.
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find(std::to_string(score)), std::string::npos) << page->body;
    EXPECT_NE(page->body.find("<td>Easy</td>"), std::string::npos) << page->body;
    EXPECT_NE(page->body.find("<td>Private</td>"), std::string::npos) << page->body;
    EXPECT_EQ(page->body.find("class=\"place\">2<"), std::string::npos) << "posted twice: " << page->body;
    std::cout << "world top list: score " << score << " at place " << place << " after " << tick
              << " ticks\n";
}

// The player's answers to the update check, step by step: the offer is confirmed, then the
// dialog is confirmed or cancelled.
struct UpdateRun {
    bool offerSeen = false;
    bool dialogDone = false;
    // A copy, because the dialog itself is gone by the time the expectations run.
    TGlg_UpDate finalDialog;
    std::int32_t progressCalls = 0;
    std::int32_t lastProgress = 0;
    std::int32_t progressMax = 0;
    std::vector<std::string> refused;
    // True when the kind of the update task was 1 at the last look, which the tests take as an
    // installation waiting for the game to close.
    bool scheduled = false;
};

TEST_F(InternetGame, ASignedPackIsDownloadedAndInTheNewGameListAfterARestartATamperedOneIsRefused) {
    Register();
    const fs::path data = ServerData();
    // The bytes of a real pack, so that the menu can list the downloaded copy after the restart.
    const std::string pack = test::ReadText(test::BuildBinDir() / "Resource" / "Starter.ig");
    ASSERT_FALSE(pack.empty());
    WriteFile(data / "updates" / "files" / "Bonus.ig", pack);
    WriteFile(data / "updates" / "files" / "notes.txt", "What is new.\n");
    WriteFile(data / "updates" / "catalog.txt",
              "zorbrix||*||*||Bonus.ig||Bonus Levels||BonusPack||1.0||free||0.00||\n"
              "zorbrix||*||*||notes.txt||Release Notes||Notes||1.0||free||0.00||\n");
    UpdateRun u;
    {
        // Starts after the files and the catalogue are in place. The block ends its life before
        // the second start, which needs no server.
        RunningServer server(SignedServer(data));
        UseServer(server.Port(), false);
        bool asked = false;
        const Run r = ToMainMenu([&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
            UpdateFlow& updates = flow.Internet()->Updates();
            const std::string name = ShownName(*w.Kernel());
            if (!asked && name == "MainPanel") {
                asked = true;
                // Installed before the check starts, so no progress call is missed. The maxima are
                // kept because the values may drop again between two files.
                updates.OnProgress = [&](const TGlg_UpDate& d) {
                    ++u.progressCalls;
                    u.lastProgress = std::max(u.lastProgress, d.ProgressPosition);
                    u.progressMax = std::max(u.progressMax, d.ProgressMax);
                };
                // The main menu's update button, as the forms bind it.
                const THandler* handler = flow.PublishedHandlers().Find("On_Link_Updata_Show");
                EXPECT_NE(handler, nullptr);
                // ASSERT cannot be used in a callback that returns a value, so a missing handler
                // is reported above and skipped here.
                if (handler != nullptr) {
                    // Takes the notify kind out of the variant and calls it with the active form
                    // as sender; std::get would throw if the handler were of another kind.
                    std::get<TNotifyEvent> (*handler)(*w.Kernel()->ActiveForm);
                }
                return false;
            }
            if (name == "MessageBox" && !updates.Dialog() && updates.Running()) {
                u.offerSeen = true;
                keys.Press(w.Journal(), vk::Return);  // OK: download them
            } else if (updates.Dialog() != nullptr && !updates.Dialog()->Downloading &&
                       !updates.Dialog()->FirstTick) {
                // Reached only when the dialog is past its first tick and no longer downloading. A
                // dialog that has just opened is not downloading yet either, so one flag alone
                // could mistake it for a finished one.
                u.finalDialog = *updates.Dialog();
                u.dialogDone = true;
                keys.Press(w.Journal(), vk::Return);  // OK: install when the game closes
            }
            // Copied again on each tick, because the confirmed dialog ends the game and the last
            // values seen are the ones that remain.
            u.refused = updates.Refused();
            u.scheduled = updates.UpdateTask().Kind == 1;
            return asked && !updates.Running() && !updates.Dialog() && u.dialogDone && false;
        });
        // The confirmed dialog ends the game itself.
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        // A game that merely ran out of ticks would have reached the limit.
        EXPECT_LT(r.ticks, kTickLimit);
    }
    EXPECT_TRUE(u.offerSeen);
    ASSERT_TRUE(u.dialogDone);
    EXPECT_TRUE(u.finalDialog.OkEnabled);
    // Position 0 means that the message begins with this text.
    EXPECT_EQ(u.finalDialog.MessageText.find("Download complete"), 0u) << u.finalDialog.MessageText;
    EXPECT_TRUE(u.refused.empty());
    EXPECT_GT(u.progressCalls, 0);
    EXPECT_GT(u.lastProgress, 0);
    EXPECT_GT(u.progressMax, 0);
    EXPECT_EQ(test::ReadText(GameResource() / "Bonus.ig"), pack);
    // Only the pack goes to the resource folder. The text file stays in the download folder and is
    // handed to the opener, and the single expected line shows that this happened exactly once.
    EXPECT_FALSE(fs::exists(GameResource() / "notes.txt"));
    EXPECT_EQ(test::ReadText(opened_), (harness_.Path() / "data/zorbrix/UpDate/notes.txt").string() + "\n");

    // After the restart the new pack is offered for a new game.
    std::vector<std::string> packs;
    const Run second = ToMainMenu([&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
        const std::string name = ShownName(*w.Kernel());
        if (name == "MainPanel") {
            keys.Press(w.Journal(), vk::Return);
            return false;
        }
        if (name == "NewGames") {
            // The entries hold file names with a path, so only the last part is compared.
            for (const TSubjectRecord& s : flow.Menus()->Subjects()) {
                packs.push_back(fs::path(s.FileName).filename().string());
            }
            return true;
        }
        return false;
    });
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_NE(std::find(packs.begin(), packs.end(), "Bonus.ig"), packs.end());

    // A file changed on the server after it was signed is refused and never installed.
    WriteFile(data / "updates" / "files" / "Tampered.ig", pack);
    WriteFile(data / "updates" / "catalog.txt",
              "zorbrix||*||*||Tampered.ig||Tampered Levels||TamperedPack||1.0||free||0.00||\n");
    UpdateRun t;
    {
        // Started while the file is still intact, so the signature belongs to the unchanged bytes;
        // the file is overwritten only afterwards.
        RunningServer server(SignedServer(data));
        std::string changed = pack;
        // Flips the lowest bit of the middle byte. In a pack of 1000 bytes that is byte 500: the
        // length stays the same, so a check of the size alone would not notice.
        changed[changed.size() / 2] ^= 0x01;
        WriteFile(data / "updates" / "files" / "Tampered.ig", changed);
        UseServer(server.Port(), false);
        const Run r =
            CheckForUpdates(t.offerSeen, {}, [&](TDlg_Zorbrix& w, UpdateFlow& updates, KeyPresser& keys) {
                // Matches once, because it sets dialogDone itself. The next idle tick then finds
                // the dialog still open and sends Escape, and the last branch reads the result
                // when it has closed.
                if (updates.Dialog() != nullptr && !updates.Dialog()->FirstTick &&
                    !updates.Dialog()->Downloading && !t.dialogDone) {
                    t.finalDialog = *updates.Dialog();
                    t.dialogDone = true;
                    keys.Press(w.Journal(), vk::Return);  // OK is disabled: nothing happens
                } else if (t.dialogDone && updates.Dialog() != nullptr) {
                    keys.Press(w.Journal(), vk::Escape);  // only Cancel closes it
                } else if (t.dialogDone && !updates.Dialog()) {
                    t.refused = updates.Refused();
                    t.scheduled = updates.UpdateTask().Kind == 1;
                    return true;
                }
                return false;
            });
        EXPECT_EQ(r.exitCode, 0) << r.errors;
    }
    ASSERT_TRUE(t.dialogDone);
    EXPECT_FALSE(t.finalDialog.OkEnabled);
    EXPECT_NE(t.finalDialog.MessageText.find("The download failed"), std::string::npos);
    EXPECT_NE(t.finalDialog.MessageText.find("Tampered.ig"), std::string::npos) << t.finalDialog.MessageText;
    // An assertion, since the next line reads the first element.
    ASSERT_EQ(t.refused.size(), 1u);
    EXPECT_NE(t.refused[0].find("signature does not match"), std::string::npos) << t.refused[0];
    EXPECT_FALSE(t.scheduled);
    EXPECT_FALSE(fs::exists(GameResource() / "Tampered.ig"));
    // The refused file does not stay in the download folder either, so a later installation cannot
    // pick it up.
    EXPECT_FALSE(fs::exists(harness_.Path() / "data/zorbrix/UpDate/Tampered.ig"));
    // The refusal also has to leave an entry in the game's log.
    EXPECT_NE(test::ReadText(harness_.Path() / "data/zorbrix/Exception.Log").find("UpdateSignature"),
              std::string::npos);
}

TEST_F(InternetGame, ThreeOfferedTwoDownloadedOnlyCancelCloses) {
    Register();
    const fs::path data = ServerData();
    for (const char* f : {"one.ig", "two.ig", "three.ig"}) {
        // Short text is enough as content: the server signs it like any file, and none of the
        // three is meant to be installed.
        WriteFile(data / "updates" / "files" / f, std::string("pack ") + f);
    }
    WriteFile(data / "updates" / "catalog.txt",
              "zorbrix||*||*||one.ig||One||One||1.0||free||0.00||\n"
              "zorbrix||*||*||two.ig||Two||Two||1.0||free||0.00||\n"
              "zorbrix||*||*||three.ig||Three||Three||1.0||free||0.00||\n");
    RunningServer server(SignedServer(data));
    // Gone after the catalogue was read: its download fails. The folder keeps its time, so the
    // server does not read the catalogue again before the download asks for the file.
    const fs::path files = data / "updates" / "files";
    const auto folderTime = fs::last_write_time(files);
    // The catalogue still lists the file, so the game offers three and can fetch only two.
    fs::remove(files / "two.ig");
    fs::last_write_time(files, folderTime);
    UseServer(server.Port(), false);
    UpdateRun u;
    bool okTried = false;
    const Run r =
        CheckForUpdates(u.offerSeen, {}, [&](TDlg_Zorbrix& w, UpdateFlow& updates, KeyPresser& keys) {
            if (updates.Dialog() != nullptr && !updates.Dialog()->FirstTick &&
                !updates.Dialog()->Downloading) {
                u.finalDialog = *updates.Dialog();
                u.dialogDone = true;
                // The first look presses Return, which must do nothing while OK is disabled; each
                // later one presses Escape. Had Return closed the dialog, the branch below would
                // have recorded what it scheduled.
                keys.Press(w.Journal(), okTried ? vk::Escape : vk::Return);
                okTried = true;
            } else if (u.dialogDone && !updates.Dialog()) {
                u.scheduled = updates.UpdateTask().Kind == 1;
                return true;
            }
            return false;
        });
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(u.offerSeen);
    ASSERT_TRUE(u.dialogDone);
    EXPECT_FALSE(u.finalDialog.OkEnabled);
    EXPECT_EQ(u.finalDialog.MessageText.find("The download failed"), 0u) << u.finalDialog.MessageText;
    EXPECT_FALSE(u.scheduled);
    // Both of these could be downloaded. They are still not installed, because one failed file
    // stops the whole update.
    EXPECT_FALSE(fs::exists(GameResource() / "one.ig"));
    EXPECT_FALSE(fs::exists(GameResource() / "three.ig"));
    // The opener script creates this file on its first call, so its absence shows that nothing was
    // opened.
    EXPECT_FALSE(fs::exists(opened_));
}

TEST_F(InternetGame, CancelDuringADownloadSchedulesNothing) {
    Register();
    const fs::path data = ServerData();
    // 48 times 1048576 is 50331648 bytes: large enough for the cancel to come in the middle of the
    // transfer, and still within the range of the 32-bit progress value it is compared with.
    constexpr std::size_t kBigPack = 48u << 20;
    WriteFile(data / "updates" / "files" / "big.ig", std::string(kBigPack, 'b'));
    WriteFile(data / "updates" / "catalog.txt", "zorbrix||*||*||big.ig||Big||Big||1.0||free||0.00||\n");
    RunningServer server(SignedServer(data));
    UseServer(server.Port(), false);
    bool offered = false;
    bool cancelled = false;
    std::int32_t receivedAtCancel = 0;
    // Starts as true, so the check at the end passes only if the callback really saw the finished
    // flow.
    bool scheduled = true;
    const auto cancelOnProgress = [&](UpdateFlow& updates) {
        updates.OnProgress = [&](const TGlg_UpDate& d) {
            if (!cancelled && d.ProgressPosition > 0) {
                // Set before the cancel call, so a progress report that arrives during it does not
                // cancel a second time.
                cancelled = true;
                receivedAtCancel = d.ProgressPosition;
                updates.DialogCancel();  // the dialog's Cancel button
            }
        };
    };
    const Run r =
        CheckForUpdates(offered, cancelOnProgress, [&](TDlg_Zorbrix&, UpdateFlow& updates, KeyPresser&) {
            // The cancel only asks the flow to stop. The task is read once the flow is no longer
            // running, when its outcome is settled.
            if (cancelled && !updates.Running()) {
                scheduled = updates.UpdateTask().Kind == 1;
                return true;
            }
            return false;
        });
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_TRUE(cancelled);
    // Fewer bytes than the whole file, which shows that the cancel came during the transfer and
    // not after it.
    EXPECT_LT(receivedAtCancel, static_cast<std::int32_t>(kBigPack));
    EXPECT_FALSE(scheduled);
    // The part that was already received must not remain in the download folder.
    EXPECT_FALSE(fs::exists(harness_.Path() / "data/zorbrix/UpDate/big.ig"));
    EXPECT_FALSE(fs::exists(GameResource() / "big.ig"));
}

// With both switches on the check runs by itself at the first start of a day, and not again
// that day after the shutdown stored the date.
TEST_F(InternetGame, TheAutomaticCheckRunsOnceADay) {
    Register();
    const fs::path data = ServerData();
    // An empty catalogue offers nothing, so a check that ran ends in a message box without any
    // download. That box is the sign the test looks for.
    WriteFile(data / "updates" / "catalog.txt", "");
    RunningServer server(SignedServer(data));
    UseServer(server.Port(), false);
    // Has to follow UseServer, which switches this option off.
    SetOption("AutoUpDate", 1);
    // With text that is no date in place of the last check's day, the first start has no earlier
    // check to go by and must run one.
    SetOption("DateLastUpData", "not a date");
    // One complete start of the game; returns whether a message box came up, which stands for a
    // check that ran.
    auto start = [&] {
        bool checked = false;
        std::uint64_t menuTicks = 0;
        const Run r = ToMainMenu([&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
            const std::string name = ShownName(*w.Kernel());
            if (name == "MessageBox") {
                checked = true;  // "No updates are available"
                keys.Press(w.Journal(), vk::Return);
                return false;
            }
            // The counter rises only while the main menu is shown. The run ends after more than
            // 200 such ticks with no check under way, which gives an automatic check time to begin
            // and finish.
            return name == "MainPanel" && ++menuTicks > 200 && !flow.Internet()->Updates().Running();
        });
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        return checked;
    };
    EXPECT_TRUE(start());
    // The same day again: the shutdown of the first start has stored the date, so no box may
    // appear.
    EXPECT_FALSE(start());
    SetOption("AutoUpDate", 0);
    EXPECT_FALSE(start());
}

// A server that accepts and never answers costs the library's time-out once; the game goes on
// and tells the player.
TEST_F(InternetGame, AServerThatNeverAnswersCostsTheTimeOutAndTheGameGoesOn) {
    Register();
    httplib::Server stall;
    // Matches every GET path and answers after 3 seconds, ten times the time-out of 300 ms set
    // below, so the library has to give up first.
    stall.Get(".*", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        res.set_content("late", "text/plain");
    });
    // Binding before the thread starts gives the port number at once, and the system picks one
    // that is free.
    const int port = stall.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { stall.listen_after_bind(); });
    // Waits until the server accepts connections, so the measured delay comes from its silence and
    // not from a slow start.
    while (!stall.is_running()) {
        std::this_thread::yield();
    }
    constexpr int kTimeOutMs = 300;
    UseServer(port, false, kTimeOutMs);
    bool asked = false;
    bool told = false;
    bool timerBack = false;
    std::chrono::steady_clock::duration waited{};
    const Run r = ToMainMenu([&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
        UpdateFlow& updates = flow.Internet()->Updates();
        const std::string name = ShownName(*w.Kernel());
        if (!asked && name == "MainPanel") {
            asked = true;
            updates.UpDataClick();
            // The connection test runs in the next step; time it here.
            const auto start = std::chrono::steady_clock::now();
            // Called by hand instead of waiting for the game's own step, so that the clock
            // encloses just this one call.
            updates.Tick();
            waited = std::chrono::steady_clock::now() - start;
            // Read straight after the blocking step: the kernel's timer has to be running again by
            // then, or the game would stand still.
            timerBack = w.Kernel()->Timer().Enabled();
            return false;
        }
        // Here the check has already ended when the box appears, which tells this message from an
        // offer of files.
        if (asked && name == "MessageBox" && !updates.Running()) {
            told = true;  // "Could not reach the Zorbrix server"
            keys.Press(w.Journal(), vk::Return);
            return false;
        }
        // The run ends only when the menu is back after the message, which shows that the game
        // went on.
        return told && name == "MainPanel";
    });
    // Stopping makes the listening call return, so the join can finish. Destroying a thread that
    // was not joined would end the process.
    stall.stop();
    thread.join();
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(told) << test::ReadText(harness_.Path() / "data/zorbrix/Exception.Log");
    EXPECT_TRUE(timerBack);
    std::cout << "a silent server cost "
              << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count() << " ms with a "
              << kTimeOutMs << " ms time-out\n";
}

}  // namespace
}  // namespace zorbrix
