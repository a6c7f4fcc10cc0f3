/*
 * Runs a private PostgreSQL cluster through initdb and pg_ctl and talks to it with libpq over a
 * unix socket. The constructor makes the folder, initialises the data, writes the settings,
 * launches the watchdog and only then starts the server, so a crash during the start is covered
 * too. The methods share root_, which holds the data, the socket folder and the logs. Stop and
 * Start go through pg_ctl, while Freeze and Thaw signal the processes directly. At the end the
 * destructor closes a pipe, and the watchdog does the stopping and removing.
 */
#include "postgres_cluster.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "child_process.h"

namespace zorbrix::server::testing {
namespace {

// The account the cluster runs as when the tests run as root.
constexpr uid_t kUnprivileged = 65534;
// Only a socket file of the private folder carries this number, so any number does.
constexpr int kPort = 5432;

// Percent-encodes a value for a URL query, so "/tmp" becomes "%2Ftmp": byte 0x2F splits into the
// digits 2 and F. Reading bytes as unsigned keeps std::isalnum defined and the table index in
// range for values above 127.
std::string Encoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A file that cannot be opened gives an empty string, so error messages can include logs that may
// not exist yet.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::filesystem::path PostgresBinDir() {
    // A set variable wins without a look at the folder; an empty one counts as unset.
    if (const char* dir = std::getenv("ZORBRIX_PG_BIN"); dir && *dir) {
        return dir;
    }
    for (int version : {17, 16, 15, 14, 13}) {
        std::filesystem::path dir = "/usr/lib/postgresql/" + std::to_string(version) + "/bin";
        if (std::filesystem::exists(dir / "initdb")) {
            return dir;
        }
    }
    throw std::runtime_error("no PostgreSQL server programs (apt-get install postgresql)");
}

PostgresCluster& PostgresCluster::Shared() {
    // Built on the first call, so tests that need no database pay nothing. If the constructor
    // throws, the next call tries again.
    static PostgresCluster cluster;
    return cluster;
}

std::vector<std::string> PostgresCluster::AsOwner(std::vector<std::string> argv) const {
    if (::geteuid() != 0) {
        return argv;
    }
    // setpriv changes user, group and supplementary groups and then becomes the command. The "--"
    // keeps the command's own options, such as -D, from being read as setpriv's.
    std::vector<std::string> wrapped = {"/usr/bin/setpriv", "--reuid=" + std::to_string(kUnprivileged),
                                        "--regid=" + std::to_string(kUnprivileged), "--clear-groups", "--"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

PostgresCluster::PostgresCluster() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorbrix-pg-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, hence the writable buffer, and makes the folder
    // accessible to its owner only.
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a folder for the test database");
    }
    root_ = pattern;
    log_ = root_ / "commands.log";
    std::filesystem::create_directories(root_ / "socket");
    // A folder made by root with that mode would shut the unprivileged account out, so ownership
    // changes before initdb runs and creates the data folder as that account.
    if (::geteuid() == 0) {
        for (const auto& p : {root_, root_ / "socket"}) {
            if (::chown(p.c_str(), kUnprivileged, kUnprivileged) != 0) {
                throw std::runtime_error("cannot hand " + p.string() + " to the database's user");
            }
        }
    }
    const auto bin = PostgresBinDir();
    if (!RunToEnd(AsOwner({(bin / "initdb").string(), "-D", (root_ / "data").string(), "-U", "zorbrix", "-A",
                           "trust", "-E", "UTF8", "--locale=C", "--no-sync", "--no-instructions"}),
                  root_, log_)) {
        throw std::runtime_error("initdb failed:\n" + ReadAll(log_));
    }
    // Durability of this throwaway cluster does not matter; speed does.
    std::ofstream(root_ / "data" / "postgresql.conf", std::ios::app)
        << "listen_addresses = ''\nunix_socket_directories = '" << (root_ / "socket").string() << "'\n"
        << "port = " << kPort << "\nfsync = off\nfull_page_writes = off\nmax_connections = 200\n"
        << "shared_buffers = 32MB\n";
    // Close-on-exec keeps other child processes from inheriting the write end. A stray copy would
    // hold the pipe open after this program ended, and the watchdog would wait on.
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make the watchdog's pipe");
    }
    // A cluster the program froze would ignore the stop until it goes on.
    std::vector<std::string> watchdog = {
        "/bin/sh", "-c",
        "read _; pm=$(head -n 1 \"$0/data/postmaster.pid\" 2>/dev/null) &&"
        " kill -CONT \"$pm\" $(cat /proc/\"$pm\"/task/\"$pm\"/children) 2>/dev/null;"
        " \"$@\" >/dev/null 2>&1; rm -rf -- \"$0\"",
        root_.string()};
    // These words become the script's "$@" and root_ its "$0", so no path needs shell quoting.
    // Only pg_ctl changes user; the shell around it does not. An immediate stop suffices because
    // the data is deleted next.
    for (auto& a : AsOwner(
             {(bin / "pg_ctl").string(), "-D", (root_ / "data").string(), "-m", "immediate", "-w", "stop"})) {
        watchdog.push_back(a);
    }
    watchdog_ = std::make_unique<ChildProcess>(watchdog, "/", std::filesystem::path(), false, ends[0]);
    ::close(ends[0]);
    watchdogPipe_ = ends[1];
    Start();
}

