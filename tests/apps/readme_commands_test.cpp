// Every program command line the README shows runs as written (with the build folder the test
// runs in): the examples a new user copies never go stale.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/program_run.h"

namespace zorbrix {
namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The lines of the README's shell blocks that start one of the built programs, comments cut.
std::vector<std::string> ProgramLines(const std::string& readme) {
    std::vector<std::string> lines;
    std::istringstream in(readme);
    std::string line;
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock && line.find("sh") != std::string::npos;
            continue;
        }
        if (!inBlock || line.find("./build/bin/") == std::string::npos) {
            continue;
        }
        const auto hash = line.find(" #");
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(ReadmeCommands, EveryProgramLineRunsAsWritten) {
    const char* source = std::getenv("ZORBRIX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::ifstream file(std::filesystem::path(source) / "README.md");
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    const auto lines = ProgramLines(text.str());
    ASSERT_FALSE(lines.empty()) << "the README shows no program command";

    std::string pattern = (std::filesystem::temp_directory_path() / "zorbrix-readme-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path work = pattern;
    const std::string bin = testing::ProgramPath("");
    for (const std::string& line : lines) {
        std::string command = Replace(Replace(line, "./build/bin/", bin), " build/bin/", " " + bin);
        // A private home, so the game's per-user folders start empty and stay out of the user's.
        command = "cd '" + work.string() + "' && HOME='" + work.string() + "' XDG_DATA_HOME='" +
                  work.string() + "/data' XDG_CONFIG_HOME='" + work.string() +
                  "/config' SDL_VIDEODRIVER=dummy " +
                  "SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} timeout 120 sh -c '" +
                  Replace(command, "'", "'\\''") + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << line;
    }
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
}

}  // namespace
}  // namespace zorbrix
