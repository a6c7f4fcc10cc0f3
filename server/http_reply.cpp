/*
 * Turns a finished response into the bytes of an HTTP/1.1 reply. The body or file size gives the
 * total, a single asked range narrows it to a span, and the span then drives Content-Length,
 * Content-Range and the part that is sent. Status and headers are settled before the head is
 * written, because the status line comes first. File contents are not read here: the open file
 * moves into the reply with its offsets.
 */
#include "server/http_reply.h"

#include <optional>

namespace zorbrix::server {
namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";

struct Span {
    std::uint64_t first = 0;
    std::uint64_t end = 0;  // one past the last byte
};

// The bytes one range covers in a content of `total` bytes; nullopt when none.
std::optional<Span> Resolve(const ByteRange& range, std::uint64_t total) {
    // A suffix range counts back from the end: the last 500 of 2000 bytes give [1500, 2000), and a
    // suffix longer than the content gives all of it.
    if (range.first < 0) {
        const auto suffix = static_cast<std::uint64_t>(range.last);
        if (suffix == 0 || total == 0) {
            return std::nullopt;
        }
        return Span{suffix >= total ? 0 : total - suffix, total};
    }
    const auto first = static_cast<std::uint64_t>(range.first);
    if (first >= total) {
        return std::nullopt;
    }
    std::uint64_t end = total;
    // An end past the content is cut to it: in 1000 bytes, 900-4999 gives [900, 1000), while 0-99
    // gives [0, 100).
    if (range.last >= 0 && static_cast<std::uint64_t>(range.last) + 1 < total) {
        end = static_cast<std::uint64_t>(range.last) + 1;
    }
    return Span{first, end};
}

}  // namespace

WireReply BuildWireReply(HttpResponse response, const ReplyContext& context) {
    WireReply wire;
    const std::uint64_t total = response.file ? response.file->size() : response.body.size();
    Span span{0, total};
    if (response.status == 200 && context.ranges.size() == 1) {
        if (auto resolved = Resolve(context.ranges.front(), total)) {
            span = *resolved;
            response.status = 206;
            // The header names the last byte itself, hence end - 1: the span [0, 100) of 1000
            // bytes is written as bytes 0-99/1000.
            response.SetHeader("Content-Range", "bytes " + std::to_string(span.first) + "-" +
                                                    std::to_string(span.end - 1) + "/" +
                                                    std::to_string(total));
        } else {
            response.status = 416;
            response.SetHeader("Content-Range", "bytes */" + std::to_string(total));
            response.SetContent("range not satisfiable\r\n", kTextType);
            // The span must now measure the error text, or Content-Length would still count the
            // content that was asked for.
            span = {0, response.body.size()};
        }
    }
    const bool fromFile = response.file != nullptr;
    std::string& out = wire.bytes;
    out = "HTTP/1.1 " + std::to_string(response.status) + " ";
    out += ReasonPhrase(response.status);
    out += "\r\n";
    if (!response.contentType.empty()) {
        out += "Content-Type: " + response.contentType + "\r\n";
    }
    out += "Content-Length: " + std::to_string(span.end - span.first) + "\r\n";
    if (fromFile) {
        out += "Accept-Ranges: bytes\r\n";
    }
    for (const auto& [name, value] : response.headers) {
        out += name + ": " + value + "\r\n";
    }
    wire.close = !context.keepAlive;
    if (wire.close) {
        out += "Connection: close\r\n";
    } else if (context.minorVersion == 0) {
        out += "Connection: keep-alive\r\n";
    }
    out += "\r\n";
    // Content-Length is already written from the span, so HEAD reports the full length while
    // neither body nor file follows.
    if (context.head) {
        return wire;
    }
    if (response.file) {
        wire.file = std::move(response.file);
        wire.fileFirst = span.first;
        wire.fileEnd = span.end;
    } else {
        out.append(response.body, static_cast<std::size_t>(span.first),
                   static_cast<std::size_t>(span.end - span.first));
    }
    return wire;
}

}  // namespace zorbrix::server
