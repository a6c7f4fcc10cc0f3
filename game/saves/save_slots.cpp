/*
 * Keeps the saved games: it reads slots, shrinks pictures to thumbnails and rewrites the archive
 * as a whole. A level start goes into save 0 through SaveLevelStart, and SaveToSlot later moves it
 * into a player slot. Both saves run as a change inside Transaction, which works on a copy and
 * swaps it in only on success. Prepare has to come before the first save, because Transaction
 * fails on a missing archive instead of creating one. Reads open the archive afresh on each call,
 * so no slot data is cached between them.
 */
#include "game/saves/save_slots.h"

#include <array>
#include <exception>
#include <memory>
#include <string_view>
#include <system_error>

#include "engine/stream/gp_bitmap.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "engine/stream/save_archive.h"
#include "platform/graphics/bmp.h"
#include "platform/system/file_replace.h"
#include "platform/system/utilities.h"

namespace zorbrix {

namespace {

// Accepts save 0 as well as the player slots; SaveToSlot applies its own narrower range.
bool validSlot(int slot) {
    return slot >= kLevelStartSlot && slot <= kLastPlayerSlot;
}

// The record and thumbnail stay at their defaults; ReadSaveSlot puts the record back when only the
// picture is at fault.
TSaveSlot damaged(int slot, std::string problem) {
    TSaveSlot s;
    s.Number = slot;
    s.Status = TSlotStatus::Damaged;
    s.Problem = std::move(problem);
    return s;
}

// The fixed 3-3-2 palette of the thumbnails.
const std::vector<std::uint32_t>& thumbnailPalette() {
    static const std::vector<std::uint32_t> palette = [] {
        std::vector<std::uint32_t> p(256);
        for (std::uint32_t i = 0; i < 256; ++i) {
            // The index is laid out as rrrgggbb and each part is stretched to 0 .. 255. Index 109
            // (011 011 01) gives red and green 3 * 255 / 7 = 109 and blue 1 * 255 / 3 = 85.
            const std::uint32_t r = ((i >> 5) & 7) * 255 / 7;
            const std::uint32_t g = ((i >> 2) & 7) * 255 / 7;
            const std::uint32_t b = (i & 3) * 255 / 3;
            p[i] = (r << 16) | (g << 8) | b;
        }
        return p;
    }();
    return palette;
}

std::uint8_t nearestIndex(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    // Adding 127 before the division rounds to the nearest level. The colour 200, 100, 50 gives
    // levels 5, 3 and 1, so index 160 + 12 + 1 = 173. The inputs must not exceed 255, or a level
    // would spill into the neighbouring bits.
    const std::uint32_t ri = (r * 7 + 127) / 255;
    const std::uint32_t gi = (g * 7 + 127) / 255;
    const std::uint32_t bi = (b * 3 + 127) / 255;
    return static_cast<std::uint8_t>((ri << 5) | (gi << 2) | bi);
}

// Gives null with the error text set for each kind of failure, exceptions included, so callers
// need only test the pointer.
std::unique_ptr<TGPResource> openArchive(const std::filesystem::path& path, std::uint16_t mode,
                                         std::string& error) {
    try {
        auto archive = std::make_unique<TGPResource>(path.string(), mode);
        if (archive->ReadStatus() != 0) {
            error = path.string() + ": not a readable archive (status " +
                    std::to_string(archive->ReadStatus()) + ")";
            return nullptr;
        }
        // An archive that reads well but lacks either section counts as unusable too, and Prepare
        // will then move it aside.
        if (archive->FindSection(kSaveRecordSection) == nullptr ||
            archive->FindSection(kSavePictureSection) == nullptr) {
            error = path.string() + ": not a save archive";
            return nullptr;
        }
        return archive;
    } catch (const std::exception& e) {
        error = path.string() + ": " + e.what();
        return nullptr;
    }
}

// A slot record that can be rewritten in place: the item exists and has room for 144 bytes.
bool recordWritable(TGPResource& archive, int slot) {
    // The bytes are thrown away; only the success of a full-size read counts. The saves ask this
    // first because they take no result from WriteSaveRecord.
    std::array<std::uint8_t, TSaveRecord::kSize> bytes{};
    return archive.ReadSaveRecord(kSaveRecordSection, SaveItemName(slot), bytes);
}

// The callers pass MakeThumbnail results, whose fixed size, depth and palette length keep the
// picture the same shape from save to save, as writing in place needs.
bool writePicture(TGPResource& archive, int slot, platform::Image thumbnail) {
    TGPBitmap bitmap;
    bitmap.Kind = ImageKind::Bmp;
    bitmap.Image = std::move(thumbnail);
    return archive.WriteBitmap(kSavePictureSection, SaveItemName(slot), bitmap);
}

}  // namespace

std::string SaveItemName(int slot) {
    return "Save_" + std::to_string(slot);
}

TSaveSlot ReadSaveSlot(TGPResource& archive, int slot) {
    if (!validSlot(slot)) {
        return damaged(slot, "no slot " + std::to_string(slot));
    }
    const std::string item = SaveItemName(slot);
    std::array<std::uint8_t, TSaveRecord::kSize> bytes{};
    if (!archive.ReadSaveRecord(kSaveRecordSection, item, bytes)) {
        return damaged(slot,
                       std::string(kSaveRecordSection) + "/" + item + ": the record is missing or cut short");
    }
    TSaveSlot s;
    s.Number = slot;
    s.Record = TSaveRecord::Read(bytes);
    // Decided before the picture is looked at, so a slot with a cleared record is empty whatever
    // picture is still stored with it. SaveToSlot relies on this when it clears only the record of
    // save 0.
    if (!s.Record.Alive) {
        s.Status = TSlotStatus::Empty;
        return s;
    }
    std::unique_ptr<TGPBitmap> bitmap;
    if (archive.ReadBitmap(kSavePictureSection, item, bitmap) != ImageKind::Bmp || !bitmap ||
        bitmap->Empty()) {
        const std::string why =
            archive.BitmapError().empty() ? "the picture is missing" : archive.BitmapError();
        TSaveSlot d = damaged(slot, std::string(kSavePictureSection) + "/" + item + ": " + why);
        // The record did decode, so it is handed on with the damaged status.
        d.Record = s.Record;
        return d;
    }
    if (bitmap->Width() != kSaveThumbnailWidth || bitmap->Height() != kSaveThumbnailHeight) {
        TSaveSlot d =
            damaged(slot, std::string(kSavePictureSection) + "/" + item + ": the picture is " +
                              std::to_string(bitmap->Width()) + " x " + std::to_string(bitmap->Height()));
        d.Record = s.Record;
        return d;
    }
    s.Status = TSlotStatus::Game;
    s.Thumbnail = std::move(bitmap->Image);
    return s;
}

platform::Image MakeThumbnail(const platform::Image& picture) {
    platform::Image t;
    t.width = kSaveThumbnailWidth;
    t.height = kSaveThumbnailHeight;
    t.bitsPerPixel = 8;
    t.palette = thumbnailPalette();
    const std::size_t count = static_cast<std::size_t>(t.width) * t.height;
    // Index 0 is black in the palette, so these zeros already form the finished thumbnail when the
    // picture is not usable.
    t.indices.assign(count, 0);
    t.rgb.assign(count, 0);
    // The pixel count must match the dimensions, because the loops below read each covered pixel
    // by its coordinates.
    const bool usable =
        !picture.empty() && picture.rgb.size() == static_cast<std::size_t>(picture.width) * picture.height;
    if (!usable) {
        return t;
    }
    for (int y = 0; y < t.height; ++y) {
        // The source rows and columns this pixel covers: at least one of each.
        const int y0 = y * picture.height / t.height;
        const int y1 = std::max(y0 + 1, (y + 1) * picture.height / t.height);
        for (int x = 0; x < t.width; ++x) {
            const int x0 = x * picture.width / t.width;
            // From a width of 640, column 1 covers source columns 4 .. 7. From a width of 80,
            // columns 2 and 3 both read source column 1, as the lower bound of one keeps the area
            // from being empty. The end never passes the picture's width.
            const int x1 = std::max(x0 + 1, (x + 1) * picture.width / t.width);
            std::uint64_t r = 0;
            std::uint64_t g = 0;
            std::uint64_t b = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint32_t c = picture.At(sx, sy);
                    r += (c >> 16) & 0xFF;
                    g += (c >> 8) & 0xFF;
                    b += c & 0xFF;
                }
            }
            // At least 1, thanks to the two bounds above, so the averages never divide by zero.
            const std::uint64_t n = static_cast<std::uint64_t>(y1 - y0) * (x1 - x0);
            const std::uint8_t index =
                nearestIndex(static_cast<std::uint32_t>(r / n), static_cast<std::uint32_t>(g / n),
                             static_cast<std::uint32_t>(b / n));
            const std::size_t at = static_cast<std::size_t>(y) * t.width + x;
            t.indices[at] = index;
            // Stores the palette colour and not the average, so the indices and the RGB copy
            // describe the same picture.
            t.rgb[at] = t.palette[index];
        }
    }
    return t;
}

