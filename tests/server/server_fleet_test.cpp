// Several zorbrix-server processes on one PostgreSQL database, as behind a load balancer: many
// players posting at once, the database restarting, a process killed. Whatever happens, a result
// answered "result code 0" is stored exactly once, and the places given match the order of the
// stored results.
#include <gtest/gtest.h>
#include <httplib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "child_process.h"
#include "postgres_cluster.h"
#include "running_server.h"

namespace zorbrix::server {
namespace {

using testing::ChildProcess;
using testing::PostgresCluster;
using testing::TempDir;

constexpr int kServers = 3;
constexpr int kPool = 8;
constexpr int kMaxScore = 200;  // few distinct scores, so that many results tie
constexpr int kLibraryTimeOutSeconds = 5;

class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& dataDir, const std::string& url)
        : child_(
              {std::filesystem::absolute(std::filesystem::path(std::getenv("ZORBRIX_BIN_DIR")) /
                                         "zorbrix-server")
                   .string(),
               "--data", dataDir.string(), "--port", "0", "--database", url, "--pool", std::to_string(kPool)},
              dataDir, dataDir / "server.log", true) {
        const std::string line = child_.ReadLine();
        const auto colon = line.rfind(':');
        port_ = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
        if (port_ <= 0) {
            throw std::runtime_error("zorbrix-server did not start: '" + line + "'");
        }
    }
    ~ServerProcess() {
        if (child_.Pid() > 0) {
            child_.Signal(SIGTERM);
            child_.Wait();
        }
    }
    int Port() const { return port_; }
    void Kill() {
        child_.Signal(SIGKILL);
        child_.Wait();
    }

private:
    ChildProcess child_;
    int port_ = 0;
};

enum class Outcome { kNotSent, kStored, kRefused, kNoReply };

struct Post {
    int score = 0;
    int place = 0;
    Outcome outcome = Outcome::kNotSent;
    bool afterFault = false;  // sent once the fault was over
};

class Fleet : public ::testing::Test {
protected:
    void SetUp() override {
        url = PostgresCluster::Shared().NewDatabase();
        for (int i = 0; i < kServers; ++i) {
            dirs.push_back(std::make_unique<TempDir>());
            servers.push_back(std::make_unique<ServerProcess>(dirs.back()->Path(), url));
        }
    }

    // Sends `count` posts from `clients` threads, each post to the next live server in turn.
    // `fault` runs on its own thread once `faultAfter` results were stored.
    std::vector<Post> Burst(int count, int clients, int faultAfter = -1,
                            const std::function<void()>& fault = {}) {
        std::vector<Post> posts(static_cast<std::size_t>(count));
        std::mt19937 random(20251218);
        for (auto& p : posts) {
            p.score = static_cast<int>(random() % (kMaxScore + 1));
        }
        std::atomic<int> stored{0};
        std::thread faulter;
        if (fault) {
            faulter = std::thread([&] {
                while (stored.load() < faultAfter) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                fault();
                faultOver = true;
            });
        }
        std::vector<std::thread> threads;
        for (int t = 0; t < clients; ++t) {
            threads.emplace_back([&, t] {
                std::vector<std::unique_ptr<httplib::Client>> links;
                for (const auto& s : servers) {
                    links.push_back(std::make_unique<httplib::Client>("127.0.0.1", s->Port()));
                    // Kept-alive connections, as a balancer holds them to its servers.
                    links.back()->set_keep_alive(true);
                    links.back()->set_connection_timeout(kLibraryTimeOutSeconds, 0);
                    links.back()->set_read_timeout(kLibraryTimeOutSeconds, 0);
                }
                for (int i = t; i < count; i += clients) {
                    int target = i % kServers;
                    while (down[static_cast<std::size_t>(target)]) {
                        target = (target + 1) % kServers;
                    }
                    Post& p = posts[static_cast<std::size_t>(i)];
                    p.afterFault = faultOver.load();
                    auto r = links[static_cast<std::size_t>(target)]->Get(
                        ("/cgi-bin/set_new.pl?eml=p" + std::to_string(i) + "&sc=" + std::to_string(p.score) +
                         "&lv=2&rk=Captain&ml=&tm=Starter&hall=rus")
                            .c_str());
                    if (!r) {
                        p.outcome = Outcome::kNoReply;
                    } else if (std::sscanf(r->body.c_str(), "result code 0 %d", &p.place) == 1) {
                        p.outcome = Outcome::kStored;
                        ++stored;
                    } else {
                        // As a player would, wait a little before the next try.
                        p.outcome = Outcome::kRefused;
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    }
                }
            });
        }
        for (auto& t : threads) {
            t.join();
        }
        if (faulter.joinable()) {
            faulter.join();
        }
        return posts;
    }

