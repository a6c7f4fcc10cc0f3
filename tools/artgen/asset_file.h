#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zorbrix::artgen {

// Writes one generated file, making its folders; false (after a message on stderr) when it
// cannot be written.
bool writeAssetFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace zorbrix::artgen
