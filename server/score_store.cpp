/*
 * Stores and ranks results through one SQLite connection, db_, which the constructor opens and
 * migrates and the destructor closes. Add, Top, LowestEntering and Count each hold mutex_ while
 * they prepare, bind and step their statements. Exec, Fail and Migrate take no lock: the first two
 * run under a caller's lock, where locking again would deadlock, or during construction, like
 * Migrate. Exec and Fail turn SQLite errors into StoreUnavailable when a lock was in the way and
 * StoreError otherwise.
 */
#include "server/score_store.h"

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <thread>

namespace zorbrix::server {
namespace {

// How long a writer waits for another process's write transaction on the same file. Well below
// the game library's five-second time-out, so a busy file is answered, not waited out.
constexpr int kBusyWaitMs = 2000;
constexpr auto kOpenRetryPause = std::chrono::milliseconds(10);

// Finalizes a statement on every way out of a scope, exceptions included. sqlite3_close refuses to
// close a connection that still has open statements.
struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Parameter indexes start at 1, unlike column indexes. SQLITE_TRANSIENT makes SQLite copy the
// bytes, so the string need not outlive the call.
void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    // The text is fetched before its size, because fetching may convert the value and the size
    // must be that of the converted form. The copy is needed since the pointer ends with the next
    // step or finalize. NULL becomes an empty string.
    const unsigned char* text = sqlite3_column_text(s, column);
    int size = sqlite3_column_bytes(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

bool IsBusy(int code) {
    // Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY.
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

SqliteScoreStore::SqliteScoreStore(const std::filesystem::path& databaseFile) {
    if (sqlite3_open_v2(databaseFile.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // The message is copied first because its memory belongs to the handle.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open " + databaseFile.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    try {
        // Another process switching the same new file to WAL or migrating it makes these fail at
        // once with "database is locked", without waiting for the busy time-out: try again.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyWaitMs);
        for (;;) {
            try {
                // The journal mode cannot change inside a transaction, so both settings come
                // before Migrate begins one. WAL stays with the file, but synchronous belongs to
                // this connection and must be set at each open.
                Exec("PRAGMA journal_mode=WAL");
                Exec("PRAGMA synchronous=FULL");
                Migrate();
                break;
            } catch (const StoreUnavailable&) {
                // The time is checked only after a failed attempt, so at least one attempt is
                // made. Other StoreErrors, such as a newer schema, are not retried.
                if (std::chrono::steady_clock::now() >= deadline) {
                    throw;
                }
                std::this_thread::sleep_for(kOpenRetryPause);
            }
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the connection is
        // closed here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteScoreStore::~SqliteScoreStore() {
    sqlite3_close(db_);
}

// Call this straight after the failing call: SQLite keeps the message and code of the latest call
// on the connection only.
void SqliteScoreStore::Fail(const std::string& what) {
    std::string message = what + ": " + sqlite3_errmsg(db_);
    if (IsBusy(sqlite3_extended_errcode(db_))) {
        throw StoreUnavailable(message);
    }
    throw StoreError(message);
}

void SqliteScoreStore::Exec(const char* sql) {
    char* error = nullptr;
    int code = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        // SQLite allocated the error text, so it is copied and freed before either throw.
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        if (IsBusy(code)) {
            throw StoreUnavailable(message);
        }
        throw StoreError(message);
    }
}

// Version 0 is a new file or one written before versions were kept (its tables have the shape
// of version 1). The write lock of BEGIN IMMEDIATE keeps two processes from migrating at once.
void SqliteScoreStore::Migrate() {
    // The version is read after the write lock is taken, so a process that waited here sees the
    // version the other one committed and skips its steps.
    Exec("BEGIN IMMEDIATE");
    try {
        Statement read;
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &raw, nullptr) != SQLITE_OK) {
            Fail("cannot read the schema version");
        }
        read.reset(raw);
        int version = sqlite3_step(read.get()) == SQLITE_ROW ? sqlite3_column_int(read.get(), 0) : 0;
        read.reset();
        if (version > kSchemaVersion) {
            throw StoreError("the database has schema version " + std::to_string(version) +
                             ", newer than this server's " + std::to_string(kSchemaVersion));
        }
        if (version < 1) {
            // AUTOINCREMENT never reuses an id, so a higher id means a later insert. Add relies on
            // this when it counts earlier results.
            Exec(
                "CREATE TABLE IF NOT EXISTS results ("
                " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                " hall TEXT NOT NULL, email TEXT NOT NULL, score INTEGER NOT NULL,"
                " difficulty TEXT NOT NULL, rank TEXT NOT NULL, medals TEXT NOT NULL,"
                " subject TEXT NOT NULL, posted_at TEXT NOT NULL DEFAULT (datetime('now')))");
            // Equality on hall, then score and id in list order: Top and LowestEntering can read
            // their rows from the index without sorting.
            Exec("CREATE INDEX IF NOT EXISTS results_by_place ON results (hall, score DESC, id)");
            // The version is part of the transaction, so tables and version are committed together
            // or not at all.
            Exec("PRAGMA user_version = 1");
        }
        Exec("COMMIT");
    } catch (...) {
        // Called directly and not through Exec, so a failing rollback cannot throw and hide the
        // first error.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::int64_t SqliteScoreStore::Add(const ScoreEntry& entry) {
    std::lock_guard lock(mutex_);
    auto prepare = [this](const char* sql) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr) != SQLITE_OK) {
            Fail("cannot prepare a statement");
        }
        return Statement(raw);
    };
    // The insert and the count share one write transaction: another process on the same file
    // cannot slip a result in between and make two results claim one place.
    Exec("BEGIN IMMEDIATE");
    // BEGIN stays outside the try: if it fails, no transaction is open and there is nothing to
    // roll back.
    try {
        Statement insert = prepare(
            "INSERT INTO results (hall, email, score, difficulty, rank, medals, subject)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        BindText(insert.get(), 1, entry.hall);
        BindText(insert.get(), 2, entry.email);
        sqlite3_bind_int64(insert.get(), 3, entry.score);
        BindText(insert.get(), 4, entry.difficulty);
        BindText(insert.get(), 5, entry.rank);
        BindText(insert.get(), 6, entry.medals);
        BindText(insert.get(), 7, entry.subject);
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
            Fail("cannot store a result");
        }
        // This id is kept per connection, so mutex_ must still be held or another thread's insert
        // could replace it.
        std::int64_t id = sqlite3_last_insert_rowid(db_);

        // With 900 (id 1) and 700 (id 2) stored, a new 700 gets id 3; two earlier rows score at
        // least 700, so its place is 3. The id test also leaves out the new row itself.
        Statement place = prepare("SELECT COUNT(*) FROM results WHERE hall = ?1 AND score >= ?2 AND id < ?3");
        BindText(place.get(), 1, entry.hall);
        sqlite3_bind_int64(place.get(), 2, entry.score);
        sqlite3_bind_int64(place.get(), 3, id);
        if (sqlite3_step(place.get()) != SQLITE_ROW) {
            Fail("cannot place a result");
        }
        std::int64_t above = sqlite3_column_int64(place.get(), 0);
        Exec("COMMIT");
        return above + 1;
    } catch (...) {
        // A COMMIT that fails as busy leaves the transaction open, and without this the next BEGIN
        // on the shared connection would fail.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<ScoreEntry> SqliteScoreStore::Top(const std::string& hall, int count) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT id, email, score, difficulty, rank, medals, subject, hall, posted_at"
                           " FROM results WHERE hall = ?1 ORDER BY score DESC, id LIMIT ?2",
                           -1, &raw, nullptr) != SQLITE_OK) {
        // A failed prepare leaves raw null, so throwing before a Statement owns it leaks nothing.
        Fail("cannot prepare a statement");
    }
    Statement select(raw);
    BindText(select.get(), 1, hall);
    sqlite3_bind_int(select.get(), 2, count);
    std::vector<ScoreEntry> entries;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        ScoreEntry e;
        e.id = sqlite3_column_int64(select.get(), 0);
        e.email = ColumnText(select.get(), 1);
        e.score = sqlite3_column_int64(select.get(), 2);
        e.difficulty = ColumnText(select.get(), 3);
        e.rank = ColumnText(select.get(), 4);
        e.medals = ColumnText(select.get(), 5);
        e.subject = ColumnText(select.get(), 6);
        e.hall = ColumnText(select.get(), 7);
        e.postedAt = ColumnText(select.get(), 8);
        entries.push_back(std::move(e));
    }
    // The loop also ends on an error; this check keeps a partly read list from being returned as
    // complete.
    if (step != SQLITE_DONE) {
        Fail("cannot read the top list");
    }
    return entries;
}