    // Every result answered as stored is in the database once, no post is there twice, and the
    // place each was given is one plus the results of its hall stored before it with a score as
    // high or higher.
    void ExpectStoredOnceInOrder(const std::vector<Post>& posts) {
        auto rows = PostgresCluster::Shared().Query(
            url, "SELECT id, substr(email, 2)::integer, score FROM results WHERE hall = 'rus' ORDER BY id");
        std::map<int, int> times;
        std::array<int, kMaxScore + 1> byScore{};
        int misplaced = 0;
        for (const auto& row : rows) {
            const int post = std::stoi(row[1]);
            const int score = std::stoi(row[2]);
            ++times[post];
            int above = 0;
            for (int s = score; s <= kMaxScore; ++s) {
                above += byScore[static_cast<std::size_t>(s)];
            }
            ++byScore[static_cast<std::size_t>(score)];
            const Post& p = posts[static_cast<std::size_t>(post)];
            EXPECT_EQ(score, p.score) << "post " << post;
            if (p.outcome == Outcome::kStored && p.place != above + 1) {
                ++misplaced;
            }
        }
        int lost = 0;
        for (std::size_t i = 0; i < posts.size(); ++i) {
            if (posts[i].outcome == Outcome::kStored && times[static_cast<int>(i)] != 1) {
                ++lost;
            }
        }
        int twice = 0;
        for (const auto& [post, n] : times) {
            twice += n > 1 ? 1 : 0;
        }
        EXPECT_EQ(lost, 0) << "results answered as stored but not stored once";
        EXPECT_EQ(twice, 0) << "results stored more than once";
        EXPECT_EQ(misplaced, 0) << "places that do not match the stored order";
    }

    std::string ServerLogs() const {
        std::string all;
        for (const auto& d : dirs) {
            std::ifstream in(d->Path() / "server.log");
            std::string line;
            for (int n = 0; n < 20 && std::getline(in, line); ++n) {
                all += line + "\n";
            }
        }
        return all;
    }

    static int Count(const std::vector<Post>& posts, Outcome outcome, bool onlyAfterFault = false) {
        int n = 0;
        for (const auto& p : posts) {
            n += p.outcome == outcome && (!onlyAfterFault || p.afterFault) ? 1 : 0;
        }
        return n;
    }

    std::string url;
    std::vector<std::unique_ptr<TempDir>> dirs;
    std::vector<std::unique_ptr<ServerProcess>> servers;
    std::array<std::atomic<bool>, kServers> down{};
    std::atomic<bool> faultOver{false};
};

TEST_F(Fleet, TenThousandPostsFromManyPlayersThroughThreeProcesses) {
    auto posts = Burst(10000, 32);
    EXPECT_EQ(Count(posts, Outcome::kStored), 10000)
        << Count(posts, Outcome::kRefused) << " refused, " << Count(posts, Outcome::kNoReply)
        << " without an answer; the servers said:\n"
        << ServerLogs();
    ExpectStoredOnceInOrder(posts);
}

// The database restarts in the middle of a burst: requests meanwhile are answered (refused, not
// left hanging), and the servers store results again once it is back, without a restart.
TEST_F(Fleet, TheDatabaseRestartingMidBurstLosesNothingConfirmed) {
    auto posts = Burst(3000, 16, 600, [] {
        PostgresCluster::Shared().Stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        PostgresCluster::Shared().Start();
    });
    EXPECT_EQ(Count(posts, Outcome::kNoReply), 0) << "requests left without an answer";
    EXPECT_GT(Count(posts, Outcome::kStored, true), 0) << "nothing stored after the restart";
    ExpectStoredOnceInOrder(posts);
}

// One process killed outright mid-burst: only the requests it had in hand go unanswered, and
// every result it confirmed before is kept.
TEST_F(Fleet, KillingOneProcessMidBurstLosesNothingConfirmed) {
    constexpr int kClients = 16;
    auto posts = Burst(3000, kClients, 600, [this] {
        down[0] = true;
        servers[0]->Kill();
    });
    EXPECT_LE(Count(posts, Outcome::kNoReply), kClients);
    EXPECT_GT(Count(posts, Outcome::kStored, true), 0);
    ExpectStoredOnceInOrder(posts);
}

}  // namespace
}  // namespace zorbrix::server
