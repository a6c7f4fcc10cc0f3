#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/http_front.h"

namespace zorbrix::server {

struct ServerSettings {
    std::string bindAddress = "127.0.0.1";
    int port = 8080;                // 0 picks a free port
    std::filesystem::path dataDir;  // results.sqlite3 and updates/
    int worldListSize = 100;        // entries of the world list
    std::string publicHost;         // host[:port] written into update locations; empty: bind address and port
    std::string defaultHall = "rus";  // the hall the game posts to
    std::string databaseUrl;          // "postgresql://..."; empty: SQLite in dataDir
    int poolSize = 8;                 // database connections of this process
    // Time-outs, caps and connection limits of the HTTP side; its address and port are the ones
    // above.
    HttpFrontSettings http;
    // A secret key file (hexadecimal text, see zorbrix-server --gen-key): each offered file is
    // signed with it at start and its signature served as "<file>.sig"; empty: nothing signed.
    std::filesystem::path signKeyFile;
};

class ScoreStorage;
class CatalogWatch;

// The game server: the scripts the game's internet library talks to, on one HTTP listener.
//   /cgi-bin/check_internet.pl      reachability, answers a result line
//   /cgi-bin/get_last.pl            the lowest score that still enters the world list (a bare number)
//   /cgi-bin/set_new.pl?eml&sc&lv&rk&ml&tm&hall   stores a result, "result code 0 <place> ..."
//   /cgi-bin/get_top.pl?hall        the world list as an HTML page
//   /cgi-bin/get_updt.pl?lng&pr&vr  the update list lines for that product, version and language
//   /updates/<file>                 the update files
//   /health                         200 while the storage answers, 503 when it does not
//   /updates/<file>.sig             the file's detached signature (when started with a key)
class GameServer {
public:
    explicit GameServer(ServerSettings settings, std::function<void(const std::string&)> log = {});
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds the listener; returns the port actually bound. Throws when it cannot.
    int Bind();
    // Serves until stop() is called from another thread (or a signal handler's thread), then
    // finishes the requests in progress.
    void Serve();
    // Stops accepting; serve() returns once requests in progress are answered. Called before
    // serve(), it makes serve() return at once.
    void Stop();
    // True from the start of serve() until it returns.
    bool Running() const;
    int Port() const { return port_; }

private:
    void InstallRoutes();
    bool StorageAnswers() const;
    void SignCatalog();

    ServerSettings settings_;
    std::function<void(const std::string&)> log_;
    std::unique_ptr<ScoreStorage> store_;
    std::unique_ptr<CatalogWatch> catalog_;
    std::unique_ptr<HttpFront> http_;
    // Offered file name -> its 64 signature bytes, made once at start.
    std::map<std::string, std::string> signatures_;
    int port_ = 0;
};

}  // namespace zorbrix::server
