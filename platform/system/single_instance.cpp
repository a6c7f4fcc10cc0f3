/*
 * Lets one process per name hold a file lock and receive short messages from later starts over a
 * local socket. Acquire checks the name and folder, takes the lock, and only then replaces the
 * socket file, so the lock alone decides who owns the name. A later start that finds the lock
 * taken can call Send, which connects, writes one message and closes. The owner must call Poll to
 * see it; connections whose message is not there yet wait in `pending_` between calls.
 */
#include "platform/system/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zorbrix::platform {

namespace {

// More waiting senders than this are simply turned away; a real second start sends one.
constexpr std::size_t kMaxPending = 8;

// Send and Poll both build the text here, so the two ends agree: the name "app" with Restore gives
// "app_Restore". Poll compares the whole text, so a message for another name does not match.
std::string messageText(std::string_view name, InstanceMessage m) {
    return std::string(name) + (m == InstanceMessage::Restore ? "_Restore" : "_Terminate");
}

bool socketAddress(const std::filesystem::path& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const std::string p = path.string();
    // The terminating NUL must fit too, hence `>=`: with the 108-byte sun_path of Linux, a path of
    // 107 bytes passes and one of 108 is refused.
    if (p.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
    return true;
}

// An existing folder is accepted by mkdir's EEXIST and then has to pass the same checks as a new
// one. Only the last path component is created, so the parent must already exist.
bool privateFolder(const std::filesystem::path& folder, std::string* error) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = "cannot create " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // lstat does not follow a symbolic link, so a link in place of the folder fails S_ISDIR. The
    // mask 077 covers all group and other bits: mode 0750 leaves 050 and is refused, 0700 leaves
    // 0.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0) {
        if (error)
            *error = folder.string() + " is not a private folder of this user";
        return false;
    }
    return true;
}

// The name becomes part of a file name inside the folder, so it must be 1 to 63 bytes long and
// contain no slash.
bool validName(std::string_view name) {
    return !name.empty() && name.size() < 64 && name.find('/') == std::string_view::npos && name != "." &&
           name != "..";
}

}  // namespace

std::filesystem::path SingleInstance::DefaultRuntimeFolder() {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run == '/') {
        std::error_code ec;
        if (std::filesystem::is_directory(run, ec))
            return std::filesystem::path(run) / "zorbrix";
    }
    return "/tmp/zorbrix-" + std::to_string(::getuid());
}

std::unique_ptr<SingleInstance> SingleInstance::Acquire(const std::filesystem::path& folder,
                                                        std::string_view name, bool* otherRunning,
                                                        std::string* error) {
    if (otherRunning)
        *otherRunning = false;
    if (!validName(name)) {
        if (error)
            *error = "bad instance name";
        return nullptr;
    }
    if (!privateFolder(folder, error))
        return nullptr;

    const std::filesystem::path lockPath = folder / (std::string(name) + ".lock");
    // An flock lock belongs to the open file description, which a started program would share if
    // it inherited the descriptor; O_CLOEXEC keeps such a child from holding the lock after this
    // process ends. The file's existence means nothing, only the lock on it does, so it is left in
    // place on exit.
    int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0) {
        if (error)
            *error = "cannot open " + lockPath.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno.
        const int why = errno;
        ::close(lockFd);
        if (why == EWOULDBLOCK) {
            if (otherRunning)
                *otherRunning = true;
        } else if (error) {
            *error = "cannot lock " + lockPath.string() + ": " + std::strerror(why);
        }
        return nullptr;
    }

    // Holding the lock, any socket file left behind belongs to an instance that is gone.
    const std::filesystem::path socketPath = folder / (std::string(name) + ".sock");
    sockaddr_un addr{};
    int listenFd = -1;
    if (socketAddress(socketPath, addr)) {
        ::unlink(socketPath.c_str());
        // SOCK_SEQPACKET keeps message boundaries, so one recv in Poll yields one whole message.
        // SOCK_NONBLOCK lets the accept loop there end once the queue is empty.
        listenFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (listenFd >= 0 && (::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
                              ::listen(listenFd, static_cast<int>(kMaxPending)) != 0)) {
            ::close(listenFd);
            listenFd = -1;
        }
    }
    // Without the socket the guard still works; the instance just cannot be called forward.
    if (listenFd < 0 && error)
        *error = "cannot listen on " + socketPath.string() + ": " + std::strerror(errno);
    return std::unique_ptr<SingleInstance>(
        new SingleInstance(lockFd, listenFd, socketPath, std::string(name)));
}

bool SingleInstance::Send(const std::filesystem::path& folder, std::string_view name,
                          InstanceMessage message) {
    if (!validName(name))
        return false;
    sockaddr_un addr{};
    if (!socketAddress(folder / (std::string(name) + ".sock"), addr))
        return false;
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const std::string text = messageText(name, message);
    // MSG_NOSIGNAL turns a connection already closed by the other side into a failed send instead
    // of a SIGPIPE that would end this process.
    bool sent = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return sent;
}

// The lock goes last: were it released before the unlink, a new instance could already have bound
// its own socket at this path and would lose it.
SingleInstance::~SingleInstance() {
    for (int fd : pending_)
        ::close(fd);
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(socketPath_.c_str());
    }
    ::close(lockFd_);
}

std::vector<InstanceMessage> SingleInstance::Poll() {
    std::vector<InstanceMessage> messages;
    if (listenFd_ < 0)
        return messages;
    for (;;) {
        int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0)
            break;
        ucred cred{};
        socklen_t len = sizeof cred;
        // SO_PEERCRED reports the credentials the kernel recorded for the connecting process, so
        // the sender cannot simply claim another uid in its message.
        if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid() ||
            pending_.size() >= kMaxPending) {
            ::close(client);
            continue;
        }
        pending_.push_back(client);
    }
    // A connection is good for one message: it stays only while nothing has arrived, and is closed
    // after a message, an end of stream (n is 0) or any other error.
    for (auto it = pending_.begin(); it != pending_.end();) {
        char buf[128];
        ssize_t n = ::recv(*it, buf, sizeof buf, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            ++it;
            continue;
        }
        if (n > 0) {
            std::string_view text(buf, static_cast<std::size_t>(n));
            if (text == messageText(name_, InstanceMessage::Restore))
                messages.push_back(InstanceMessage::Restore);
            else if (text == messageText(name_, InstanceMessage::Terminate))
                messages.push_back(InstanceMessage::Terminate);
        }
        ::close(*it);
        it = pending_.erase(it);
    }
    return messages;
}

bool CheckSingleInstance(std::string_view name, std::unique_ptr<SingleInstance>& guard,
                         const std::filesystem::path& folder) {
    bool other = false;
    guard = SingleInstance::Acquire(folder, name, &other);
    // Only a lock held elsewhere stops the start; a bad name or an unusable folder leaves `other`
    // false. The result of Send does not matter, so false is returned even if the message could
    // not be delivered.
    if (guard || !other)
        return true;
    SingleInstance::Send(folder, name, InstanceMessage::Restore);
    return false;
}

}  // namespace zorbrix::platform
