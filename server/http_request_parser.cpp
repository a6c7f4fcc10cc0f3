/*
 * Parses HTTP/1.x requests step by step out of a buffer that grows between calls. Parse lets
 * ScanHead cut the head into lines for ParseRequestLine and ParseHeaderLine; at the blank line
 * FinishHead judges the headers together and sets the body length, and Parse then waits for that
 * many bytes. Progress is kept as offsets from the start of the buffer, so consumed bytes may be
 * dropped only together with a Reset. In the line parsers NeedMore means carry on with the next
 * line, and a failure lasts until Reset.
 */
#include "server/http_request_parser.h"

#include <algorithm>
#include <cctype>

namespace zorbrix::server {
namespace {

constexpr std::size_t kMaxLengthDigits = 18;  // fits std::int64_t with room to spare

bool IsTokenChar(unsigned char c) {
    if (std::isalnum(c)) {
        return true;
    }
    // The view ends before the literal's terminator, so a NUL byte is not found and does not count
    // as a token character.
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); });
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Looks for one item in a comma-separated header value, ignoring case and blanks around items. The
// token must be given in lower case, since only the item is lowered: "Keep-Alive, Upgrade"
// contains "keep-alive".
bool HasToken(std::string_view list, std::string_view token) {
    while (!list.empty()) {
        const auto comma = list.find(',');
        const std::string_view item = TrimBlanks(list.substr(0, comma));
        if (Lower(item) == token) {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

// Clears the request and Consumed() as well, so the caller must have used both before. The limits
// stay in force.
void HttpRequestParser::Reset() {
    request_ = HttpRequest{};
    scanned_ = lineStart_ = lines_ = requestLineEnd_ = headEnd_ = bodyLength_ = consumed_ = 0;
    failureStatus_ = 0;
    failureReason_.clear();
    failed_ = false;
}

HttpRequestParser::Outcome HttpRequestParser::Fail(int status, std::string reason) {
    failed_ = true;
    failureStatus_ = status;
    failureReason_ = std::move(reason);
    return Outcome::Failed;
}

HttpRequestParser::Outcome HttpRequestParser::Parse(std::string_view buffered) {
    // This test has to come first: a head refused by FinishHead has already set headEnd_, and
    // without it the next call would go on to the body.
    if (failed_) {
        return Outcome::Failed;
    }
    if (headEnd_ == 0) {
        const Outcome head = ScanHead(buffered);
        if (head != Outcome::Complete) {
            return head;
        }
    }
    // The buffer must still start where it did when the head was scanned, or this subtraction
    // wraps. With a head of 120 bytes and a body of 30, the request completes at 150 bytes;
    // anything after that belongs to the next request.
    if (buffered.size() - headEnd_ < bodyLength_) {
        return Outcome::NeedMore;
    }
    request_.body.assign(buffered.substr(headEnd_, bodyLength_));
    consumed_ = headEnd_ + bodyLength_;
    return Outcome::Complete;
}

HttpRequestParser::Outcome HttpRequestParser::ScanHead(std::string_view buffered) {
    for (;;) {
        const std::size_t newline = buffered.find('\n', scanned_);
        if (newline == std::string_view::npos) {
            // Only the search position moves on; lineStart_ stays, so the line is later cut out
            // whole. After "GET / HT" scanned_ is 8 and lineStart_ is 0.
            scanned_ = buffered.size();
            if (requestLineEnd_ == 0 && buffered.size() > limits_.requestLine) {
                return Fail(414, "request line too long");
            }
            if (requestLineEnd_ != 0 && buffered.size() - requestLineEnd_ > limits_.headerBytes) {
                return Fail(431, "header too large");
            }
            return Outcome::NeedMore;
        }
        scanned_ = newline + 1;
        std::string_view line = buffered.substr(lineStart_, newline - lineStart_);
        lineStart_ = newline + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // The caps first: a client sending the bytes slowly meets them before the line's end.
        if (requestLineEnd_ == 0 && newline >= limits_.requestLine) {
            return Fail(414, "request line too long");
        }
        // The cap counts line ends and the final blank line too, measured from the end of the
        // request line.
        if (requestLineEnd_ != 0 && newline + 1 - requestLineEnd_ > limits_.headerBytes) {
            return Fail(431, "header too large");
        }
        // Only the one carriage return directly before the newline belongs to the line end, so a
        // line ending in two of them is refused here as well. A bare newline is accepted as a line
        // end.
        if (line.find('\r') != std::string_view::npos) {
            return Fail(400, "stray carriage return");
        }
        if (requestLineEnd_ == 0) {
            // Blank lines before a request are tolerated, within the request line's cap.
            if (line.empty()) {
                continue;
            }
            // From here on the header caps apply instead of the request line's. The offset is at
            // least 1, so 0 can stand for "not seen".
            requestLineEnd_ = newline + 1;
            if (ParseRequestLine(line) == Outcome::Failed) {
                return Outcome::Failed;
            }
            continue;
        }
        if (line.empty()) {
            headEnd_ = newline + 1;
            return FinishHead();
        }
        if (++lines_ > limits_.headerCount) {
            return Fail(431, "too many header lines");
        }
        if (ParseHeaderLine(line) == Outcome::Failed) {
            return Outcome::Failed;
        }
    }
}

HttpRequestParser::Outcome HttpRequestParser::ParseRequestLine(std::string_view line) {
    // Splitting at the first and last blank leaves any extra blank inside the target, where the
    // character check refuses it: "GET /a b HTTP/1.1" yields the target "/a b" and a 400.
    const auto firstBlank = line.find(' ');
    const auto lastBlank = line.rfind(' ');
    if (firstBlank == std::string_view::npos || firstBlank == lastBlank) {
        return Fail(400, "malformed request line");
    }
    const std::string_view method = line.substr(0, firstBlank);
    std::string_view target = line.substr(firstBlank + 1, lastBlank - firstBlank - 1);
    const std::string_view version = line.substr(lastBlank + 1);
    if (!IsToken(method)) {
        return Fail(400, "malformed method");
    }
    if (target.empty() || !std::all_of(target.begin(), target.end(), [](char c) {
            return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7f;
        })) {
        return Fail(400, "malformed target");
    }
    if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || !std::isdigit(version[5]) ||
        version[6] != '.' || !std::isdigit(version[7])) {
        return Fail(400, "malformed version");
    }
    if (version[5] != '1') {
        return Fail(505, "only HTTP/1.x is served");
    }
    // A higher minor version is handled as 1.1, so HTTP/1.7 gives 1 here.
    request_.minorVersion = version[7] == '0' ? 0 : 1;
    request_.method.assign(method);
    request_.target.assign(target);

    // An absolute target names this server; only its path and query matter here.
    for (std::string_view scheme : {"http://", "https://"}) {
        if (target.size() > scheme.size() && Lower(target.substr(0, scheme.size())) == scheme) {
            const auto slash = target.find('/', scheme.size());
            target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
        }
    }
    // The target cannot be empty at this point, so front() is valid. Forms that are not paths,
    // such as "*", end here.
    if (target.front() != '/') {
        return Fail(400, "target must be a path");
    }
    const auto question = target.find('?');
    // The split at the question mark comes before decoding, so an encoded %3F ends up in the path
    // instead of starting the query. A non-strict decode always returns a value, which makes the
    // dereference valid.
    request_.path = *PercentDecode(target.substr(0, question), false, false);
    if (question == std::string_view::npos) {
        return Outcome::NeedMore;
    }
    std::string_view query = target.substr(question + 1);
    // Items are split before they are decoded, so an encoded %26 or %3D stays part of a name or
    // value. "a=1&&b" gives a with "1" and b with an empty value; the empty item between is
    // skipped.
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        if (!item.empty()) {
            const auto equals = item.find('=');
            std::string name = *PercentDecode(item.substr(0, equals), true, false);
            std::string value = equals == std::string_view::npos
                                    ? std::string()
                                    : *PercentDecode(item.substr(equals + 1), true, false);
            request_.params.emplace_back(std::move(name), std::move(value));
        }
        if (amp == std::string_view::npos) {
            break;
        }
        query.remove_prefix(amp + 1);
    }
    return Outcome::NeedMore;
}

HttpRequestParser::Outcome HttpRequestParser::ParseHeaderLine(std::string_view line) {
    // The first colon ends the name, so "Host: h:80" has the value "h:80". A blank before the
    // colon makes the name no token and the line is refused.
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) {
        // Also refuses folded continuation lines, which start with a blank.
        return Fail(400, "malformed header line");
    }
    const std::string_view value = TrimBlanks(line.substr(colon + 1));
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        // Tabs within a value are allowed, and bytes from 0x80 up pass unchanged.
        if ((u < 0x20 && c != '\t') || u == 0x7f) {
            return Fail(400, "control character in a header");
        }
    }
    request_.headers.emplace_back(Lower(line.substr(0, colon)), std::string(value));
    return Outcome::NeedMore;
}

