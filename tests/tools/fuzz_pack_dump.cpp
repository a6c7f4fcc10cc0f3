// Arbitrary bytes as an archive: listing, dumping every item and unpacking must report, never
// crash, hang or write outside the target folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/pack/content_tree.h"
#include "tools/pack/dumper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    using namespace zorbrix::pack;
    // One private folder per run, removed when the fuzzer exits.
    struct Folder {
        fs::path path;
        Folder() {
            // A memory-backed folder where the system has one, so unpacking costs no disk writes.
            const fs::path base =
                fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
            std::string pattern = (base / "zorbrix-fuzz-dump-XXXXXX").string();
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
    const fs::path& dir = folder.path;
    try {
        // Read from memory: the file system is touched only by the unpacking under test.
        ArchiveView view = ArchiveView::FromBytes(dir / "a.ig", std::vector<std::uint8_t>(data, data + size));
        listArchive(view);
        for (const auto& e : view.Entries()) {
            try {
                dumpItem(view, e.section, e.item);
            } catch (const std::exception&) {
            }
        }
        fs::remove_all(dir / "out");
        unpackArchive(view, dir / "out");
    } catch (const std::exception&) {
    }
    return 0;
}
