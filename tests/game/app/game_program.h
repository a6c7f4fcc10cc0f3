#pragma once

// Runs the real zorbrix program in folders of a test's own: a program folder with the game and
// its "Resource", the per-user game folder, the registry store and the single-instance folder.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/temp_folder.h"

namespace zorbrix::test {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline fs::path BuildBinDir() {
    if (const char* bin = std::getenv("ZORBRIX_BIN_DIR")) {
        return fs::path(bin);
    }
#ifdef ZORBRIX_BUILD_BIN_DIR
    return fs::path(ZORBRIX_BUILD_BIN_DIR);
#else
    return fs::path();
#endif
}

struct ProgramRun {
    int exitCode = -1;
    std::string out;  // standard output and standard error together
};

class GameProgram {
public:
    GameProgram() {
        fs::create_directories(dir_ / "data");
        fs::create_directories(dir_ / "config");
        fs::create_directories(dir_ / "run");
        fs::permissions(dir_ / "run", fs::perms::owner_all);
    }

    const fs::path& Dir() const { return dir_.Path(); }
    fs::path GameDir() const { return dir_ / "data/zorbrix"; }
    fs::path Log() const { return GameDir() / "Exception.Log"; }

    // The game's own build, its Resource beside it.
    fs::path BuiltProgram() const { return BuildBinDir() / "zorbrix"; }

    // Runs `program` with the arguments (already quoted as the shell needs them).
    ProgramRun Run(const fs::path& program, const std::string& args) const {
        const fs::path output = dir_ / "output.txt";
        const std::string command = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" +
                                    (dir_ / "data").string() + "' ZORBRIX_CONFIG_DIR='" +
                                    (dir_ / "config").string() + "' XDG_RUNTIME_DIR='" +
                                    (dir_ / "run").string() + "' '" + program.string() + "' " + args +
                                    " > '" + output.string() + "' 2>&1";
        ProgramRun r;
        const int status = std::system(command.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadText(output);
        return r;
    }

private:
    TempFolder dir_;
};

}  // namespace zorbrix::test
