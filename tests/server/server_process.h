#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace zorbrix::server::testing {

using namespace std::chrono_literals;

// The real zorbrix-server program, started with its arguments on a free loopback port.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> args) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe");
        }
        args.insert(args.begin(), ZORBRIX_SERVER_PROGRAM);
        args.push_back("--port");
        args.push_back("0");
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) {
            ::close(out[0]);
            throw std::runtime_error(std::string("cannot start the server: ") + std::strerror(rc));
        }
        output_ = out[0];
        // "zorbrix-server listening on ADDRESS:PORT"
        std::string line;
        while (line.find('\n') == std::string::npos) {
            pollfd p{output_, POLLIN, 0};
            char c[256];
            if (::poll(&p, 1, 20000) <= 0) {
                throw std::runtime_error("the server did not say where it listens");
            }
            const ssize_t n = ::read(output_, c, sizeof c);
            if (n <= 0) {
                throw std::runtime_error("the server ended before listening");
            }
            line.append(c, static_cast<std::size_t>(n));
        }
        port_ = std::stoi(line.substr(line.rfind(':') + 1));
    }
    ~ServerProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(output_);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    void Signal(int signal) const { ::kill(pid_, signal); }

    // Waits for the process to end; its exit status, or -1 when it had not ended in time.
    int WaitForExit(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            ::usleep(10000);
        }
        return -1;
    }

    // Resident memory in KiB, from /proc.
    long ResidentKiB() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string key;
        while (status >> key) {
            if (key == "VmRSS:") {
                long kib = 0;
                status >> kib;
                return kib;
            }
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    int port_ = 0;
};

// Lets this process hold many client sockets.
inline void RaiseDescriptorLimit() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
}

// A TCP connection to the server from a loopback address of our choosing (127.0.0.0/8), so
// per-address limits can be kept apart in one test. -1 when it cannot connect.
inline int Connect(int port, const char* from = "127.0.0.1", bool nonBlocking = false) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        ::close(fd);
        return -1;
    }
    if (nonBlocking) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    return fd;
}

inline bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Everything the server sends until it closes the connection or `limit` passes.
inline std::string ReadUntilClosed(int fd, std::chrono::milliseconds limit = 10s) {
    std::string got;
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            return got;
        }
        char buffer[65536];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return got;
        }
        got.append(buffer, static_cast<std::size_t>(n));
    }
}

// One whole reply with a Content-Length (the connection may stay open), or what came before
// `limit` passed.
inline std::string ReadOneReply(int fd, std::chrono::milliseconds limit = 10s) {
    std::string got;
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto end = got.find("\r\n\r\n");
        if (end != std::string::npos) {
            const auto at = got.find("Content-Length: ");
            if (at != std::string::npos && at < end &&
                got.size() >= end + 4 + std::stoul(got.substr(at + 16, got.find("\r\n", at) - at - 16))) {
                return got;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            return got;
        }
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return got;
        }
        got.append(buffer, static_cast<std::size_t>(n));
    }
}

// Sends the bytes on a new connection and returns all the server answers before closing.
inline std::string Exchange(int port, std::string_view bytes, const char* from = "127.0.0.1") {
    const int fd = Connect(port, from);
    if (fd < 0) {
        return {};
    }
    SendAll(fd, bytes);
    std::string reply = ReadUntilClosed(fd);
    ::close(fd);
    return reply;
}

// The status of the first reply in `reply`, 0 when there is none.
inline int StatusOf(std::string_view reply) {
    if (reply.size() < 12 || reply.substr(0, 9) != "HTTP/1.1 ") {
        return 0;
    }
    return std::stoi(std::string(reply.substr(9, 3)));
}

}  // namespace zorbrix::server::testing
