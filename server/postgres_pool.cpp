#include "server/postgres_pool.h"

#include "server/storage.h"

namespace zorbrix::server {
namespace {

// How long requests are refused at once after a connection attempt failed; long enough that a
// burst against a stopped database costs one attempt, short enough to notice its return at once.
constexpr auto kRefusePause = std::chrono::milliseconds(200);

}  // namespace

PgPool::PgPool(std::string url, int size) : url_(std::move(url)), size_(size) {}

PgPool::Lease::~Lease() {
    if (pool_ && conn_) {
        pool_->GiveBack(std::move(conn_));
    }
}

PgPool::Lease PgPool::Acquire(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    if (!freed_.wait_until(lock, deadline, [this] { return !idle_.empty() || lent_ < size_; })) {
        throw StoreUnavailable("every database connection is busy");
    }
    ++lent_;
    if (!idle_.empty()) {
        auto conn = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(conn));
    }
    if (Clock::now() < refuseUntil_) {
        --lent_;
        freed_.notify_one();
        throw StoreUnavailable("the database cannot be reached");
    }
    lock.unlock();
    try {
        return Lease(*this, PgConnection::Open(url_, deadline));
    } catch (...) {
        lock.lock();
        --lent_;
        refuseUntil_ = Clock::now() + kRefusePause;
        freed_.notify_one();
        throw;
    }
}

void PgPool::GiveBack(std::unique_ptr<PgConnection> conn) {
    std::vector<std::unique_ptr<PgConnection>> stale;
    {
        std::lock_guard lock(mutex_);
        --lent_;
        if (conn->Broken()) {
            // One broken connection usually means the database went away: the idle ones are as
            // stale, and the next requests should not each find that out for themselves.
            stale.swap(idle_);
            stale.push_back(std::move(conn));
        } else {
            idle_.push_back(std::move(conn));
        }
    }
    freed_.notify_all();
}

}  // namespace zorbrix::server
