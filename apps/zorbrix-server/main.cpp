// zorbrix-server: the game server for the world top list and updates.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <string>
#include <string_view>
#include <thread>

#include "server/game_server.h"

namespace {

void usage() {
    std::cerr << "usage: zorbrix-server --data DIR [--port N] [--bind ADDRESS] [--list-size N]\n"
                 "                      [--public-host HOST[:PORT]] [--hall NAME]\n"
                 "  --port 0 picks a free port and prints it. Stop with SIGINT or SIGTERM.\n";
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
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> std::string_view {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--data") {
            settings.dataDir = std::string(value());
        } else if (arg == "--port") {
            if (!parseInt(value(), 0, 65535, settings.port)) {
                usage();
                return 2;
            }
        } else if (arg == "--bind") {
            settings.bindAddress = std::string(value());
        } else if (arg == "--list-size") {
            if (!parseInt(value(), 1, 100000, settings.worldListSize)) {
                usage();
                return 2;
            }
        } else if (arg == "--public-host") {
            settings.publicHost = std::string(value());
        } else if (arg == "--hall") {
            settings.defaultHall = std::string(value());
        } else {
            usage();
            return 2;
        }
    }
    if (settings.dataDir.empty()) {
        usage();
        return 2;
    }

    // Signals are taken by one waiting thread, which stops the listener outside any handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        zorbrix::server::GameServer server(settings, [](const std::string& line) { std::cerr << line << "\n"; });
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
