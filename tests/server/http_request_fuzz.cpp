// Request bytes from the network, fed as a client would send them: in pieces, several requests
// on one connection. Whatever arrives, the parser never asks for more than its caps allow,
// and it gives the same answer whether the bytes come at once or in pieces.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "server/http_reply.h"
#include "server/http_request_parser.h"

namespace {

using zorbrix::server::HttpLimits;
using zorbrix::server::HttpRequestParser;
using Outcome = HttpRequestParser::Outcome;

// Small caps so that short inputs reach every limit.
constexpr HttpLimits kLimits{64, 128, 6, 32};
constexpr std::size_t kMostHead = kLimits.requestLine + kLimits.headerBytes;

struct Result {
    Outcome outcome;
    int status;
    std::size_t consumed;
};

Result Run(std::string_view bytes, std::size_t step) {
    HttpRequestParser parser(kLimits);
    Outcome outcome = Outcome::NeedMore;
    std::size_t n = 0;
    while (outcome == Outcome::NeedMore && n < bytes.size()) {
        n = std::min(bytes.size(), n + step);
        outcome = parser.Parse(bytes.substr(0, n));
        if (outcome == Outcome::NeedMore && n > kMostHead + kLimits.body) {
            __builtin_trap();  // held more than the caps allow
        }
    }
    if (outcome == Outcome::Complete) {
        if (parser.Consumed() == 0 || parser.Consumed() > n || parser.Request().body.size() > kLimits.body) {
            __builtin_trap();
        }
        auto& r = parser.Request();
        if (r.path.empty() || r.path.front() != '/') {
            __builtin_trap();
        }
        zorbrix::server::HttpResponse response;
        response.SetContent(std::string(r.target), "text/plain");
        zorbrix::server::ReplyContext context;
        context.ranges = r.ranges;
        const auto wire = zorbrix::server::BuildWireReply(std::move(response), context);
        if (wire.bytes.size() < r.target.size()) {
            __builtin_trap();
        }
        return {outcome, 0, parser.Consumed()};
    }
    return {outcome, outcome == Outcome::Failed ? parser.FailureStatus() : 0, 0};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t step = 1 + data[0] % 17;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Several requests on one connection, each parsed whole and in pieces.
    while (!bytes.empty()) {
        const Result whole = Run(bytes, bytes.size());
        const Result pieces = Run(bytes, step);
        if (whole.outcome != pieces.outcome || whole.status != pieces.status ||
            whole.consumed != pieces.consumed) {
            __builtin_trap();
        }
        if (whole.outcome != Outcome::Complete) {
            break;
        }
        bytes.remove_prefix(whole.consumed);
    }
    return 0;
}
