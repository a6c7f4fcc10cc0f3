#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "server/http_message.h"

namespace zorbrix::server {

struct HttpFrontSettings {
    std::string bindAddress = "127.0.0.1";
    int port = 8080;  // 0 picks a free port
    HttpLimits limits;
    // The whole head of a request (and its body) must arrive within this, from the connection's
    // start or from the first byte of a later request on it.
    std::chrono::milliseconds headTimeout{10000};
    // A kept-alive connection waiting for its next request is closed after this.
    std::chrono::milliseconds idleTimeout{5000};
    // A reply the client stops taking is dropped after this long without progress.
    std::chrono::milliseconds writeTimeout{10000};
    // On stop, requests in progress get this long to finish.
    std::chrono::milliseconds drainTimeout{10000};
    std::size_t maxConnections = 10000;  // also kept below the process's descriptor limit
    std::size_t maxPerAddress = 128;     // 0: no limit per client address
    std::size_t workers = 4;             // threads running handlers
};

using HttpHandler = std::function<void(const HttpRequest&, HttpResponse&)>;

// An HTTP/1.1 server on one event thread (epoll, non-blocking sockets): it reads and writes
// every connection itself and hands only complete requests to a small pool of worker threads,
// so slow clients cost a few kilobytes each and a slow handler stalls no other connection.
// GET and HEAD are routed; a HEAD gets the GET's head without the body. Ranges of 200 replies
// are applied here.
class HttpFront {
public:
    explicit HttpFront(HttpFrontSettings settings, std::function<void(const std::string&)> log = {});
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Routes for an exact path, and for every path under a prefix (the rest is request.rest).
    // Set before Serve.
    void Get(std::string path, HttpHandler handler);
    void GetPrefix(std::string prefix, HttpHandler handler);

    // Binds and listens; returns the port. Throws std::runtime_error when it cannot.
    int Bind();
    // Runs the event loop on this thread until Stop, then lets requests in progress finish.
    void Serve();
    // Stops accepting and ends Serve once requests in progress are answered. Any thread; also
    // before Serve, which then returns at once.
    void Stop();
    bool Running() const;
    int Port() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zorbrix::server
