#pragma once

#include <string>

#include "server/postgres_pool.h"
#include "server/storage.h"

namespace zorbrix::server {

// The world top list in PostgreSQL, shared by any number of server processes. Places are given
// inside the database, one writer per hall at a time, so results posted at the same moment
// through different processes get the places of one order of arrival. A request that meets a
// lost connection is tried once more on a fresh one; a posted result carries a key of its own,
// so trying again can never store it twice.
class PostgresScoreStore : public ScoreStorage {
public:
    // Connects and brings the schema up to date. Throws StoreError.
    PostgresScoreStore(std::string url, int poolSize);

    std::int64_t Add(const ScoreEntry& entry) override;
    std::vector<ScoreEntry> Top(const std::string& hall, int count) override;
    std::int64_t LowestEntering(const std::string& hall, int listSize) override;
    std::int64_t Count(const std::string& hall) override;

    static constexpr int kSchemaVersion = 1;

private:
    template <typename Work>
    auto Run(Work&& work);
    void Migrate();

    PgPool pool_;
};

}  // namespace zorbrix::server
