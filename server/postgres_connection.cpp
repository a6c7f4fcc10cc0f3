/*
 * Runs SQL over libpq's non-blocking calls, with poll doing the waiting so that a deadline can end
 * it. Exec, Prepare and ExecPrepared each queue one request and hand over to Finish, which flushes
 * it, reads every reply and turns an error into StoreUnavailable or StoreError. Wait and Lost mark
 * the connection broken before they throw. A new request may be sent only after Finish has drained
 * the one before.
 */
#include "server/postgres_connection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "server/storage.h"

namespace zorbrix::server {
namespace {

// Every session works the same whatever the database's defaults: read committed (each statement
// of the placing function sees what committed before it took the hall's lock), commits that wait
// for the disk (an acknowledged result survives a crash of the database), and a server-side cap on
// a statement so that an abandoned one does not hold the hall's lock for long.
constexpr const char* kSessionSettings =
    "SET default_transaction_isolation = 'read committed';"
    "SET synchronous_commit = on;"
    "SET statement_timeout = 3000;"
    "SET client_encoding = 'UTF8';"
    "SET client_min_messages = warning";

// SQLSTATE classes after which the same request may succeed later: connection trouble, too many
// connections or no memory, an administrator's shutdown or restart, a cancelled (timed-out)
// statement, and a serialisation failure or deadlock.
bool IsTransient(const char* state) {
    // Errors raised by libpq itself typically carry no SQLSTATE, so they count as connection
    // trouble.
    if (!state) {
        return true;
    }
    // A statement timeout is 57014 and matches class 57; a unique violation, 23505, matches
    // nothing and is reported as a lasting error.
    return std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "53", 2) == 0 ||
           std::strncmp(state, "57", 2) == 0 || std::strcmp(state, "40001") == 0 ||
           std::strcmp(state, "40P01") == 0;
}

// The pointers borrow from the strings, so the values must stay alive and unchanged until the send
// call returns. They are passed as C strings, so a NUL byte inside a value would end it early.
std::vector<const char*> Pointers(std::span<const std::string> values) {
    std::vector<const char*> p;
    p.reserve(values.size());
    for (const auto& v : values) {
        p.push_back(v.c_str());
    }
    return p;
}

std::string Trimmed(const char* message) {
    std::string s = message ? message : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) {
        s.pop_back();
    }
    return s;
}

}  // namespace

PgResult::PgResult(pg_result* result) : result_(result) {}

// Defined here because the header only declares pg_result and does not include libpq.
void PgResult::Clear::operator()(pg_result* r) const {
    PQclear(r);
}

int PgResult::Rows() const {
    return PQntuples(result_.get());
}

// An SQL NULL comes back as an empty string, the same as empty text. The row must be below Rows().
std::string PgResult::Text(int row, int column) const {
    return std::string(PQgetvalue(result_.get(), row, column),
                       static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
}

// Reads the text form of the number; an SQL NULL, being empty text, gives 0.
std::int64_t PgResult::Int(int row, int column) const {
    return std::strtoll(PQgetvalue(result_.get(), row, column), nullptr, 10);
}

std::unique_ptr<PgConnection> PgConnection::Open(const std::string& url, Clock::time_point deadline) {
    const char* keys[] = {"dbname", "application_name", nullptr};
    const char* values[] = {url.c_str(), "zorbrix-server", nullptr};
    // The last argument lets libpq expand the URL given as dbname. The application name comes
    // after it in the list and so overrides one set in the URL.
    pg_conn* raw = PQconnectStartParams(keys, values, 1);
    if (!raw) {
        throw StoreUnavailable("cannot connect to the database: out of memory");
    }
    // Ownership is taken before the first check, so each throw below also frees the libpq
    // connection.
    std::unique_ptr<PgConnection> conn(new PgConnection(raw));
    if (PQstatus(raw) == CONNECTION_BAD) {
        conn->Lost("cannot connect to the database");
    }
    // libpq expects the first wait to be for writing, before PQconnectPoll has been called at all.
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (state != PGRES_POLLING_OK) {
        if (state == PGRES_POLLING_FAILED) {
            conn->Lost("cannot connect to the database");
        }
        conn->Wait(state == PGRES_POLLING_WRITING, deadline);
        state = PQconnectPoll(raw);
    }
    if (PQsetnonblocking(raw, 1) != 0) {
        conn->Lost("cannot switch the connection to non-blocking mode");
    }
    // Shares the deadline with the connecting itself, so the time spent above is no longer
    // available here.
    conn->Exec(kSessionSettings, {}, deadline);
    return conn;
}

PgConnection::~PgConnection() {
    PQfinish(conn_);
}

void PgConnection::Lost(const std::string& what) {
    broken_ = true;
    throw StoreUnavailable(what + ": " + Trimmed(PQerrorMessage(conn_)));
}

void PgConnection::Wait(bool forWrite, Clock::time_point deadline) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The time left is cut to whole milliseconds, so 0.4 ms counts as none. A poll that times
        // out returns 0, and the next round ends here.
        if (left.count() <= 0) {
            // The late reply could still arrive and be taken for that of the next statement, so
            // the connection must not be used again.
            broken_ = true;
            throw StoreUnavailable("the database did not answer in time");
        }
        // The socket is asked for on every round, because libpq may change it while connecting.
        pollfd fd{PQsocket(conn_), static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
        if (fd.fd < 0) {
            Lost("the database connection has no socket");
        }
        int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
        if (ready > 0) {
            return;
        }
        // A signal only interrupts the wait: the loop polls again with the time that remains.
        if (ready < 0 && errno != EINTR) {
            Lost("cannot wait for the database");
        }
    }
}