std::string SlotPictureName(int slot, std::string_view packTitle) {
    std::string title;
    for (char c : packTitle) {
        // Bytes from 0x80 up may be negative as plain char and would then pass for control
        // characters; unsigned, they are kept, so UTF-8 titles survive.
        const auto u = static_cast<unsigned char>(c);
        const bool reserved = std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        title += (u < 0x20 || u == 0x7F || reserved) ? '_' : c;
    }
    // A title of ".." becomes "_", while an empty one stays empty and leaves a name such as
    // "Save_2_".
    if (title.find_first_not_of('.') == std::string::npos && !title.empty()) {
        title = "_";
    }
    return SaveItemName(slot) + "_" + title;
}

TSaveGames::TSaveGames(std::filesystem::path archivePath) : path_(std::move(archivePath)) {}

std::filesystem::path TSaveGames::TemporaryPath() const {
    std::filesystem::path p = path_;
    // Appends to the file name without a separator, so the temporary file lies in the archive's
    // own folder and can be renamed over it.
    p += ".saving";
    return p;
}

std::filesystem::path TSaveGames::BackupPath() const {
    std::filesystem::path p = path_;
    p += ".bak";
    return p;
}

std::string TSaveGames::Prepare() {
    std::error_code ec;
    const std::filesystem::path temp = TemporaryPath();
    try {
        std::string problem;
        if (std::filesystem::exists(path_, ec)) {
            std::string error;
            // The archive opened for this test is closed again as soon as the condition has been
            // evaluated.
            if (openArchive(path_, FileMode::fmOpenRead, error)) {
                return {};
            }
            // The unreadable file is moved aside before anything new is built. If that fails, the
            // function stops here and leaves it where it is. An earlier backup of the same name is
            // overwritten.
            std::filesystem::rename(path_, BackupPath(), ec);
            if (ec) {
                return error + "; it could not be kept as " + BackupPath().string() + ": " + ec.message();
            }
            problem = error + "; kept as " + BackupPath().string() + " and replaced by an empty save archive";
        }
        // Built beside it, so that a kill leaves no half-written archive behind.
        CreateSaveArchive(temp.string(), kLastPlayerSlot, true);
        if (std::string error; !platform::ReplaceFile(temp, path_, &error)) {
            return problem.empty() ? error : problem + "; " + error;
        }
        // Text here does not mean failure: after a replacement it tells what was wrong, though a
        // fresh archive is now in place.
        return problem;
    } catch (const std::exception& e) {
        std::filesystem::remove(temp, ec);
        return path_.string() + ": " + e.what();
    }
}

