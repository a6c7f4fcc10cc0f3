#include "server/postgres_store.h"

#include <sys/random.h>

#include <array>
#include <string_view>
#include <thread>

namespace zorbrix::server {
namespace {

// A request's whole time with the database, waiting for a connection included: well inside the
// game library's five-second time-out, so a player always gets an answer.
constexpr auto kRequestBudget = std::chrono::milliseconds(3500);
// Start-up may wait for a database that is still coming up.
constexpr auto kStartBudget = std::chrono::seconds(15);
constexpr int kAttempts = 3;

// Migration runs under this lock, so two servers started at once never both change the schema.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7369850118235214849)";

struct Migration {
    int version;
    const char* sql;
};

// Each step moves the schema from the version before it to its own; steps are never changed
// once released, only added.
constexpr Migration kMigrations[] = {
    {1,
     "CREATE TABLE results ("
     " id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
     " post_key text NOT NULL UNIQUE,"
     " hall text NOT NULL, email text NOT NULL, score bigint NOT NULL,"
     " difficulty text NOT NULL, rank text NOT NULL, medals text NOT NULL, subject text NOT NULL,"
     " posted_at timestamptz NOT NULL DEFAULT now());"
     "CREATE INDEX results_by_place ON results (hall, score DESC, id);"
     // A writer holds its hall's lock from before its insert to its commit, so ids of one hall
     // follow the order of commits and every result with a lower id was committed before. The
     // insert's commit does not wait for the disk, so the lock is held only briefly; the
     // transaction after it writes a message to the log and waits for the disk at its commit,
     // which makes the insert (logged before it) durable before the place is answered. The count
     // runs outside the lock, in parallel with other writers: under read committed it sees every
     // earlier result, and counting by id leaves out later ones. A post that is tried again finds
     // its own row and gets the same place.
     "CREATE PROCEDURE zorbrix_post_result(p_key text, p_hall text, p_email text, p_score bigint,"
     " p_difficulty text, p_rank text, p_medals text, p_subject text, INOUT place bigint)"
     " LANGUAGE plpgsql AS $$"
     " DECLARE new_id bigint;"
     " BEGIN"
     "  PERFORM pg_advisory_xact_lock(1515870810, hashtext(p_hall));"
     "  PERFORM set_config('synchronous_commit', 'off', true);"
     "  INSERT INTO results (post_key, hall, email, score, difficulty, rank, medals, subject)"
     "   VALUES (p_key, p_hall, p_email, p_score, p_difficulty, p_rank, p_medals, p_subject)"
     "   ON CONFLICT (post_key) DO NOTHING;"
     "  COMMIT;"
     "  PERFORM set_config('synchronous_commit', 'on', true);"
     "  PERFORM pg_logical_emit_message(true, 'zorbrix', 'stored');"
     "  SELECT id INTO new_id FROM results WHERE post_key = p_key;"
     "  place := 1 + (SELECT count(*) FROM results"
     "   WHERE hall = p_hall AND score >= p_score AND id < new_id);"
     " END $$"},
};

struct Statement {
    const char* name;
    const char* sql;
    int values;
};
constexpr Statement kPost = {"post_result",
                             "CALL zorbrix_post_result($1, $2, $3, $4::bigint, $5, $6, $7, $8, NULL)", 8};
constexpr Statement kTop = {"top",
                            "SELECT id, email, score, difficulty, rank, medals, subject, hall,"
                            " to_char(posted_at AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS')"
                            " FROM results WHERE hall = $1 ORDER BY score DESC, id LIMIT $2::integer",
                            2};
constexpr Statement kLowest = {"lowest_entering",
                               "SELECT score FROM results WHERE hall = $1"
                               " ORDER BY score DESC, id LIMIT 1 OFFSET $2::integer",
                               2};
constexpr Statement kCount = {"count", "SELECT count(*) FROM results WHERE hall = $1", 1};
constexpr Statement kStatements[] = {kPost, kTop, kLowest, kCount};

// 128 random bits in hex: the key that makes a post stored at most once however often it is sent.
std::string NewPostKey() {
    std::array<unsigned char, 16> bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0) {
            throw StoreError("no random numbers for a post key");
        }
        got += static_cast<std::size_t>(n);
    }
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string key;
    for (unsigned char b : bytes) {
        key += kDigits[b >> 4];
        key += kDigits[b & 15];
    }
    return key;
}

void PrepareAll(PgConnection& conn, Clock::time_point deadline) {
    if (conn.prepared) {
        return;
    }
    for (const auto& s : kStatements) {
        conn.Prepare(s.name, s.sql, s.values, deadline);
    }
    conn.prepared = true;
}

}  // namespace

