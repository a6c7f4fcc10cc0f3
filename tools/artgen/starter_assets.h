#pragma once

#include <filesystem>

namespace zorbrix::artgen {

// Writes the starter content's generated files under Dir: art/*.png and *.jpg, sound/*.wav,
// music/*.mid. Returns false (after a message on stderr) when a file cannot be written.
bool writeStarterAssets(const std::filesystem::path& dir);

}  // namespace zorbrix::artgen
