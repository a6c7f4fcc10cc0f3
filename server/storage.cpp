/*
 * Chooses the database from the settings: an empty databaseUrl opens a SQLite file in dataDir, a
 * PostgreSQL URL opens the pooled store, and other text is refused. Both stores migrate in their
 * constructors, so a returned store is ready for use.
 */
#include "server/storage.h"

#include <libpq-fe.h>

#include <string_view>

#include "server/postgres_store.h"
#include "server/score_store.h"

namespace zorbrix::server {

bool IsPostgresUrl(const std::string& url) {
    return url.starts_with("postgresql://") || url.starts_with("postgres://");
}

bool UrlHasPassword(const std::string& url) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(url.c_str(), &error);
    PQfreemem(error);
    // Text that libpq cannot parse counts as having no password.
    if (!options) {
        return false;
    }
    bool found = false;
    // The array lists the options libpq knows, set or not, and ends at a null keyword. An empty
    // password counts as none.
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (std::string_view(o->keyword) == "password" && o->val && *o->val) {
            found = true;
        }
    }
    PQconninfoFree(options);
    return found;
}

std::unique_ptr<ScoreStorage> OpenStorage(const StorageSettings& settings) {
    // Checked for SQLite too, although only PostgreSQL uses the size.
    if (settings.poolSize < kMinPoolSize || settings.poolSize > kMaxPoolSize) {
        throw std::invalid_argument("the pool size must be from " + std::to_string(kMinPoolSize) + " to " +
                                    std::to_string(kMaxPoolSize));
    }
    if (settings.databaseUrl.empty()) {
        std::filesystem::create_directories(settings.dataDir);
        return std::make_unique<SqliteScoreStore>(settings.dataDir / "results.sqlite3");
    }
    if (!IsPostgresUrl(settings.databaseUrl)) {
        throw std::invalid_argument("the database must be a postgresql:// URL");
    }
    return std::make_unique<PostgresScoreStore>(settings.databaseUrl, settings.poolSize);
}

}  // namespace zorbrix::server
