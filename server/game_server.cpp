#include "server/game_server.h"

#include <httplib.h>

#include <fstream>
#include <memory>
#include <optional>

#include "server/catalog_watch.h"
#include "server/request_checks.h"
#include "server/storage.h"
#include "server/top_list_page.h"

namespace zorbrix::server {

struct GameServer::Http {
    httplib::Server server;
};

namespace {

constexpr const char* kText = "text/plain; charset=utf-8";

// A parameter that must appear at most once; repeated ones are refused so that a request
// cannot carry two different values for one field.
std::optional<std::string> single(const httplib::Request& req, const char* name, bool& repeated) {
    std::size_t n = req.get_param_value_count(name);
    if (n > 1) {
        repeated = true;
        return std::nullopt;
    }
    if (n == 0) {
        return std::nullopt;
    }
    return req.get_param_value(name);
}

// The hall a reading script is asked about; a bad one is answered with 400 here.
std::optional<std::string> hallNamed(const httplib::Request& req, httplib::Response& res,
                                     const std::string& fallback) {
    bool repeated = false;
    std::string hall = single(req, "hall", repeated).value_or(fallback);
    if (repeated || hall.size() > TextLimits{}.hall || !isPlainName(hall)) {
        res.status = 400;
        res.set_content("bad hall\r\n", kText);
        return std::nullopt;
    }
    return hall;
}

void refuse(httplib::Response& res, const std::string& why) {
    res.set_content(resultLine(2, "refused", why), kText);
}

// A request the store could not serve; the player may try again later. A result answered so is
// not confirmed (it is stored only if its commit went through just before the connection was lost).
void storeFailed(httplib::Response& res, const StoreError& e,
                 const std::function<void(const std::string&)>& log) {
    log(std::string("storage: ") + e.what());
    res.status = 503;
    res.set_header("Retry-After", "1");
    res.set_content(resultLine(2, "unavailable", "not stored, try again later"), kText);
}

}  // namespace

GameServer::GameServer(ServerSettings settings, std::function<void(const std::string&)> log)
    : settings_(std::move(settings)), log_(std::move(log)), http_(std::make_unique<Http>()) {
    if (!log_) {
        log_ = [](const std::string&) {};
    }
    std::filesystem::create_directories(settings_.dataDir);
    std::filesystem::create_directories(settings_.dataDir / "updates" / "files");
    store_ = OpenStorage({settings_.dataDir, settings_.databaseUrl, settings_.poolSize});
    catalog_ = std::make_unique<CatalogWatch>(settings_.dataDir / "updates", log_);
    installRoutes();
}

GameServer::~GameServer() {
    stop();
}

int GameServer::bind() {
    auto& s = http_->server;
    if (settings_.port == 0) {
        port_ = s.bind_to_any_port(settings_.bindAddress);
    } else {
        port_ = s.bind_to_port(settings_.bindAddress, settings_.port) ? settings_.port : -1;
    }
    if (port_ <= 0) {
        throw std::runtime_error("cannot listen on " + settings_.bindAddress + ":" +
                                 std::to_string(settings_.port));
    }
    if (settings_.publicHost.empty()) {
        settings_.publicHost = settings_.bindAddress + ":" + std::to_string(port_);
    }
    return port_;
}

void GameServer::serve() {
    http_->server.listen_after_bind();
}

bool GameServer::running() const {
    return http_ && http_->server.is_running();
}

void GameServer::stop() {
    if (http_) {
        http_->server.stop();
    }
}

void GameServer::installRoutes() {
    auto& s = http_->server;
    s.set_tcp_nodelay(true);
    s.set_read_timeout(10, 0);
    s.set_write_timeout(10, 0);
    s.set_payload_max_length(64 * 1024);

    s.Get("/cgi-bin/check_internet.pl", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(resultLine(0, "0", "server ready"), kText);
    });

    s.Get("/cgi-bin/get_last.pl", [this](const httplib::Request& req, httplib::Response& res) {
        auto hall = hallNamed(req, res, settings_.defaultHall);
        if (!hall) {
            return;
        }
        try {
            res.set_content(std::to_string(store_->LowestEntering(*hall, settings_.worldListSize)), kText);
        } catch (const StoreError& e) {
            storeFailed(res, e, log_);
        }
    });

