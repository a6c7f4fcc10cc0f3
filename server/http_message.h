#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorbrix::server {

// What one request may bring. Each cap is checked as the bytes arrive, so a connection never
// holds more than a cap plus one read of data it has not yet refused.
struct HttpLimits {
    std::size_t requestLine = 8 * 1024;   // longer: 414
    std::size_t headerBytes = 16 * 1024;  // all header lines together; more: 431
    std::size_t headerCount = 100;        // more lines: 431
    std::size_t body = 64 * 1024;         // a longer Content-Length: 413, before any of it is read
};

// One byte range as asked: first -1 means the last `last` bytes, last -1 means to the end.
struct ByteRange {
    std::int64_t first = -1;
    std::int64_t last = -1;
};

struct HttpRequest {
    std::string method;
    std::string target;  // as sent
    std::string path;    // the target's path, percent-decoded
    std::string rest;    // what follows a prefix route's prefix in `path`
    std::vector<std::pair<std::string, std::string>> params;   // the query, decoded, in order
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::vector<ByteRange> ranges;  // empty without a well-formed "Range: bytes=" header
    std::string body;
    std::string peer;  // the client's address
    int minorVersion = 1;
    bool keepAlive = true;

    const std::string* Header(std::string_view lowerName) const;
    std::size_t ParamCount(std::string_view name) const;
    // The first value of a parameter, empty when it is absent.
    std::string Param(std::string_view name) const;
};

// An open file a response sends, read as the connection can take it.
class ResponseFile {
public:
    // Opens a regular file without following a symbolic link at its last step; nullptr when it cannot.
    static std::unique_ptr<ResponseFile> Open(const std::filesystem::path& path);
    ~ResponseFile();
    ResponseFile(const ResponseFile&) = delete;
    ResponseFile& operator=(const ResponseFile&) = delete;

    std::uint64_t size() const { return size_; }
    // Reads up to out.size() bytes at offset; returns the count, 0 at the end or on an error.
    std::size_t ReadAt(std::uint64_t offset, std::span<char> out) const;

private:
    ResponseFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_;
    std::uint64_t size_;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::unique_ptr<ResponseFile> file;  // sent instead of `body` when set

    void SetContent(std::string content, std::string_view type);
    void SetHeader(std::string name, std::string value);
    // Sends the file's bytes (ranges applied by the front); false when it cannot be opened.
    bool SetFile(const std::filesystem::path& path, std::string_view type);
};

std::string_view ReasonPhrase(int status);

// Percent-decoding; '+' becomes a blank where `plusIsBlank`. A '%' without two hex digits stays
// as it is. Returns nullopt only where `strict` and a '%' is malformed.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsBlank, bool strict);

// The ranges of a Range header value; empty when it is not a well-formed bytes range list.
std::vector<ByteRange> ParseByteRanges(std::string_view value);

}  // namespace zorbrix::server
