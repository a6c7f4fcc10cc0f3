/*
 * Feeds arbitrary bytes to SafeRelativeName and traps when an accepted name is empty, absolute,
 * holds a backslash or a NUL, begins with a drive letter and colon, or has ".." as a component. A
 * refused name ends the run at once.
 */
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/utilities.h"

// Names from level packs and archives: whatever is accepted stays inside its folder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view name(reinterpret_cast<const char*>(data), size);
    auto safe = zorbrix::platform::SafeRelativeName(name);
    if (!safe)
        return 0;
    if (safe->empty() || safe->front() == '/' || safe->find('\\') != std::string::npos ||
        safe->find('\0') != std::string::npos) {
        __builtin_trap();
    }
    // isalpha is undefined for negative values, hence the cast of a possibly signed char.
    if (safe->size() >= 2 && (*safe)[1] == ':' && std::isalpha(static_cast<unsigned char>((*safe)[0])))
        __builtin_trap();
    std::size_t start = 0;
    // Whole components are compared, so "a..b" passes, while "a/.." is cut into 0 to 1 and 2 to 4
    // and traps on the second.
    while (start <= safe->size()) {
        std::size_t end = safe->find('/', start);
        if (end == std::string::npos)
            end = safe->size();
        if (std::string_view(*safe).substr(start, end - start) == "..")
            __builtin_trap();
        start = end + 1;
    }
    return 0;
}
