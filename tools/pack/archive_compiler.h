#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/pack/content_tree.h"
#include "tools/pack/diagnostics.h"

namespace zorbrix::pack {

// The five class-name tables of "PixSetGP": units, map elements, cursors, effects, interface.
inline constexpr int kNameTableCount = 5;
inline constexpr std::array<int, kNameTableCount> kNameTableSizes = {166, 17, 20, 35, 120};
const char* nameTableKeyword(int table);
int nameTableOf(const std::string& keyword);  // -1 when unknown

struct NameTables {
    std::array<std::map<std::int32_t, std::string>, kNameTableCount> names;
    bool Any() const;
};

struct BuildOptions {
    std::filesystem::path contentDir;
    std::filesystem::path outDir;
    std::vector<std::filesystem::path> assetDirs;
};

// What a build produces: files relative to the resource folder, with their bytes.
struct BuildOutput {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
};

// Compiles every archive of the tree and collects the loose files. On any error the diagnostics
// hold every "file:line: message" found and the output must not be written.
BuildOutput compileContent(const ContentTree& tree, const AssetResolver& assets, Diagnostics& diag);

// loadContentTree + compileContent + writing the files into the resource folder.
bool buildContent(const BuildOptions& options, Diagnostics& diag,
                  std::vector<std::string>* written = nullptr);

}  // namespace zorbrix::pack
