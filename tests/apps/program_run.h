#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zorbrix::testing {

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// The build's program folder, as CTest hands it to the tests.
inline std::string ProgramPath(const std::string& name) {
    const char* bin = std::getenv("ZORBRIX_BIN_DIR");
    return std::string(bin != nullptr ? bin : ".") + "/" + name;
}

// Runs a shell command line and collects what it writes on its standard output.
inline ProgramRun RunCommand(const std::string& command) {
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs a program of the build through the shell with the given argument text, with the audio
// and video backends that need no device.
inline ProgramRun RunProgram(const std::string& name, const std::string& arguments) {
    return RunCommand("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ZORBRIX_AUDIO=headless '" +
                      ProgramPath(name) + "' " + arguments + " 2>&1 </dev/null");
}

}  // namespace zorbrix::testing
