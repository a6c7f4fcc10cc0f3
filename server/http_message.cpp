/*
 * Holds the data side of HTTP: looking things up in a request, filling a response, and decoding
 * escapes and byte ranges. A response carries either text or an open file, and setting one
 * successfully drops the other. Files are opened and checked once, then read by offset. The
 * parsing helpers report bad input through an empty result and do not throw for it.
 */
#include "server/http_message.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/text/hex_digit.h"

namespace zorbrix::server {
namespace {

constexpr std::size_t kMaxRanges = 16;       // more ranges than this: the whole file is sent
constexpr std::size_t kMaxRangeDigits = 18;  // fits std::int64_t

// The length limit makes overflow impossible: 18 nines are still below the largest int64, about
// 9.2e18. Signs and blanks are refused like other non-digits.
std::optional<std::int64_t> ParseOffset(std::string_view text) {
    if (text.empty() || text.size() > kMaxRangeDigits) {
        return std::nullopt;
    }
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

// Compares names exactly, so a name has to be stored and asked for in lower case. The first match
// wins, and the pointer is good only while headers is unchanged.
const std::string* HttpRequest::Header(std::string_view lowerName) const {
    for (const auto& [name, value] : headers) {
        if (name == lowerName) {
            return &value;
        }
    }
    return nullptr;
}

std::size_t HttpRequest::ParamCount(std::string_view name) const {
    std::size_t n = 0;
    for (const auto& param : params) {
        n += param.first == name ? 1 : 0;
    }
    return n;
}

// Returns the first value. An absent parameter and an empty one both give an empty string;
// ParamCount tells them apart.
std::string HttpRequest::Param(std::string_view name) const {
    for (const auto& [key, value] : params) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

std::unique_ptr<ResponseFile> ResponseFile::Open(const std::filesystem::path& path) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path. O_NONBLOCK keeps the open
    // from hanging on a FIFO without a writer, which the check below then rejects.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    // Checks the opened descriptor and not the path, so the answer holds for the very file that
    // will be read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<ResponseFile>(new ResponseFile(fd, static_cast<std::uint64_t>(info.st_size)));
}

ResponseFile::~ResponseFile() {
    ::close(fd_);
}

// pread leaves the file position alone, so reads do not depend on one another. The count may be
// short, and 0 stands for the end of the file as well as for an error.
std::size_t ResponseFile::ReadAt(std::uint64_t offset, std::span<char> out) const {
    for (;;) {
        const ssize_t n = ::pread(fd_, out.data(), out.size(), static_cast<off_t>(offset));
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            return 0;
        }
    }
}

void HttpResponse::SetContent(std::string content, std::string_view type) {
    body = std::move(content);
    contentType.assign(type);
    file.reset();
}

void HttpResponse::SetHeader(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
}

bool HttpResponse::SetFile(const std::filesystem::path& path, std::string_view type) {
    // On failure an earlier file is already gone, while the body and the content type stay as they
    // were.
    file = ResponseFile::Open(path);
    if (!file) {
        return false;
    }
    body.clear();
    contentType.assign(type);
    return true;
}

std::string_view ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 416:
            return "Range Not Satisfiable";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Status";
    }
}

// Decodes in one pass, so "%2541" becomes "%41" and no further. A broken escape such as the end of
// "100%" gives nullopt when strict; otherwise the percent sign is copied as it stands.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsBlank, bool strict) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text: in "%2F" i is 0 and 2 < 3 holds, giving 2 * 16
            // + 15 = 47, a slash. In "%2" the test fails.
            const int h = i + 2 < text.size() ? platform::HexDigitValue(text[i + 1]) : -1;
            const int l = h >= 0 ? platform::HexDigitValue(text[i + 2]) : -1;
            if (h >= 0 && l >= 0) {
                out += static_cast<char>(h * 16 + l);
                i += 2;
                continue;
            }
            if (strict) {
                return std::nullopt;
            }
        }
        out += plusIsBlank && c == '+' ? ' ' : c;
    }
    return out;
}

// An empty result means no usable ranges, and a single bad item discards the whole list.
// "bytes=0-99,-500" gives first 0 with last 99, then a suffix with only last set, to 500.
std::vector<ByteRange> ParseByteRanges(std::string_view value) {
    value = Trim(value);
    constexpr std::string_view kUnit = "bytes=";
    if (value.substr(0, kUnit.size()) != kUnit) {
        return {};
    }
    value.remove_prefix(kUnit.size());
    std::vector<ByteRange> ranges;
    while (true) {
        const auto comma = value.find(',');
        const std::string_view item = Trim(value.substr(0, comma));
        const auto dash = item.find('-');
        // Tested before adding, so 16 ranges pass and a 17th discards them all.
        if (dash == std::string_view::npos || ranges.size() == kMaxRanges) {
            return {};
        }
        const std::string_view first = item.substr(0, dash);
        const std::string_view last = item.substr(dash + 1);
        ByteRange range;
        if (first.empty()) {
            auto suffix = ParseOffset(last);
            if (!suffix) {
                return {};
            }
            range.last = *suffix;
        } else {
            auto start = ParseOffset(first);
            if (!start) {
                return {};
            }
            range.first = *start;
            // An open range such as "500-" leaves last unset. A reversed one such as "9-5" is
            // refused.
            if (!last.empty()) {
                auto end = ParseOffset(last);
                if (!end || *end < *start) {
                    return {};
                }
                range.last = *end;
            }
        }
        ranges.push_back(range);
        if (comma == std::string_view::npos) {
            return ranges;
        }
        value.remove_prefix(comma + 1);
    }
}

}  // namespace zorbrix::server
