// The real zorbrix-server under hostile load: thousands of connections that never finish a
// request, and clients sending request lines without end. Normal clients must still be answered
// and the server's memory must stay small. Latencies are printed, not asserted.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

#include "running_server.h"
#include "server_process.h"

namespace zorbrix::server {
namespace {

using testing::Connect;
using testing::RaiseDescriptorLimit;
using testing::SendAll;
using testing::ServerProcess;
using testing::StatusOf;
using testing::TempDir;

constexpr int kHeldConnections = 2000;
constexpr int kHostileAddresses = 20;  // 127.0.1.1 .. 127.0.1.20, 100 connections each
constexpr int kNormalClients = 8;
constexpr int kRoundsPerClient = 25;
constexpr int kHeadTimeoutSeconds = 60;
constexpr long kMemoryCapKiB = 200 * 1024;

std::string HostileAddress(int i) {
    return "127.0.1." + std::to_string(1 + i % kHostileAddresses);
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

TEST(HostileLoad, NormalClientsAreAnsweredWhileTwoThousandSlowConnectionsAreHeld) {
    RaiseDescriptorLimit();
    TempDir dir;
    ServerProcess server({"--data", dir.Path().string(), "--max-per-address", "200", "--head-timeout",
                          std::to_string(kHeadTimeoutSeconds), "--idle-timeout", "60"});
    // Half only connect; half start a request and then add one header line now and then.
    std::vector<int> held;
    for (int i = 0; i < kHeldConnections; ++i) {
        const int fd = Connect(server.Port(), HostileAddress(i).c_str(), true);
        ASSERT_GE(fd, 0) << "connection " << i;
        if (i % 2 == 1) {
            SendAll(fd, "GET /cgi-bin/get_last.pl HTTP/1.1\r\n");
        }
        held.push_back(fd);
    }
    std::atomic<bool> done{false};
    std::thread slow([&] {
        while (!done) {
            for (std::size_t i = 1; i < held.size() && !done; i += 2) {
                [[maybe_unused]] auto n = ::send(held[i], "X-Slow: 1\r\n", 11, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    });

    std::vector<std::vector<double>> latencies(kNormalClients);
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kNormalClients; ++c) {
        clients.emplace_back([&, c] {
            for (int round = 0; round < kRoundsPerClient; ++round) {
                httplib::Client client("127.0.0.1", server.Port());
                client.set_read_timeout(kHeadTimeoutSeconds, 0);
                const std::string post = "/cgi-bin/set_new.pl?eml=&sc=" + std::to_string(c * 1000 + round) +
                                         "&lv=2&rk=Captain&ml=Gold&tm=Starter&hall=rus";
                for (const std::string& path : {post, std::string("/cgi-bin/get_last.pl")}) {
                    const auto start = std::chrono::steady_clock::now();
                    auto reply = client.Get(path.c_str());
                    latencies[static_cast<std::size_t>(c)].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                            .count());
                    if (reply && reply->status == 200 && !reply->body.empty()) {
                        ++answered;
                    }
                }
            }
        });
    }
    for (auto& t : clients) {
        t.join();
    }
    // The held connections are still open: the server kept them all while answering.
    int stillOpen = 0;
    for (int fd : held) {
        char byte;
        const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
        stillOpen += n < 0 && errno == EAGAIN ? 1 : 0;
    }
    done = true;
    slow.join();
    for (int fd : held) {
        ::close(fd);
    }
    std::vector<double> all;
    for (const auto& l : latencies) {
        all.insert(all.end(), l.begin(), l.end());
    }
    EXPECT_EQ(answered.load(), kNormalClients * kRoundsPerClient * 2);
    EXPECT_EQ(stillOpen, kHeldConnections);
    const double worst = *std::max_element(all.begin(), all.end());
    EXPECT_LT(worst, kHeadTimeoutSeconds * 1000.0);  // answered before any deadline could free room
    std::printf("%zu requests beside %d held connections: median %.2f ms, 99%% %.2f ms, worst %.2f ms\n",
                all.size(), kHeldConnections, Percentile(all, 0.5), Percentile(all, 0.99), worst);
}

TEST(HostileLoad, MemoryStaysBoundedUnderEndlessRequestLines) {
    constexpr int kSenders = 50;
    constexpr auto kDuration = std::chrono::seconds(6);
    RaiseDescriptorLimit();
    TempDir dir;
    ServerProcess server({"--data", dir.Path().string()});
    const long before = server.ResidentKiB();
    const std::string chunk(64 * 1024, 'A');
    std::vector<int> senders(kSenders, -1);
    long peak = before;
    long long sentBytes = 0;
    int refusals = 0;
    int reconnects = 0;
    const auto until = std::chrono::steady_clock::now() + kDuration;
    auto nextSample = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < until) {
        for (int& fd : senders) {
            if (fd < 0) {
                fd = Connect(server.Port(), "127.0.0.1", true);
                ++reconnects;
                if (fd >= 0) {
                    SendAll(fd, "GET /");
                }
                continue;
            }
            const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sentBytes += n;
            } else if (n < 0 && errno != EAGAIN) {
                char reply[512];
                const ssize_t got = ::recv(fd, reply, sizeof reply, MSG_DONTWAIT);
                refusals +=
                    got > 0 && StatusOf(std::string_view(reply, static_cast<std::size_t>(got))) == 414;
                ::close(fd);
                fd = -1;
            }
        }
        if (std::chrono::steady_clock::now() >= nextSample) {
            peak = std::max(peak, server.ResidentKiB());
            nextSample += std::chrono::milliseconds(100);
        }
    }
    for (int fd : senders) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    std::printf(
        "%d endless request lines: %.1f MiB sent, %d reconnects, %d saw 414; resident %ld KiB before, %ld "
        "KiB peak\n",
        kSenders, static_cast<double>(sentBytes) / (1024.0 * 1024.0), reconnects, refusals, before, peak);
    EXPECT_GT(reconnects, kSenders);  // the server refused and closed the endless lines
    EXPECT_LT(peak, kMemoryCapKiB);
}

}  // namespace
}  // namespace zorbrix::server
