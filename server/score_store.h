#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "server/storage.h"

struct sqlite3;

namespace zorbrix::server {

// The world top list in one SQLite file. Every write is committed before it returns (WAL
// journal, full sync), so an acknowledged result survives a crash of the server. One connection
// is shared by the request threads under a mutex; several processes on one machine may share the
// file, since a result is placed inside the write transaction that stores it.
class SqliteScoreStore : public ScoreStorage {
public:
    explicit SqliteScoreStore(const std::filesystem::path& databaseFile);
    ~SqliteScoreStore() override;
    SqliteScoreStore(const SqliteScoreStore&) = delete;
    SqliteScoreStore& operator=(const SqliteScoreStore&) = delete;

    std::int64_t Add(const ScoreEntry& entry) override;
    std::vector<ScoreEntry> Top(const std::string& hall, int count) override;
    std::int64_t LowestEntering(const std::string& hall, int listSize) override;
    std::int64_t Count(const std::string& hall) override;

    // The schema version this build writes; a file of a later version is refused.
    static constexpr int kSchemaVersion = 1;

private:
    void Exec(const char* sql);
    void Migrate();
    [[noreturn]] void Fail(const std::string& what);

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace zorbrix::server
