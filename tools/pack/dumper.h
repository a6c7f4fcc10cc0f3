#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/pack/archive_view.h"

namespace zorbrix::pack {

// One stored item printed in the source notation. Throws PackError for a missing item or one
// that does not read as what its section holds.
std::string dumpItem(const ArchiveView& view, const std::string& section, const std::string& item);
// The whole archive as a source tree under DIR/<archive file name>/ that builds to the same
// bytes, with pictures, waves and raw items as files beside it; MIDI files found next to the
// archive are listed in DIR/loose.zs.
void unpackArchive(const ArchiveView& view, const std::filesystem::path& dir);

}  // namespace zorbrix::pack
