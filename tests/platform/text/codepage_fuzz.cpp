#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/text/codepage.h"
#include "platform/text/utf8.h"

using namespace zorbrix::platform;

// The first byte picks the code page; the rest is fed both as UTF-8 and as 8-bit text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const CodePage pages[] = {CodePage::Western, CodePage::Cyrillic, CodePage::CentralEuropean};
    const CodePage page = pages[data[0] % 3];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::u32string wide = decodeUtf8(text);
    const EncodeResult encoded = encodeToCodePage(text, page);
    if (encoded.Ok() && decodeToUtf32(encoded.bytes, page) != wide) {
        std::abort();
    }
    if (encoded.error && encoded.error->offset >= text.size()) {
        std::abort();
    }
    // Valid UTF-8 survives a round trip unchanged.
    if (encodeUtf8(wide) != text && wide.find(kReplacementChar) == std::u32string::npos) {
        std::abort();
    }
    const EncodeResult back = encodeToCodePage(decodeToUtf8(text, page), page);
    if (!back.Ok() || back.bytes != text) {
        std::abort();
    }
    return 0;
}
