// The library loaded for real: registered and created by class identifier through the component
// layer, talking over loopback to the real game server and to misbehaving local listeners.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "netquill/internet_game_interface.h"
#include "platform/system/class_registration.h"
#include "platform/system/component_server.h"
#include "server/game_server.h"
#include "server/score_store.h"
#include "temp_folder.h"
#include "tests/support/file_wait.h"

namespace zorbrix::netquill {
namespace {

using platform::BstrFromUtf8;
using platform::ComPtr;
using platform::S_OK;
using platform::UniqueBstr;
using platform::Utf8FromBstr;
using testing::TempFolder;

// How long the stand-in browser may take to write down the page it was asked to open.
constexpr std::chrono::seconds kOpenWait{5};

// Binary mode keeps the bytes as they are for exact comparison. A missing file reads as an empty
// string.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A server of any kind on a free loopback port, on its own thread.
class Listener {
public:
    // Binding happens on the calling thread, so the port is known before the server thread starts.
    // The wait for is_running makes the first request of a test find a serving listener, and keeps
    // an early destructor from calling stop before the loop has begun.
    explicit Listener(std::function<void(httplib::Server&)> routes) {
        routes(server_);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::yield();
        }
    }
    ~Listener() {
        // The thread sits in the accept loop until stop ends it, so joining first would hang.
        server_.stop();
        thread_.join();
    }
    int Port() const { return port_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

class RealGameServer {
public:
    // Port 0 lets the system pick a free port, and Bind returns the one chosen. The data folder
    // must be filled before this is constructed, as the flow test does with its catalogue.
    explicit RealGameServer(const std::filesystem::path& data) {
        server::ServerSettings s;
        s.dataDir = data;
        s.port = 0;
        // Two places make the last world score easy to tell apart: of 1500, 1200 and 900 it is
        // 1200.
        s.worldListSize = 2;
        server_ = std::make_unique<server::GameServer>(s);
        port_ = server_->Bind();
        thread_ = std::thread([this] { server_->Serve(); });
        while (!server_->Running()) {
            std::this_thread::yield();
        }
    }
    ~RealGameServer() {
        server_->Stop();
        thread_.join();
    }
    int Port() const { return port_; }

private:
    std::unique_ptr<server::GameServer> server_;
    int port_ = 0;
    std::thread thread_;
};

// Allocates the strings of a player record and releases them at the end of the scope, so a Player
// has to stay alive during the calls that receive its record's address.
struct Player {
    TPlayer record{};
    Player(const char* name, const char* score, const char* rank, const char* medals) {
        record.Date = BstrFromUtf8("");
        record.Name = BstrFromUtf8(name);
        record.Difficulty = BstrFromUtf8("Normal");
        record.Score = BstrFromUtf8(score);
        record.Rank = BstrFromUtf8(rank);
        record.Medals = BstrFromUtf8(medals);
        record.Subject = BstrFromUtf8("Starter Pack");
    }
    ~Player() { FreeRecord(record); }
};

// The error details are fetched from the game object itself through QueryInterface. The fallback
// text keeps a failed assertion readable when there are none.
std::string errorOf(IInternetGame* game) {
    ComPtr<IErrorInfo> info;
    if (game->QueryInterface(IID_IErrorInfo, info.Out()) != S_OK) {
        return "no error info";
    }
    UniqueBstr text;
    info->GetDescription(text.Out());
    return text.Utf8();
}

// One configuration folder, opener and registration for the whole process: the library keeps
// its state once per load, as it does in the game.
class NetquillComponent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        home = std::make_unique<TempFolder>("netquill-home");
        ::setenv("ZORBRIX_CONFIG_DIR", (home->Path() / "config").c_str(), 1);
        // A proxy set in the developer's environment would otherwise be able to take the loopback
        // requests away from the local servers.
        for (const char* v :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ftp_proxy", "FTP_PROXY"}) {
            ::unsetenv(v);
        }
        opened = home->Path() / "opened.txt";
        auto opener = home->Path() / "opener.sh";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        ::setenv("ZORBRIX_OPENER", opener.c_str(), 1);

        // ZORBRIX_BIN_DIR has to be set by whoever runs the test, since the path is built from it
        // directly.
        library = std::filesystem::path(std::getenv("ZORBRIX_BIN_DIR")) / "libNetquill.so";
        std::string error;
        ASSERT_EQ(platform::RegisterServer(library, &error), S_OK) << error;
    }
    static void TearDownTestSuite() { home.reset(); }