// Headers may come in any order and more than once, so the loop only gathers facts and the rules
// that combine them follow after it. Complete here means the head is done; Parse still has to wait
// for the body.
HttpRequestParser::Outcome HttpRequestParser::FinishHead() {
    std::size_t hosts = 0;
    std::size_t ranges = 0;
    bool chunked = false;
    bool close = false;
    bool keepAlive = false;
    std::optional<std::size_t> length;
    for (const auto& [name, value] : request_.headers) {
        if (name == "host") {
            ++hosts;
        } else if (name == "transfer-encoding") {
            chunked = true;
        } else if (name == "connection") {
            close = close || HasToken(value, "close");
            keepAlive = keepAlive || HasToken(value, "keep-alive");
        } else if (name == "range") {
            ++ranges;
        } else if (name == "content-length") {
            // Digits only, so signs, blanks and lists such as "5, 5" are refused. With the cap on
            // digits, stoull below can neither fail to parse nor overflow.
            if (value.empty() || value.size() > kMaxLengthDigits ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                return Fail(400, "malformed Content-Length");
            }
            const auto n = static_cast<std::size_t>(std::stoull(value));
            // Repeated headers are accepted when they agree in value; different lengths would
            // leave the end of the body in doubt.
            if (length && *length != n) {
                return Fail(400, "conflicting Content-Length");
            }
            length = n;
        }
    }
    // An HTTP/1.0 request may leave Host out, but more than one is refused for either version.
    if (request_.minorVersion == 1 && hosts == 0) {
        return Fail(400, "missing Host");
    }
    if (hosts > 1) {
        return Fail(400, "more than one Host");
    }
    if (chunked) {
        // Bodies of unknown length are not taken; with a Content-Length as well the two could
        // be read differently by a proxy in front, so that is malformed outright.
        return length ? Fail(400, "both Transfer-Encoding and Content-Length")
                      : Fail(411, "a body needs a Content-Length");
    }
    if (length && *length > limits_.body) {
        return Fail(413, "body too large");
    }
    bodyLength_ = length.value_or(0);
    // HTTP/1.1 stays open unless told to close, HTTP/1.0 closes unless asked to stay open, and
    // "close" wins when both tokens are present.
    request_.keepAlive = request_.minorVersion == 1 ? !close : keepAlive && !close;
    // With several Range headers none is applied and ranges stays empty, which asks for the whole
    // content.
    if (ranges == 1) {
        request_.ranges = ParseByteRanges(*request_.Header("range"));
    }
    return Outcome::Complete;
}

}  // namespace zorbrix::server
