/*
 * Serves HTTP from one event thread that owns the connections, with a worker pool to run the
 * handlers. Bind opens the listening socket; Serve then enters Loop, which waits in epoll and
 * picks the target of an event by its id. Received bytes pass from Read through Parse to Dispatch,
 * which answers at once or posts a job. The job queues its response under finishedMutex and
 * signals the wake descriptor, and CollectFinished hands it to Answer and Write. AfterReply goes
 * back to reading, lingers or closes. Close destroys the Connection, so nothing may touch it
 * afterwards.
 */
#include "server/http_front.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "server/http_reply.h"
#include "server/http_request_parser.h"
#include "server/worker_pool.h"

namespace zorbrix::server {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::uint64_t kListenerId = 0;
constexpr std::uint64_t kWakeId = 1;
// Connections are numbered from here because the listener, the wake descriptor and the connections
// share the one number that epoll hands back with an event.
constexpr std::uint64_t kFirstConnectionId = 2;
constexpr int kMaxEvents = 256;
constexpr int kListenBacklog = 1024;
constexpr int kAcceptBatch = 256;       // accepts per wake-up, so reading is not starved
constexpr auto kSweepInterval = 100ms;  // resolution of every time-out
constexpr auto kAcceptPause = 100ms;    // out of descriptors: try accepting again after this
constexpr std::size_t kReadChunk = 16 * 1024;
constexpr std::size_t kFileChunk = 64 * 1024;
// After an error reply the client may still be sending; reading (and dropping) it for a while,
// then waiting out the rest of that while, lets the reply arrive instead of being cut by a reset.
constexpr auto kLingerTime = 2s;
constexpr std::size_t kLingerBytes = 1024 * 1024;
constexpr std::size_t kReservedDescriptors = 64;  // database, files being sent, the loop's own
constexpr const char* kTextType = "text/plain; charset=utf-8";
// Content-Length is counted by hand: "too many connections" has 20 characters and the line end
// makes 22. Change the two together.
constexpr std::string_view kBusyReply =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\n"
    "Content-Length: 22\r\nConnection: close\r\n\r\ntoo many connections\r\n";

// Sole owner of a file descriptor. Declaring the moves suppresses the copies, so two objects
// cannot end up closing the same number. Empty is -1, since 0 is a valid descriptor.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void Reset() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_ = -1;
};

// Leaves out the port, so that connections from one host share a key in perAddress. An address
// that is neither IPv4 nor IPv6 gives an empty string.
std::string AddressText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    }
    return text;
}

// A kept-alive connection goes from Reading to Handling to Writing and back. After an error reply
// it goes from Writing to Lingering, and from there only to Close. Requests are parsed only in
// Reading, so a connection has one request in hand at a time and pipelined replies keep their
// order.
enum class Phase { Reading, Handling, Writing, Lingering };

struct Connection {
    // Not reused, since nextId only grows: a late event or finished job for a closed connection
    // finds nothing, instead of hitting a newer connection.
    std::uint64_t id = 0;
    Descriptor fd;
    std::string peer;
    Phase phase = Phase::Reading;
    // Received but not yet consumed: part of a request, or pipelined ones that wait for the
    // current reply to end.
    std::string in;
    HttpRequestParser parser;
    WireReply reply;
    std::size_t sent = 0;          // bytes of reply.bytes on the wire
    bool lingerAfter = false;      // an error reply: drain what the client still sends, then close
    bool awaitingRequest = false;  // kept alive, no byte of the next request yet
    // Means what the phase makes of it: the end of the head or idle time in Reading, of a send
    // without progress in Writing, of the linger in Lingering. Sweep ignores it in Handling.
    Clock::time_point deadline;
    // The mask epoll currently holds for this socket, which lets Interest skip calls that change
    // nothing.
    std::uint32_t events = 0;
    std::size_t lingered = 0;
};

