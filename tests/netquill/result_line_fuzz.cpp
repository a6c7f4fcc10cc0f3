/*
 * Feeds arbitrary bytes to the reply line parser, as a view without a terminating null.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "netquill/http_result.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zorbrix::netquill::THTTPResult r;
    zorbrix::netquill::ParseResult(std::string_view(reinterpret_cast<const char*>(data), size), r);
    return 0;
}
