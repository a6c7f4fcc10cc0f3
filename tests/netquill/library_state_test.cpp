/*
 * Runs the shared library state through one full cycle: Initialize, several setups applied in
 * turn, then Finalize. Each setup is a set of raw strings, and the checks read what ApplySetup
 * derived from them in the state and its update session, local list and top list. It is one test
 * because Get() hands out a single object whose state carries over from setup to setup.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "netquill/library_state.h"
#include "temp_folder.h"

namespace zorbrix::netquill {
namespace {

TEST(LibraryState, ApplyingASetupDerivesKeyLanguageAndDownloadFolder) {
    testing::TempFolder home("netquill-state");
    ::setenv("ZORBRIX_CONFIG_DIR", (home.Path() / "config").c_str(), 1);
    auto& st = LibraryState::Get();
    st.Initialize();
    struct Case {
        const char* language;
        const char* code;
        const char* freeLabel;
    };
    // The code and the label are derived separately: 040C has its own code "fr" but still the
    // label "Free".
    for (Case c : {Case{"040C", "fr", "Free"}, Case{"0410", "eng", "Free"}, Case{"0419", "rus", "Бесплатно"},
                   Case{"0407", "grm", "Kostenlos"}}) {
        InternetSetup s;
        s.Language = c.language;
        s.RegistryKey = "SOFTWARE\\Orvane\\zorbrixrus\\";
        s.DownloadDir = "   ";
        s.Host = "Scores.EXAMPLE.org";
        s.Project = "Zorbrix Rus";
        st.ApplySetup(s);
        EXPECT_EQ(st.LanguageCode, c.code) << c.language;
        EXPECT_EQ(st.UpdateSession->FreeLabel, c.freeLabel) << c.language;
        EXPECT_EQ(st.CurrentSetup.RegistryKey, "SOFTWARE\\Orvane\\zorbrixrus");  // one backslash dropped
        EXPECT_EQ(st.Local().ListKey(), "SOFTWARE\\Orvane\\zorbrixrus\\Local Top List");
        EXPECT_EQ(st.UpdateSession->DownloadDir, TUpdateSession::DefaultDownloadDir());  // blanks only
        EXPECT_EQ(st.TopList->Host, "scores.example.org");
        EXPECT_EQ(st.UpdateSession->Product, "zorbrix rus");
    }
    // No new Initialize here: a later setup must replace the registry key left by the loop.
    InternetSetup s;
    s.RegistryKey = "SOFTWARE\\Orvane\\other";
    s.DownloadDir = (home.Path() / "new" / "deeper").string();
    st.ApplySetup(s);
    EXPECT_EQ(st.CurrentSetup.RegistryKey, "SOFTWARE\\Orvane\\other");
    EXPECT_TRUE(std::filesystem::is_directory(home.Path() / "new" / "deeper"));  // made with its parents
    st.Finalize();
    EXPECT_FALSE(st.TopList);
}

}  // namespace
}  // namespace zorbrix::netquill