// A worker's result on its way to the loop thread. It names the connection by id because the
// Connection may be destroyed while the handler still runs.
struct Finished {
    std::uint64_t id;
    HttpResponse response;
    ReplyContext context;
};

}  // namespace

struct HttpFront::Impl {
    HttpFrontSettings settings;
    // Called from the loop thread and from workers, so it has to allow concurrent calls.
    std::function<void(const std::string&)> log;
    std::map<std::string, HttpHandler, std::less<>> exact;
    // Searched in the order of registration, so a longer prefix must be added before a shorter one
    // that covers it: with "/a/" first, the path "/a/b/c" never reaches a handler for "/a/b/".
    std::vector<std::pair<std::string, HttpHandler>> prefixes;

    Descriptor listener;
    Descriptor poller;
    Descriptor wake;
    int port = 0;
    // Set from any thread; the plain bool stopping is the loop's own note that BeginStopping has
    // run.
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> running{false};

    // Loop thread only.
    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections;
    std::unordered_map<std::string, std::size_t> perAddress;
    std::uint64_t nextId = kFirstConnectionId;
    std::unique_ptr<WorkerPool> pool;
    bool stopping = false;
    bool listenerPaused = false;
    Clock::time_point listenerResumes;
    Clock::time_point drainDeadline;
    // Shared by Drain and Write across connections. This works because they keep nothing in it
    // once they return: file bytes that were not sent are read again.
    std::array<char, kFileChunk> scratch{};

    std::mutex finishedMutex;
    std::vector<Finished> finished;

    void Loop();
    void Interest(Connection& c, std::uint32_t events);
    void SetListening(bool on);
    void Accept();
    void Refuse(int fd);
    void OnEvent(Connection& c, std::uint32_t events);
    void Read(Connection& c);
    void Drain(Connection& c);
    void Parse(Connection& c);
    void Dispatch(Connection& c, HttpRequest request);
    void Answer(Connection& c, HttpResponse response, const ReplyContext& context);
    void Fail(Connection& c, int status, const std::string& reason);
    void Write(Connection& c);
    void AfterReply(Connection& c);
    void Close(Connection& c);
    void CollectFinished();
    void Sweep(Clock::time_point now);
    void BeginStopping();
    const HttpHandler* Route(HttpRequest& request) const;
};

HttpFront::HttpFront(HttpFrontSettings settings, std::function<void(const std::string&)> log)
    : impl_(std::make_unique<Impl>()) {
    impl_->settings = std::move(settings);
    impl_->log = log ? std::move(log) : [](const std::string&) {};
    // Made here and not in Serve, so that Stop has a descriptor to write to even before Serve
    // runs.
    impl_->wake = Descriptor(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!impl_->wake) {
        throw std::runtime_error(std::string("cannot make an event descriptor: ") + std::strerror(errno));
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
HttpFront::~HttpFront() = default;

void HttpFront::Get(std::string path, HttpHandler handler) {
    // emplace keeps an existing entry, so a second handler for the same path is ignored.
    impl_->exact.emplace(std::move(path), std::move(handler));
}

void HttpFront::GetPrefix(std::string prefix, HttpHandler handler) {
    impl_->prefixes.emplace_back(std::move(prefix), std::move(handler));
}

int HttpFront::Port() const {
    return impl_->port;
}

bool HttpFront::Running() const {
    return impl_->running.load();
}

int HttpFront::Bind() {
    auto& s = impl_->settings;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(s.port);
    const std::string where = s.bindAddress + ":" + service;
    if (int rc = ::getaddrinfo(s.bindAddress.c_str(), service.c_str(), &hints, &found); rc != 0) {
        throw std::runtime_error("cannot listen on " + where + ": " + gai_strerror(rc));
    }
    std::string why = "no address";
    for (addrinfo* a = found; a; a = a->ai_next) {
        Descriptor fd(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        // SO_REUSEADDR lets a restarted server bind while old connections on the port are still in
        // TIME_WAIT. The first address that passes all the steps is used and the rest are not
        // tried.
        const int on = 1;
        if (!fd || ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
            ::bind(fd.get(), a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd.get(), kListenBacklog) != 0) {
            // Turned into text before the Descriptor's close can change errno. If no address
            // works, the last failure is the one reported.
            why = std::strerror(errno);
            continue;
        }
        // The socket is asked for its port because a setting of 0 lets the kernel choose one.
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&bound), &length);
        impl_->port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                                        : reinterpret_cast<sockaddr_in&>(bound).sin_port);
        impl_->listener = std::move(fd);
        break;
    }
    ::freeaddrinfo(found);
    if (!impl_->listener) {
        throw std::runtime_error("cannot listen on " + where + ": " + why);
    }
    return impl_->port;
}

