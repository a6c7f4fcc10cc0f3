#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "server/http_message.h"

namespace zorbrix::server {

// Reads one HTTP/1.x request at a time from the bytes a connection has received so far. It is
// given the same growing buffer on every call (earlier bytes unchanged) and only looks at what
// is new, so a client sending one byte at a time costs no rescans. Every cap is checked on the
// bytes already there: a call that answers NeedMore means the caps still allow more.
class HttpRequestParser {
public:
    enum class Outcome { NeedMore, Complete, Failed };

    explicit HttpRequestParser(HttpLimits limits = {}) : limits_(limits) {}

    Outcome Parse(std::string_view buffered);

    // After Complete: the request and how many bytes of the buffer it took.
    HttpRequest& Request() { return request_; }
    std::size_t Consumed() const { return consumed_; }
    // After Failed: the status to answer (400, 411, 413, 414, 431, 501 or 505) and why.
    int FailureStatus() const { return failureStatus_; }
    const std::string& FailureReason() const { return failureReason_; }

    // Forgets the request, for the next one on the connection.
    void Reset();

private:
    Outcome Fail(int status, std::string reason);
    Outcome ScanHead(std::string_view buffered);
    Outcome ParseHead(std::string_view head);
    Outcome ParseRequestLine(std::string_view line);
    Outcome ParseHeaderLine(std::string_view line);
    Outcome FinishHead();

    HttpLimits limits_;
    HttpRequest request_;
    std::size_t scanned_ = 0;         // bytes already searched for a line end
    std::size_t lineStart_ = 0;       // where the current line begins
    std::size_t lines_ = 0;           // complete lines of the head so far (blank leading lines too)
    std::size_t requestLineEnd_ = 0;  // offset after the request line's end, 0 while not seen
    std::size_t headEnd_ = 0;         // offset after the blank line, 0 while the head is not complete
    std::size_t bodyLength_ = 0;
    std::size_t consumed_ = 0;
    int failureStatus_ = 0;
    std::string failureReason_;
    bool failed_ = false;
};

}  // namespace zorbrix::server
