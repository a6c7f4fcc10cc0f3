// zorbrix-server: the game server for the world top list and updates.
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "platform/signature/file_signature.h"
#include "server/game_server.h"
#include "server/storage.h"

namespace {

// Exit status for a bad command line, kept apart from the 1 that a failed key pair or server run
// returns.
constexpr int kUsageError = 64;
constexpr int kMaxSeconds = 3600;
// A limit given to parseInt must have at most nine digits, since longer text is refused before its
// value is looked at; kMaxBytes is 67108864, eight digits.
constexpr int kMaxCount = 1000000;
constexpr int kMaxBytes = 64 * 1024 * 1024;
constexpr int kMaxWorkers = 256;

void usage(std::ostream& out) {
    out << "usage: zorbrix-server --data DIR [--port N] [--bind ADDRESS] [--list-size N]\n"
           "                      [--public-host HOST[:PORT]] [--hall NAME] [--sign-key FILE]\n"
           "                      [--database postgresql://...] [--pool N] [LIMITS]\n"
           "       zorbrix-server --gen-key PUBLIC_FILE SECRET_FILE\n"
           "  --data DIR          folder of the update files, and of the top list database when\n"
           "                      no PostgreSQL database is named (required)\n"
           "  --database URL      keep the top list in this PostgreSQL database (postgresql://...,\n"
           "                      without a password: use ~/.pgpass, PGPASSFILE or ZORBRIX_DATABASE);\n"
           "                      default: the environment's ZORBRIX_DATABASE, else SQLite in DIR\n"
           "  --pool N            PostgreSQL connections of this process, 1 to 256 (default 8)\n"
           "  --port N            port to listen on, 0 to 65535 (0 picks a free port and prints it)\n"
           "  --bind ADDRESS      address to listen on\n"
           "  --list-size N       entries of the world list page, 1 to 100000\n"
           "  --public-host HOST  host (and port) the update list names for downloads\n"
           "  --hall NAME         hall of fame a request without one goes to\n"
           "  --sign-key FILE     secret key that signs every offered file; each is served with\n"
           "                      its signature as NAME.sig\n"
           "  --gen-key PUB SEC   writes a new key pair: the public key for the game's\n"
           "                      \"UpdatePublicKey\" setting and the secret key (mode 0600)\n"
           "Limits (defaults in brackets):\n"
           "  --head-timeout S      seconds for a whole request head, from its first byte or the "
           "connection's start [10]\n"
           "  --idle-timeout S      seconds a kept-alive connection may wait for its next request [5]\n"
           "  --write-timeout S     seconds a reply may stall before the connection is dropped [10]\n"
           "  --drain-timeout S     seconds requests in progress get to finish on stop [10]\n"
           "  --max-connections N   open connections in all, also kept below the descriptor limit [10000]\n"
           "  --max-per-address N   open connections from one client address, 0 for no limit [128]\n"
           "  --max-request-line N  bytes of a request line, longer ones get 414 [8192]\n"
           "  --max-header-bytes N  bytes of all header lines, more get 431 [16384]\n"
           "  --max-body N          bytes of a request body, more get 413 [65536]\n"
           "  --workers N           threads running requests, 1 to 256 [4]\n"
           "SIGINT or SIGTERM stops accepting; the server ends once requests in progress are answered\n"
           "(a second signal ends it at once).\n";
}

// Exits without unwinding the stack. Callers rely on it not returning: the value lambda in main
// would otherwise read past the last argument.
[[noreturn]] void fail(const std::string& message) {
    std::cerr << "zorbrix-server: " << message << "\n";
    usage(std::cerr);
    std::exit(kUsageError);
}

// Takes decimal digits only, so a sign, a space or a unit makes it fail. The result is stored in
// out only on success.
bool parseInt(std::string_view text, int low, int high, int& out) {
    // Nine digits give at most 999999999, which fits an int, so the sum below cannot overflow.
    // Leading zeros count too: "0000000080" is refused.
    if (text.empty() || text.size() > 9) {
        return false;
    }
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        // "80" goes 0, 8, 80.
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) {
        return false;
    }
    out = v;
    return true;
}

