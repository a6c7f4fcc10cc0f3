/*
 * Collects a zeroed record and a red thumbnail for each save slot in an ArchiveBuilder, then
 * writes the archive with one call at the end.
 */
#include "engine/stream/save_archive.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/stream/archive_builder.h"
#include "engine/stream/resource.h"
#include "platform/graphics/bmp.h"

namespace zorbrix {

namespace {

std::vector<std::uint8_t> redThumbnail() {
    platform::Image image;
    image.width = kSaveThumbnailWidth;
    image.height = kSaveThumbnailHeight;
    image.bitsPerPixel = 8;
    image.palette.assign(256, 0x000000);
    // Entry 0 is the red, so indices filled with 0 paint the whole picture; rgb repeats the colour
    // to agree.
    image.palette[0] = 0xFF0000;
    image.indices.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    image.rgb.assign(image.indices.size(), 0xFF0000);
    return platform::encodeBmp(image);
}

}  // namespace

void CreateSaveArchive(const std::string& fileName, int lastSlot, bool force) {
    std::error_code ec;
    // With an error code, a failed check gives false and does not throw, so creation goes ahead.
    if (!force && std::filesystem::exists(fileName, ec)) {
        return;
    }
    ArchiveBuilder builder;
    std::vector<std::uint8_t> record(kSaveRecordSize, 0);
    std::vector<std::uint8_t> thumbnail = redThumbnail();
    builder.AddSection("Save_User");
    builder.AddSection("Save_BMP");
    // The last slot is included: 9 makes ten records.
    for (int slot = 0; slot <= lastSlot; ++slot) {
        builder.AddItem("Save_User", "Save_" + std::to_string(slot), record);
    }
    for (int slot = 0; slot <= lastSlot; ++slot) {
        builder.AddItem("Save_BMP", "Save_" + std::to_string(slot), thumbnail);
    }
    builder.WriteFile(fileName);
}

}  // namespace zorbrix
