#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/pack/diagnostics.h"
#include "tools/pack/source_parser.h"

namespace zorbrix::pack {

// One parsed source file; `display` is the path shown in error reports (relative to the
// content folder).
struct SourceFile {
    std::filesystem::path path;
    std::string display;
    std::vector<Node> nodes;
};

enum class ArchiveKind { Content, LevelPack };

// A folder of the content tree named like the archive it becomes ("Demo2.bif", "Starter.ig").
struct ArchiveSource {
    std::string fileName;
    ArchiveKind kind = ArchiveKind::Content;
    std::filesystem::path dir;
    std::vector<SourceFile> files;  // every *.zs below the folder, sorted by path
};

struct ContentTree {
    std::filesystem::path root;
    std::vector<ArchiveSource> archives;  // content archives first, then level packs, by name
    std::vector<SourceFile> looseFiles;   // *.zs directly in the root (loose Resource files)
};

// Reads and parses the whole tree. Syntax errors go to the diagnostics.
ContentTree loadContentTree(const std::filesystem::path& root, Diagnostics& diag);
SourceFile parseFile(const std::filesystem::path& path, const std::string& display, Diagnostics& diag);

// Finds the files that statements name: relative to the folder of the naming source file, then
// to the archive folder, the content root and each extra asset folder, in that order.
class AssetResolver {
public:
    AssetResolver(std::filesystem::path root, std::vector<std::filesystem::path> assetDirs)
        : root_(std::move(root)), assetDirs_(std::move(assetDirs)) {}
    std::optional<std::filesystem::path> Find(const std::string& name, const std::filesystem::path& sourceDir,
                                              const std::filesystem::path& archiveDir) const;

private:
    std::filesystem::path root_;
    std::vector<std::filesystem::path> assetDirs_;
};

std::vector<std::uint8_t> readBinaryFile(const std::filesystem::path& path);
void writeBinaryFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace zorbrix::pack