// Writes a new key pair; the secret file is created private and never overwritten.
int writeKeyPair(const std::string& publicFile, const std::string& secretFile) {
    const zorbrix::platform::SigningKeyPair pair = zorbrix::platform::GenerateSigningKeyPair();
    // The secret file is opened before the public one is touched, so a refusal here leaves an
    // existing public key file as it was. O_EXCL makes the existence test and the creation one
    // step, and the mode applies from that moment, so there is no time at which others could read
    // the file.
    const int fd = ::open(secretFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::cerr << "zorbrix-server: cannot create " << secretFile << " (it must not exist yet)\n";
        return 1;
    }
    const std::string secret = zorbrix::platform::KeyToHex(pair.secretKey) + "\n";
    // A short write counts as a failure, and close is checked as well because it can report an
    // error the write did not.
    const bool written = ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size());
    const bool closed = ::close(fd) == 0;
    // Unlike the secret file, an existing public file is replaced.
    std::ofstream pub(publicFile, std::ios::trunc);
    pub << zorbrix::platform::KeyToHex(pair.publicKey) << "\n";
    pub.close();
    // The stream keeps its error state, so this one test of pub covers a failed open, write or
    // close.
    if (!written || !closed || !pub) {
        std::cerr << "zorbrix-server: cannot write the key pair\n";
        return 1;
    }
    std::cout << "public key " << zorbrix::platform::KeyToHex(pair.publicKey) << "\n";
    return 0;
}

}  // namespace

