#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct pg_conn;
struct pg_result;

namespace zorbrix::server {

using Clock = std::chrono::steady_clock;

// The rows of one statement's reply.
class PgResult {
public:
    explicit PgResult(pg_result* result);
    int Rows() const;
    std::string Text(int row, int column) const;
    std::int64_t Int(int row, int column) const;
    pg_result* Raw() const { return result_.get(); }

private:
    struct Clear {
        void operator()(pg_result* r) const;
    };
    std::unique_ptr<pg_result, Clear> result_;
};

// One libpq connection whose every wait ends at a deadline, so a database that stops answering
// (down, restarting, hung) can never hold a request longer than the caller allows. A connection
// that failed or ran out of time is broken and must be dropped; an SQL error leaves it usable.
class PgConnection {
public:
    // Connects and applies the session settings. Throws StoreUnavailable.
    static std::unique_ptr<PgConnection> Open(const std::string& url, Clock::time_point deadline);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // A statement with its values passed apart from the text. Throws StoreUnavailable when the
    // database could not be reached or answered too late, StoreError for an SQL error.
    PgResult Exec(const char* sql, std::span<const std::string> values, Clock::time_point deadline);
    void Prepare(const char* name, const char* sql, int valueCount, Clock::time_point deadline);
    PgResult ExecPrepared(const char* name, std::span<const std::string> values, Clock::time_point deadline);

    bool Broken() const { return broken_; }
    bool prepared = false;  // the store's statements are prepared on this connection

private:
    explicit PgConnection(pg_conn* conn) : conn_(conn) {}
    PgResult Finish(Clock::time_point deadline);
    void Wait(bool forWrite, Clock::time_point deadline);
    [[noreturn]] void Lost(const std::string& what);

    pg_conn* conn_ = nullptr;
    bool broken_ = false;
};

}  // namespace zorbrix::server
