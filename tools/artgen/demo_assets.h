#pragma once

#include <filesystem>

namespace zorbrix::artgen {

// Writes the demo content's generated files under Dir: the forms' pictures (art/demo/), the
// level packs' sprites and backgrounds (art/pack/), the extra sound effects (sound/) and the
// themes (music/). Returns false (after a message on stderr) when a file cannot be written.
bool writeDemoAssets(const std::filesystem::path& dir);

}  // namespace zorbrix::artgen
