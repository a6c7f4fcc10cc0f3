// Arbitrary bytes as the content archive and as a level pack of a Resource folder: the content
// check must report what is wrong, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "tools/pack/content_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorbrix::pack;
    // The folder in memory: writing both archives to disk and reading them back was most of the run.
    ContentFolder folder;
    folder.dir = "Resource";
    const std::vector<std::uint8_t> bytes(data, data + size);
    folder.contentArchive = bytes;
    folder.packs.emplace_back("Pack.ig", bytes);
    // Each problem is a line of its own, as the tool prints it.
    checkContent(folder, [](std::string_view problem) {
        if (problem.empty() || problem.find('\n') != std::string_view::npos) {
            std::abort();
        }
    });
    return 0;
}