    // The instance is new for each test, but the state behind it belongs to the loaded library.
    // Settings from an earlier test are still there, which is why tests that need a server call
    // UseServer themselves.
    void SetUp() override {
        std::string error;
        ASSERT_EQ(platform::CreateInstance(CLSID_InternetGame, IID_IInternetGame, game.Out(), &error), S_OK)
            << error;
    }

    // Points the library at a server on loopback.
    void UseServer(int port, int timeOutMs = 5000, const char* host = "127.0.0.1") {
        TInternetSetup s{};
        // Starts from the current setup, so fields not replaced below go back unchanged.
        ASSERT_EQ(game->GetInternetSetup(&s), S_OK);
        // The record owns its strings, so the old one is freed before its pointer is overwritten.
        platform::SysFreeString(s.Host);
        s.Host = BstrFromUtf8(host);
        s.Port = port;
        s.TimeOut = timeOutMs;
        platform::SysFreeString(s.DownloadDir);
        s.DownloadDir = BstrFromUtf8((home->Path() / "downloads").string());
        platform::SysFreeString(s.Project);
        // The flow test meets this project name in derived forms: "zorbrix_rus" in the catalogue,
        // "zorbrixrus" in the registry key and "rus" in the score store.
        s.Project = BstrFromUtf8("Zorbrix Rus");
        EXPECT_EQ(game->SetInternetSetup(&s), S_OK) << errorOf(game.get());
        // The record still belongs to the caller after the set, so it is freed here.
        FreeRecord(s);
    }

    static std::string WaitForOpened() {
        // On a time-out the result is an empty string, so the comparison fails with a clear
        // message and the test does not hang.
        return zorbrix::testing::WaitForFile(opened, kOpenWait) ? readFile(opened) : std::string();
    }

