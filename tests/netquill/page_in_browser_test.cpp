// The local top list page as a player sees it: rendered by a real headless Chromium.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "netquill/local_top_list.h"
#include "temp_folder.h"

namespace zorbrix::netquill {
namespace {

std::string findChromium() {
    for (const char* candidate :
         {"/usr/bin/chromium", "/usr/bin/chromium-browser", "/usr/bin/google-chrome"}) {
        if (::access(candidate, X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

// The document after scripts ran, as Chromium serialises it.
std::string renderedDom(const std::string& chromium, const std::filesystem::path& page,
                        const std::filesystem::path& profile) {
    std::string command = "'" + chromium +
                          "' --headless --disable-gpu --disable-quic --no-first-run"
                          " --disable-background-networking --disable-component-update --disable-sync"
                          " --user-data-dir='" +
                          profile.string() + "'";
    if (::geteuid() == 0) {
        command += " --no-sandbox";  // Chromium refuses to start as root otherwise
    }
    command += " --dump-dom 'file://" + page.string() + "' 2>/dev/null";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return out;
    }
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        out.append(buffer.data(), n);
    }
    ::pclose(pipe);
    return out;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST(LocalTopListPage, RendersItsTableAndShowsAHostileNameAsText) {
    std::string chromium = findChromium();
    if (chromium.empty()) {
        GTEST_SKIP() << "no Chromium on this machine";
    }
    testing::TempFolder folder("netquill-page");
    platform::Registry registry(folder.Path() / "config");
    LocalTopList list(registry, "SOFTWARE\\Orvane\\zorbrixrus");
    LocalTopListSetup setup;
    setup.HTMLDir = folder.str();
    setup.FileName = "top.html";
    setup.MaxCount = "10";
    setup.RanksDir = "ranks";
    setup.MedalsDir = "medals";
    setup.LevelDir = "levels";
    // A setup value with a space and an attribute in it stays one attribute value.
    setup.RanksWidth = "30 onfocus=x";
    list.SetSetup(setup);
    list.AddLocalPlayer({"", "Ann", "Normal", "500", "Captain", "Gold", ""});
    list.AddLocalPlayer(
        {"", "<img src=x onerror=\"document.title='pwned'\"><script>document.title='pwned'</script>", "Hard",
         "300", "Pilot\" onmouseover=\"x", "Silver", ""});

    std::string dom = renderedDom(chromium, folder.Path() / "top.html", folder.Path() / "profile");
    ASSERT_NE(dom.find("<table"), std::string::npos) << dom;
    EXPECT_EQ(count(dom, "<tr>"), 3u);  // the head and two entries
    EXPECT_NE(dom.find("Ann"), std::string::npos);
    EXPECT_EQ(dom.find("pwned</title>"), std::string::npos);
    EXPECT_EQ(dom.find("<script>"), std::string::npos);
    EXPECT_NE(dom.find("&lt;script&gt;document.title='pwned'&lt;/script&gt;"), std::string::npos);
    // The quote stays text: no element gained an attribute from it.
    EXPECT_NE(dom.find("Pilot\" onmouseover=\"x<"), std::string::npos);
    EXPECT_EQ(dom.find("onmouseover=\"x\""), std::string::npos);
    EXPECT_EQ(dom.find("onfocus=\"x\""), std::string::npos);
    EXPECT_NE(dom.find("width=\"30 onfocus=x\""), std::string::npos) << dom;
}

}  // namespace
}  // namespace zorbrix::netquill