TSaveSlot TSaveGames::ReadSlot(int slot) const {
    std::string error;
    auto archive = openArchive(path_, FileMode::fmOpenRead, error);
    if (!archive) {
        return damaged(slot, error);
    }
    return ReadSaveSlot(*archive, slot);
}

std::vector<TSaveSlot> TSaveGames::ReadPlayerSlots() const {
    std::vector<TSaveSlot> slots;
    std::string error;
    auto archive = openArchive(path_, FileMode::fmOpenRead, error);
    for (int n = kFirstPlayerSlot; n <= kLastPlayerSlot; ++n) {
        // When the archive does not open, each slot carries the same error, so the result has six
        // entries in slot order either way and entry 0 is slot 1.
        slots.push_back(archive ? ReadSaveSlot(*archive, n) : damaged(n, error));
    }
    return slots;
}

// The change gets the opened copy and returns the outcome. Anything but Saved, or an exception,
// drops the copy, so a change may stop halfway without undoing its writes.
template <typename Change>
TSaveOutcome TSaveGames::Transaction(Change change) {
    TSaveOutcome out;
    const std::filesystem::path temp = TemporaryPath();
    std::error_code ec;
    try {
        std::string error;
        // Checked before copying, so a broken archive is reported under its own path and not the
        // temporary one.
        if (!openArchive(path_, FileMode::fmOpenRead, error)) {
            out.Error = error;
            return out;
        }
        // Overwriting is needed because a save that was killed can leave its temporary file
        // behind.
        std::filesystem::copy_file(path_, temp, std::filesystem::copy_options::overwrite_existing);
        {
            auto archive = openArchive(temp, FileMode::fmOpenReadWrite, error);
            if (!archive) {
                out.Error = error;
            } else {
                out = change(*archive);
            }
        }  // closed (and flushed) before it replaces the archive
        if (out.What == TSaveOutcome::Kind::Saved) {
            if (!platform::ReplaceFile(temp, path_, &error)) {
                out.What = TSaveOutcome::Kind::Failed;
                out.Error = error;
            }
            return out;
        }
    } catch (const std::exception& e) {
        // The outcome already says Saved if the replacement throws, so it has to be set back.
        out.What = TSaveOutcome::Kind::Failed;
        out.Error = path_.string() + ": " + e.what();
    }
    // Reached when there was nothing to save, when the change failed and after an exception. The
    // error code keeps a failed removal from throwing and hiding the outcome.
    std::filesystem::remove(temp, ec);
    return out;
}

