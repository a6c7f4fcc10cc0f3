/*
 * Covers the text formats exchanged with the server and the proxy settings that decide how it is
 * reached. Reply lines, list entries and settings values go in as literal strings, and the checks
 * compare the parsed fields, the offered list and the URLs built from them. Most cases sit on a
 * boundary: a missing final separator, a word in place of a number, or a difference in letter case
 * only. No test opens a connection.
 */
#include <gtest/gtest.h>

#include "netquill/http_result.h"
#include "netquill/internet_option.h"
#include "netquill/text_rules.h"
#include "netquill/update_list.h"
#include "netquill/update_session.h"

namespace zorbrix::netquill {
namespace {

using platform::RegistryValue;

// The return value depends on the code alone; a bad value only leaves -1 in Value. In the "xx"
// case, dropping 12 characters leaves "e 1 2 m", so "e" is read as the code and fails, and 1
// becomes the value.
TEST(ParseResult, ReadsCodeAndValueOfTheFirstLine) {
    struct Case {
        const char* text;
        bool ok;
        int code;
        int value;
    };
    const Case cases[] = {
        {"result code 0 7 stored\r\nsecond line", true, 0, 7},
        {"result code 0 place stored", true, 0, -1},  // a word as value
        {"result code zero 7 stored", false, -1, 7},  // a word as code fails the parse
        {"result code 12 34", true, 12, 34},
        {"result code 5", true, 5, -1},
        {"", false, -1, -1},
        {"no marker 0 7", false, -1, -1},
        {"xxresult code 1 2 m", false, -1, 1},  // 12 characters are dropped wherever the marker is
        {"result code 0 7abc x", true, 0, -1},
    };
    for (const auto& c : cases) {
        // Starting from 42 shows that both fields are overwritten even when parsing fails.
        THTTPResult r{42, 42};
        EXPECT_EQ(ParseResult(c.text, r), c.ok) << c.text;
        EXPECT_EQ(r.Code, c.code) << c.text;
        EXPECT_EQ(r.Value, c.value) << c.text;
    }
}

// Builds settings whose key exists; nullopt stands for a value that is absent from it, which
// differs from a key that is missing altogether.
InternetSettings settings(std::optional<RegistryValue> enable, std::optional<RegistryValue> server) {
    InternetSettings s;
    s.keyExists = true;
    s.proxyEnable = std::move(enable);
    s.proxyServer = std::move(server);
    return s;
}

TEST(InternetOption, DetectsTheProxyAndPicksItsEntryByScheme) {
    TInternetOption o;
    EXPECT_FALSE(o.Detect(InternetSettings{}));  // no key at all

    EXPECT_TRUE(o.Detect(settings(RegistryValue::Integer(0), std::nullopt)));
    EXPECT_FALSE(o.UseProxy);
    TInternetOption::Proxy p;
    EXPECT_FALSE(o.GetProxy("http", p));

    EXPECT_FALSE(
        o.Detect(settings(RegistryValue::Integer(1), std::nullopt)));  // enabled without server: offline
    EXPECT_FALSE(o.UseProxy);

    // The enable flag may also be stored as four bytes, where 1, 0, 0, 0 counts as on. A server
    // without a scheme becomes the single entry "all", which then answers for ftp too.
    EXPECT_TRUE(
        o.Detect(settings(RegistryValue::Binary({1, 0, 0, 0}), RegistryValue::String("proxy.lan:3128"))));
    EXPECT_EQ(o.Schemes, std::vector<std::string>{"all"});
    ASSERT_TRUE(o.GetProxy("ftp", p));
    EXPECT_EQ(p.host, "proxy.lan");
    EXPECT_EQ(p.port, 3128);

    EXPECT_TRUE(
        o.Detect(settings(RegistryValue::Integer(1), RegistryValue::String("ftp=f.lan:21;HTTP=h.lan:8080"))));
    ASSERT_TRUE(o.GetProxy("http", p));
    EXPECT_EQ(p.host, "h.lan");
    EXPECT_EQ(p.port, 8080);
    EXPECT_FALSE(o.GetProxy("gopher", p));
    EXPECT_EQ(p.host, "127.0.0.1");
    EXPECT_EQ(p.port, 80);

    // A port that is missing or not a number means 80.
    EXPECT_TRUE(
        o.Detect(settings(RegistryValue::Integer(1), RegistryValue::String("http=h.lan;ftp=f.lan:x"))));
    ASSERT_TRUE(o.GetProxy("http", p));
    EXPECT_EQ(p.port, 80);
    ASSERT_TRUE(o.GetProxy("FTP", p));
    EXPECT_EQ(p.port, 80);
}

TEST(InternetOption, PresentsTheEnvironmentAsTheSettingsKey) {
    ::setenv("http_proxy", "http://user@cache.lan:3128/", 1);
    ::unsetenv("https_proxy");
    ::unsetenv("HTTPS_PROXY");
    ::unsetenv("ftp_proxy");
    ::unsetenv("FTP_PROXY");
    auto s = InternetSettings::FromEnvironment();
    ::unsetenv("http_proxy");
    TInternetOption o;
    ASSERT_TRUE(o.Detect(s));
    TInternetOption::Proxy p;
    ASSERT_TRUE(o.GetProxy("http", p));
    EXPECT_EQ(p.host, "cache.lan");
    EXPECT_EQ(p.port, 3128);
    ::unsetenv("HTTP_PROXY");
    // Without proxy variables the flag is an explicit 0, which Detect accepts as a direct
    // connection.
    EXPECT_EQ(InternetSettings::FromEnvironment().proxyEnable, RegistryValue::Integer(0));
}

TEST(TextRules, QueryValuesCannotAddParameters) {
    EXPECT_EQ(encodeQueryValue("Gold, Silver"), "Gold,%20Silver");
    // Left as they are, "&" would start a new parameter, "=" would split a name from its value and
    // "#" would end the query.
    EXPECT_EQ(encodeQueryValue("a&hall=eng#x"), "a%26hall%3Deng%23x");
    EXPECT_EQ(encodeQueryValue("100%+?"), "100%25%2B%3F");
    // Encoding works byte by byte, so one Cyrillic letter in UTF-8 gives two escapes.
    EXPECT_EQ(encodeQueryValue("\xD0\x9F\n"), "%D0%9F%0A");
    EXPECT_EQ(cleanBlanks("  Gold,  Silver  "), "Gold, Silver");
    EXPECT_EQ(normalise("\t Ice   Levels \r"), "Ice Levels");
}

// A field counts only once its closing bars are found, so the same text without the last pair
// fails. Whatever follows the eighth pair is ignored, as " trailing" shows.
TEST(UpdateLines, AnEntryHasEightFieldsEachEndedByBars) {
    TUpdateFile f;
    EXPECT_TRUE(f.Parse(" ice.ig || Ice   Levels ||IcePack||1.0||free||0.00||h/u/||3000|| trailing"));
    EXPECT_EQ(f.DisplayName, "Ice Levels");
    EXPECT_EQ(f.Normalised(), "ice.ig||Ice Levels||IcePack||1.0||free||0.00||h/u/||3000||");
    EXPECT_FALSE(f.Parse("ice.ig||Ice||IcePack||1.0||free||0.00||h/u/||3000"));  // no final bars
    EXPECT_EQ(f.Location, "h/u/");                                               // parsed so far stays
    EXPECT_FALSE(f.Parse("a||b||c||d||e||f||g||"));                              // seven fields

    TExsistComponent c;
    EXPECT_TRUE(c.Parse(" IcePack ||1.0||"));
    EXPECT_EQ(c.Normalised(), "IcePack||1.0||");
    EXPECT_FALSE(c.Parse("IcePack||1.0"));
}

void fill(TUpdateSession& s, std::initializer_list<const char*> lines) {
    for (const char* l : lines) {
        s.UpdateList.Add(l);
    }
}

TEST(UpdateSession, OffersByCategoryInstalledStateAndPrice) {
    TUpdateSession s;
    fill(s, {"ice.ig||Ice||IcePack||1.0||free||0.00||h/||10||",
             "fire.ig||Fire||FirePack||1.1||paid||4.99||h/||20||",
             "wind.ig||Wind||WindPack||2.0||shareware||1.00||h/||30||",
             "odd.ig||Odd||OddPack||1.0||Free||0.00||h/||40||"});
    std::vector<std::string> list;
    // Three of the four entries are offered: the category is compared with its case, so "Free" in
    // the last line belongs to none of the requested ones.
    EXPECT_EQ(s.GetOfferedList(list, false, kCategoryFree | kCategoryShareware | kCategoryPaid, true), 3);
    EXPECT_EQ(list, (std::vector<std::string>{"Ice (Free)", "Fire (4.99 $)", "Wind (1.00 $)"}));

    s.ExistList.Add("IcePack||1.0||");
    s.ExistList.Add("WindPack||2.0A||");  // a version differing only in case
    s.ExistList.Add("windpack||2.0||");   // a name differing only in case
    list.clear();
    // Ice is left out because its exact name and version are installed, and Fire because paid
    // entries are not requested. Wind stays, since no installed line matches both its name and its
    // version exactly.
    EXPECT_EQ(s.GetOfferedList(list, true, kCategoryFree | kCategoryShareware, false), 1);
    EXPECT_EQ(list, std::vector<std::string>{"Wind"});

    list = {"kept"};
    // Category mask 0 selects nothing, so the 1 returned is the entry that was already in the
    // list.
    EXPECT_EQ(s.GetOfferedList(list, true, 0, false), 1);  // the list is not cleared first

    TUpdateSession empty;
    // An empty update list gives -1, which keeps it apart from a list with nothing to offer.
    EXPECT_EQ(empty.GetOfferedList(list, false, 7, false), -1);
}

// The list has one current entry that searches move. Finding "FIRE.ig" makes the second entry
// current, and the failed search for "ice" must leave it there.
TEST(UpdateSession, FindsFileNamesIgnoringCaseButDisplayNamesExactly) {
    TUpdateSession s;
    fill(s, {"ice.ig||Ice||IcePack||1.0||free||0.00||h/||10||", "Fire.IG||Fire||F||1||free||0.00||h/||x||"});
    s.UpdateList.First();
    EXPECT_TRUE(s.UpdateList.FindByFileName("FIRE.ig"));
    EXPECT_FALSE(s.UpdateList.FindByDisplayName("ice"));
    EXPECT_EQ(s.UpdateList.Current.FileName, "Fire.IG");  // a failed search returns to where it was
    // The URL uses the file name as spelled in the list, not as asked for. The call also sets
    // FileSize from the entry found, which the next check relies on.
    EXPECT_EQ(s.GetDownloadURL("fire.ig"), "http://h/Fire.IG");
    EXPECT_EQ(s.FileSize, 0);  // "x" is not a number
    EXPECT_EQ(s.GetDownloadURL("none.ig"), "");
    EXPECT_FALSE(s.UpdateList.GoTo(5));
    EXPECT_TRUE(s.UpdateList.IsLast());
}

// Blanks in the product become underscores before encoding, so "zorbrix rus&x" is sent as
// "zorbrix_rus%26x".
TEST(UpdateSession, QueryUrlEncodesItsValues) {
    TUpdateSession s;
    s.Host = "scores.lan";
    s.Product = "zorbrix rus&x";
    s.Version = "1.00";
    s.Language = "rus";
    EXPECT_EQ(s.BuildQueryURL(), "http://scores.lan/cgi-bin/get_updt.pl?lng=rus&pr=zorbrix_rus%26x&vr=1.00");
}

// Both kinds of slash, the colon, line breaks, the dot names and the empty name are refused, so an
// accepted name cannot point to another folder.
TEST(UpdateSession, OnlyBareFileNamesAreDownloaded) {
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "c:x", "a\nb"}) {
        EXPECT_FALSE(IsBareFileName(bad)) << bad;
    }
    EXPECT_TRUE(IsBareFileName("levels-2.ig"));
}

}  // namespace
}  // namespace zorbrix::netquill
