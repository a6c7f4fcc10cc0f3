#pragma once

#include <string>

namespace zorbrix {

// Width and height of a save slot's thumbnail (8 bits per pixel).
inline constexpr int kSaveThumbnailWidth = 160;
inline constexpr int kSaveThumbnailHeight = 120;

// Builds the save archive: section "Save_User" with 144 zero bytes for each slot "Save_0" to
// "Save_<LastSlot>", section "Save_BMP" with a pure red 160 x 120 8-bit BMP for each. Does
// nothing when the file exists and Force is false. Throws EFCreateError/EWriteError on failure.
void CreateSaveArchive(const std::string& fileName, int lastSlot, bool force);

}  // namespace zorbrix