// Reads the arguments from left to right, settles where the database is, raises the descriptor
// limit, blocks the stop signals and then serves until stopped. Help and key generation return
// from inside the argument loop, so they need no --data, but a bad argument before them still
// fails first.
int main(int argc, char** argv) {
    zorbrix::server::ServerSettings settings;
    bool poolGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the argument after the current one and moves i onto it, so the loop's own step
        // then passes it: with "--port 80" i goes from 1 to 2 here and to 3 in the loop. The text
        // is taken as it stands, even if it begins with dashes.
        auto value = [&]() -> std::string_view {
            if (i + 1 >= argc) {
                fail(std::string(arg) + " needs a value");
            }
            return argv[++i];
        };
        auto number = [&](int low, int high, int& out) {
            const std::string_view text = value();
            if (!parseInt(text, low, high, out)) {
                fail(std::string(arg) + " must be a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not '" + std::string(text) + "'");
            }
        };
        // Options are whole seconds, settings are milliseconds: 10 is stored as 10000. The lower
        // bound of 1 rules out a zero timeout.
        auto seconds = [&](std::chrono::milliseconds& out) {
            int n = 0;
            number(1, kMaxSeconds, n);
            out = std::chrono::seconds(n);
        };
        // The callers' lower bounds are 0 or more, so the cast to an unsigned size cannot wrap.
        auto count = [&](int low, int high, std::size_t& out) {
            int n = 0;
            number(low, high, n);
            out = static_cast<std::size_t>(n);
        };
        if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            return 0;
        } else if (arg == "--data") {
            settings.dataDir = std::string(value());
        } else if (arg == "--port") {
            number(0, 65535, settings.port);
        } else if (arg == "--bind") {
            settings.bindAddress = std::string(value());
        } else if (arg == "--list-size") {
            number(1, 100000, settings.worldListSize);
        } else if (arg == "--public-host") {
            settings.publicHost = std::string(value());
        } else if (arg == "--database") {
            settings.databaseUrl = std::string(value());
            if (!zorbrix::server::IsPostgresUrl(settings.databaseUrl)) {
                fail("--database must be a postgresql:// or postgres:// URL");
            }
            // Any user can read a command line; the environment and the password file are private.
            if (zorbrix::server::UrlHasPassword(settings.databaseUrl)) {
                fail(
                    "--database must not carry a password; put it into ~/.pgpass (or PGPASSFILE), or pass "
                    "the URL in ZORBRIX_DATABASE");
            }
        } else if (arg == "--pool") {
            // The flag is needed because a pool size equal to the default looks the same as none
            // given, and the check after the loop has to tell them apart.
            number(zorbrix::server::kMinPoolSize, zorbrix::server::kMaxPoolSize, settings.poolSize);
            poolGiven = true;
        } else if (arg == "--hall") {
            settings.defaultHall = std::string(value());
        } else if (arg == "--head-timeout") {
            seconds(settings.http.headTimeout);
        } else if (arg == "--idle-timeout") {
            seconds(settings.http.idleTimeout);
        } else if (arg == "--write-timeout") {
            seconds(settings.http.writeTimeout);
        } else if (arg == "--drain-timeout") {
            seconds(settings.http.drainTimeout);
        } else if (arg == "--max-connections") {
            count(1, kMaxCount, settings.http.maxConnections);
        } else if (arg == "--max-per-address") {
            count(0, kMaxCount, settings.http.maxPerAddress);
        } else if (arg == "--max-request-line") {
            count(64, kMaxBytes, settings.http.limits.requestLine);
        } else if (arg == "--max-header-bytes") {
            count(64, kMaxBytes, settings.http.limits.headerBytes);
        } else if (arg == "--max-body") {
            count(0, kMaxBytes, settings.http.limits.body);
        } else if (arg == "--workers") {
            count(1, kMaxWorkers, settings.http.workers);
        } else if (arg == "--sign-key") {
            settings.signKeyFile = std::string(value());
        } else if (arg == "--gen-key") {
            // Two statements fix the order in which the names are read. As two arguments of one
            // call they could be evaluated in either order, and the public and secret files could
            // change places.
            const std::string publicFile(value());
            const std::string secretFile(value());
            return writeKeyPair(publicFile, secretFile);
        } else {
            fail("unknown argument '" + std::string(arg) + "'");
        }
    }
    if (settings.dataDir.empty()) {
        fail("--data DIR is required");
    }
    // The command line wins over the environment, and an empty variable counts as unset. This URL
    // may carry a password, so only its scheme is checked.
    if (settings.databaseUrl.empty()) {
        if (const char* env = std::getenv("ZORBRIX_DATABASE"); env && *env) {
            settings.databaseUrl = env;
            if (!zorbrix::server::IsPostgresUrl(settings.databaseUrl)) {
                fail("ZORBRIX_DATABASE must be a postgresql:// or postgres:// URL");
            }
        }
    }
    // Has to come after the environment lookup, which may have supplied the URL that --pool needs.
    if (poolGiven && settings.databaseUrl.empty()) {
        fail("--pool sizes the PostgreSQL connections; it needs --database or ZORBRIX_DATABASE");
    }

    // Every connection is a descriptor: take all the process may have.
    rlimit files{};
    // Raises the soft limit to the hard one, which needs no privilege. If the call fails the
    // process goes on with the limit it had. This runs before the server is built, so the server
    // starts with the raised limit.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    // Signals are taken by one waiting thread, which stops the listener outside any handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit the mask of the thread that creates them, so the signals must be blocked
    // before the server or the waiter can start one. In a thread without the mask a signal would
    // take its default action and end the process. A blocked signal stays pending until sigwait
    // takes it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        zorbrix::server::GameServer server(settings,
                                           [](const std::string& line) { std::cerr << line << "\n"; });
        // The port returned is the one to print: with --port 0 the setting still says 0. The line
        // is flushed at once, so a program reading the output through a pipe can learn the port.
        int port = server.Bind();
        std::cout << "zorbrix-server listening on " << settings.bindAddress << ":" << port << std::endl;
        // The first signal stops accepting and lets requests in progress finish; a second one
        // while they do ends the process at once.
        std::atomic<bool> serving{true};
        // Uses the server, the signal set and the flag by reference, so it has to be joined before
        // they go out of scope.
        std::thread waiter([&] {
            int received = 0;
            sigwait(&signals, &received);
            // False here means that Serve returned without a signal and the one just received is
            // main's wake-up, so there is nothing to stop.
            if (!serving) {
                return;
            }
            std::cerr << "zorbrix-server: stopping; a second signal ends at once\n";
            server.Stop();
            // Two things can end this wait: a second signal from outside, or the SIGTERM main
            // sends once Serve has returned. The flag tells them apart.
            sigwait(&signals, &received);
            if (serving) {
                std::cerr << "zorbrix-server: ended with requests in progress\n";
                // Skips destructors and exit handlers, which could wait for the very requests that
                // are being given up.
                std::_Exit(1);
            }
        });
        server.Serve();
        // Must be stored before the wake-up is sent. Otherwise the waiter could still read true,
        // take the wake-up for a second signal and end a clean stop with status 1.
        serving = false;
        // Sent to the waiter thread alone. It need not be inside sigwait yet, because the blocked
        // signal stays pending for it. After one outside signal the sequence is Stop, Serve
        // returns, the flag falls, this SIGTERM ends the second wait, and join succeeds.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
    } catch (const std::exception& e) {
        std::cerr << "zorbrix-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