PostgresCluster::~PostgresCluster() {
    // Closing the pipe is what wakes the watchdog, so waiting before it would never end. The wait
    // then holds the program until the clean-up is done.
    if (watchdogPipe_ >= 0) {
        ::close(watchdogPipe_);
        watchdog_->Wait();
    }
}

void PostgresCluster::Start() {
    // With -w pg_ctl returns only once the server accepts connections, or fails after 60 seconds,
    // so callers can connect straight away.
    if (!RunToEnd(AsOwner({(PostgresBinDir() / "pg_ctl").string(), "-D", (root_ / "data").string(), "-l",
                           (root_ / "postgres.log").string(), "-w", "-t", "60", "start"}),
                  root_, log_)) {
        throw std::runtime_error("the test database did not start:\n" + ReadAll(log_) +
                                 ReadAll(root_ / "postgres.log"));
    }
}

void PostgresCluster::Stop() {
    // Waiting for the shutdown to finish lets a following Start find the data folder free. A
    // frozen cluster has to be thawed first, since stopped processes cannot act on the request.
    if (!RunToEnd(AsOwner({(PostgresBinDir() / "pg_ctl").string(), "-D", (root_ / "data").string(), "-m",
                           "fast", "-w", "stop"}),
                  root_, log_)) {
        throw std::runtime_error("the test database did not stop:\n" + ReadAll(log_));
    }
}

// The postmaster (first line of its pid file) and the processes it started.
void PostgresCluster::SignalAll(int signal) const {
    std::ifstream pidFile(root_ / "data" / "postmaster.pid");
    pid_t postmaster = 0;
    // The check also guards kill below, where 0 or a negative number would address a whole process
    // group.
    if (!(pidFile >> postmaster) || postmaster <= 0) {
        throw std::runtime_error("the test database is not running");
    }
    std::ifstream children("/proc/" + std::to_string(postmaster) + "/task/" + std::to_string(postmaster) +
                           "/children");
    // The postmaster goes first, so SIGSTOP halts it before its children.
    std::vector<pid_t> pids{postmaster};
    for (pid_t child = 0; children >> child;) {
        pids.push_back(child);
    }
    for (pid_t pid : pids) {
        ::kill(pid, signal);
    }
}

void PostgresCluster::Freeze() {
    // SIGSTOP cannot be caught and leaves the sockets open, so clients meet silence and not a
    // refused connection.
    SignalAll(SIGSTOP);
}

void PostgresCluster::Thaw() {
    SignalAll(SIGCONT);
}

std::string PostgresCluster::UrlOf(const std::string& database) const {
    // The URL names no host before the path; libpq takes a host parameter that starts with a slash
    // as a socket folder.
    return "postgresql:///" + database + "?host=" + Encoded((root_ / "socket").string()) +
           "&port=" + std::to_string(kPort) + "&user=zorbrix";
}

std::string PostgresCluster::NewDatabase() {
    std::string name = "results_" + std::to_string(++databases_);
    // A database has to exist to connect to, so the statement runs on "postgres", which initdb
    // creates.
    Query(UrlOf("postgres"), "CREATE DATABASE " + name);
    return UrlOf(name);
}

std::vector<std::vector<std::string>> PostgresCluster::Query(const std::string& url, const std::string& sql) {
    // libpq wants PQfinish even after a failed connection. The result is declared later and so is
    // cleared before the connection closes.
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(url.c_str()), &PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        throw std::runtime_error(std::string("cannot reach the test database: ") +
                                 PQerrorMessage(conn.get()));
    }
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.get(), sql.c_str()), &PQclear);
    auto status = PQresultStatus(result.get());
    // A statement without rows reports PGRES_COMMAND_OK and yields an empty list. A null result
    // reads as a fatal error and throws.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        throw std::runtime_error(sql + ": " + PQresultErrorMessage(result.get()));
    }
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < PQntuples(result.get()); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < PQnfields(result.get()); ++c) {
            // SQL NULL comes back as an empty string, so callers cannot tell the two apart.
            row.emplace_back(PQgetvalue(result.get(), r, c));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace zorbrix::server::testing
