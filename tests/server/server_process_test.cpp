// The zorbrix-server program itself, spoken to over plain sockets: the HTTP front's answers,
// its time-outs and limits, and a clean stop on SIGTERM.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "running_server.h"
#include "server_process.h"

namespace zorbrix::server {
namespace {

using testing::Connect;
using testing::Exchange;
using testing::ReadOneReply;
using testing::ReadUntilClosed;
using testing::SendAll;
using testing::ServerProcess;
using testing::StatusOf;
using testing::TempDir;

constexpr std::size_t kUpdateSize = 3000;

class ServerProgram : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.Path() / "updates" / "files");
        std::ofstream(dir.Path() / "updates" / "files" / "ice.ig", std::ios::binary)
            << std::string(kUpdateSize, 'i');
    }
    std::vector<std::string> Args(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args{"--data", dir.Path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    TempDir dir;
};

std::string Header(std::string_view reply, std::string_view name) {
    const auto head = reply.substr(0, reply.find("\r\n\r\n"));
    const auto at = head.find(std::string("\r\n") + std::string(name) + ": ");
    if (at == std::string_view::npos) {
        return {};
    }
    const auto start = at + 4 + name.size();
    return std::string(head.substr(start, head.find("\r\n", start) - start));
}

std::string Body(std::string_view reply) {
    const auto end = reply.find("\r\n\r\n");
    return end == std::string_view::npos ? std::string() : std::string(reply.substr(end + 4));
}

TEST_F(ServerProgram, AnswersEachKindOfRequestAsHttpAsks) {
    struct Case {
        std::string request;
        int status;
        std::string body;  // expected body, or "*" for any
    };
    const std::string close = "Host: t\r\nConnection: close\r\n\r\n";
    const Case cases[] = {
        {"GET /cgi-bin/check_internet.pl HTTP/1.1\r\n" + close, 200, "result code 0 0 server ready\r\n"},
        {"HEAD /cgi-bin/check_internet.pl HTTP/1.1\r\n" + close, 200, ""},
        {"GET /health HTTP/1.1\r\n" + close, 200, "ok\r\n"},
        {"GET http://t/cgi-bin/check_internet.pl HTTP/1.1\r\n" + close, 200,
         "result code 0 0 server ready\r\n"},
        {"GET /cgi-bin/check_internet.pl HTTP/1.0\r\n\r\n", 200, "result code 0 0 server ready\r\n"},
        {"\r\nGET /cgi-bin/get_last.pl HTTP/1.1\r\n" + close, 200, "0"},
        {"GET /updates/ice.ig HTTP/1.1\r\nRange: bytes=0-9\r\n" + close, 206, std::string(10, 'i')},
        {"GET /updates/ice.ig HTTP/1.1\r\nRange: bytes=-7\r\n" + close, 206, std::string(7, 'i')},
        {"GET /updates/ice.ig HTTP/1.1\r\nRange: bytes=0-1,5-6\r\n" + close, 200,
         std::string(kUpdateSize, 'i')},
        {"GET /updates/ice.ig HTTP/1.1\r\nRange: bytes=3000-\r\n" + close, 416, "*"},
        {"GET /nowhere HTTP/1.1\r\n" + close, 404, "*"},
        {"POST /cgi-bin/get_last.pl HTTP/1.1\r\n" + close, 405, "*"},
        {"GET / HTTP/2.0\r\n" + close, 505, "*"},
        {"GET /cgi-bin/get_last.pl HTTP/1.1\r\nConnection: close\r\n\r\n", 400, "missing Host\r\n"},
        {"GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400, "*"},
        {"HELLO\r\n\r\n", 400, "*"},
        {"GET / HTTP/1.1\r\nHost: t\r\n folded\r\n\r\n", 400, "*"},
        {"GET / HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 411, "*"},
        {"GET / HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n", 400, "*"},
        {"GET / HTTP/1.1\r\nHost: t\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n", 400, "*"},
        {"GET / HTTP/1.1\r\nHost: t\r\nContent-Length: 100000000\r\n\r\n", 413, "body too large\r\n"},
        {"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n" + close, 414, "*"},
        {"GET / HTTP/1.1\r\nHost: t\r\nX-Big: " + std::string(20000, 'b') + "\r\n\r\n", 431, "*"},
    };
    ServerProcess server(Args());
    for (const auto& c : cases) {
        const std::string reply = Exchange(server.Port(), c.request);
        const std::string shown = c.request.substr(0, 60);
        EXPECT_EQ(StatusOf(reply), c.status) << shown;
        if (c.body != "*") {
            EXPECT_EQ(Body(reply), c.body) << shown;
        }
    }
    const std::string head = Exchange(server.Port(), "HEAD /updates/ice.ig HTTP/1.1\r\n" + close);
    EXPECT_EQ(Header(head, "Content-Length"), std::to_string(kUpdateSize));
    EXPECT_EQ(Body(head), "");
    const std::string suffix =
        Exchange(server.Port(), "GET /updates/ice.ig HTTP/1.1\r\nRange: bytes=-7\r\n" + close);
    EXPECT_EQ(Header(suffix, "Content-Range"), "bytes 2993-2999/3000");
    const std::string past =
        Exchange(server.Port(), "GET /updates/ice.ig HTTP/1.1\r\nRange: bytes=3000-\r\n" + close);
    EXPECT_EQ(Header(past, "Content-Range"), "bytes */3000");
}

TEST_F(ServerProgram, RefusesALargeBodyWithoutReadingIt) {
    constexpr long long kClaimed = 100LL * 1024 * 1024;
    constexpr long long kMostTaken = kClaimed / 2;  // socket buffers and the short drain, far below
    ServerProcess server(Args());
    const int fd = Connect(server.Port(), "127.0.0.1", true);
    ASSERT_GE(fd, 0);
    SendAll(fd, "GET /cgi-bin/get_last.pl HTTP/1.1\r\nHost: t\r\nContent-Length: " +
                    std::to_string(kClaimed) + "\r\n\r\n");
    const std::string chunk(64 * 1024, 'b');
    long long taken = 0;
    std::string reply;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (taken < kClaimed && std::chrono::steady_clock::now() < until) {
        const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN) {
            break;  // the server closed the connection
        }
        taken += n > 0 ? n : 0;
        char buffer[512];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            reply.append(buffer, static_cast<std::size_t>(got));
        } else if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ::close(fd);
    EXPECT_EQ(StatusOf(reply), 413);
    EXPECT_LT(taken, kMostTaken);
    std::printf("a 100 MiB body: refused after %.1f MiB were sent\n",
                static_cast<double>(taken) / (1024.0 * 1024.0));
}

TEST_F(ServerProgram, AnswersPipelinedRequestsOnOneConnectionInOrder) {
    ServerProcess server(Args());
    const std::string get = "GET /cgi-bin/get_last.pl HTTP/1.1\r\nHost: t\r\n\r\n";
    const std::string reply =
        Exchange(server.Port(), get + "HEAD /health HTTP/1.1\r\nHost: t\r\n\r\n" +
                                    "GET /health HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
    const auto first = reply.find("HTTP/1.1 200");
    const auto second = reply.find("HTTP/1.1 200", first + 1);
    const auto third = reply.find("HTTP/1.1 200", second + 1);
    ASSERT_NE(third, std::string::npos) << reply;
    EXPECT_EQ(reply.substr(reply.size() - 4), "ok\r\n");
    EXPECT_EQ(reply.find("Connection: close"), reply.rfind("Connection: close"));  // only on the last
}

TEST_F(ServerProgram, ClosesASlowHeadAtItsDeadlineAndAnIdleConnectionAtItsLimit) {
    ServerProcess server(Args({"--head-timeout", "1", "--idle-timeout", "1"}));
    const auto start = std::chrono::steady_clock::now();
    const int slow = Connect(server.Port());
    ASSERT_GE(slow, 0);
    SendAll(slow, "GET /cgi-bin/get_last.pl HTTP/1.1\r\n");
    std::string slowReply;
    for (int i = 0; i < 40 && slowReply.empty(); ++i) {
        SendAll(slow, "X-Slow: 1\r\n");  // fails once the server has closed
        slowReply = ReadUntilClosed(slow, std::chrono::milliseconds(250));
    }
    const auto slowSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(StatusOf(slowReply), 408);
    EXPECT_LT(slowSeconds, 10.0);
    ::close(slow);

    const int idle = Connect(server.Port());
    ASSERT_GE(idle, 0);
    SendAll(idle, "GET /health HTTP/1.1\r\nHost: t\r\n\r\n");
    const std::string kept = ReadUntilClosed(idle, std::chrono::seconds(10));
    EXPECT_EQ(StatusOf(kept), 200);  // then closed by the server with nothing more
    EXPECT_EQ(Body(kept), "ok\r\n");
    ::close(idle);
    std::printf("slow head closed after %.2f s\n", slowSeconds);
}

TEST_F(ServerProgram, RefusesConnectionsPastTheLimitForOneAddress) {
    ServerProcess server(Args({"--max-per-address", "2"}));
    const int a = Connect(server.Port(), "127.0.0.5");
    const int b = Connect(server.Port(), "127.0.0.5");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    const std::string get = "GET /health HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n";
    // Once the first two are answered (so surely counted), a third from that address is turned away.
    for (int fd : {a, b}) {
        SendAll(fd, "GET /health HTTP/1.1\r\nHost: t\r\n\r\n");
        EXPECT_EQ(StatusOf(ReadOneReply(fd)), 200);
    }
    EXPECT_EQ(StatusOf(Exchange(server.Port(), get, "127.0.0.5")), 503);
    EXPECT_EQ(StatusOf(Exchange(server.Port(), get, "127.0.0.6")), 200);
    ::close(a);
    ::close(b);
}

TEST_F(ServerProgram, StopsOnSigtermAfterFinishingADownloadInProgress) {
    constexpr std::size_t kBigSize = 32 * 1024 * 1024;
    std::ofstream(dir.Path() / "updates" / "files" / "big.ig", std::ios::binary)
        << std::string(kBigSize, 'b');
    ServerProcess server(Args());
    const int download = Connect(server.Port());
    const int idle = Connect(server.Port());
    const int partial = Connect(server.Port());
    ASSERT_GE(download, 0);
    SendAll(download, "GET /updates/big.ig HTTP/1.1\r\nHost: t\r\n\r\n");
    SendAll(idle, "GET /health HTTP/1.1\r\nHost: t\r\n\r\n");
    SendAll(partial, "GET /health HTTP/1.1\r\nHo");
    char first[4096];
    const ssize_t got = ::recv(download, first, sizeof first, 0);
    ASSERT_GT(got, 0);  // the download is under way
    EXPECT_EQ(StatusOf(ReadOneReply(idle)), 200);
    SendAll(partial, "st: t\r\n");

    server.Signal(SIGTERM);
    // New connections are refused soon after.
    bool refused = false;
    for (int i = 0; i < 100 && !refused; ++i) {
        const int probe = Connect(server.Port());
        refused = probe < 0;
        if (probe >= 0) {
            ::close(probe);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(ReadUntilClosed(idle, std::chrono::seconds(5)), "");     // closed, nothing more
    EXPECT_EQ(ReadUntilClosed(partial, std::chrono::seconds(5)), "");  // closed unanswered
    const std::string rest = ReadUntilClosed(download, std::chrono::seconds(30));
    const std::string whole = std::string(first, static_cast<std::size_t>(got)) + rest;
    EXPECT_EQ(Body(whole).size(), kBigSize);
    EXPECT_EQ(Header(whole, "Connection"), "");  // promised keep-alive; the close comes after
    EXPECT_EQ(server.WaitForExit(std::chrono::seconds(15)), 0);
    for (int fd : {download, idle, partial}) {
        ::close(fd);
    }
}

TEST_F(ServerProgram, ASecondSigtermEndsAtOnceWithADownloadStillRunning) {
    std::ofstream(dir.Path() / "updates" / "files" / "big.ig", std::ios::binary)
        << std::string(32 << 20, 'b');
    ServerProcess server(Args());
    const int download = Connect(server.Port());
    ASSERT_GE(download, 0);
    SendAll(download, "GET /updates/big.ig HTTP/1.1\r\nHost: t\r\n\r\n");
    // Only the first piece is read: reading on for a while could take the whole file on a
    // fast machine, and the download would end before the second signal.
    pollfd ready{download, POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 10000), 1);
    char first[4096];
    ASSERT_GT(::recv(download, first, sizeof first, 0), 0);
    server.Signal(SIGTERM);
    bool refused = false;  // the first signal has been taken once the listener is gone
    for (int i = 0; i < 100 && !refused; ++i) {
        const int probe = Connect(server.Port());
        refused = probe < 0;
        if (probe >= 0) {
            ::close(probe);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ASSERT_TRUE(refused);
    server.Signal(SIGTERM);
    EXPECT_EQ(server.WaitForExit(std::chrono::seconds(5)), 1);
    ::close(download);
}

TEST(ServerProgramArguments, RefusesABadLimitSayingWhatIsAllowed) {
    TempDir dir;
    EXPECT_THROW(ServerProcess({"--data", dir.Path().string(), "--head-timeout", "0"}), std::runtime_error);
    EXPECT_THROW(ServerProcess({"--data", dir.Path().string(), "--max-body", "x"}), std::runtime_error);
}

}  // namespace
}  // namespace zorbrix::server