std::int64_t SqliteScoreStore::LowestEntering(const std::string& hall, int listSize) {
    // Without this, a size of 0 would give an offset of -1.
    if (listSize <= 0) {
        return 0;
    }
    std::lock_guard lock(mutex_);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(
            db_, "SELECT score FROM results WHERE hall = ?1 ORDER BY score DESC, id LIMIT 1 OFFSET ?2", -1,
            &raw, nullptr) != SQLITE_OK) {
        Fail("cannot prepare a statement");
    }
    Statement select(raw);
    BindText(select.get(), 1, hall);
    // The offset counts from 0. For a list of 3 over scores 900, 700, 700, 500 it is 2, and the
    // result is 700.
    sqlite3_bind_int(select.get(), 2, listSize - 1);
    int step = sqlite3_step(select.get());
    if (step == SQLITE_ROW) {
        return sqlite3_column_int64(select.get(), 0);
    }
    if (step != SQLITE_DONE) {
        Fail("cannot read the top list");
    }
    // No row at that offset: the hall holds fewer than listSize results.
    return 0;
}

std::int64_t SqliteScoreStore::Count(const std::string& hall) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM results WHERE hall = ?1", -1, &raw, nullptr) !=
        SQLITE_OK) {
        Fail("cannot prepare a statement");
    }
    Statement select(raw);
    BindText(select.get(), 1, hall);
    // COUNT yields one row even for a hall without results, so a missing row is a failure and not
    // a zero.
    if (sqlite3_step(select.get()) != SQLITE_ROW) {
        Fail("cannot count results");
    }
    return sqlite3_column_int64(select.get(), 0);
}

}  // namespace zorbrix::server