    ComPtr<IInternetGame> game;
    static inline std::unique_ptr<TempFolder> home;
    static inline std::filesystem::path library;
    static inline std::filesystem::path opened;
};

TEST_F(NetquillComponent, IsRegisteredUnderItsIdentifiersAndReportsItsVersion) {
    platform::Registry registry = platform::Registry::CurrentUser();
    auto path = platform::FindInprocServer(registry, CLSID_InternetGame);
    ASSERT_TRUE(path);
    // The registered path is compared in canonical form, so a symbolic link in the build folder
    // makes no difference.
    EXPECT_EQ(*path, std::filesystem::canonical(library));
    EXPECT_EQ(platform::ClsidFromProgId(registry, kInternetGameProgId), CLSID_InternetGame);
    UniqueBstr version;
    ASSERT_EQ(game->GetVersion(version.Out()), S_OK);
    EXPECT_EQ(version.Utf8(), "1.1");
    ComPtr<platform::IUnknown> unknown;
    EXPECT_EQ(game->QueryInterface(platform::IID_IUnknown, unknown.Out()), S_OK);
    // The created object is not its own class factory, so asking for that interface has to be
    // refused.
    EXPECT_EQ(game->QueryInterface(platform::IID_IClassFactory, unknown.Out()), platform::E_NOINTERFACE);
}

TEST_F(NetquillComponent, TheWholeFlowOnLoopback) {
    TempFolder data("netquill-server");
    std::filesystem::create_directories(data.Path() / "updates" / "files");
    // The sizes are chosen for the totals checked later: 200000 and 3000 bytes make 203000. The
    // third file is offered in the list but not downloaded.
    std::ofstream(data.Path() / "updates" / "files" / "ice.ig", std::ios::binary) << std::string(200000, 'i');
    std::ofstream(data.Path() / "updates" / "files" / "wind.ig", std::ios::binary) << std::string(3000, 'w');
    std::ofstream(data.Path() / "updates" / "files" / "fire.ig", std::ios::binary) << "fire";
    std::ofstream(data.Path() / "updates" / "catalog.txt")
        << "zorbrix_rus||*||eng||ice.ig||Ice Levels||IcePack||1.0||free||0.00||\n"
           "zorbrix_rus||1.00||*||wind.ig||Wind Levels||WindPack||2.0||shareware||1.50||\n"
           "zorbrix_rus||*||*||fire.ig||Fire Levels||FirePack||1.1||paid||4.99||\n";
    RealGameServer server(data.Path());

    // Starts at 0 so that the -1 below can only come from the call.
    std::int32_t score = 0;
    ASSERT_EQ(game->GetLastWorldScore(&score), S_OK);
    EXPECT_EQ(score, -1);  // not initialised yet: offline
    WordBool online = 0;
    ASSERT_EQ(game->Initialize(&online), S_OK) << errorOf(game.get());
    EXPECT_TRUE(online);
    UseServer(server.Port());

    // A second instance shares the library's setup.
    ComPtr<IInternetGame> other;
    ASSERT_EQ(platform::CreateInstance(CLSID_InternetGame, IID_IInternetGame, other.Out()), S_OK);
    TInternetSetup seen{};
    ASSERT_EQ(other->GetInternetSetup(&seen), S_OK);
    EXPECT_EQ(seen.Port, server.Port());
    // The key is derived from the project name set by UseServer: "Zorbrix Rus" loses its space and
    // its capitals.
    EXPECT_EQ(Utf8FromBstr(seen.RegistryKey), "SOFTWARE\\Orvane\\zorbrixrus");
    FreeRecord(seen);

    WordBool answers = 0;
    ASSERT_EQ(game->CheckInternet(&answers), S_OK);
    EXPECT_TRUE(answers);

    // The player records filled here carry no e-mail address, so it has to be in the registry
    // before the first score is posted.
    platform::Registry::CurrentUser().WriteString("SOFTWARE\\Orvane\\zorbrixrus", "PlayerEmail",
                                                  "ann@example.org");
    std::int32_t place = 0;
    Player first("Ann", "1500", "Captain", "  Gold,  Silver ");
    Player second("Bob", "900", "Pilot", "");
    Player third("Cid", "1200", "Major", "Gold");
    // The places follow from the scores already stored: 1500 comes first, 900 then takes second,
    // and 1200 goes between them and takes second in its turn.
    ASSERT_EQ(game->PostScore(&first.record, &place), S_OK);
    EXPECT_EQ(place, 1);
    ASSERT_EQ(game->PostScore(&second.record, &place), S_OK);
    EXPECT_EQ(place, 2);
    ASSERT_EQ(game->PostScore(&third.record, &place), S_OK);
    EXPECT_EQ(place, 2);
    ASSERT_EQ(game->GetLastWorldScore(&score), S_OK);
    // The world list has two places, so its last score is 1200 and the 900 is below it.
    EXPECT_EQ(score, 1200);
    {
        server::SqliteScoreStore store(data.Path() / "results.sqlite3");
        // Three rows come back although the world list has two places, so the score below the list
        // is stored as well. The block closes this second connection before the flow goes on.
        auto top = store.Top("rus", 3);
        ASSERT_EQ(top.size(), 3u);
        EXPECT_EQ(top[0].email, "ann@example.org");  // the e-mail from the registry, never the name
        EXPECT_EQ(top[0].medals, "Gold, Silver");    // trimmed and squeezed
        EXPECT_EQ(top[0].subject, "Starter Pack");
    }

    // The local top list page, written and opened.
    TLocalTopListSetup local{};
    ASSERT_EQ(game->GetLocalTopListSetup(&local), S_OK);
    // The strings received are released before the record is reused for the new values.
    FreeRecord(local);
    std::filesystem::create_directories(home->Path() / "html");
    local.HTMLDir = BstrFromUtf8((home->Path() / "html").string());
    local.FileName = BstrFromUtf8("toplist.html");
    local.MaxCount = BstrFromUtf8("3");
    ASSERT_EQ(game->SetLocalTopListSetup(&local), S_OK);
    FreeRecord(local);
    ASSERT_EQ(game->AddLocalPlayer(&first.record), S_OK) << errorOf(game.get());
    ASSERT_EQ(game->AddLocalPlayer(&third.record), S_OK);
    std::int32_t count = 0;
    ASSERT_EQ(game->GetLocalTopListCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    TPlayer best{};
    WordBool found = 0;
    ASSERT_EQ(game->GetLocalBestPlayer(&best, &found), S_OK);
    EXPECT_TRUE(found);
    EXPECT_EQ(Utf8FromBstr(best.Name), "Ann");
    FreeRecord(best);
    ASSERT_EQ(game->ShowLocalTopList(), S_OK);
    // The opener script ends its line with a newline. The exact match also shows that the page was
    // opened once.
    EXPECT_EQ(WaitForOpened(), (home->Path() / "html" / "toplist.html").string() + "\n");
    EXPECT_NE(readFile(home->Path() / "html" / "toplist.html").find("Cid"), std::string::npos);

    // Updates: the list, then two files with progress.
    std::int32_t offered = 0;
    ASSERT_EQ(game->CheckForUpdates(&offered), S_OK);
    EXPECT_EQ(offered, 3);
    UniqueBstr lines;
    ASSERT_EQ(game->GetUpdateList(TUpdateFilter{0, -1, -1, -1, -1}, lines.Out(), &count), S_OK);
    EXPECT_EQ(count, 3);
    // A price of 0.00 is shown as "Free", other prices with a dollar sign, and the lines are
    // joined by a carriage return and line feed.
    EXPECT_EQ(lines.Utf8(), "Ice Levels (Free)\r\nWind Levels (1.50 $)\r\nFire Levels (4.99 $)");

    // The context for the idle handler, which runs while DownloadUpdates is still busy and calls
    // back into the same object for the status. A status that could not be read is not counted.
    struct Progress {
        IInternetGame* game;
        std::int32_t lastReceived = 0;
        int calls = 0;
    } progress{game.get()};
    game->SetIdleHandler(
        [](void* context) {
            auto* p = static_cast<Progress*>(context);
            TCurrentDownloadStatus s{};
            if (p->game->GetCurrentDownloadStatus(&s) == S_OK) {
                p->lastReceived = s.TotalReceived;
                ++p->calls;
                FreeRecord(s);
            }
        },
        &progress);
    std::int32_t done = 0;
    // Updates are requested by the titles in the list, not by file name, with the same line
    // separator.
    UniqueBstr wanted(BstrFromUtf8("Ice Levels\r\nWind Levels"));
    ASSERT_EQ(game->DownloadUpdates(wanted.get(), &done), S_OK);
    // The handler's context is a local variable, so the handler is removed before that variable
    // goes out of scope.
    game->SetIdleHandler(nullptr, nullptr);
    EXPECT_EQ(done, 2);
    EXPECT_GT(progress.calls, 0);
    EXPECT_GT(progress.lastReceived, 0);
    TCurrentDownloadStatus status{};
    ASSERT_EQ(game->GetCurrentDownloadStatus(&status), S_OK);
    EXPECT_EQ(status.FileCount, 2);
    EXPECT_EQ(status.DoneCount, 2);
    // Both totals cover the two requested files, 200000 + 3000, and leave out the one that was
    // merely offered.
    EXPECT_EQ(status.TotalSize, 203000);
    EXPECT_EQ(status.TotalReceived, 203000);
    EXPECT_EQ(Utf8FromBstr(status.DoneFiles), "ice.ig\r\nwind.ig");
    FreeRecord(status);
    EXPECT_EQ(readFile(home->Path() / "downloads" / "ice.ig"), std::string(200000, 'i'));
    EXPECT_EQ(readFile(home->Path() / "downloads" / "wind.ig"), std::string(3000, 'w'));

    // Installed components are skipped when asked.
    UniqueBstr name(BstrFromUtf8("IcePack")), ver(BstrFromUtf8("1.0"));
    // The name and version are those of the component in the catalogue row, "IcePack" and "1.0",
    // not the title "Ice Levels".
    ASSERT_EQ(game->AddExistComponent(name.get(), ver.get()), S_OK);
    ASSERT_EQ(game->GetUpdateList(TUpdateFilter{-1, 0, -1, -1, 0}, lines.Out(), &count), S_OK);
    // Ice Levels is gone because its component was just added as installed. This filter also
    // leaves out the paid Fire Levels and the price text.
    EXPECT_EQ(lines.Utf8(), "Wind Levels");
    UniqueBstr names, versions;
    ASSERT_EQ(game->GetExistList(names.Out(), versions.Out()), S_OK);
    EXPECT_EQ(names.Utf8(), "IcePack");
    EXPECT_EQ(versions.Utf8(), "1.0");
    // The library keeps its state between tests, so the flow ends by putting it offline again.
    game->Finalize();
}

TEST_F(NetquillComponent, AbortDuringTheSecondOfThreeFilesEndsTheRun) {
    // The size and the pause between chunks stretch this transfer to about half a second, long
    // enough for the idle handler to see it under way.
    std::string big(400000, 'b');
    Listener listener([&](httplib::Server& s) {
        s.Get("/cgi-bin/get_updt.pl", [&](const httplib::Request& req, httplib::Response& res) {
            std::string host = "127.0.0.1:" + req.get_header_value("Host").substr(
                                                  req.get_header_value("Host").find(':') + 1);
            res.set_content("a.ig||A||A||1||free||0.00||" + host + "/f/||4||\r\n" +
                                "b.ig||B||B||1||free||0.00||" + host + "/f/||400000||\r\n" +
                                "c.ig||C||C||1||free||0.00||" + host + "/f/||4||\r\n",
                            "text/plain");
        });
        s.Get("/f/a.ig",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("aaaa", "x/y"); });
        s.Get("/f/c.ig",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("cccc", "x/y"); });
        s.Get("/f/b.ig", [&](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("x/y", [&](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= big.size()) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                sink.write(big.data() + offset, 4096);
                return true;
            });
        });
    });
    WordBool online = 0;
    ASSERT_EQ(game->Initialize(&online), S_OK);
    UseServer(listener.Port());
    std::int32_t offered = 0;
    ASSERT_EQ(game->CheckForUpdates(&offered), S_OK);
    ASSERT_EQ(offered, 3);

    struct Abort {
        IInternetGame* game;
    } ctx{game.get()};
    game->SetIdleHandler(
        [](void* context) {
            auto* a = static_cast<Abort*>(context);
            TCurrentDownloadStatus s{};
            a->game->GetCurrentDownloadStatus(&s);
            // The index counts from 1, so 2 is b.ig. Waiting for received bytes makes the abort
            // fall inside the transfer and not before it.
            if (s.FileIndex == 2 && s.FileReceived > 0) {
                a->game->AbortDownload(-1);
            }
            // The status is fetched anew at each idle call, so its strings are released each time,
            // whether or not the abort was sent.
            FreeRecord(s);
        },
        &ctx);
    std::int32_t done = 0;
    UniqueBstr wanted(BstrFromUtf8("A\r\nB\r\nC"));
    ASSERT_EQ(game->DownloadUpdates(wanted.get(), &done), S_OK);
    game->SetIdleHandler(nullptr, nullptr);
    // Of the three files a.ig was complete before the abort. The status has moved on to c.ig as
    // number 3, yet c.ig is in neither the done nor the failed list.
    EXPECT_EQ(done, 1);
    TCurrentDownloadStatus status{};
    ASSERT_EQ(game->GetCurrentDownloadStatus(&status), S_OK);
    EXPECT_EQ(status.FileIndex, 3);
    EXPECT_EQ(Utf8FromBstr(status.FileName), "c.ig");
    EXPECT_EQ(Utf8FromBstr(status.DoneFiles), "a.ig");
    EXPECT_EQ(Utf8FromBstr(status.FailedFiles), "b.ig");
    FreeRecord(status);
    // The aborted file leaves nothing behind, not even its partial download.
    for (const auto& entry : std::filesystem::directory_iterator(home->Path() / "downloads")) {
        // Searching for the name inside the file name also catches a partial download that has a
        // prefix or suffix added.
        EXPECT_EQ(entry.path().filename().string().find("b.ig"), std::string::npos) << entry.path();
    }
    game->Finalize();
}

