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

// Takes the files of an unpacked tree, each named relative to the tree's folder
// ("classes/Ball.zs", "assets/BMP/Logo.bmp").
class UnpackSink {
public:
    virtual ~UnpackSink() = default;
    virtual void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) = 0;
};

// The same source tree handed file by file to `sink` (no loose MIDI files: those come from beside
// an archive on disk). Throws PackError before writing anything when an item name cannot be a
// file name.
void unpackArchive(const ArchiveView& view, UnpackSink& sink);

}  // namespace zorbrix::pack