    s.Get("/cgi-bin/set_new.pl", [this](const httplib::Request& req, httplib::Response& res) {
        TextLimits limits;
        bool repeated = false;
        auto eml = single(req, "eml", repeated);
        auto sc = single(req, "sc", repeated);
        auto lv = single(req, "lv", repeated);
        auto rk = single(req, "rk", repeated);
        auto ml = single(req, "ml", repeated);
        auto tm = single(req, "tm", repeated);
        auto hall = single(req, "hall", repeated);
        if (repeated) {
            return refuse(res, "a parameter was given twice");
        }
        auto score = parseScore(sc.value_or(""));
        if (!score) {
            return refuse(res, "bad score");
        }
        struct Field {
            const std::optional<std::string>& value;
            std::size_t limit;
            const char* name;
        };
        const Field texts[] = {{eml, limits.email, "e-mail"},  {lv, limits.difficulty, "difficulty"},
                               {rk, limits.rank, "rank"},      {ml, limits.medals, "medals"},
                               {tm, limits.subject, "levels"}, {hall, limits.hall, "hall"}};
        for (const auto& f : texts) {
            const std::string& v = f.value ? *f.value : std::string();
            if (v.size() > f.limit || !isCleanText(v)) {
                return refuse(res, std::string("bad ") + f.name);
            }
        }
        std::string hallName = hall.value_or(settings_.defaultHall);
        if (!isPlainName(hallName)) {
            return refuse(res, "bad hall");
        }
        ScoreEntry entry;
        entry.email = eml.value_or("");
        entry.score = *score;
        entry.difficulty = lv.value_or("");
        entry.rank = rk.value_or("");
        entry.medals = ml.value_or("");
        entry.subject = tm.value_or("");
        entry.hall = hallName;
        try {
            std::int64_t place = store_->Add(entry);
            res.set_content(resultLine(0, std::to_string(place), "result stored"), kText);
        } catch (const StoreError& e) {
            storeFailed(res, e, log_);
        }
    });

    s.Get("/cgi-bin/get_top.pl", [this](const httplib::Request& req, httplib::Response& res) {
        auto hall = hallNamed(req, res, settings_.defaultHall);
        if (!hall) {
            return;
        }
        try {
            res.set_content(renderTopListPage(*hall, store_->Top(*hall, settings_.worldListSize)),
                            "text/html; charset=utf-8");
        } catch (const StoreError& e) {
            storeFailed(res, e, log_);
        }
    });

    s.Get("/cgi-bin/get_updt.pl", [this](const httplib::Request& req, httplib::Response& res) {
        TextLimits limits;
        bool repeated = false;
        std::string lng = single(req, "lng", repeated).value_or("");
        std::string pr = single(req, "pr", repeated).value_or("");
        std::string vr = single(req, "vr", repeated).value_or("");
        if (repeated || lng.size() > limits.language || pr.size() > limits.product ||
            vr.size() > limits.version || !isCleanText(lng) || !isCleanText(pr) || !isCleanText(vr)) {
            res.status = 400;
            res.set_content("bad query\r\n", kText);
            return;
        }
        std::string body;
        for (const auto& line : catalog_->Current()->linesFor(pr, vr, lng, settings_.publicHost)) {
            body += line + "\r\n";
        }
        res.set_content(body, kText);
    });

    s.Get(R"(/updates/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        std::string name = req.matches[1];
        std::filesystem::path path = catalog_->FilesDir() / name;
        std::error_code ec;
        // Only a regular file that really lies in the folder: a symbolic link is never followed,
        // whatever it points at.
        const auto status = std::filesystem::symlink_status(path, ec);
        const auto folder = std::filesystem::weakly_canonical(catalog_->FilesDir(), ec);
        const auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (!isServableFileName(name) || ec || !std::filesystem::is_regular_file(status) ||
            resolved.parent_path() != folder) {
            res.status = 404;
            res.set_content("not found\r\n", kText);
            return;
        }
        auto size = static_cast<std::size_t>(std::filesystem::file_size(path, ec));
        for (const auto& [first, last] : req.ranges) {
            // A range that starts past the end cannot be satisfied (a suffix range, first -1, can).
            if (first >= 0 && static_cast<std::size_t>(first) >= size) {
                res.status = 416;
                res.set_header("Content-Range", "bytes */" + std::to_string(size));
                res.set_content("range not satisfiable\r\n", kText);
                return;
            }
        }
        auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
        res.set_content_provider(size, "application/octet-stream",
                                 [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     char buffer[16384];
                                     file->seekg(static_cast<std::streamoff>(offset));
                                     std::size_t chunk = length < sizeof buffer ? length : sizeof buffer;
                                     file->read(buffer, static_cast<std::streamsize>(chunk));
                                     auto got = static_cast<std::size_t>(file->gcount());
                                     return got > 0 && sink.write(buffer, got);
                                 });
    });
}

}  // namespace zorbrix::server
