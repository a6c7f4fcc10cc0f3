#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zorbrix::server::testing {

class ChildProcess;

// A throwaway PostgreSQL cluster of the test program's own: a fresh data folder under the
// temporary folder, reachable only through a unix socket in a private folder, run as an
// unprivileged user when the tests run as root (PostgreSQL refuses to run as root). It is made
// once per test program and removed at its end.
class PostgresCluster {
public:
    static PostgresCluster& Shared();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // A new empty database; its URL.
    std::string NewDatabase();
    // Fast shutdown (connections are cut) and a start again.
    void Stop();
    void Start();
    // Stops every process of the cluster where it stands (SIGSTOP), as a hung database would;
    // Thaw lets them go on.
    void Freeze();
    void Thaw();

    // One statement on a database of the cluster, its rows as text, columns apart.
    std::vector<std::vector<std::string>> Query(const std::string& url, const std::string& sql);

private:
    PostgresCluster();
    std::vector<std::string> AsOwner(std::vector<std::string> argv) const;
    std::string UrlOf(const std::string& database) const;
    void SignalAll(int signal) const;

    std::filesystem::path root_;
    // Stops the cluster and removes its folder once this program ends, even when it crashed:
    // it waits for the end of a pipe that only this program holds open.
    std::unique_ptr<ChildProcess> watchdog_;
    int watchdogPipe_ = -1;
    std::filesystem::path log_;
    int databases_ = 0;
};

// The folder of the installed PostgreSQL server programs (initdb, pg_ctl).
std::filesystem::path PostgresBinDir();

}  // namespace zorbrix::server::testing
