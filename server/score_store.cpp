#include "server/score_store.h"

#include <sqlite3.h>

#include <memory>

namespace zorbrix::server {
namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        throw StoreError(std::string("cannot prepare statement: ") + sqlite3_errmsg(db));
    }
    return Statement(raw);
}

void bindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    int size = sqlite3_column_bytes(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

}  // namespace

ScoreStore::ScoreStore(const std::filesystem::path& databaseFile) {
    if (sqlite3_open_v2(databaseFile.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open " + databaseFile.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    try {
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        Exec(
            "CREATE TABLE IF NOT EXISTS results ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " hall TEXT NOT NULL, email TEXT NOT NULL, score INTEGER NOT NULL,"
            " difficulty TEXT NOT NULL, rank TEXT NOT NULL, medals TEXT NOT NULL,"
            " subject TEXT NOT NULL, posted_at TEXT NOT NULL DEFAULT (datetime('now')))");
        Exec("CREATE INDEX IF NOT EXISTS results_by_place ON results (hall, score DESC, id)");
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

ScoreStore::~ScoreStore() {
    sqlite3_close(db_);
}

void ScoreStore::Exec(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StoreError(message);
    }
}

std::int64_t ScoreStore::Add(const ScoreEntry& entry) {
    std::lock_guard lock(mutex_);
    Statement insert = prepare(db_,
                               "INSERT INTO results (hall, email, score, difficulty, rank, medals, subject)"
                               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    bindText(insert.get(), 1, entry.hall);
    bindText(insert.get(), 2, entry.email);
    sqlite3_bind_int64(insert.get(), 3, entry.score);
    bindText(insert.get(), 4, entry.difficulty);
    bindText(insert.get(), 5, entry.rank);
    bindText(insert.get(), 6, entry.medals);
    bindText(insert.get(), 7, entry.subject);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) {
        throw StoreError(std::string("cannot store result: ") + sqlite3_errmsg(db_));
    }
    std::int64_t id = sqlite3_last_insert_rowid(db_);

    Statement place = prepare(
        db_, "SELECT COUNT(*) FROM results WHERE hall = ?1 AND (score > ?2 OR (score = ?2 AND id < ?3))");
    bindText(place.get(), 1, entry.hall);
    sqlite3_bind_int64(place.get(), 2, entry.score);
    sqlite3_bind_int64(place.get(), 3, id);
    if (sqlite3_step(place.get()) != SQLITE_ROW) {
        throw StoreError(std::string("cannot rank result: ") + sqlite3_errmsg(db_));
    }
    return sqlite3_column_int64(place.get(), 0) + 1;
}

std::vector<ScoreEntry> ScoreStore::Top(const std::string& hall, int count) const {
    std::lock_guard lock(mutex_);
    Statement select = prepare(db_,
                               "SELECT id, email, score, difficulty, rank, medals, subject, hall, posted_at"
                               " FROM results WHERE hall = ?1 ORDER BY score DESC, id LIMIT ?2");
    bindText(select.get(), 1, hall);
    sqlite3_bind_int(select.get(), 2, count);
    std::vector<ScoreEntry> entries;
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        ScoreEntry e;
        e.id = sqlite3_column_int64(select.get(), 0);
        e.email = columnText(select.get(), 1);
        e.score = sqlite3_column_int64(select.get(), 2);
        e.difficulty = columnText(select.get(), 3);
        e.rank = columnText(select.get(), 4);
        e.medals = columnText(select.get(), 5);
        e.subject = columnText(select.get(), 6);
        e.hall = columnText(select.get(), 7);
        e.postedAt = columnText(select.get(), 8);
        entries.push_back(std::move(e));
    }
    return entries;
}

std::int64_t ScoreStore::LowestEntering(const std::string& hall, int listSize) const {
    std::lock_guard lock(mutex_);
    Statement select =
        prepare(db_, "SELECT score FROM results WHERE hall = ?1 ORDER BY score DESC, id LIMIT 1 OFFSET ?2");
    bindText(select.get(), 1, hall);
    sqlite3_bind_int(select.get(), 2, listSize - 1);
    if (listSize <= 0 || sqlite3_step(select.get()) != SQLITE_ROW) {
        return 0;
    }
    return sqlite3_column_int64(select.get(), 0);
}

std::int64_t ScoreStore::Count(const std::string& hall) const {
    std::lock_guard lock(mutex_);
    Statement select = prepare(db_, "SELECT COUNT(*) FROM results WHERE hall = ?1");
    bindText(select.get(), 1, hall);
    if (sqlite3_step(select.get()) != SQLITE_ROW) {
        return 0;
    }
    return sqlite3_column_int64(select.get(), 0);
}

}  // namespace zorbrix::server