PostgresScoreStore::PostgresScoreStore(std::string url, int poolSize) : pool_(std::move(url), poolSize) {
    Migrate();
}

void PostgresScoreStore::Migrate() {
    const auto deadline = Clock::now() + kStartBudget;
    for (;;) {
        try {
            auto conn = pool_.Acquire(deadline);
            try {
                conn->Exec("BEGIN", {}, deadline);
                conn->Exec(kMigrationLock, {}, deadline);
                conn->Exec("CREATE TABLE IF NOT EXISTS zorbrix_schema (version integer NOT NULL)", {},
                           deadline);
                auto rows = conn->Exec("SELECT version FROM zorbrix_schema", {}, deadline);
                int version = rows.Rows() > 0 ? static_cast<int>(rows.Int(0, 0)) : 0;
                if (rows.Rows() == 0) {
                    conn->Exec("INSERT INTO zorbrix_schema (version) VALUES (0)", {}, deadline);
                }
                if (version > kSchemaVersion) {
                    throw StoreError("the database has schema version " + std::to_string(version) +
                                     ", newer than this server's " + std::to_string(kSchemaVersion));
                }
                for (const auto& step : kMigrations) {
                    if (step.version > version) {
                        conn->Exec(step.sql, {}, deadline);
                        const std::string value[] = {std::to_string(step.version)};
                        conn->Exec("UPDATE zorbrix_schema SET version = $1::integer", value, deadline);
                    }
                }
                conn->Exec("COMMIT", {}, deadline);
                return;
            } catch (...) {
                if (!conn->Broken()) {
                    conn->Exec("ROLLBACK", {}, deadline);
                }
                throw;
            }
        } catch (const StoreUnavailable& e) {
            if (Clock::now() + std::chrono::milliseconds(500) >= deadline) {
                throw StoreError(std::string("cannot prepare the database: ") + e.what());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    }
}

template <typename Work>
auto PostgresScoreStore::Run(Work&& work) {
    const auto deadline = Clock::now() + kRequestBudget;
    for (int attempt = 1;; ++attempt) {
        auto conn = pool_.Acquire(deadline);
        try {
            PrepareAll(*conn, deadline);
            return work(*conn, deadline);
        } catch (const StoreUnavailable&) {
            // A connection that was lost (the database restarted, say) is replaced by a fresh
            // one; the work itself is safe to repeat.
            if (!conn->Broken() || attempt == kAttempts || Clock::now() >= deadline) {
                throw;
            }
        }
    }
}

std::int64_t PostgresScoreStore::Add(const ScoreEntry& entry) {
    const std::string values[] = {NewPostKey(),     entry.hall, entry.email,  std::to_string(entry.score),
                                  entry.difficulty, entry.rank, entry.medals, entry.subject};
    return Run([&](PgConnection& conn, Clock::time_point deadline) {
        auto rows = conn.ExecPrepared(kPost.name, values, deadline);
        if (rows.Rows() != 1) {
            throw StoreError("the database gave no place");
        }
        return rows.Int(0, 0);
    });
}

std::vector<ScoreEntry> PostgresScoreStore::Top(const std::string& hall, int count) {
    const std::string values[] = {hall, std::to_string(count)};
    return Run([&](PgConnection& conn, Clock::time_point deadline) {
        auto rows = conn.ExecPrepared(kTop.name, values, deadline);
        std::vector<ScoreEntry> entries;
        for (int r = 0; r < rows.Rows(); ++r) {
            ScoreEntry e;
            e.id = rows.Int(r, 0);
            e.email = rows.Text(r, 1);
            e.score = rows.Int(r, 2);
            e.difficulty = rows.Text(r, 3);
            e.rank = rows.Text(r, 4);
            e.medals = rows.Text(r, 5);
            e.subject = rows.Text(r, 6);
            e.hall = rows.Text(r, 7);
            e.postedAt = rows.Text(r, 8);
            entries.push_back(std::move(e));
        }
        return entries;
    });
}

std::int64_t PostgresScoreStore::LowestEntering(const std::string& hall, int listSize) {
    if (listSize <= 0) {
        return 0;
    }
    const std::string values[] = {hall, std::to_string(listSize - 1)};
    return Run([&](PgConnection& conn, Clock::time_point deadline) -> std::int64_t {
        auto rows = conn.ExecPrepared(kLowest.name, values, deadline);
        return rows.Rows() > 0 ? rows.Int(0, 0) : 0;
    });
}

std::int64_t PostgresScoreStore::Count(const std::string& hall) {
    const std::string values[] = {hall};
    return Run([&](PgConnection& conn, Clock::time_point deadline) {
        return conn.ExecPrepared(kCount.name, values, deadline).Int(0, 0);
    });
}

}  // namespace zorbrix::server
