// InsertToList against the real internet library, registered and created by class identifier.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/scoring/local_top_list_entry.h"
#include "platform/system/class_registration.h"
#include "platform/system/component_server.h"
#include "platform/system/temp_folder.h"
#include "tests/support/file_wait.h"

namespace zorbrix {
namespace {

using netquill::TLocalTopListSetup;
using netquill::TPlayer;
using netquill::WordBool;
using platform::BstrFromUtf8;
using platform::ComPtr;
using platform::S_OK;
using platform::Utf8FromBstr;
using Outcome = TLocalTopListInsert::Outcome;

// How long the stand-in browser may take to write down the page it was asked to open.
constexpr std::chrono::seconds kOpenWait{5};

// A file that is missing or empty gives an empty string.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Plays the game's text table, with items named by kind and number. An unknown item gives an empty
// string, which lets a test ask for a rank that has no text.
std::string texts(std::string_view item) {
    if (item == "Name_Difficulty_2") {
        return "Normal";
    }
    if (item == "Name_Rank_4") {
        return "Sergeant";
    }
    if (item == "Name_Rank_19") {
        return "Generalissimo";
    }
    if (item == "Name_Medals_1") {
        return "Stealer";
    }
    if (item == "Name_Medals_9") {
        return "Clean";
    }
    return {};
}

TSaveRecord result(std::int32_t score, std::int32_t rank = 4) {
    TSaveRecord r;
    r.Alive = false;
    r.PlayerName = "ANN";
    r.PackTitle = "Starter Pack";
    r.Score = score;
    r.Difficulty = 2;
    r.Rank = rank;
    // Given out of order on purpose: the entry lists medal 1 before medal 9, as "Stealer,Clean".
    r.SetMedals({9, 1});
    return r;
}

TEST(TopListEntry, NamesFromTheTextItems) {
    std::vector<std::pair<std::string, std::string>> log;
    EXPECT_EQ(MakeTopListEntry(result(1234), texts, log),
              (TTopListEntry{"ANN", "Normal", "1234", "Sergeant", "Stealer,Clean", "Starter Pack"}));
    EXPECT_TRUE(log.empty());
    // Rank 25 has no text item, so the entry takes the name of rank 19 and the odd number goes to
    // the log. The valid result before it logged nothing.
    EXPECT_EQ(MakeTopListEntry(result(1, 25), texts, log).Rank, "Generalissimo");
    EXPECT_EQ(log, (std::vector<std::pair<std::string, std::string>>{{"InsertToList", "Rank=25"}}));
}

// The temporary folder, the environment and the registered library are set up once for all tests
// here; each test then creates its own game object.
class LocalTopListInsertTest : public ::testing::Test {
protected:
    // Both environment variables are set before the library is registered and any object is
    // created, so code that reads them finds the temporary folder.
    static void SetUpTestSuite() {
        home = std::make_unique<test::TempFolder>();
        ::setenv("ZORBRIX_CONFIG_DIR", (home->Path() / "config").c_str(), 1);
        opened = home->Path() / "opened.txt";
        const auto opener = home->Path() / "opener.sh";
        // The script appends one line for each page it is asked to open, so a second opening would
        // show as a second line. The stream is a temporary object and closes the file at the end
        // of this statement, before the script can be run.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        ::setenv("ZORBRIX_OPENER", opener.c_str(), 1);
        // ZORBRIX_BIN_DIR must be set, because its value goes straight into a path.
        const auto library = std::filesystem::path(std::getenv("ZORBRIX_BIN_DIR")) / "libNetquill.so";
        std::string error;
        ASSERT_EQ(platform::RegisterServer(library, &error), S_OK) << error;
    }
    static void TearDownTestSuite() { home.reset(); }

    void SetUp() override {
        std::string error;
        ASSERT_EQ(platform::CreateInstance(netquill::CLSID_InternetGame, netquill::IID_IInternetGame,
                                           game.Out(), &error),
                  S_OK)
            << error;
    }

