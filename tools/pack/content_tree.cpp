/*
 * Turns a content folder on disk into a tree of parsed sources, and holds the byte-level file
 * helpers that go with it. loadContentTree lists the root, gathers the .zs files of each archive
 * folder and of the shared folders it names, and passes each to parseFile, which leaves syntax
 * errors in the caller's Diagnostics. A missing folder or an unreadable file throws PackError
 * instead, so no tree comes back. Directory listings are sorted before use because the file system
 * gives them in no fixed order.
 */
#include "tools/pack/content_tree.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace zorbrix::pack {

std::vector<std::uint8_t> readBinaryFile(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        throw PackError(path.string() + ": cannot be read");
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void writeBinaryFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path());
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        throw PackError(path.string() + ": cannot be written");
    }
}

SourceFile parseFile(const fs::path& path, const std::string& display, Diagnostics& diag) {
    SourceFile file;
    file.path = path;
    file.display = display;
    auto bytes = readBinaryFile(path);
    std::string text(bytes.begin(), bytes.end());
    file.nodes = parseSource(text, display, diag);
    return file;
}

namespace {

std::string lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::vector<fs::path> sourcesBelow(const fs::path& dir) {
    std::vector<fs::path> sources;
    for (const auto& f : fs::recursive_directory_iterator(dir)) {
        if (f.is_regular_file() && lower(f.path().extension().string()) == ".zs") {
            sources.push_back(f.path());
        }
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

// Without a uses.txt the pack has no shared folders. Blank lines and lines starting with # are
// passed over. Only trailing blanks and the carriage return are stripped, so a leading space stays
// part of the folder name.
std::vector<fs::path> usedFolders(const fs::path& root, const fs::path& archiveDir) {
    std::vector<fs::path> folders;
    fs::path list = archiveDir / "uses.txt";
    if (!fs::is_regular_file(list)) {
        return folders;
    }
    auto bytes = readBinaryFile(list);
    std::string text(bytes.begin(), bytes.end());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // The last line may lack a newline: it then ends at text.size(), and pos becomes size + 1,
        // which ends the loop.
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        fs::path folder = root / line;
        if (!fs::is_directory(folder)) {
            throw PackError(list.string() + ": no shared folder " + line);
        }
        folders.push_back(folder);
    }
    return folders;
}

}  // namespace

ContentTree loadContentTree(const fs::path& root, Diagnostics& diag) {
    ContentTree tree;
    tree.root = root;
    if (!fs::is_directory(root)) {
        throw PackError(root.string() + ": not a content folder");
    }
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(root)) {
        entries.push_back(e.path());
    }
    std::sort(entries.begin(), entries.end());
    for (const fs::path& p : entries) {
        std::string ext = lower(p.extension().string());
        if (fs::is_directory(p) && (ext == ".bif" || ext == ".ig")) {
            ArchiveSource a;
            a.fileName = p.filename().string();
            a.kind = ext == ".bif" ? ArchiveKind::Content : ArchiveKind::LevelPack;
            a.dir = p;
            std::vector<fs::path> sources = sourcesBelow(p);
            // Packs that share classes, effects and sounds name the shared folders (relative to
            // the content folder, one per line) in "uses.txt"; their sources compile as if they
            // lay in the pack's own folder.
            for (const fs::path& shared : usedFolders(root, p)) {
                // Shared sources follow the pack's own, in the order uses.txt names the folders.
                // Sorting happens within each folder, not over the joined list.
                std::vector<fs::path> more = sourcesBelow(shared);
                sources.insert(sources.end(), more.begin(), more.end());
            }
            for (const fs::path& s : sources) {
                a.files.push_back(parseFile(s, fs::relative(s, root).generic_string(), diag));
            }
            tree.archives.push_back(std::move(a));
        } else if (fs::is_regular_file(p) && ext == ".zs") {
            tree.looseFiles.push_back(parseFile(p, fs::relative(p, root).generic_string(), diag));
        }
    }
    // The sort must be stable: entries arrive in path order and only the kind is compared here, so
    // that order survives among the content archives and among the level packs.
    std::stable_sort(tree.archives.begin(), tree.archives.end(),
                     [](const ArchiveSource& a, const ArchiveSource& b) {
                         return a.kind == ArchiveKind::Content && b.kind != ArchiveKind::Content;
                     });
    return tree;
}

std::optional<fs::path> AssetResolver::Find(const std::string& name, const fs::path& sourceDir,
                                            const fs::path& archiveDir) const {
    fs::path rel(name);
    if (rel.is_absolute()) {
        return fs::is_regular_file(rel) ? std::optional<fs::path>(rel) : std::nullopt;
    }
    // The order of this list is the search order and the first existing file wins, so a picture
    // beside its source hides one of the same name in the root. Absolute names never get here.
    std::vector<fs::path> bases{sourceDir, archiveDir, root_};
    bases.insert(bases.end(), assetDirs_.begin(), assetDirs_.end());
    for (const fs::path& b : bases) {
        fs::path candidate = b / rel;
        if (fs::is_regular_file(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace zorbrix::pack
