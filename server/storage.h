#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

// The store failed. A result whose Add threw is not confirmed: it is stored only when the
// database committed it just before the connection to it was lost for good.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The database cannot be reached or did not answer in time. The same request may succeed later
// without any change on the server's side.
class StoreUnavailable : public StoreError {
public:
    using StoreError::StoreError;
};

// The world top list, kept by a database that every server process shares. Implementations are
// safe to call from many request threads at once, and every result is committed before Add
// returns, so an acknowledged result survives a crash of the server process.
class ScoreStorage {
public:
    virtual ~ScoreStorage() = default;

    // Stores the entry and returns its place in its hall (1 = best) among the results stored
    // before it. Equal scores rank the earlier result first, so a new result takes the place below
    // every equal one. Two results posted at once through different processes get the places of
    // one order of arrival.
    virtual std::int64_t Add(const ScoreEntry& entry) = 0;

    // The best `count` entries of a hall, best first.
    virtual std::vector<ScoreEntry> Top(const std::string& hall, int count) = 0;

    // The lowest score that still enters a list of `listSize` entries: 0 while the list has room
    // (any positive score enters), otherwise the score of its last entry.
    virtual std::int64_t LowestEntering(const std::string& hall, int listSize) = 0;

    virtual std::int64_t Count(const std::string& hall) = 0;
};

struct StorageSettings {
    std::filesystem::path dataDir;  // the SQLite file lives here when no database URL is given
    std::string databaseUrl;        // "postgresql://..." selects PostgreSQL
    int poolSize = 8;               // connections to PostgreSQL per server process
};

constexpr int kMinPoolSize = 1;
constexpr int kMaxPoolSize = 256;

// Opens the store the settings name and brings its schema up to date. Throws StoreError when the
// database cannot be opened or migrated, and std::invalid_argument for a URL of another kind.
std::unique_ptr<ScoreStorage> OpenStorage(const StorageSettings& settings);

// True when the text names a PostgreSQL database ("postgresql://" or "postgres://").
bool IsPostgresUrl(const std::string& url);

// True when the URL carries a password, which a command line shows to every user of the machine.
bool UrlHasPassword(const std::string& url);

}  // namespace zorbrix::server
