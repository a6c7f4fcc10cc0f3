#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbrix::platform {

enum class InstanceMessage { Restore, Terminate };

// Keeps one instance of the program per user. The guard is an exclusive lock on
// "<name>.lock" in a folder only this user can enter; the running instance listens on the
// local socket "<name>.sock" beside it for the two messages "<name>_Restore" and
// "<name>_Terminate", and accepts them only from processes of the same user.
class SingleInstance {
public:
    // $XDG_RUNTIME_DIR/zorbrix when that variable names a folder, else /tmp/zorbrix-<uid>.
    static std::filesystem::path DefaultRuntimeFolder();

    // The guard for `name`, or nullptr: `*otherRunning` tells whether another instance holds
    // it (otherwise `error` says why no guard could be had, e.g. a folder that others can
    // enter). The folder is created with mode 0700 when missing.
    static std::unique_ptr<SingleInstance> Acquire(const std::filesystem::path& folder, std::string_view name,
                                                   bool* otherRunning, std::string* error = nullptr);

    // Sends a message to the instance that holds the guard; false when none listens.
    static bool Send(const std::filesystem::path& folder, std::string_view name, InstanceMessage message);

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // The listening socket, for a caller that waits on it with poll().
    int Fd() const { return listenFd_; }
    // Takes what has arrived, without waiting. Messages from other users and any other text
    // are dropped.
    std::vector<InstanceMessage> Poll();

private:
    SingleInstance(int lockFd, int listenFd, std::filesystem::path socketPath, std::string name)
        : lockFd_(lockFd), listenFd_(listenFd), socketPath_(std::move(socketPath)), name_(std::move(name)) {}

    int lockFd_;
    int listenFd_;
    std::filesystem::path socketPath_;
    std::string name_;
    std::vector<int> pending_;  // accepted connections whose message has not arrived yet
};

// The start-up check: true when this is the only instance (`guard` now holds it); false when
// another instance runs, which has been asked to come to the front. When no guard can be had at
// all the program runs unguarded: true with an empty `guard`.
bool CheckSingleInstance(std::string_view name, std::unique_ptr<SingleInstance>& guard,
                         const std::filesystem::path& folder = SingleInstance::DefaultRuntimeFolder());

}  // namespace zorbrix::platform
