#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

// Small helpers of the tests that drive real programs and X servers: they wait for the files a
// child writes and read the first line of them.
namespace zorbrix::testing {

inline std::string ReadFirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Polls for a file with content; the limit only keeps a broken run from hanging the suite.
inline bool WaitForFile(const std::filesystem::path& path, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) > 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

inline bool ToolExists(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts an X server of the test's own (1024 x 768) that writes its display number, log and
// process id into `dir`, and waits for it: ":N", or empty when it did not start. -displayfd lets
// the server pick a free display and tell us which.
inline std::string StartXvfb(const std::filesystem::path& dir) {
    std::system(("Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>'" + (dir / "display").string() +
                 "' >'" + (dir / "xvfb.log").string() + "' 2>&1 & echo $! >'" + (dir / "xvfb.pid").string() +
                 "'")
                    .c_str());
    if (!WaitForFile(dir / "display", std::chrono::seconds(20))) {
        return {};
    }
    return ":" + ReadFirstLine(dir / "display");
}

}  // namespace zorbrix::testing
