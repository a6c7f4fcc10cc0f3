// Arbitrary bytes as the content archive and as a level pack of a Resource folder: the content
// check must report what is wrong, never crash or hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/pack/content_check.h"
#include "tools/pack/content_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    using namespace zorbrix::pack;
    // One private Resource folder per run, removed when the fuzzer exits.
    struct Folder {
        fs::path path;
        Folder() {
            std::string pattern = (fs::temp_directory_path() / "zorbrix-fuzz-check-XXXXXX").string();
            std::vector<char> buf(pattern.begin(), pattern.end());
            buf.push_back(0);
            path = mkdtemp(buf.data());
        }
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static const Folder folder;
    const std::vector<std::uint8_t> bytes(data, data + size);
    writeBinaryFile(folder.path / "Demo2.bif", bytes);
    writeBinaryFile(folder.path / "Pack.ig", bytes);
    checkContent(folder.path);
    return 0;
}