TEST_F(NetquillComponent, MisbehavingServersGiveTheFailureValues) {
    Listener listener([](httplib::Server& s) {
        s.Get("/cgi-bin/check_internet.pl", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>hello</html>", "text/html");
        });
        // A result line followed by far more than any reply needs.
        s.Get("/huge/cgi-bin/check_internet.pl", [](const httplib::Request&, httplib::Response& res) {
            // The first line is a well-formed result, so a client that read just that line would
            // report success. The 9 MiB behind it are what must make the reply fail.
            res.set_content("result code 0 0 ok\r\n" + std::string(9u << 20, 'x'), "text/plain");
        });
        s.Get("/cgi-bin/get_last.pl", [](const httplib::Request&, httplib::Response& res) {
            // Five times the 300 ms time-out set below, so the answer comes too late.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("100", "text/plain");
        });
        s.Get("/cgi-bin/set_new.pl", [](const httplib::Request&, httplib::Response& res) {
            // The body has the shape of a result line, so the client has to go by the status code
            // and not by the text.
            res.status = 500;
            res.set_content("result code 0 1 oops", "text/plain");
        });
        s.Get("/cgi-bin/get_updt.pl", [](const httplib::Request& req, httplib::Response& res) {
            std::string host = req.get_header_value("Host");
            // The first name climbs out of the download folder and the second enters a subfolder.
            // The third is an ordinary name for which no route exists, and the last line does not
            // parse.
            res.set_content("../evil.ig||Evil||E||1||free||0.00||" + host + "/f/||4||\r\n" +
                                "sub/evil.ig||Sub||S||1||free||0.00||" + host + "/f/||4||\r\n" +
                                "gone.ig||Gone||G||1||free||0.00||" + host + "/f/||4||\r\n" +
                                "garbage line\r\n",
                            "text/plain");
        });
    });
    WordBool online = 0;
    ASSERT_EQ(game->Initialize(&online), S_OK);
    UseServer(listener.Port(), 300);
    // Starts as true, so the false below must have been written by the call.
    WordBool answers = -1;
    ASSERT_EQ(game->CheckInternet(&answers), S_OK);
    EXPECT_FALSE(answers);
    // The path after the host name is put in front of "/cgi-bin", which leads to the oversized
    // reply. The longer time-out makes sure that size, not time, decides.
    UseServer(listener.Port(), 2000, "127.0.0.1/huge");
    ASSERT_EQ(game->CheckInternet(&answers), S_OK);
    EXPECT_FALSE(answers);  // refused for its size, not read into memory
    UseServer(listener.Port(), 300);
    std::int32_t value = 0;
    ASSERT_EQ(game->GetLastWorldScore(&value), S_OK);  // stalls past the time-out
    EXPECT_EQ(value, -1);
    Player p("Ann", "10", "Pilot", "");
    ASSERT_EQ(game->PostScore(&p.record, &value), S_OK);
    EXPECT_EQ(value, -1);
    ASSERT_EQ(game->CheckForUpdates(&value), S_OK);
    // The three well-formed lines are offered, odd names included, and the garbage line is
    // skipped. The names are refused later, at download.
    EXPECT_EQ(value, 3);
    UniqueBstr wanted(BstrFromUtf8("Evil\r\nSub\r\nGone"));
    ASSERT_EQ(game->DownloadUpdates(wanted.get(), &value), S_OK);
    EXPECT_EQ(value, 0);
    // Seen from the downloads folder, "../evil.ig" would land here, one level up.
    EXPECT_FALSE(std::filesystem::exists(home->Path() / "evil.ig"));
    EXPECT_FALSE(std::filesystem::exists(home->Path() / "downloads" / "sub"));
    EXPECT_FALSE(std::filesystem::exists(home->Path() / "downloads" / "gone.ig"));  // a 404 is a failure

    // Nobody listening at all.
    int closedPort = listener.Port();
    {
        // The probe takes a free port and gives it up at the end of the block, which leaves a port
        // number with no listener behind it.
        Listener probe([](httplib::Server&) {});
        closedPort = probe.Port();
    }
    UseServer(closedPort, 300);
    ASSERT_EQ(game->CheckInternet(&answers), S_OK);
    EXPECT_FALSE(answers);

    // A failure inside a guarded operation comes back as a status with its message.
    TInternetSetup s{};
    ASSERT_EQ(game->GetInternetSetup(&s), S_OK);
    // A regular file stands where the download path needs a folder, so "a-file/below" cannot be
    // created and the setup call has to fail.
    std::ofstream(home->Path() / "a-file") << "x";
    platform::SysFreeString(s.DownloadDir);
    s.DownloadDir = BstrFromUtf8((home->Path() / "a-file" / "below").string());
    EXPECT_EQ(game->SetInternetSetup(&s), platform::E_FAIL);
    // The message must name the path concerned, so the caller can tell what went wrong.
    EXPECT_NE(errorOf(game.get()).find("a-file"), std::string::npos);
    FreeRecord(s);
    game->Finalize();
}

TEST_F(NetquillComponent, NetworkOperationsAnswerOfflineValuesAfterFinalize) {
    // This test does not call Initialize, so Finalize also has to cope with a library that may
    // already be offline.
    game->Finalize();
    std::int32_t value = 0;
    ASSERT_EQ(game->CheckForUpdates(&value), S_OK);
    EXPECT_EQ(value, -1);
    // Being offline is not an error: the calls succeed and report it in the value, -1 for the
    // check and 0 files for the download.
    ASSERT_EQ(game->DownloadOfferedUpdates(0, &value), S_OK);
    EXPECT_EQ(value, 0);
}

}  // namespace
}  // namespace zorbrix::netquill
