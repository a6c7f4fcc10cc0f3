#include "platform/http/http_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace zorbrix::platform {

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    HttpClient* client = nullptr;
    std::string* body = nullptr;
    std::FILE* file = nullptr;
    std::int64_t received = 0;
    const HttpClient::ProgressHandler* progress = nullptr;
    const bool* aborted = nullptr;
    bool writeFailed = false;
    bool tooLarge = false;
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    if (*t->aborted) {
        return 0;
    }
    if (t->file) {
        if (std::fwrite(data, 1, n, t->file) != n) {
            t->writeFailed = true;
            return 0;
        }
    } else {
        if (t->body->size() + n > HttpClient::kMaxTextBody) {
            t->tooLarge = true;
            return 0;
        }
        t->body->append(data, n);
    }
    t->received += static_cast<std::int64_t>(n);
    if (*t->progress) {
        (*t->progress)(t->received);
    }
    return *t->aborted ? 0 : n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (*t->progress && !*t->aborted) {
        (*t->progress)(t->received);
    }
    return *t->aborted ? 1 : 0;
}

}  // namespace

struct HttpClient::Curl {
    CURL* handle = nullptr;
    Curl() {
        initCurlOnce();
        handle = curl_easy_init();
    }
    ~Curl() {
        if (handle) {
            curl_easy_cleanup(handle);
        }
    }
};

HttpClient::HttpClient() : curl_(std::make_unique<Curl>()) {}
HttpClient::~HttpClient() = default;

HttpClient::Result HttpClient::get(const std::string& url) {
    Result result;
    aborted_ = false;
    body_.clear();
    CURL* h = curl_->handle;
    if (!h) {
        result.error = "the HTTP library could not start";
        return result;
    }
    curl_easy_reset(h);

    Transfer t;
    t.client = this;
    t.body = &body_;
    t.progress = &progress_;
    t.aborted = &aborted_;
    if (fileMode_) {
        // A new file only: never through a link, never over an existing file.
        int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        t.file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
        if (!t.file && fd >= 0) {
            ::close(fd);
        }
        if (!t.file) {
            result.error = "cannot write " + file_.string();
            return result;
        }
    }

    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    if (port_ > 0) {
        curl_easy_setopt(h, CURLOPT_PORT, static_cast<long>(port_));
    }
    if (timeOutMs_ > 0) {
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeOutMs_));
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeOutMs_));
    }
    std::string proxy;
    if (!proxyHost_.empty()) {
        proxy = "http://" + proxyHost_ + ":" + std::to_string(proxyPort_ > 0 ? proxyPort_ : 80);
        if (const char* bypass =
                std::getenv("no_proxy") ? std::getenv("no_proxy") : std::getenv("NO_PROXY")) {
            curl_easy_setopt(h, CURLOPT_NOPROXY, bypass);
        }
    }
    // An empty proxy turns off the environment's proxy too: the caller decided.
    curl_easy_setopt(h, CURLOPT_PROXY, proxy.c_str());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);

    CURLcode code = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    result.status = static_cast<int>(status);
    result.bytesReceived = t.received;
    if (t.file && std::fclose(t.file) != 0) {
        t.writeFailed = true;
    }
    if (aborted_) {
        result.error = "aborted";
    } else if (t.tooLarge) {
        result.error = "the reply is too large";
    } else if (t.writeFailed) {
        result.error = "cannot write " + file_.string();
    } else if (code != CURLE_OK) {
        result.error = curl_easy_strerror(code);
    } else {
        result.completed = true;
    }
    return result;
}

}  // namespace zorbrix::platform
