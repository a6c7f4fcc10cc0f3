#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/startup/system_messages.h"

// Message formats come from archive texts: any format and argument must format or fail cleanly,
// and never produce more than 64 KiB.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    std::size_t split = all.find('\n');
    std::string_view format = all.substr(0, split);
    std::string_view argument = split == std::string_view::npos ? std::string_view() : all.substr(split + 1);
    auto text = zorbrix::FormatWithText(format, argument);
    if (text && text->size() > 64 * 1024)
        __builtin_trap();
    return 0;
}
