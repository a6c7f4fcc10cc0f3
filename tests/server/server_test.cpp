#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "postgres_cluster.h"
#include "running_server.h"
#include "server/request_checks.h"
#include "server/storage.h"

namespace zorbrix::server {
namespace {

using testing::PostgresCluster;
using testing::RunningServer;
using testing::TempDir;

std::string get(const RunningServer& s, const std::string& path, int* status = nullptr) {
    auto c = s.Client();
    auto r = c.Get(path.c_str());
    if (!r) {
        ADD_FAILURE() << "no reply for " << path;
        return {};
    }
    if (status) {
        *status = r->status;
    }
    return r->body;
}

std::string post(const RunningServer& s, const std::string& score, const std::string& extra = "") {
    return get(s, "/cgi-bin/set_new.pl?eml=a%40b.c&sc=" + score + "&lv=2&rk=Captain&ml=Gold&tm=Starter" +
                      extra + "&hall=rus");
}

ServerSettings settingsFor(const TempDir& dir, int listSize = 3) {
    ServerSettings s;
    s.dataDir = dir.Path();
    s.worldListSize = listSize;
    return s;
}

enum class Backend { kSqlite, kPostgres };

// Every case of the top list runs on each store: SQLite in the data folder, and a fresh database
// of the test program's own PostgreSQL cluster.
class StoredTopList : public ::testing::TestWithParam<Backend> {
protected:
    ServerSettings Settings(int listSize = 3) {
        ServerSettings s = settingsFor(dir, listSize);
        if (GetParam() == Backend::kPostgres) {
            if (url.empty()) {
                url = PostgresCluster::Shared().NewDatabase();
            }
            s.databaseUrl = url;
        }
        return s;
    }
    StorageSettings Storage() {
        ServerSettings s = Settings();
        return {s.dataDir, s.databaseUrl, s.poolSize};
    }
    // Sets the schema version the stored data claims.
    void ClaimSchemaVersion(int version) {
        if (GetParam() == Backend::kPostgres) {
            PostgresCluster::Shared().Query(url,
                                            "UPDATE zorbrix_schema SET version = " + std::to_string(version));
            return;
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.Path() / "results.sqlite3").c_str(), &db), SQLITE_OK);
        std::string sql = "PRAGMA user_version = " + std::to_string(version);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    TempDir dir;
    std::string url;
};

std::string BackendName(const ::testing::TestParamInfo<Backend>& backend) {
    return backend.param == Backend::kSqlite ? "SQLite" : "PostgreSQL";
}

INSTANTIATE_TEST_SUITE_P(Storage, StoredTopList, ::testing::Values(Backend::kSqlite, Backend::kPostgres),
                         BackendName);

TEST_P(StoredTopList, AnswersTheReachabilityCheckWithAResultLine) {
    RunningServer server(Settings());
    EXPECT_EQ(get(server, "/cgi-bin/check_internet.pl"), "result code 0 0 server ready\r\n");
}

TEST_P(StoredTopList, PlacesResultsBelowEqualScoresAndReportsTheLowestEnteringScore) {
    RunningServer server(Settings(3));
    EXPECT_EQ(get(server, "/cgi-bin/get_last.pl"), "0");  // an empty list takes any score
    EXPECT_EQ(post(server, "300"), "result code 0 1 result stored\r\n");
    EXPECT_EQ(post(server, "500"), "result code 0 1 result stored\r\n");
    EXPECT_EQ(post(server, "300"), "result code 0 3 result stored\r\n");
    EXPECT_EQ(get(server, "/cgi-bin/get_last.pl"), "300");
    EXPECT_EQ(post(server, "100"), "result code 0 4 result stored\r\n");
    EXPECT_EQ(get(server, "/cgi-bin/get_last.pl"), "300");
}

TEST_P(StoredTopList, RefusesBadParametersAndStoresNothing) {
    struct Case {
        const char* query;
        const char* why;
    };
    const Case cases[] = {
        {"eml=x&lv=1&rk=r&ml=m&tm=t", "bad score"},
        {"sc=abc", "bad score"},
        {"sc=-5", "bad score"},
        {"sc=99999999999", "bad score"},
        {"sc=2147483648", "bad score"},
        {"sc=10&sc=20", "a parameter was given twice"},
        {"sc=10&rk=%01", "bad rank"},
        {"sc=10&ml=a%0D%0Aresult", "bad medals"},
        {"sc=10&tm=%FF%FE", "bad levels"},
        {"sc=10&hall=..%2Fx", "bad hall"},
    };
    RunningServer server(Settings());
    for (const auto& c : cases) {
        EXPECT_EQ(get(server, std::string("/cgi-bin/set_new.pl?") + c.query),
                  std::string("result code 2 refused ") + c.why + "\r\n")
            << c.query;
    }
    std::string longMail = "/cgi-bin/set_new.pl?sc=10&eml=" + std::string(101, 'e');
    EXPECT_EQ(get(server, longMail), "result code 2 refused bad e-mail\r\n");
    EXPECT_EQ(get(server, "/cgi-bin/get_last.pl"), "0");
    EXPECT_NE(get(server, "/cgi-bin/get_top.pl?hall=rus").find("No results yet"), std::string::npos);
}

TEST_P(StoredTopList, KeepsResultsAcrossARestart) {
    {
        RunningServer server(Settings(2));
        post(server, "700");
        post(server, "900");
    }
    RunningServer again(Settings(2));
    EXPECT_EQ(get(again, "/cgi-bin/get_last.pl"), "700");
    EXPECT_EQ(post(again, "800"), "result code 0 2 result stored\r\n");
}

TEST_P(StoredTopList, TopListPageEscapesWhatPlayersSent) {
    RunningServer server(Settings());
    get(server, "/cgi-bin/set_new.pl?sc=1200&rk=%3Cscript%3Ealert(1)%3C%2Fscript%3E&ml=Gold%20%26%20Silver");
    int status = 0;
    std::string page = get(server, "/cgi-bin/get_top.pl?tpl=zorb1&hall=rus", &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find("Gold &amp; Silver"), std::string::npos);
    EXPECT_EQ(page.find("a@b.c"), std::string::npos);  // e-mail addresses stay private
}

// Two servers on one store, posting equal scores from many threads at once: every result gets a
// place of its own, so the places are exactly 1 to N.
TEST_P(StoredTopList, ResultsPostedAtOnceThroughTwoServersGetPlacesOfOneOrder) {
    constexpr int kThreads = 8;
    constexpr int kPostsEach = 25;
    RunningServer first(Settings(1000));
    RunningServer second(Settings(1000));
    std::vector<std::vector<int>> places(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            auto c = (t % 2 ? first : second).Client();
            for (int i = 0; i < kPostsEach; ++i) {
                auto r = c.Get("/cgi-bin/set_new.pl?sc=500&hall=rus");
                int place = 0;
                if (r && std::sscanf(r->body.c_str(), "result code 0 %d", &place) == 1) {
                    places[t].push_back(place);
                }
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    std::vector<int> all;
    for (const auto& p : places) {
        all.insert(all.end(), p.begin(), p.end());
    }
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), std::size_t{kThreads * kPostsEach});
    for (std::size_t i = 0; i < all.size(); ++i) {
        ASSERT_EQ(all[i], static_cast<int>(i) + 1);
    }
}

TEST_P(StoredTopList, RefusesDataOfANewerSchemaVersion) {
    { auto store = OpenStorage(Storage()); }
    ClaimSchemaVersion(99);
    EXPECT_THROW(OpenStorage(Storage()), StoreError);
}

// Servers started at the same moment on a new database: one prepares the schema, the others
// wait for it and find it ready.
TEST_P(StoredTopList, ServersStartedAtOnceShareOneSchema) {
    constexpr int kServers = 4;
    std::vector<std::thread> threads;
    std::vector<std::string> errors(kServers);
    std::vector<std::int64_t> counts(kServers, -1);
    for (int i = 0; i < kServers; ++i) {
        threads.emplace_back([&, i, s = Storage()] {
            try {
                auto store = OpenStorage(s);
                ScoreEntry e;
                e.hall = "rus";
                e.score = 10;
                store->Add(e);
                counts[i] = store->Count("rus");
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (const auto& e : errors) {
        EXPECT_EQ(e, "");
    }
    EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), kServers);
}

// A file written before the schema had a version is taken as version 1, results and all.
TEST(Storage, AnSqliteFileWithoutASchemaVersionKeepsItsResults) {
    TempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.Path() / "results.sqlite3").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TABLE results (id INTEGER PRIMARY KEY AUTOINCREMENT, hall TEXT NOT NULL,"
                           " email TEXT NOT NULL, score INTEGER NOT NULL, difficulty TEXT NOT NULL,"
                           " rank TEXT NOT NULL, medals TEXT NOT NULL, subject TEXT NOT NULL,"
                           " posted_at TEXT NOT NULL DEFAULT (datetime('now')));"
                           "INSERT INTO results (hall, email, score, difficulty, rank, medals, subject)"
                           " VALUES ('rus', '', 4200, '2', 'Captain', '', 'Starter')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    RunningServer server(settingsFor(dir, 1));
    EXPECT_EQ(get(server, "/cgi-bin/get_last.pl"), "4200");
    EXPECT_EQ(post(server, "4200"), "result code 0 2 result stored\r\n");
}

TEST(Storage, RefusesADatabaseOfAnotherKindAndABadPoolSize) {
    TempDir dir;
    EXPECT_THROW(OpenStorage({dir.Path(), "mysql://localhost/results", 8}), std::invalid_argument);
    EXPECT_THROW(OpenStorage({dir.Path(), "", 0}), std::invalid_argument);
    EXPECT_TRUE(UrlHasPassword("postgresql://user:secret@localhost/results"));
    EXPECT_FALSE(UrlHasPassword("postgresql://user@localhost/results"));
}

// A database that does not answer: the player hears "result code 2" well inside the game
// library's time-out, and the server serves again as soon as the database is there.
TEST(Storage, AnUnreachableDatabaseIsAnsweredAtOnceAndTheServerCarriesOn) {
    TempDir dir;
    std::string url = PostgresCluster::Shared().NewDatabase();
    ServerSettings s = settingsFor(dir, 10);
    s.databaseUrl = url;
    RunningServer server(s);
    EXPECT_EQ(post(server, "100"), "result code 0 1 result stored\r\n");
    PostgresCluster::Shared().Stop();
    int status = 0;
    EXPECT_EQ(get(server, "/cgi-bin/set_new.pl?sc=200&hall=rus", &status),
              "result code 2 unavailable not stored, try again later\r\n");
    EXPECT_EQ(status, 503);
    get(server, "/cgi-bin/get_last.pl", &status);
    EXPECT_EQ(status, 503);
    get(server, "/cgi-bin/get_top.pl", &status);
    EXPECT_EQ(status, 503);
    PostgresCluster::Shared().Start();
    std::string answer;
    for (int i = 0; i < 50 && answer.find("result code 0") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        answer = post(server, "300");
    }
    EXPECT_EQ(answer, "result code 0 1 result stored\r\n");
    EXPECT_EQ(get(server, "/cgi-bin/get_top.pl", &status).find("200"), std::string::npos);
}

// A balancer asks /health which process to send players to: it says 503 while the database is
// down and 200 again once the database is back.
TEST(Storage, HealthFollowsTheDatabase) {
    TempDir dir;
    ServerSettings s = settingsFor(dir, 10);
    s.databaseUrl = PostgresCluster::Shared().NewDatabase();
    RunningServer server(s);
    int status = 0;
    EXPECT_EQ(get(server, "/health", &status), "ok\r\n");
    EXPECT_EQ(status, 200);
    PostgresCluster::Shared().Stop();
    EXPECT_EQ(get(server, "/health", &status), "storage unavailable\r\n");
    EXPECT_EQ(status, 503);
    PostgresCluster::Shared().Start();
    for (int i = 0; i < 50; ++i) {
        get(server, "/health", &status);
        if (status == 200) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(status, 200);
}

// A database that hangs without closing anything: the answer still comes before the game's
// library gives up (five seconds), and the server serves again once the database goes on.
TEST(Storage, AHungDatabaseIsAnsweredWithinTheLibrarysTimeOut) {
    TempDir dir;
    ServerSettings s = settingsFor(dir, 10);
    s.databaseUrl = PostgresCluster::Shared().NewDatabase();
    RunningServer server(s);
    EXPECT_EQ(post(server, "100"), "result code 0 1 result stored\r\n");
    PostgresCluster::Shared().Freeze();
    std::vector<std::thread> players;
    std::vector<std::string> answers(4);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        players.emplace_back([&, i] { answers[i] = post(server, "200"); });  // the client waits 5 s at most
    }
    for (auto& p : players) {
        p.join();
    }
    PostgresCluster::Shared().Thaw();
    for (const auto& a : answers) {
        EXPECT_EQ(a, "result code 2 unavailable not stored, try again later\r\n");
    }
    std::string answer;
    for (int i = 0; i < 50 && answer.find("result code 0") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        answer = post(server, "300");
    }
    EXPECT_EQ(answer, "result code 0 1 result stored\r\n");
}

class UpdateOffer : public ::testing::Test {
protected:
    void SetUp() override {
        auto updates = dir.Path() / "updates";
        std::filesystem::create_directories(updates / "files");
        std::ofstream(updates / "files" / "ice.ig", std::ios::binary) << std::string(3000, 'i');
        std::ofstream(updates / "files" / "fire.ig", std::ios::binary) << "fire";
        std::ofstream(updates / "catalog.txt")
            << "# product||version||language||file||display||component||cver||category||price||\n"
               "Zorbrix 2||*||eng||ice.ig||Ice  Levels||IcePack||1.0||free||0.00||\n"
               "Zorbrix 2||2.00||*||fire.ig||Fire Levels||FirePack||1.1||paid||4.99||\n"
               "Zorbrix 2||*||*||missing.ig||Ghost||Ghost||1||free||0.00||\n"
               "Zorbrix 2||*||*||../escape.ig||Escape||E||1||free||0.00||\n"
               "Other||*||*||ice.ig||Other Ice||IcePack||1.0||free||0.00||\n";
    }
    TempDir dir;
};

TEST_F(UpdateOffer, ListsTheFilesOfTheAskedProductVersionAndLanguage) {
    RunningServer server(settingsFor(dir));
    std::string host = "127.0.0.1:" + std::to_string(server.Port());
    EXPECT_EQ(get(server, "/cgi-bin/get_updt.pl?lng=eng&pr=Zorbrix_2&vr=2.00"),
              "ice.ig||Ice  Levels||IcePack||1.0||free||0.00||" + host + "/updates/||3000||\r\n" +
                  "fire.ig||Fire Levels||FirePack||1.1||paid||4.99||" + host + "/updates/||4||\r\n");
    EXPECT_EQ(get(server, "/cgi-bin/get_updt.pl?lng=rus&pr=Zorbrix_2&vr=1.00"), "");
}

TEST_F(UpdateOffer, ReadsTheCatalogueAgainWhenItChanges) {
    RunningServer server(settingsFor(dir));
    std::string host = "127.0.0.1:" + std::to_string(server.Port());
    const std::string query = "/cgi-bin/get_updt.pl?lng=eng&pr=Zorbrix_2&vr=1.00";
    ASSERT_EQ(get(server, query),
              "ice.ig||Ice  Levels||IcePack||1.0||free||0.00||" + host + "/updates/||3000||\r\n");
    {
        std::ofstream(dir.Path() / "updates" / "files" / "snow.ig.new", std::ios::binary) << "snow!";
        std::filesystem::rename(dir.Path() / "updates" / "files" / "snow.ig.new",
                                dir.Path() / "updates" / "files" / "snow.ig");
        std::ofstream(dir.Path() / "updates" / "catalog.txt")
            << "Zorbrix 2||*||eng||snow.ig||Snow Levels||SnowPack||2.0||free||0.00||\n";
    }
    const std::string expected =
        "snow.ig||Snow Levels||SnowPack||2.0||free||0.00||" + host + "/updates/||5||\r\n";
    std::string answer;
    for (int i = 0; i < 40 && answer != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        answer = get(server, query);
    }
    EXPECT_EQ(answer, expected);
}

TEST_F(UpdateOffer, ServesOnlyPlainFilesOfTheUpdateFolder) {
    RunningServer server(settingsFor(dir));
    int status = 0;
    EXPECT_EQ(get(server, "/updates/ice.ig", &status), std::string(3000, 'i'));
    EXPECT_EQ(status, 200);
    for (const char* bad : {"/updates/..%2Fcatalog.txt", "/updates/.hidden", "/updates/missing.ig",
                            "/updates/%2E%2E%2Fresults.sqlite3"}) {
        get(server, bad, &status);
        EXPECT_EQ(status, 404) << bad;
    }
}

TEST(RequestChecks, CleanTextAcceptsUtf8AndRefusesControlsAndBrokenSequences) {
    EXPECT_TRUE(isCleanText("Gold, Silver"));
    EXPECT_TRUE(isCleanText("\xD0\x9F\xD1\x80\xD0\xB8"));  // Cyrillic
    EXPECT_FALSE(isCleanText("a\tb"));
    EXPECT_FALSE(isCleanText("\xC0\xAF"));      // overlong "/"
    EXPECT_FALSE(isCleanText("\xE2\x82"));      // cut short
    EXPECT_FALSE(isCleanText("\xED\xA0\x80"));  // surrogate
    // Characters that reorder the text around them or break its line.
    for (const char* layout : {"\xE2\x80\xAE", "\xE2\x80\xAA", "\xE2\x80\x8F", "\xE2\x81\xA6", "\xE2\x81\xA9",
                               "\xD8\x9C", "\xE2\x80\xA8"}) {
        EXPECT_FALSE(isCleanText(std::string("Ann") + layout + "Lee")) << layout;
    }
    EXPECT_TRUE(isCleanText("\xE2\x80\x94"));  // an em dash is text
}

TEST_F(UpdateOffer, NeverFollowsALinkOutOfTheUpdateFolder) {
    std::ofstream(dir.Path() / "secret.txt") << "secret";
    std::filesystem::create_symlink(dir.Path() / "secret.txt", dir.Path() / "updates" / "files" / "x.ig");
    std::filesystem::create_symlink("ice.ig", dir.Path() / "updates" / "files" / "alias.ig");
    RunningServer server(settingsFor(dir));
    for (const char* linked : {"/updates/x.ig", "/updates/alias.ig"}) {
        int status = 0;
        EXPECT_EQ(get(server, linked, &status).find("secret"), std::string::npos) << linked;
        EXPECT_EQ(status, 404) << linked;
    }
}

TEST_F(UpdateOffer, ARangePastTheEndIsNotSatisfiable) {
    RunningServer server(settingsFor(dir));
    auto c = server.Client();
    auto past = c.Get("/updates/ice.ig", {{"Range", "bytes=5000-"}});
    ASSERT_TRUE(past);
    EXPECT_EQ(past->status, 416);
    EXPECT_EQ(past->get_header_value("Content-Range"), "bytes */3000");
    auto inside = c.Get("/updates/ice.ig", {{"Range", "bytes=2990-"}});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->status, 206);
    EXPECT_EQ(inside->body, std::string(10, 'i'));
}

}  // namespace
}  // namespace zorbrix::server