TSaveOutcome TSaveGames::SaveLevelStart(const TSaveRecord& record, const platform::Image& picture) {
    return Transaction([&](TGPResource& archive) {
        TSaveOutcome out;
        const std::string item = SaveItemName(kLevelStartSlot);
        if (!recordWritable(archive, kLevelStartSlot)) {
            out.Error = "save 0 has no room for its record";
            return out;
        }
        // Without a picture, save 0 keeps the thumbnail it already has. SaveToSlot needs a
        // readable one there, or it reports save 0 as damaged.
        if (!picture.empty()) {
            if (!writePicture(archive, kLevelStartSlot, MakeThumbnail(picture))) {
                out.Error = "the picture of save 0 cannot be written in place";
                return out;
            }
        }
        archive.WriteSaveRecord(kSaveRecordSection, item, record.Write());
        out.What = TSaveOutcome::Kind::Saved;
        return out;
    });
}

TSaveOutcome TSaveGames::SaveToSlot(int slot, const platform::Image& picture) {
    if (slot < kFirstPlayerSlot || slot > kLastPlayerSlot) {
        return {TSaveOutcome::Kind::Failed, "no player slot " + std::to_string(slot)};
    }
    return Transaction([&](TGPResource& archive) {
        TSaveOutcome out;
        // Read from the same copy that is written below, so the level start that is moved and the
        // one that is cleared are the same.
        const TSaveSlot level = ReadSaveSlot(archive, kLevelStartSlot);
        // An earlier SaveToSlot has cleared save 0, or no level start was stored; this is its own
        // outcome and carries no error text.
        if (level.Status == TSlotStatus::Empty) {
            out.What = TSaveOutcome::Kind::NothingToSave;
            return out;
        }
        if (level.Status == TSlotStatus::Damaged) {
            out.Error = level.Problem;
            return out;
        }
        if (!recordWritable(archive, slot)) {
            out.Error = "slot " + std::to_string(slot) + " has no room for its record";
            return out;
        }
        // A thumbnail from save 0 goes through MakeThumbnail again without loss: 160 x 120 maps
        // pixel to pixel, and each palette colour rounds back to its own index, such as 109 to
        // level 3.
        if (!writePicture(archive, slot, MakeThumbnail(picture.empty() ? level.Thumbnail : picture))) {
            out.Error = "the picture of slot " + std::to_string(slot) + " cannot be written in place";
            return out;
        }
        archive.WriteSaveRecord(kSaveRecordSection, SaveItemName(slot), level.Record.Write());
        const std::array<std::uint8_t, TSaveRecord::kSize> zeros{};
        // A record of zeros has its alive flag at 0 and reads as empty. The level's record was
        // decoded earlier, so clearing it here does not touch what was written to the slot.
        archive.WriteSaveRecord(kSaveRecordSection, SaveItemName(kLevelStartSlot), zeros);
        out.What = TSaveOutcome::Kind::Saved;
        return out;
    });
}