void HttpFront::Stop() {
    // The flag is set before the write, so a loop woken by it finds the flag at the top of its
    // next turn.
    impl_->stopRequested = true;
    const std::uint64_t one = 1;
    // Only a full counter can refuse, and then the loop is woken already.
    [[maybe_unused]] auto ignored = ::write(impl_->wake.get(), &one, sizeof one);
}

void HttpFront::Serve() {
    auto& m = *impl_;
    if (!m.listener) {
        throw std::runtime_error("Serve before Bind");
    }
    rlimit files{};
    // Twice the reserve is kept out of the connection count. With a limit of 1024 and 10000
    // connections configured, 1024 is below 10128, so the maximum becomes 1024 - 128 = 896. A
    // limit of 128 or less still leaves one connection.
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY &&
        files.rlim_cur < m.settings.maxConnections + 2 * kReservedDescriptors) {
        const auto room =
            files.rlim_cur > 2 * kReservedDescriptors ? files.rlim_cur - 2 * kReservedDescriptors : 1;
        m.log("at most " + std::to_string(room) + " connections: the descriptor limit is " +
              std::to_string(files.rlim_cur));
        m.settings.maxConnections = room;
    }
    m.poller = Descriptor(::epoll_create1(EPOLL_CLOEXEC));
    if (!m.poller) {
        throw std::runtime_error(std::string("cannot make an event poller: ") + std::strerror(errno));
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kWakeId;
    ::epoll_ctl(m.poller.get(), EPOLL_CTL_ADD, m.wake.get(), &event);
    event.data.u64 = kListenerId;
    ::epoll_ctl(m.poller.get(), EPOLL_CTL_ADD, m.listener.get(), &event);
    m.pool = std::make_unique<WorkerPool>(m.settings.workers == 0 ? 1 : m.settings.workers);
    m.running = true;
    m.Loop();
    // Jobs that run while the pool is torn down still use the routes, the finished queue and the
    // wake descriptor. Those belong to Impl and outlive the pool; the connections are not needed,
    // as a job holds only an id.
    m.connections.clear();
    m.perAddress.clear();
    m.pool.reset();  // jobs still queued run; their replies go nowhere
    m.poller.Reset();
    m.running = false;
}

