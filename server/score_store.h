#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace zorbrix::server {

// One posted result, as stored.
struct ScoreEntry {
    std::int64_t id = 0;
    std::string email;
    std::int64_t score = 0;
    std::string difficulty;
    std::string rank;
    std::string medals;
    std::string subject;
    std::string hall;
    std::string postedAt;  // UTC, "YYYY-MM-DD HH:MM:SS"
};

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The world top list on an SQLite database. Every write is committed before it returns
// (WAL journal, full sync), so an acknowledged result survives a crash of the server.
// One connection is shared by all request threads under a mutex.
class ScoreStore {
public:
    explicit ScoreStore(const std::filesystem::path& databaseFile);
    ~ScoreStore();
    ScoreStore(const ScoreStore&) = delete;
    ScoreStore& operator=(const ScoreStore&) = delete;

    // Stores the entry and returns its place in its hall (1 = best). Equal scores rank the
    // earlier result first, so a new result takes the place below every equal one.
    std::int64_t Add(const ScoreEntry& entry);

    // The best `count` entries of a hall, best first.
    std::vector<ScoreEntry> Top(const std::string& hall, int count) const;

    // The lowest score that still enters a list of `listSize` entries: 0 while the list has
    // room (any positive score enters), otherwise the score of its last entry.
    std::int64_t LowestEntering(const std::string& hall, int listSize) const;

    std::int64_t Count(const std::string& hall) const;

private:
    void Exec(const char* sql) const;

    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;
};

}  // namespace zorbrix::server
