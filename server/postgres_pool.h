#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/postgres_connection.h"

namespace zorbrix::server {

// At most `size` connections to one database, opened when first needed and reopened after a
// failure, so the server carries on by itself once the database is back. While the database
// cannot be reached, requests are refused at once for a short pause instead of each waiting for
// its own connection attempt.
class PgPool {
public:
    PgPool(std::string url, int size);

    // A connection lent to one request; it goes back to the pool when the lease ends, or is
    // dropped when it broke.
    class Lease {
    public:
        Lease(PgPool& pool, std::unique_ptr<PgConnection> conn) : pool_(&pool), conn_(std::move(conn)) {}
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        ~Lease();
        PgConnection& operator*() const { return *conn_; }
        PgConnection* operator->() const { return conn_.get(); }

    private:
        PgPool* pool_;
        std::unique_ptr<PgConnection> conn_;
    };

    // Waits for a free connection until the deadline. Throws StoreUnavailable.
    Lease Acquire(Clock::time_point deadline);

    int Size() const { return size_; }

private:
    void GiveBack(std::unique_ptr<PgConnection> conn);

    const std::string url_;
    const int size_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    int lent_ = 0;                     // connections out, and slots reserved for connecting
    Clock::time_point refuseUntil_{};  // after a failed connection attempt
};

}  // namespace zorbrix::server