    void SetPage(const std::filesystem::path& dir, const char* maxCount) {
        TLocalTopListSetup local{};
        ASSERT_EQ(game->GetLocalTopListSetup(&local), S_OK);
        // The strings received belong to the caller, so they are freed before new ones take their
        // place; the new ones are freed in turn after the library has been given the setup.
        netquill::FreeRecord(local);
        local.HTMLDir = BstrFromUtf8(dir.string());
        local.FileName = BstrFromUtf8("toplist.html");
        local.MaxCount = BstrFromUtf8(maxCount);
        ASSERT_EQ(game->SetLocalTopListSetup(&local), S_OK);
        netquill::FreeRecord(local);
    }

    std::int32_t Count() {
        // Starting at -1 keeps a failed call from passing as an empty list.
        std::int32_t n = -1;
        EXPECT_EQ(game->GetLocalTopListCount(&n), S_OK);
        return n;
    }

    // The script runs in a process of its own, so its output may come late. If the wait runs out,
    // the empty string makes the comparison fail instead of hanging the test.
    static std::string WaitForOpened() {
        return testing::WaitForFile(opened, kOpenWait) ? readFile(opened) : std::string();
    }

    ComPtr<netquill::IInternetGame> game;
    static inline std::unique_ptr<test::TempFolder> home;
    static inline std::filesystem::path opened;
};

TEST_F(LocalTopListInsertTest, GameOverResultsReachTheLocalList) {
    const auto html = home->Path() / "html";
    std::filesystem::create_directories(html);
    SetPage(html, "2");
    // One object serves all the calls below, since it remembers whether the page has been shown.
    TLocalTopListInsert insert;

    // Below "MinCountForTopList": the library is not asked and nothing is added.
    auto r = insert.InsertToList(*game.get(), result(199), 200, texts);
    EXPECT_EQ(r.What, Outcome::BelowMinimum);
    EXPECT_EQ(Count(), 0);

    r = insert.InsertToList(*game.get(), result(500), 200, texts);
    EXPECT_EQ(r.What, Outcome::Added);
    EXPECT_TRUE(r.PageShown);
    EXPECT_EQ(WaitForOpened(), (html / "toplist.html").string() + "\n");
    TPlayer best{};
    WordBool found = 0;
    ASSERT_EQ(game->GetLocalBestPlayer(&best, &found), S_OK);
    // Success of the call does not mean there is a best player; that is told by the separate flag.
    ASSERT_TRUE(found);
    EXPECT_EQ(Utf8FromBstr(best.Name), "ANN");
    EXPECT_EQ(Utf8FromBstr(best.Rank), "Sergeant");
    EXPECT_EQ(Utf8FromBstr(best.Score), "500");
    netquill::FreeRecord(best);

    // The page opens only the first time in a run.
    r = insert.InsertToList(*game.get(), result(400), 200, texts);
    EXPECT_EQ(r.What, Outcome::Added);
    EXPECT_FALSE(r.PageShown);
    EXPECT_EQ(Count(), 2);

    // A full list of two: a lower score does not enter it.
    r = insert.InsertToList(*game.get(), result(300), 200, texts);
    EXPECT_EQ(r.What, Outcome::NotEntered);
    EXPECT_EQ(Count(), 2);
    // Still one line after three inserts that reached the library, so the page was opened once.
    EXPECT_EQ(readFile(opened), (html / "toplist.html").string() + "\n");
}

TEST_F(LocalTopListInsertTest, ALibraryFailureIsReportedAsFailed) {
    // The page folder lies below a plain file, so the page cannot be written.
    const auto blocker = home->Path() / "not-a-folder";
    std::ofstream(blocker) << "x";
    // No folder can be created beneath a plain file, so this path fails whatever the user's
    // permissions are.
    SetPage(blocker / "html", "10");
    TLocalTopListInsert insert;
    // The score is far above the minimum of 200, so the insert does reach the library and the
    // outcome is not BelowMinimum.
    const auto r = insert.InsertToList(*game.get(), result(100000), 200, texts);
    EXPECT_EQ(r.What, Outcome::Failed);
    // A failed insert does not count as having shown the page.
    EXPECT_FALSE(insert.PageShownThisRun());
}

}  // namespace
}  // namespace zorbrix