void HttpFront::Impl::Loop() {
    std::array<epoll_event, kMaxEvents> events{};
    Clock::time_point nextSweep = Clock::now() + kSweepInterval;
    for (;;) {
        if (stopRequested && !stopping) {
            BeginStopping();
        }
        if (stopping && (connections.empty() || Clock::now() >= drainDeadline)) {
            return;
        }
        // The wait ends no later than the next sweep, so deadlines are checked even when no event
        // arrives. An overdue sweep gives a negative value, which is raised to 0 because
        // epoll_wait takes a negative time-out as waiting without end.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextSweep - Clock::now());
        const int n = ::epoll_wait(poller.get(), events.data(), kMaxEvents,
                                   static_cast<int>(std::max<std::int64_t>(0, wait.count())));
        // After an interrupted wait n is -1: the event loop below runs zero times and the sweep is
        // still considered.
        if (n < 0 && errno != EINTR) {
            log(std::string("event wait failed: ") + std::strerror(errno));
            return;
        }
        for (int i = 0; i < n; ++i) {
            const std::uint64_t id = events[static_cast<std::size_t>(i)].data.u64;
            if (id == kWakeId) {
                std::uint64_t count = 0;
                // The counter is cleared before the queue is emptied. A job that finishes later
                // then signals again; in the opposite order its signal could be swallowed here and
                // its reply left lying until another wake-up.
                [[maybe_unused]] auto ignored = ::read(wake.get(), &count, sizeof count);
                CollectFinished();
            } else if (id == kListenerId) {
                if (!stopping) {
                    Accept();
                }
            } else if (auto it = connections.find(id); it != connections.end()) {
                // Looked up by id because an earlier event of the same batch, such as a collected
                // reply, may have closed this connection.
                OnEvent(*it->second, events[static_cast<std::size_t>(i)].events);
            }
        }
        const auto now = Clock::now();
        if (now >= nextSweep) {
            Sweep(now);
            nextSweep = now + kSweepInterval;
        }
    }
}

void HttpFront::Impl::Interest(Connection& c, std::uint32_t wanted) {
    // With a mask of 0 the socket stays registered, but arriving data no longer wakes the loop.
    if (c.events == wanted) {
        return;
    }
    epoll_event event{};
    event.events = wanted;
    event.data.u64 = c.id;
    ::epoll_ctl(poller.get(), EPOLL_CTL_MOD, c.fd.get(), &event);
    c.events = wanted;
}

void HttpFront::Impl::SetListening(bool on) {
    epoll_event event{};
    event.events = on ? std::uint32_t{EPOLLIN} : 0U;
    event.data.u64 = kListenerId;
    ::epoll_ctl(poller.get(), EPOLL_CTL_MOD, listener.get(), &event);
}

void HttpFront::Impl::Accept() {
    // What is left over is reported again by the next wait, as the listener is level-triggered: of
    // 300 pending connections, 256 are taken now and 44 on the next turn.
    for (int i = 0; i < kAcceptBatch; ++i) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd = ::accept4(listener.get(), reinterpret_cast<sockaddr*>(&address), &length,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Level-triggered: without a pause the loop would spin on the pending connection.
                listenerPaused = true;
                // Sweep turns the listener back on at its first pass after this time.
                listenerResumes = Clock::now() + kAcceptPause;
                SetListening(false);
                log(std::string("accept paused: ") + std::strerror(errno));
            }
            // These concern a single call or a single lost connection, so the next one is tried.
            // EAGAIN falls through to the return: the queue is empty.
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;
        }
        std::string peer = AddressText(address);
        // The lookup creates a zero entry for a new address. A refusal removes it again, so the
        // map holds only addresses with open connections.
        std::size_t& fromPeer = perAddress[peer];
        if (connections.size() >= settings.maxConnections ||
            (settings.maxPerAddress != 0 && fromPeer >= settings.maxPerAddress)) {
            if (fromPeer == 0) {
                perAddress.erase(peer);
            }
            Refuse(fd);
            continue;
        }
        ++fromPeer;
        // Without Nagle's delay the short last piece of a reply goes out at once instead of
        // waiting for an acknowledgement.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto c = std::make_unique<Connection>();
        c->id = nextId++;
        c->fd = Descriptor(fd);
        c->peer = std::move(peer);
        c->parser = HttpRequestParser(settings.limits);
        // Runs from the accept, so a client that connects and stays silent is closed by Sweep as
        // well.
        c->deadline = Clock::now() + settings.headTimeout;
        c->events = EPOLLIN;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = c->id;
        ::epoll_ctl(poller.get(), EPOLL_CTL_ADD, fd, &event);
        connections.emplace(c->id, std::move(c));
    }
}

