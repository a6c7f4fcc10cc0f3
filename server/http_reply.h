#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/http_message.h"

namespace zorbrix::server {

// What the request asked of the reply's form.
struct ReplyContext {
    bool head = false;      // HEAD: the head only, with the length a GET would get
    int minorVersion = 1;   // HTTP/1.0 clients are told when the connection stays open
    bool keepAlive = true;  // false: the connection closes after this reply
    std::vector<ByteRange> ranges;
};

// A reply ready for the wire: `bytes` (the head, then an in-memory body), then, when `file`
// is set, the file's bytes [fileFirst, fileEnd).
struct WireReply {
    std::string bytes;
    std::unique_ptr<ResponseFile> file;
    std::uint64_t fileFirst = 0;
    std::uint64_t fileEnd = 0;
    bool close = false;
};

// Applies one asked range to a 200 reply (206 with Content-Range, or 416 when it starts past
// the end; several ranges are answered with the whole content) and writes the head.
WireReply BuildWireReply(HttpResponse response, const ReplyContext& context);

}  // namespace zorbrix::server
