// zorbrix-server: the game server for the world top list and updates.
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "platform/signature/file_signature.h"
#include "server/game_server.h"

namespace {

constexpr int kUsageError = 64;

void usage(std::ostream& out) {
    out << "usage: zorbrix-server --data DIR [--port N] [--bind ADDRESS] [--list-size N]\n"
           "                      [--public-host HOST[:PORT]] [--hall NAME] [--sign-key FILE]\n"
           "       zorbrix-server --gen-key PUBLIC_FILE SECRET_FILE\n"
           "  --data DIR          folder of the top list database and the update files (required)\n"
           "  --port N            port to listen on, 0 to 65535 (0 picks a free port and prints it)\n"
           "  --bind ADDRESS      address to listen on\n"
           "  --list-size N       entries of the world list page, 1 to 100000\n"
           "  --public-host HOST  host (and port) the update list names for downloads\n"
           "  --hall NAME         hall of fame a request without one goes to\n"
           "  --sign-key FILE     secret key that signs every offered file; each is served with\n"
           "                      its signature as NAME.sig\n"
           "  --gen-key PUB SEC   writes a new key pair: the public key for the game's\n"
           "                      \"UpdatePublicKey\" setting and the secret key (mode 0600)\n"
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

// Writes a new key pair; the secret file is created private and never overwritten.
int writeKeyPair(const std::string& publicFile, const std::string& secretFile) {
    const zorbrix::platform::SigningKeyPair pair = zorbrix::platform::GenerateSigningKeyPair();
    const int fd = ::open(secretFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::cerr << "zorbrix-server: cannot create " << secretFile << " (it must not exist yet)\n";
        return 1;
    }
    const std::string secret = zorbrix::platform::KeyToHex(pair.secretKey) + "\n";
    const bool written = ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size());
    const bool closed = ::close(fd) == 0;
    std::ofstream pub(publicFile, std::ios::trunc);
    pub << zorbrix::platform::KeyToHex(pair.publicKey) << "\n";
    pub.close();
    if (!written || !closed || !pub) {
        std::cerr << "zorbrix-server: cannot write the key pair\n";
        return 1;
    }
    std::cout << "public key " << zorbrix::platform::KeyToHex(pair.publicKey) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    zorbrix::server::ServerSettings settings;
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
        } else if (arg == "--hall") {
            settings.defaultHall = std::string(value());
        } else if (arg == "--sign-key") {
            settings.signKeyFile = std::string(value());
        } else if (arg == "--gen-key") {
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
