// zorbrix-server: the game server for the world top list and updates.
#include <pthread.h>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "server/game_server.h"
#include "server/storage.h"

namespace {

constexpr int kUsageError = 64;

void usage(std::ostream& out) {
    out << "usage: zorbrix-server --data DIR [--port N] [--bind ADDRESS] [--list-size N]\n"
           "                      [--public-host HOST[:PORT]] [--hall NAME]\n"
           "                      [--database postgresql://...] [--pool N]\n"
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
           "Stop with SIGINT or SIGTERM.\n";
}

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "zorbrix-server: " << message << "\n";
    usage(std::cerr);
    std::exit(kUsageError);
}

bool parseInt(std::string_view text, int low, int high, int& out) {
    if (text.empty() || text.size() > 9) {
        return false;
    }
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) {
        return false;
    }
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    zorbrix::server::ServerSettings settings;
    bool poolGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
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
                    "the "
                    "URL in ZORBRIX_DATABASE");
            }
        } else if (arg == "--pool") {
            number(zorbrix::server::kMinPoolSize, zorbrix::server::kMaxPoolSize, settings.poolSize);
            poolGiven = true;
        } else if (arg == "--hall") {
            settings.defaultHall = std::string(value());
        } else {
            fail("unknown argument '" + std::string(arg) + "'");
        }
    }
    if (settings.dataDir.empty()) {
        fail("--data DIR is required");
    }
    if (settings.databaseUrl.empty()) {
        if (const char* env = std::getenv("ZORBRIX_DATABASE"); env && *env) {
            settings.databaseUrl = env;
            if (!zorbrix::server::IsPostgresUrl(settings.databaseUrl)) {
                fail("ZORBRIX_DATABASE must be a postgresql:// or postgres:// URL");
            }
        }
    }
    if (poolGiven && settings.databaseUrl.empty()) {
        fail("--pool sizes the PostgreSQL connections; it needs --database or ZORBRIX_DATABASE");
    }

    // Signals are taken by one waiting thread, which stops the listener outside any handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        zorbrix::server::GameServer server(settings,
                                           [](const std::string& line) { std::cerr << line << "\n"; });
        int port = server.bind();
        std::cout << "zorbrix-server listening on " << settings.bindAddress << ":" << port << std::endl;
        std::thread waiter([&] {
            int received = 0;
            sigwait(&signals, &received);
            server.stop();
        });
        server.serve();
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
    } catch (const std::exception& e) {
        std::cerr << "zorbrix-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
