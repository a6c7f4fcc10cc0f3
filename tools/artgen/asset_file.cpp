/*
 * Saves generated bytes to disk, replacing a file already there.
 */
#include "tools/artgen/asset_file.h"

#include <cstdio>
#include <fstream>

namespace zorbrix::artgen {

bool writeAssetFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // An error here is not reported; without the folder the stream fails to open, and the check
    // below catches that.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        std::fprintf(stderr, "zorbrix-artgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace zorbrix::artgen
