/*
 * Drives the local top list through its public calls and checks the three places where a result
 * shows up: the ordered entries, the registry values and the generated HTML page. The fixture
 * keeps the registry and the page in one temporary folder, so no test sees another's entries.
 * Adding a player also writes the page, which is why most tests read it straight after Add. Tests
 * that change the setup must hand it over again with SetSetup, since the list does not follow the
 * fixture's copy.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "netquill/local_top_list.h"
#include "temp_folder.h"

namespace zorbrix::netquill {
namespace {

using testing::TempFolder;

class LocalTopListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the folder has to exist beforehand; writing the page throws when it is missing
        // instead of creating it.
        std::filesystem::create_directories(folder.Path() / "html");
        setup.HTMLDir = (folder.Path() / "html").string();
        setup.FileName = "top.html";
        setup.MaxCount = "10";
        setup.TemplateDir = "tpl";
        setup.RanksDir = "ranks";
        setup.MedalsDir = "medals";
        setup.LevelDir = "levels";
        // Extensions are given once without and once with a dot on purpose: both forms must end up
        // as a single dot, as in "Space_Captain.png" and "Gold.png".
        setup.RanksExp = "png";
        setup.MedalExp = ".png";
        setup.LevelExp = "gif";
        setup.ImgHeight = "20";
        setup.RanksWidth = "30";
        setup.MedalWidth = "21";
        setup.LevelWidth = "40";
        list.SetSetup(setup);
    }
    // The score is passed as text so that tests can also hand in values that are not numbers. The
    // first and last fields are filled with a marker that no test expects back.
    void Add(const std::string& name, const std::string& score, const std::string& rank = "Captain",
             const std::string& medals = "") {
        list.AddLocalPlayer({"ignored", name, "Normal", score, rank, medals, "ignored"});
    }
    std::string Page() const {
        std::ifstream in(folder.Path() / "html" / "top.html", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Reads entries from index 0 until GetLocalPlayer returns false, so the result shows both the
    // order and the number of entries.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        LocalPlayer p;
        for (int i = 0; list.GetLocalPlayer(i, p); ++i) {
            out.push_back(p.Name + ":" + p.Score);
        }
        return out;
    }

    // The order of these members matters: the registry is built from the folder and the list from
    // the registry. Destruction runs the other way round, so the folder is deleted last.
    TempFolder folder;
    platform::Registry registry{folder.Path() / "config"};
    LocalTopList list{registry, "SOFTWARE\\Orvane\\zorbrixrus"};
    LocalTopListSetup setup;
};

// Eve's 300 ties with Bob and Cid and goes below both, at index 3. The page counts places from 1,
// so her highlighted row shows 4.
TEST_F(LocalTopListTest, NewEqualScoresGoBelowOlderOnesAndTheirRowIsHighlighted) {
    Add("Ann", "500");
    Add("Bob", "300");
    Add("Cid", "300");
    Add("Dan", "100");
    Add("Eve", "300");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann:500", "Bob:300", "Cid:300", "Eve:300", "Dan:100"}));
    EXPECT_EQ(list.NewEntryIndex(), 3);
    EXPECT_EQ(list.GetLastScore(), 100);
    EXPECT_EQ(registry.ReadInteger(list.ListKey(), "Count"), 5);
    std::string p = Page();
    EXPECT_NE(p.find("<FONT COLOR=\"#FFFF00\">4</FONT>"), std::string::npos);
    EXPECT_NE(p.find("<FONT COLOR=\"#FFFF00\">Eve</FONT>"), std::string::npos);
    EXPECT_EQ(p.find("<FONT COLOR=\"#FFFF00\">Cid</FONT>"), std::string::npos);
}

TEST_F(LocalTopListTest, AFullListDropsANewLowestEntryAtOnce) {
    setup.MaxCount = "3";
    list.SetSetup(setup);
    Add("Ann", "500");
    Add("Bob", "400");
    Add("Cid", "300");
    Add("Dan", "100");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann:500", "Bob:400", "Cid:300"}));
    EXPECT_EQ(registry.ReadInteger(list.ListKey(), "Count"), 3);
    EXPECT_EQ(Page().find("#FFFF00"), std::string::npos);  // the new row is gone, nothing is highlighted

    // With the list full and 300 as its lowest score, an equal score would be placed below Cid and
    // dropped again, so it takes 301 to qualify.
    EXPECT_FALSE(list.IsLocalTopListScore(300));
    EXPECT_TRUE(list.IsLocalTopListScore(301));
    EXPECT_FALSE(list.IsLocalTopListScore(0));
}

TEST_F(LocalTopListTest, QualifyingScores) {
    EXPECT_FALSE(list.IsLocalTopListScore(0));  // even for an empty list
    EXPECT_TRUE(list.IsLocalTopListScore(1));
    setup.MaxCount = "many";  // not a number: 100 entries are kept, but no room is assumed
    list.SetSetup(setup);
    Add("Ann", "100");
    EXPECT_EQ(Names().size(), 1u);
    EXPECT_FALSE(list.IsLocalTopListScore(50));
    EXPECT_TRUE(list.IsLocalTopListScore(101));
}

// Each line breaks one rule: a score that is not wholly a number, an empty rank, and a name of
// blanks only. With the list still empty, index 0 is already out of range and there is no best
// player.
TEST_F(LocalTopListTest, InvalidResultsAreNotAdded) {
    Add("Ann", "12x");
    Add("Bob", "100", "");
    Add("  ", "100");
    EXPECT_TRUE(Names().empty());
    LocalPlayer p;
    EXPECT_FALSE(list.GetLocalPlayer(-1, p));
    EXPECT_FALSE(list.GetLocalPlayer(0, p));
    EXPECT_FALSE(list.GetLocalBestPlayer(p));
}

// Bars and line breaks turn into blanks and runs of blanks shrink to one, so "\r\n" leaves a
// single blank. The score stays the one passed in: Mallory is listed with 5, below the 7, not with
// 99999.
TEST_F(LocalTopListTest, NamesAreSqueezedAndCannotShiftFields) {
    Add("Ann  Lee", "100");
    Add("Mallory|99999|Admiral", "5");
    Add("Line\r\nBreak", "7");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann Lee:100", "Line Break:7", "Mallory 99999 Admiral:5"}));
}

TEST_F(LocalTopListTest, PictureNamesAltTextsAndEscapes) {
    Add("<script>alert(1)</script>", "900", "Space Captain", "Gold, Silver Star");
    std::string p = Page();
    EXPECT_EQ(p.find("<script>"), std::string::npos);
    EXPECT_NE(p.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(p.find("<IMG SRC=\"ranks/Space_Captain.png\" WIDTH=\"30\" HEIGHT=\"20\" BORDER=0>"),
              std::string::npos);
    EXPECT_NE(p.find("<IMG SRC=\"medals/Gold.png\" alt=\"Gold\" WIDTH=\"21\""), std::string::npos);
    // Medals are split at the comma. The picture name loses the leading blank and gets an
    // underscore for the inner one, while the alt text keeps the part as it was split, leading
    // blank included.
    EXPECT_NE(p.find("<IMG SRC=\"medals/Silver_Star.png\" alt=\" Silver Star\""), std::string::npos);
    EXPECT_NE(p.find("<IMG SRC=\"levels/Normal.gif\" alt=\"Normal\" WIDTH=\"40\" HEIGHT=\"20\" BORDER=0>"),
              std::string::npos);
}

TEST_F(LocalTopListTest, PageLayoutWithBuiltInAndTemplateHeaderAndFooter) {
    Add("Ann", "100");
    std::string p = Page();
    // rfind with position 0 can only match at the very start, so this checks that the page begins
    // with the built-in header.
    EXPECT_EQ(
        p.rfind("<HTML>\r\n  <BODY TEXT=\"#FAEBD7\" BGCOLOR=\"#000033\" LEFTMARGIN=0 BOTTOMMARGIN=0>\r\n", 0),
        0u);
    EXPECT_NE(p.find("<TBODY>                                  \r\n"), std::string::npos);  // padded to 41
    EXPECT_NE(p.find("&nbsp </TD> </TR>"), std::string::npos);                              // no medals
    EXPECT_NE(p.find("  </TBODY>\r\n</TABLE>\r\n    <HR>\r\n</BODY>\r\n</HTML>\r\n"), std::string::npos);

    std::filesystem::create_directories(folder.Path() / "html" / "tpl");
    // The placeholder stands for the opening quote as well as the path: it becomes "tpl/ with the
    // quote in front, and the template supplies only the closing one. The bare \n at the end comes
    // out as \r\n.
    std::ofstream(folder.Path() / "html" / "tpl" / "header.htm")
        << "<HTML><LINK HREF=<<TEMPLATE_PATH>>style.css\">\n";
    std::ofstream(folder.Path() / "html" / "tpl" / "footer.htm") << "</TABLE></HTML>\n";
    // The page must be written again, because Add wrote it before the template files existed.
    list.WriteLocalTopListPage();
    p = Page();
    EXPECT_EQ(p.rfind("<HTML><LINK HREF=\"tpl/style.css\">\r\n", 0), 0u);
    EXPECT_NE(p.find("</TABLE></HTML>\r\n"), std::string::npos);
}

TEST_F(LocalTopListTest, APageOutsideItsFolderIsRefused) {
    setup.FileName = "../escape.html";
    list.SetSetup(setup);
    EXPECT_THROW(list.WriteLocalTopListPage(), std::runtime_error);
    // From the html folder the name "../escape.html" leads to exactly this path.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "escape.html"));
    setup.FileName = "top.html";
    setup.HTMLDir = (folder.Path() / "missing").string();
    list.SetSetup(setup);
    EXPECT_THROW(list.WriteLocalTopListPage(), std::runtime_error);  // no folder is created
}

}  // namespace
}  // namespace zorbrix::netquill