PgResult PgConnection::Finish(Clock::time_point deadline) {
    for (;;) {
        int flushed = PQflush(conn_);
        if (flushed < 0) {
            Lost("cannot send to the database");
        }
        if (flushed == 0) {
            break;
        }
        Wait(true, deadline);
    }
    // Every reply of the statement is read, so the connection is ready for the next one; the last
    // reply is the one that counts.
    std::unique_ptr<pg_result, decltype(&PQclear)> last(nullptr, &PQclear);
    for (;;) {
        // Once PQisBusy is false PQgetResult will not block; calling it earlier could wait past
        // the deadline.
        while (PQisBusy(conn_)) {
            Wait(false, deadline);
            if (!PQconsumeInput(conn_)) {
                Lost("the database connection was lost");
            }
        }
        pg_result* next = PQgetResult(conn_);
        if (!next) {
            break;
        }
        // Frees the reply before it. When a statement in a text of several fails, the server skips
        // the rest, so the error is the last reply and is not overlooked.
        last.reset(next);
    }
    if (!last) {
        Lost("the database sent no reply");
    }
    // Ownership passes to the result, which frees the reply also when an error is thrown below.
    PgResult result(last.release());
    pg_result* reply = result.Raw();
    ExecStatusType status = PQresultStatus(reply);
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
        return result;
    }
    std::string message = Trimmed(PQresultErrorMessage(reply));
    // Checked before the SQLSTATE so that a dropped connection is marked broken, even if its error
    // would count as transient anyway.
    if (PQstatus(conn_) == CONNECTION_BAD) {
        broken_ = true;
        throw StoreUnavailable("the database connection was lost: " + message);
    }
    // The connection stays usable here, so StoreUnavailable alone does not mean it must be
    // dropped; Broken() tells.
    if (IsTransient(PQresultErrorField(reply, PG_DIAG_SQLSTATE))) {
        throw StoreUnavailable(message);
    }
    throw StoreError(message);
}

PgResult PgConnection::Exec(const char* sql, std::span<const std::string> values,
                            Clock::time_point deadline) {
    // Without values the simple protocol is used, which accepts several statements in one text, as
    // the session settings need. The form with values takes a single statement.
    if (values.empty()) {
        if (!PQsendQuery(conn_, sql)) {
            Lost("cannot send to the database");
        }
    } else {
        auto p = Pointers(values);
        // The null arguments leave the types to the server and send the values as text. The final
        // 0 asks for text results, which Text and Int rely on.
        if (!PQsendQueryParams(conn_, sql, static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr,
                               0)) {
            Lost("cannot send to the database");
        }
    }
    return Finish(deadline);
}

// Prepared names belong to one database session, so each new connection has to prepare them again.
// The reply holds no rows; Finish is called for its errors and to drain it.
void PgConnection::Prepare(const char* name, const char* sql, int valueCount, Clock::time_point deadline) {
    if (!PQsendPrepare(conn_, name, sql, valueCount, nullptr)) {
        Lost("cannot send to the database");
    }
    Finish(deadline);
}

PgResult PgConnection::ExecPrepared(const char* name, std::span<const std::string> values,
                                    Clock::time_point deadline) {
    auto p = Pointers(values);
    // The number of values must match the prepared statement. An empty list needs no separate path
    // here, unlike in Exec.
    if (!PQsendQueryPrepared(conn_, name, static_cast<int>(p.size()), p.data(), nullptr, nullptr, 0)) {
        Lost("cannot send to the database");
    }
    return Finish(deadline);
}

}  // namespace zorbrix::server
