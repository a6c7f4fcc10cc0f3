/*
 * Checks HttpFront through real loopback connections made with an httplib client. Each test
 * registers its handlers first; the first two then wrap the front in RunningFront, which binds,
 * serves on a second thread and stops the front when the scope ends. RunningFront keeps only a
 * reference, so the front has to be declared before it. The last test leaves the wrapper out and
 * makes all its calls on one thread.
 */
#include "server/http_front.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <thread>

namespace zorbrix::server {
namespace {

// The front on a free loopback port, serving on its own thread.
class RunningFront {
public:
    explicit RunningFront(HttpFront& front) : front_(front) {
        port_ = front_.Bind();
        thread_ = std::thread([this] { front_.Serve(); });
        // Returning only once the front reports that it runs keeps a test's first request from
        // racing the new thread.
        while (!front_.Running()) {
            std::this_thread::yield();
        }
    }
    ~RunningFront() {
        // Stop comes before join because the thread ends only when Serve returns.
        front_.Stop();
        thread_.join();
    }
    httplib::Client Client() const {
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(5, 0);
        return c;
    }

private:
    HttpFront& front_;
    int port_ = 0;
    std::thread thread_;
};

HttpFrontSettings LoopbackSettings() {
    HttpFrontSettings s;
    s.port = 0;
    // In the first test /slow holds one worker, which leaves the other for /fast.
    s.workers = 2;
    return s;
}

TEST(HttpFront, AnswersOtherRequestsWhileAHandlerIsSlow) {
    HttpFront front(LoopbackSettings());
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    front.Get("/slow", [&entered, released](const HttpRequest&, HttpResponse& res) {
        entered.set_value();
        released.wait();  // held until the fast request has been answered
        res.SetContent("slow", "text/plain");
    });
    front.Get("/fast", [](const HttpRequest&, HttpResponse& res) { res.SetContent("fast", "text/plain"); });
    RunningFront running(front);
    auto slowReply = std::async(std::launch::async, [&] { return running.Client().Get("/slow"); });
    // Without this wait /fast could be answered before /slow was even entered, and the test would
    // prove nothing.
    entered.get_future().wait();
    auto fast = running.Client().Get("/fast");
    // The release precedes the assertions: a failing ASSERT_TRUE leaves the test at once, and the
    // slow handler would still be waiting while the front is being stopped.
    release.set_value();
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->body, "fast");
    auto slow = slowReply.get();
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->body, "slow");
}

TEST(HttpFront, AnswersAFailingHandlerWith500AndKeepsServing) {
    HttpFront front(LoopbackSettings());
    front.Get("/throws", [](const HttpRequest&, HttpResponse&) { throw std::runtime_error("broken"); });
    front.GetPrefix(
        "/files/", [](const HttpRequest& req, HttpResponse& res) { res.SetContent(req.rest, "text/plain"); });
    RunningFront running(front);
    auto client = running.Client();
    auto failed = client.Get("/throws");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    // The part after the prefix reaches the handler decoded, so "a%20b" arrives as "a b".
    auto file = client.Get("/files/a%20b");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->body, "a b");
    auto bare = client.Get("/files/");  // a prefix alone names nothing
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->status, 404);
}

TEST(HttpFront, StopBeforeServeMakesServeReturnAtOnce) {
    HttpFront front(LoopbackSettings());
    front.Bind();
    front.Stop();
    // Serve runs on the test's own thread, so if the earlier Stop were forgotten nothing could end
    // this call.
    front.Serve();
    EXPECT_FALSE(front.Running());
}

}  // namespace
}  // namespace zorbrix::server
