/*
 * Runs one blocking HTTP GET at a time through a libcurl that is loaded on first use. A request
 * resets the client's single curl handle, sets its options afresh and gives curl a Transfer on the
 * stack, through which the two callbacks store the body and reach the progress handler. An abort,
 * a failed write or an oversized text reply stops curl through a callback's return value. The
 * result is then worked out from the flags they left, and after those from curl's own code.
 */
#include "platform/http/http_client.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace zorbrix::platform {

namespace {

// libcurl, loaded when the first transfer starts rather than with the program: it brings two TLS
// libraries, LDAP, Kerberos and SSH with it (about 7 MB of memory), and most runs of the game
// never open a connection. Looked up by its ABI name along the system's library path only, as
// the dynamic linker would have done at start; never in the current folder.
constexpr const char* kCurlLibrary = "libcurl.so.4";

struct CurlApi {
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    void (*easy_reset)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
};

template <typename Fn>
bool resolve(void* library, const char* name, Fn& function) {
    function = reinterpret_cast<Fn>(::dlsym(library, name));
    return function != nullptr;
}

// Null when libcurl cannot be loaded; the library stays loaded for the rest of the run.
const CurlApi* curlApi() {
    // A static local is initialised once, even with several threads, so global_init runs at most
    // once. A failure is remembered too: later calls get null without another try.
    static const CurlApi* api = []() -> const CurlApi* {
        void* library = ::dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return nullptr;
        }
        static CurlApi loaded;
        const bool complete = resolve(library, "curl_global_init", loaded.global_init) &&
                              resolve(library, "curl_easy_init", loaded.easy_init) &&
                              resolve(library, "curl_easy_cleanup", loaded.easy_cleanup) &&
                              resolve(library, "curl_easy_reset", loaded.easy_reset) &&
                              resolve(library, "curl_easy_setopt", loaded.easy_setopt) &&
                              resolve(library, "curl_easy_perform", loaded.easy_perform) &&
                              resolve(library, "curl_easy_getinfo", loaded.easy_getinfo) &&
                              resolve(library, "curl_easy_strerror", loaded.easy_strerror);
        // Completeness is tested first, because global_init itself may still be null when a name
        // was not found.
        if (!complete || loaded.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            return nullptr;
        }
        return &loaded;
    }();
    return api;
}

// What the callbacks share with get() during one transfer. Its pointers lead into the client, and
// it lives on get()'s stack, so curl must not use it after get() returns. A null `file` means text
// mode.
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

// curl treats a return value other than the number of bytes offered as an error, so returning 0
// for a non-empty packet ends the transfer.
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
        // Tested before appending, so the body never passes the limit: with 8,388,600 bytes held,
        // 8 more still fit and 9 fail.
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

// curl also calls this while no data arrives, which lets the handler abort a stalled request; a
// non-zero result ends the transfer. curl's own counts are ignored, so the handler gets the same
// body count as from onData.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (*t->progress && !*t->aborted) {
        (*t->progress)(t->received);
    }
    return *t->aborted ? 1 : 0;
}

}  // namespace

struct HttpClient::Curl {
    const CurlApi* api = nullptr;
    CURL* handle = nullptr;
    // The handle is made with the first transfer, which loads libcurl.
    bool Start() {
        if (handle == nullptr && (api = curlApi()) != nullptr) {
            handle = api->easy_init();
        }
        return handle != nullptr;
    }
    ~Curl() {
        if (handle) {
            api->easy_cleanup(handle);
        }
    }
};

HttpClient::HttpClient() : curl_(std::make_unique<Curl>()) {}
// Defaulted here, where Curl is a complete type, because unique_ptr needs that to delete it.
HttpClient::~HttpClient() = default;

HttpClient::Result HttpClient::get(const std::string& url) {
    Result result;
    aborted_ = false;
    body_.clear();
    if (!curl_->Start()) {
        result.error = "the HTTP library could not start";
        return result;
    }
    CURL* h = curl_->handle;
    const CurlApi& curl = *curl_->api;
    // Drops the last request's options, among them pointers to a Transfer that no longer exists;
    // live connections are kept for reuse.
    curl.easy_reset(h);

    Transfer t;
    t.client = this;
    t.body = &body_;
    t.progress = &progress_;
    t.aborted = &aborted_;
    if (fileMode_) {
        // A new file only: never through a link, never over an existing file.
        int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Once fdopen succeeds, fclose also closes the descriptor; when it fails, the descriptor
        // must be closed by hand.
        t.file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
        if (!t.file && fd >= 0) {
            ::close(fd);
        }
        if (!t.file) {
            result.error = "cannot write " + file_.string();
            return result;
        }
    }

    curl.easy_setopt(h, CURLOPT_URL, url.c_str());
    curl.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http");
    curl.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // A redirect is not followed: a 302 comes back as a completed reply with status 302.
    curl.easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    if (port_ > 0) {
        // Overrides a port in the URL: with the default of 80, a URL naming port 8080 is still
        // fetched from port 80.
        curl.easy_setopt(h, CURLOPT_PORT, static_cast<long>(port_));
    }
    if (timeOutMs_ > 0) {
        curl.easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeOutMs_));
        curl.easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeOutMs_));
    }
    std::string proxy;
    if (!proxyHost_.empty()) {
        proxy = "http://" + proxyHost_ + ":" + std::to_string(proxyPort_ > 0 ? proxyPort_ : 80);
        if (const char* bypass =
                std::getenv("no_proxy") ? std::getenv("no_proxy") : std::getenv("NO_PROXY")) {
            curl.easy_setopt(h, CURLOPT_NOPROXY, bypass);
        }
    }
    // An empty proxy turns off the environment's proxy too: the caller decided.
    curl.easy_setopt(h, CURLOPT_PROXY, proxy.c_str());
    curl.easy_setopt(h, CURLOPT_WRITEFUNCTION, onData);
    curl.easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl.easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl.easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    curl.easy_setopt(h, CURLOPT_NOPROGRESS, 0L);

    CURLcode code = curl.easy_perform(h);
    long status = 0;
    curl.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    result.status = static_cast<int>(status);
    result.bytesReceived = t.received;
    // Closing flushes buffered data, so a full disk may show only here; this must come before
    // writeFailed is read below.
    if (t.file && std::fclose(t.file) != 0) {
        t.writeFailed = true;
    }
    // The flags come before curl's code, since stopping from a callback also makes easy_perform
    // fail and its general message would hide the cause. A 404 still counts as completed.
    if (aborted_) {
        result.error = "aborted";
    } else if (t.tooLarge) {
        result.error = "the reply is too large";
    } else if (t.writeFailed) {
        result.error = "cannot write " + file_.string();
    } else if (code != CURLE_OK) {
        result.error = curl.easy_strerror(code);
    } else {
        result.completed = true;
    }
    return result;
}

}  // namespace zorbrix::platform
