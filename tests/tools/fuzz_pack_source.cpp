// Arbitrary bytes as one source file of a level pack: parsing and compiling must report, never
// crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/pack/archive_compiler.h"
#include "tools/pack/content_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorbrix::pack;
    Diagnostics diag;
    ContentTree tree;
    tree.root = "/nonexistent-zorbrix-fuzz";
    ArchiveSource pack;
    pack.fileName = "Fuzz.ig";
    pack.kind = ArchiveKind::LevelPack;
    pack.dir = tree.root / "Fuzz.ig";
    SourceFile f;
    f.path = pack.dir / "a.zs";
    f.display = "Fuzz.ig/a.zs";
    f.nodes = parseSource(std::string(reinterpret_cast<const char*>(data), size), f.display, diag);
    pack.files.push_back(std::move(f));
    tree.archives.push_back(std::move(pack));
    AssetResolver assets(tree.root, {});
    compileContent(tree, assets, diag);
    return 0;
}
