/*
 * Serves score, update and health requests over HTTP, with the storage and the update catalogue
 * behind them. The constructor opens both, signs the offered files if a key is set and registers
 * the handlers; Bind and then Serve put them to work. Each handler checks its parameters before it
 * touches the storage or the disk, and storage errors in the score scripts become a 503 answer.
 * The handlers share the settings, the store, the catalogue and the signature map through the
 * server object.
 */
#include "server/game_server.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "platform/signature/file_signature.h"
#include "server/catalog_watch.h"
#include "server/request_checks.h"
#include "server/storage.h"
#include "server/top_list_page.h"

namespace zorbrix::server {

namespace {

constexpr const char* kText = "text/plain; charset=utf-8";

// A parameter that must appear at most once; repeated ones are refused so that a request
// cannot carry two different values for one field.
std::optional<std::string> single(const HttpRequest& req, const char* name, bool& repeated) {
    // The flag is set but never cleared here, so one flag can gather the outcome of several calls
    // and be tested once after them. Missing and repeated parameters both give nullopt; only the
    // flag tells them apart.
    std::size_t n = req.ParamCount(name);
    if (n > 1) {
        repeated = true;
        return std::nullopt;
    }
    if (n == 0) {
        return std::nullopt;
    }
    return req.Param(name);
}

// The hall a reading script is asked about; a bad one is answered with 400 here.
std::optional<std::string> hallNamed(const HttpRequest& req, HttpResponse& res, const std::string& fallback) {
    bool repeated = false;
    // The fallback passes through the same checks as a hall from the request. On nullopt the
    // response is already filled in, so the caller must return without writing to it.
    std::string hall = single(req, "hall", repeated).value_or(fallback);
    if (repeated || hall.size() > TextLimits{}.hall || !isPlainName(hall)) {
        res.status = 400;
        res.SetContent("bad hall\r\n", kText);
        return std::nullopt;
    }
    return hall;
}

void refuse(HttpResponse& res, const std::string& why) {
    // The HTTP status is left alone: the refusal is told by code 2 in the result line, not by an
    // error status.
    res.SetContent(resultLine(2, "refused", why), kText);
}

// A request the store could not serve; the player may try again later. A result answered so is
// not confirmed (it is stored only if its commit went through just before the connection was lost).
void storeFailed(HttpResponse& res, const StoreError& e, const std::function<void(const std::string&)>& log) {
    // The details go to the log only; the client gets a fixed text.
    log(std::string("storage: ") + e.what());
    res.status = 503;
    res.SetHeader("Retry-After", "1");
    res.SetContent(resultLine(2, "unavailable", "not stored, try again later"), kText);
}

}  // namespace

// The order of the steps matters. An empty log is replaced before anything is given log_, the
// folders are created before the storage and the catalogue are opened in them, and signing needs
// the catalogue to exist. An exception from any step leaves no server behind.
GameServer::GameServer(ServerSettings settings, std::function<void(const std::string&)> log)
    : settings_(std::move(settings)), log_(std::move(log)) {
    if (!log_) {
        log_ = [](const std::string&) {};
    }
    HttpFrontSettings http = settings_.http;
    // The address and port set at the top level replace those inside the HTTP settings.
    http.bindAddress = settings_.bindAddress;
    http.port = settings_.port;
    http_ = std::make_unique<HttpFront>(http, log_);
    std::filesystem::create_directories(settings_.dataDir);
    std::filesystem::create_directories(settings_.dataDir / "updates" / "files");
    store_ = OpenStorage({settings_.dataDir, settings_.databaseUrl, settings_.poolSize});
    catalog_ = std::make_unique<CatalogWatch>(settings_.dataDir / "updates", log_);
    if (!settings_.signKeyFile.empty()) {
        SignCatalog();
    }
    InstallRoutes();
}

GameServer::~GameServer() {
    Stop();
}

int GameServer::Bind() {
    port_ = http_->Bind();
    if (settings_.publicHost.empty()) {
        settings_.publicHost = settings_.bindAddress + ":" + std::to_string(port_);
    }
    return port_;
}

void GameServer::Serve() {
    http_->Serve();
}

bool GameServer::Running() const {
    return http_ && http_->Running();
}

void GameServer::Stop() {
    if (http_) {
        http_->Stop();
    }
}

// The one place that asks the storage whether it answers, for the health check.
bool GameServer::StorageAnswers() const {
    try {
        // The count itself is dropped; what matters is whether the query throws.
        store_->Count(settings_.defaultHall);
        return true;
    } catch (const std::exception& e) {
        log_(std::string("storage does not answer: ") + e.what());
        return false;
    }
}

// Runs inside the constructor, so a key file that is missing, unreadable or malformed stops the
// server from being created rather than leaving files unsigned.
void GameServer::SignCatalog() {
    std::ifstream in(settings_.signKeyFile);
    if (!in) {
        throw std::runtime_error("cannot open the signing key " + settings_.signKeyFile.string());
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw std::runtime_error("cannot read the signing key " + settings_.signKeyFile.string());
    }
    const std::optional<platform::SecretKey> key = platform::ParseSecretKey(text);
    if (!key) {
        throw std::runtime_error("the signing key " + settings_.signKeyFile.string() +
                                 " is not a secret key (128 hexadecimal digits)");
    }
    // The files offered at start are signed; a catalogue changed later offers them unsigned.
    for (const OfferedUpdate& offer : catalog_->Current()->Offers()) {
        const platform::Signature signature = platform::SignFile(catalog_->FilesDir() / offer.fileName, *key);
        // Keyed by file name, so two offers of one file are signed twice but kept and counted
        // once. The map is not changed after this, which lets handlers read it without a lock.
        signatures_[offer.fileName] = std::string(signature.begin(), signature.end());
    }
    log_("update catalog: " + std::to_string(signatures_.size()) + " files signed");
}

void GameServer::InstallRoutes() {
    auto& s = *http_;
    s.Get("/health", [this](const HttpRequest&, HttpResponse& res) {
        if (StorageAnswers()) {
            res.SetContent("ok\r\n", kText);
        } else {
            res.status = 503;
            res.SetContent("storage unavailable\r\n", kText);
        }
    });

    // Does not ask the storage, so it can report the server ready while /health answers 503.
    s.Get("/cgi-bin/check_internet.pl", [](const HttpRequest&, HttpResponse& res) {
        res.SetContent(resultLine(0, "0", "server ready"), kText);
    });

    s.Get("/cgi-bin/get_last.pl", [this](const HttpRequest& req, HttpResponse& res) {
        auto hall = hallNamed(req, res, settings_.defaultHall);
        if (!hall) {
            return;
        }
        try {
            res.SetContent(std::to_string(store_->LowestEntering(*hall, settings_.worldListSize)), kText);
        } catch (const StoreError& e) {
            storeFailed(res, e, log_);
        }
    });

    // Checks run in the order repeated parameters, score, text fields, hall name, and the first
    // failure ends the request with nothing stored.
    s.Get("/cgi-bin/set_new.pl", [this](const HttpRequest& req, HttpResponse& res) {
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
            // A missing field is checked as an empty string. The conditional yields a temporary
            // copy, which the const reference keeps alive until the end of this loop pass.
            const std::string& v = f.value ? *f.value : std::string();
            // The limit counts bytes, not characters: a Cyrillic letter in UTF-8 uses up two.
            if (v.size() > f.limit || !isCleanText(v)) {
                return refuse(res, std::string("bad ") + f.name);
            }
        }
        // Only an absent hall takes the default; one sent empty stays empty and is judged by
        // isPlainName.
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
            // The place returned by the store becomes the second field of the result line.
            std::int64_t place = store_->Add(entry);
            res.SetContent(resultLine(0, std::to_string(place), "result stored"), kText);
        } catch (const StoreError& e) {
            storeFailed(res, e, log_);
        }
    });

    s.Get("/cgi-bin/get_top.pl", [this](const HttpRequest& req, HttpResponse& res) {
        auto hall = hallNamed(req, res, settings_.defaultHall);
        if (!hall) {
            return;
        }
        try {
            res.SetContent(renderTopListPage(*hall, store_->Top(*hall, settings_.worldListSize)),
                           "text/html; charset=utf-8");
        } catch (const StoreError& e) {
            storeFailed(res, e, log_);
        }
    });

    s.Get("/cgi-bin/get_updt.pl", [this](const HttpRequest& req, HttpResponse& res) {
        TextLimits limits;
        bool repeated = false;
        // Missing parameters become empty strings and are passed on to the catalogue. Unlike
        // set_new.pl, a bad request is answered here with status 400.
        std::string lng = single(req, "lng", repeated).value_or("");
        std::string pr = single(req, "pr", repeated).value_or("");
        std::string vr = single(req, "vr", repeated).value_or("");
        if (repeated || lng.size() > limits.language || pr.size() > limits.product ||
            vr.size() > limits.version || !isCleanText(lng) || !isCleanText(pr) || !isCleanText(vr)) {
            res.status = 400;
            res.SetContent("bad query\r\n", kText);
            return;
        }
        // When no line applies the body stays empty and the answer is still a normal one.
        std::string body;
        for (const auto& line : catalog_->Current()->LinesFor(pr, vr, lng, settings_.publicHost)) {
            body += line + "\r\n";
        }
        res.SetContent(body, kText);
    });

    s.GetPrefix("/updates/", [this](const HttpRequest& req, HttpResponse& res) {
        const std::string& name = req.rest;
        constexpr std::string_view kSignatureSuffix = ".sig";
        // For "a.zip.sig" the last four characters are cut and "a.zip" is looked up. A name that
        // is just ".sig", or one without a stored signature, goes on to the ordinary file lookup
        // below.
        if (name.size() > kSignatureSuffix.size() && name.ends_with(kSignatureSuffix)) {
            auto signature = signatures_.find(name.substr(0, name.size() - kSignatureSuffix.size()));
            if (signature != signatures_.end()) {
                res.SetContent(signature->second, "application/octet-stream");
                return;
            }
        }
        std::filesystem::path path = catalog_->FilesDir() / name;
        std::error_code ec;
        // Only a regular file that really lies in the folder: a symbolic link is never followed,
        // whatever it points at.
        const auto status = std::filesystem::symlink_status(path, ec);
        // Both paths are resolved before they are compared, so a data folder that is itself
        // reached through a link still matches.
        const auto folder = std::filesystem::weakly_canonical(catalog_->FilesDir(), ec);
        const auto resolved = std::filesystem::weakly_canonical(path, ec);
        // The file's parent must be the folder itself: "sub/a.zip" resolves to a parent one level
        // deeper and gets 404. A missing file fails the regular-file test and gets the same
        // answer.
        if (!isServableFileName(name) || ec || !std::filesystem::is_regular_file(status) ||
            resolved.parent_path() != folder) {
            res.status = 404;
            res.SetContent("not found\r\n", kText);
            return;
        }
        // If the file vanished after the check, the size comes back as the largest value, no range
        // is refused and SetFile has the last word.
        auto size = static_cast<std::size_t>(std::filesystem::file_size(path, ec));
        for (const auto& [first, last] : req.ranges) {
            // A range that starts past the end cannot be satisfied (a suffix range, first -1, can).
            if (first >= 0 && static_cast<std::size_t>(first) >= size) {
                res.status = 416;
                res.SetHeader("Content-Range", "bytes */" + std::to_string(size));
                res.SetContent("range not satisfiable\r\n", kText);
                return;
            }
        }
        // Opened without following a link, so one swapped in after the check is refused too.
        if (!res.SetFile(path, "application/octet-stream")) {
            res.status = 404;
            res.SetContent("not found\r\n", kText);
        }
    });
}

}  // namespace zorbrix::server
