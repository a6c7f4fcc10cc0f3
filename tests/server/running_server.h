/*
 * Gives tests a throwaway data folder and a live GameServer to send requests to. A folder used as
 * the server's data folder should be declared before the RunningServer, so that the server has
 * stopped by the time the folder is removed.
 */
#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "server/game_server.h"

namespace zorbrix::server::testing {

// A fresh data folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("zorbrix-server-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The real server on a free loopback port, serving on its own thread.
class RunningServer {
public:
    explicit RunningServer(ServerSettings settings) {
        // Overrides whatever port the caller set; the one actually bound comes from Bind.
        settings.port = 0;
        server_ = std::make_unique<GameServer>(std::move(settings));
        port_ = server_->Bind();
        thread_ = std::thread([this] { server_->Serve(); });
        while (!server_->Running()) {
            std::this_thread::yield();
        }
    }
    ~RunningServer() {
        // Serve must return before join can, and the thread uses server_ until then.
        server_->Stop();
        thread_.join();
    }
    int Port() const { return port_; }
    httplib::Client Client() const {
        httplib::Client c("127.0.0.1", port_);
        c.set_connection_timeout(5, 0);
        c.set_read_timeout(5, 0);
        // Sends small requests at once instead of letting TCP hold them back to merge.
        c.set_tcp_nodelay(true);
        return c;
    }

private:
    std::unique_ptr<GameServer> server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace zorbrix::server::testing
