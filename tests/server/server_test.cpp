#include <gtest/gtest.h>

#include <fstream>

#include "running_server.h"
#include "server/request_checks.h"

namespace zorbrix::server {
namespace {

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

TEST(GameServer, AnswersTheReachabilityCheckWithAResultLine) {
    TempDir dir;
    RunningServer server(settingsFor(dir));
    EXPECT_EQ(get(server, "/cgi-bin/check_internet.pl"), "result code 0 0 server ready\r\n");
}

TEST(GameServer, PlacesResultsBelowEqualScoresAndReportsTheLowestEnteringScore) {
    TempDir dir;
    RunningServer server(settingsFor(dir, 3));
    EXPECT_EQ(get(server, "/cgi-bin/get_last.pl"), "0");  // an empty list takes any score
    EXPECT_EQ(post(server, "300"), "result code 0 1 result stored\r\n");
    EXPECT_EQ(post(server, "500"), "result code 0 1 result stored\r\n");
    EXPECT_EQ(post(server, "300"), "result code 0 3 result stored\r\n");
    EXPECT_EQ(get(server, "/cgi-bin/get_last.pl"), "300");
    EXPECT_EQ(post(server, "100"), "result code 0 4 result stored\r\n");
    EXPECT_EQ(get(server, "/cgi-bin/get_last.pl"), "300");
}

TEST(GameServer, RefusesBadParametersAndStoresNothing) {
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
    TempDir dir;
    RunningServer server(settingsFor(dir));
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

TEST(GameServer, KeepsResultsAcrossARestart) {
    TempDir dir;
    {
        RunningServer server(settingsFor(dir, 2));
        post(server, "700");
        post(server, "900");
    }
    RunningServer again(settingsFor(dir, 2));
    EXPECT_EQ(get(again, "/cgi-bin/get_last.pl"), "700");
    EXPECT_EQ(post(again, "800"), "result code 0 2 result stored\r\n");
}

TEST(GameServer, TopListPageEscapesWhatPlayersSent) {
    TempDir dir;
    RunningServer server(settingsFor(dir));
    get(server, "/cgi-bin/set_new.pl?sc=1200&rk=%3Cscript%3Ealert(1)%3C%2Fscript%3E&ml=Gold%20%26%20Silver");
    int status = 0;
    std::string page = get(server, "/cgi-bin/get_top.pl?tpl=zorb1&hall=rus", &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find("Gold &amp; Silver"), std::string::npos);
    EXPECT_EQ(page.find("a@b.c"), std::string::npos);  // e-mail addresses stay private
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