TLoadCheck TSaveGames::CheckLoad(int slot, const std::filesystem::path& resourceFolder, TSaveRecord& record,
                                 std::string& problem) const {
    const TSaveSlot s = ReadSlot(slot);
    // Copied out before the status is judged, so the caller gets the record and problem text for
    // every result. When no record could be read, the record is a default one.
    record = s.Record;
    problem = s.Problem;
    if (s.Status == TSlotStatus::Empty) {
        return TLoadCheck::Empty;
    }
    if (s.Status == TSlotStatus::Damaged) {
        return TLoadCheck::Damaged;
    }
    // Tested before the search, so a name with a path in it cannot lead the lookup out of the
    // resource folder.
    if (!platform::IsBareFileName(s.Record.PackFileName)) {
        problem = "the pack name \"" + s.Record.PackFileName + "\" is not a file name";
        return TLoadCheck::PackMissing;
    }
    const auto pack = platform::FindNoCase(resourceFolder, s.Record.PackFileName);
    std::error_code ec;
    // Ready means that the pack exists as a regular file; its contents are not opened here. The
    // error code form reports a failed query as false instead of throwing.
    if (!pack || !std::filesystem::is_regular_file(*pack, ec)) {
        problem = "the pack " + s.Record.PackFileName + " is not in " + resourceFolder.string();
        return TLoadCheck::PackMissing;
    }
    return TLoadCheck::Ready;
}

bool TSaveGames::WriteSlotPicture(const std::filesystem::path& folder, int slot, std::string_view packTitle,
                                  const platform::Image& thumbnail, std::string& error) {
    const std::filesystem::path file = folder / (SlotPictureName(slot, packTitle) + ".BMP");
    try {
        const std::vector<std::uint8_t> bytes = platform::encodeBmp(thumbnail);
        // The length is passed along because BMP data contains zero bytes, which would end a plain
        // C string early.
        return platform::WriteFileReplacing(
            file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error);
    } catch (const std::exception& e) {
        // Turns an exception, for instance from encoding the picture, into the same false result
        // with a text that a failed write gives.
        error = file.string() + ": " + e.what();
        return false;
    }
}

}  // namespace zorbrix
