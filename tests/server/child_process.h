#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace zorbrix::server::testing {

// A program run with its arguments as they are (no shell), its output optionally read through a
// pipe. The destructor kills and reaps a child that is still running.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                 const std::filesystem::path& outputFile = {}, bool pipeOutput = false, int input = -1) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
        if (input >= 0) {
            posix_spawn_file_actions_adddup2(&actions, input, 0);
        } else {
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        }
        int pipeFds[2] = {-1, -1};
        if (pipeOutput) {
            if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
                throw std::runtime_error("pipe");
            }
            posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        } else if (!outputFile.empty()) {
            posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                             0644);
        }
        if (!outputFile.empty()) {
            posix_spawn_file_actions_addopen(&actions, 2, outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                             0644);
        }
        std::vector<char*> args;
        for (const auto& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        args.push_back(nullptr);
        int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (pipeOutput) {
            ::close(pipeFds[1]);
            output_ = pipeFds[0];
        }
        if (rc != 0) {
            pid_ = -1;
            throw std::runtime_error("cannot start " + argv[0]);
        }
    }
    ~ChildProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) {
            ::close(output_);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // One line of the child's piped output, without its end; empty at the end of the output.
    std::string ReadLine() {
        std::string line;
        char c = 0;
        while (::read(output_, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line;
    }
    void Signal(int signal) const { ::kill(pid_, signal); }
    // Waits for the end; the exit status, or 128 + the signal that ended it.
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

// Runs a program to its end; true when it exited with 0.
inline bool RunToEnd(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                     const std::filesystem::path& outputFile) {
    ChildProcess child(argv, workDir, outputFile);
    return child.Wait() == 0;
}

}  // namespace zorbrix::server::testing
