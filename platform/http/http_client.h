#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace zorbrix::platform {

// A blocking HTTP GET client with the settings the internet library works with: host, port,
// time-out, proxy, and a reply body kept as text or written to a file. One request at a time.
class HttpClient {
public:
    // Called while a request runs: after each packet with the body bytes received so far, and
    // now and then while waiting. The handler may call abort().
    using ProgressHandler = std::function<void(std::int64_t bytesReceived)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void SetHost(std::string host) { host_ = std::move(host); }
    const std::string& Host() const { return host_; }
    // 0 leaves the port to the URL.
    void SetPort(int port) { port_ = port; }
    int Port() const { return port_; }
    void SetTimeOutMs(int ms) { timeOutMs_ = ms; }
    int TimeOutMs() const { return timeOutMs_; }
    // An empty proxy host means a direct connection (the environment's proxy is not used then).
    void SetProxy(std::string host, int port) {
        proxyHost_ = std::move(host);
        proxyPort_ = port;
    }
    const std::string& ProxyHost() const { return proxyHost_; }
    int ProxyPort() const { return proxyPort_; }

    // In file mode the body goes to this file instead of body(); it must not exist yet. The
    // caller decides what to do with the file afterwards.
    void SetFileMode(bool on, std::filesystem::path file = {}) {
        fileMode_ = on;
        file_ = std::move(file);
    }
    bool FileMode() const { return fileMode_; }
    void SetProgressHandler(ProgressHandler h) { progress_ = std::move(h); }
    // A text reply longer than this fails the request instead of filling memory.
    static constexpr std::size_t kMaxTextBody = 8u << 20;

    struct Result {
        bool completed = false;  // a whole reply arrived (any status)
        int status = 0;          // HTTP status, 0 without a reply
        std::string error;       // why it did not complete
        std::int64_t bytesReceived = 0;
    };
    // GET of a full "http://..." URL. Blocks until the reply is complete, the time-out passes,
    // the connection fails, or abort() is called from the progress handler.
    Result get(const std::string& url);

    const std::string& Body() const { return body_; }
    void ClearBody() { body_.clear(); }
    // Ends the request in progress (from the progress handler, or before the next request).
    void Abort() { aborted_ = true; }

private:
    struct Curl;
    std::unique_ptr<Curl> curl_;
    std::string host_;
    int port_ = 80;
    int timeOutMs_ = 5000;
    std::string proxyHost_;
    int proxyPort_ = 0;
    bool fileMode_ = false;
    std::filesystem::path file_;
    ProgressHandler progress_;
    std::string body_;
    bool aborted_ = false;
};

}  // namespace zorbrix::platform
