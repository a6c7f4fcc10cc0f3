// Arbitrary bytes as an archive: listing, dumping every item and unpacking must report, never
// crash, hang or name a file outside the unpacked tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pack/content_tree.h"
#include "tools/pack/dumper.h"

namespace {

// Unpacks into memory, so a run touches no file system; every name must stay inside the tree.
class CheckedSink : public zorbrix::pack::UnpackSink {
public:
    void Write(const std::string& relative, const std::vector<std::uint8_t>&) override {
        if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string::npos ||
            relative.find('\0') != std::string::npos) {
            std::abort();
        }
        std::string_view rest(relative);
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            const std::string_view part = rest.substr(0, slash);
            if (part.empty() || part == "." || part == "..") {
                std::abort();
            }
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorbrix::pack;
    try {
        ArchiveView view = ArchiveView::FromBytes("a.ig", std::vector<std::uint8_t>(data, data + size));
        listArchive(view);
        for (const auto& e : view.Entries()) {
            try {
                dumpItem(view, e.section, e.item);
            } catch (const std::exception&) {
            }
        }
        CheckedSink sink;
        unpackArchive(view, sink);
    } catch (const std::exception&) {
    }
    return 0;
}