// Tries one send that cannot block and then closes, so that a flood of refused clients does not
// hold up the loop. MSG_NOSIGNAL turns a write to a closed peer into an error instead of a
// SIGPIPE.
void HttpFront::Impl::Refuse(int fd) {
    [[maybe_unused]] auto ignored =
        ::send(fd, kBusyReply.data(), kBusyReply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(fd);
}

void HttpFront::Impl::OnEvent(Connection& c, std::uint32_t events) {
    // Errors and hang-ups take the same route as data: the send or recv meets the failure and
    // closes the connection there.
    if (c.phase == Phase::Writing && (events & (EPOLLOUT | EPOLLERR | EPOLLHUP))) {
        Write(c);
    } else if (c.phase == Phase::Reading && (events & (EPOLLIN | EPOLLERR | EPOLLHUP))) {
        Read(c);
    } else if (c.phase == Phase::Lingering) {
        Drain(c);
    }
}

void HttpFront::Impl::Read(Connection& c) {
    // Copied because Parse can run all the way to Close. After that c is gone, and even the loop
    // condition could not be evaluated.
    const std::uint64_t id = c.id;
    while (c.phase == Phase::Reading) {
        char buffer[kReadChunk];
        const ssize_t n = ::recv(c.fd.get(), buffer, sizeof buffer, 0);
        if (n == 0) {
            return Close(c);
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                Close(c);
            }
            return;
        }
        if (c.awaitingRequest) {
            c.awaitingRequest = false;
            // Set once, at the first byte of the next request. Later bytes do not extend it, so a
            // client that trickles its request still runs out of time.
            c.deadline = Clock::now() + settings.headTimeout;
        }
        c.in.append(buffer, static_cast<std::size_t>(n));
        Parse(c);
        if (!connections.contains(id)) {
            return;
        }
    }
}

