#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/stream/framework_errors.h"
#include "gui/txt_format.h"

// Data texts' formats come from the content: the first four bytes are the value, the rest the
// format. Any format formats within its bounds or fails with EConvertError and is cleared.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    std::int32_t value = 0;
    std::memcpy(&value, data, sizeof value);
    std::string format(reinterpret_cast<const char*>(data + 4), size - 4);
    const std::size_t length = format.size();
    try {
        const std::string text = zorbrix::FormatDataText(format, value);
        // Each character of the format gives at most one field of the widest width.
        if (text.size() > length * (zorbrix::kMaxFormatWidth + 12) || format.size() != length) {
            __builtin_trap();
        }
    } catch (const zorbrix::EConvertError&) {
        if (!format.empty()) {
            __builtin_trap();
        }
    }
    return 0;
}