void HttpFront::Impl::Drain(Connection& c) {
    for (;;) {
        const ssize_t n = ::recv(c.fd.get(), scratch.data(), scratch.size(), 0);
        if (n > 0) {
            // Adds up over all calls for this connection, not per event.
            c.lingered += static_cast<std::size_t>(n);
            if (c.lingered > kLingerBytes) {
                // Enough read: stop reading, but close only at the deadline, since closing
                // with unread bytes resets the connection and can take the reply with it.
                Interest(c, 0);
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // The test for 0 comes first, since errno only has a meaning after a negative result.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            Close(c);
        }
        return;
    }
}

void HttpFront::Impl::Parse(Connection& c) {
    switch (c.parser.Parse(c.in)) {
        case HttpRequestParser::Outcome::NeedMore:
            return;
        case HttpRequestParser::Outcome::Failed:
            return Fail(c, c.parser.FailureStatus(), c.parser.FailureReason());
        case HttpRequestParser::Outcome::Complete: {
            HttpRequest request = std::move(c.parser.Request());
            // Bytes beyond this request stay in c.in, where AfterReply finds them once the reply
            // is out.
            c.in.erase(0, c.parser.Consumed());
            c.parser.Reset();
            request.peer = c.peer;
            return Dispatch(c, std::move(request));
        }
    }
}

const HttpHandler* HttpFront::Impl::Route(HttpRequest& request) const {
    if (auto it = exact.find(request.path); it != exact.end()) {
        return &it->second;
    }
    for (const auto& [prefix, handler] : prefixes) {
        // The path must be longer than the prefix: under "/files/", "/files/a.txt" matches with
        // rest "a.txt", while "/files/" itself does not match.
        if (request.path.size() > prefix.size() && request.path.compare(0, prefix.size(), prefix) == 0) {
            request.rest = request.path.substr(prefix.size());
            return &handler;
        }
    }
    return nullptr;
}

void HttpFront::Impl::Dispatch(Connection& c, HttpRequest request) {
    ReplyContext context;
    context.head = request.method == "HEAD";
    context.minorVersion = request.minorVersion;
    context.keepAlive = request.keepAlive;
    context.ranges = request.ranges;
    c.phase = Phase::Handling;
    // Reading stops while a request is in hand. Further data waits in the kernel, which slows the
    // sender down; with level triggering it would otherwise wake the loop over and over.
    Interest(c, 0);
    if (request.method != "GET" && !context.head) {
        HttpResponse response;
        response.status = 405;
        response.SetHeader("Allow", "GET, HEAD");
        response.SetContent("method not allowed\r\n", kTextType);
        return Answer(c, std::move(response), context);
    }
    // Must come before the request is moved into the job, because Route fills in request.rest.
    const HttpHandler* handler = Route(request);
    if (!handler) {
        HttpResponse response;
        response.status = 404;
        response.SetContent("not found\r\n", kTextType);
        return Answer(c, std::move(response), context);
    }
    // The job keeps a plain pointer to the handler. Adding a prefix route while serving could
    // reallocate the vector and leave that pointer dangling.
    pool->Post(
        [this, id = c.id, handler, request = std::move(request), context = std::move(context)]() mutable {
            HttpResponse response;
            try {
                (*handler)(request, response);
            } catch (const std::exception& e) {
                log(std::string("handler for ") + request.path + " failed: " + e.what());
                // Starts afresh, so nothing the handler had filled in before it threw reaches the
                // client.
                response = HttpResponse{};
                response.status = 500;
                response.SetContent("internal error\r\n", kTextType);
            }
            {
                std::lock_guard lock(finishedMutex);
                finished.push_back({id, std::move(response), std::move(context)});
            }
            // Signalled only after the response is queued, so the loop finds it when it wakes.
            const std::uint64_t one = 1;
            [[maybe_unused]] auto ignored = ::write(wake.get(), &one, sizeof one);
        });
}

void HttpFront::Impl::CollectFinished() {
    std::vector<Finished> ready;
    {
        // Only the swap happens under the lock. Answer sends on sockets, and workers should not
        // wait for that.
        std::lock_guard lock(finishedMutex);
        ready.swap(finished);
    }
    for (auto& f : ready) {
        // The connection may be gone: the client left, or the drain time ran out.
        if (auto it = connections.find(f.id); it != connections.end()) {
            Answer(*it->second, std::move(f.response), f.context);
        }
    }
}

void HttpFront::Impl::Answer(Connection& c, HttpResponse response, const ReplyContext& context) {
    ReplyContext effective = context;
    // The client's wish to keep the connection holds only if the server is not stopping and this
    // is not an error reply.
    effective.keepAlive = context.keepAlive && !stopping && !c.lingerAfter;
    c.reply = BuildWireReply(std::move(response), effective);
    c.sent = 0;
    c.phase = Phase::Writing;
    c.deadline = Clock::now() + settings.writeTimeout;
    // Sends without waiting for EPOLLOUT; a reply that fits the socket buffer needs no further
    // event.
    Write(c);
}

void HttpFront::Impl::Fail(Connection& c, int status, const std::string& reason) {
    // Set before Answer, which reads it to refuse keep-alive; AfterReply later reads it to choose
    // lingering.
    c.lingerAfter = true;
    c.phase = Phase::Handling;
    Interest(c, 0);
    HttpResponse response;
    response.status = status;
    response.SetContent(reason + "\r\n", kTextType);
    ReplyContext context;
    context.keepAlive = false;
    Answer(c, std::move(response), context);
}

void HttpFront::Impl::Write(Connection& c) {
    auto& reply = c.reply;
    for (;;) {
        std::string_view pending;
        if (c.sent < reply.bytes.size()) {
            pending = std::string_view(reply.bytes).substr(c.sent);
        } else if (reply.file && reply.fileFirst < reply.fileEnd) {
            const auto want = static_cast<std::size_t>(
                std::min<std::uint64_t>(scratch.size(), reply.fileEnd - reply.fileFirst));
            // Reads at fileFirst, which moves only by what was sent. If 65536 bytes are read and
            // the socket takes 20000, the next round reads again from 20000 further on.
            const std::size_t got = reply.file->ReadAt(reply.fileFirst, std::span(scratch.data(), want));
            if (got == 0) {
                // The file shrank under us: the promised length cannot be kept.
                log("update file ended early; connection dropped");
                return Close(c);
            }
            pending = std::string_view(scratch.data(), got);
        } else {
            return AfterReply(c);
        }
        const ssize_t n = ::send(c.fd.get(), pending.data(), pending.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                Interest(c, EPOLLOUT);
                return;
            }
            return Close(c);
        }
        // Each send that gets through renews the time-out, so a slow client is kept as long as it
        // takes something.
        c.deadline = Clock::now() + settings.writeTimeout;
        // c.sent has not changed since pending was chosen, so the same test tells whether these
        // bytes came from reply.bytes or from the file.
        if (c.sent < reply.bytes.size()) {
            c.sent += static_cast<std::size_t>(n);
        } else {
            reply.fileFirst += static_cast<std::uint64_t>(n);
        }
    }
}

void HttpFront::Impl::AfterReply(Connection& c) {
    // Read before the reply is cleared. stopping is checked again because the stop may have begun
    // after the reply was built.
    const bool close = c.reply.close || stopping;
    c.reply = WireReply{};
    c.sent = 0;
    // Closing only the sending side tells the client that the reply is complete, while its own
    // data can still be drained.
    if (c.lingerAfter) {
        ::shutdown(c.fd.get(), SHUT_WR);
        c.phase = Phase::Lingering;
        c.deadline = Clock::now() + kLingerTime;
        Interest(c, EPOLLIN);
        return;
    }
    if (close) {
        return Close(c);
    }
    c.phase = Phase::Reading;
    // Leftover bytes mean the next request has begun, so it gets the head time-out instead of the
    // idle one.
    c.awaitingRequest = c.in.empty();
    c.deadline = Clock::now() + (c.in.empty() ? settings.idleTimeout : settings.headTimeout);
    Interest(c, EPOLLIN);
    if (!c.in.empty()) {
        Parse(c);  // a pipelined request already here
    }
}

void HttpFront::Impl::Close(Connection& c) {
    // Gives back the place counted in Accept, and drops the address with its last connection.
    if (auto it = perAddress.find(c.peer); it != perAddress.end() && --it->second == 0) {
        perAddress.erase(it);
    }
    connections.erase(c.id);  // closing the descriptor also takes it out of the poller
}

void HttpFront::Impl::Sweep(Clock::time_point now) {
    if (listenerPaused && now >= listenerResumes && !stopping) {
        listenerPaused = false;
        SetListening(true);
    }
    // Collected first, because Fail and Close can erase from the map and would break the
    // iteration. Closing one connection leaves the other pointers valid.
    std::vector<Connection*> late;
    for (auto& [id, c] : connections) {
        if (c->phase != Phase::Handling && now >= c->deadline) {
            late.push_back(c.get());
        }
    }
    for (Connection* c : late) {
        // Only a client that has sent part of a request is told 408. A silent or idle one, a
        // stalled reply and a finished linger are simply closed.
        if (c->phase == Phase::Reading && !c->awaitingRequest && !c->in.empty()) {
            Fail(*c, 408, "request took too long");
        } else {
            Close(*c);
        }
    }
}

void HttpFront::Impl::BeginStopping() {
    stopping = true;
    drainDeadline = Clock::now() + settings.drainTimeout;
    ::epoll_ctl(poller.get(), EPOLL_CTL_DEL, listener.get(), nullptr);
    // With the listener gone, the stopping checks in Loop and Sweep keep Accept and SetListening
    // away from it.
    listener.Reset();
    // Requests being handled or answered finish; connections between or inside reading a
    // request are closed now.
    std::vector<Connection*> idle;
    for (auto& [id, c] : connections) {
        if (c->phase == Phase::Reading || c->phase == Phase::Lingering) {
            idle.push_back(c.get());
        }
    }
    for (Connection* c : idle) {
        Close(*c);
    }
}

}  // namespace zorbrix::server
