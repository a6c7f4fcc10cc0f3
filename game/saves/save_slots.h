#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/stream/save_record.h"
#include "platform/graphics/image.h"

namespace zorbrix {

class TGPResource;

// Save 0 holds the state at the start of the current level; the player saves it into one of the
// slots 1 .. 6 and loads a game from them.
inline constexpr int kLevelStartSlot = 0;
inline constexpr int kFirstPlayerSlot = 1;
inline constexpr int kLastPlayerSlot = 6;

inline constexpr std::string_view kSaveRecordSection = "Save_User";
inline constexpr std::string_view kSavePictureSection = "Save_BMP";

// "Save_%D".
std::string SaveItemName(int slot);

enum class TSlotStatus {
    Game,     // the record holds a game and its picture reads
    Empty,    // the record's alive flag is 0
    Damaged,  // the record or its picture is missing, cut short or does not decode
};

struct TSaveSlot {
    int Number = 0;
    TSlotStatus Status = TSlotStatus::Damaged;
    TSaveRecord Record;
    platform::Image Thumbnail;  // 160 x 120, only for a game
    std::string Problem;        // why the slot is damaged
};

// Reads one slot of an opened save archive; never throws.
TSaveSlot ReadSaveSlot(TGPResource& archive, int slot);

// A picture of any size as a slot thumbnail: 160 x 120, 8 bits per pixel with a fixed palette of
// 3 bits red, 3 bits green and 2 bits blue, each pixel the average of the frame's area it covers.
// An empty picture gives a black thumbnail.
platform::Image MakeThumbnail(const platform::Image& picture);

// The base name of a slot's picture file in the resource folder, "Save_%D_%S" with the pack title
// made a safe file name part (path separators, reserved and control characters become "_"; a
// title of only dots is "_"); the file itself adds ".BMP".
std::string SlotPictureName(int slot, std::string_view packTitle);

// What saving did.
struct TSaveOutcome {
    enum class Kind {
        Saved,
        NothingToSave,  // save 0 holds no game (saved already, or no level started)
        Failed,         // Error says why; the archive on disk is unchanged
    };
    Kind What = Kind::Failed;
    std::string Error;
};

// What loading a slot would find.
enum class TLoadCheck {
    Ready,
    Empty,
    Damaged,
    PackMissing,  // the record names a pack that is not in the resource folder (or no bare file name)
};

// The save archive in the per-user game folder. Every save builds the changed archive in a
// temporary file beside it and renames that over the archive, so a crash or a kill during a save
// loses at most that save: the other slots and the archive itself stay whole.
class TSaveGames {
public:
    explicit TSaveGames(std::filesystem::path archivePath);

    const std::filesystem::path& ArchivePath() const { return path_; }
    // The temporary file a save is built in.
    std::filesystem::path TemporaryPath() const;
    // Where an unreadable archive is kept before a fresh one replaces it.
    std::filesystem::path BackupPath() const;

    // Makes sure a readable archive exists: a missing one is created; one that cannot be read as
    // a save archive is kept as BackupPath and replaced by a fresh one. Returns what was wrong
    // (empty when the archive was fine or simply missing); never throws.
    std::string Prepare();

    // A slot as it is on disk; an archive that cannot be opened gives a damaged slot.
    TSaveSlot ReadSlot(int slot) const;
    // Slots 1 .. 6.
    std::vector<TSaveSlot> ReadPlayerSlots() const;

    // The level-start save: Record into save 0 and, when Picture is not empty, its thumbnail.
    TSaveOutcome SaveLevelStart(const TSaveRecord& record, const platform::Image& picture);
    // Saves save 0 into player slot Slot (1 .. 6) and empties save 0, both in one replacement of
    // the archive, so the same level start cannot be saved twice. The slot's thumbnail is made
    // from Picture (the frame on show when the player saves), or is save 0's when it is empty.
    TSaveOutcome SaveToSlot(int slot, const platform::Image& picture = {});

    // Whether slot Slot can be loaded: Record is filled for Ready and PackMissing.
    TLoadCheck CheckLoad(int slot, const std::filesystem::path& resourceFolder, TSaveRecord& record,
                         std::string& problem) const;

    // Writes a slot's thumbnail as "<SlotPictureName>.BMP" into Folder (through a temporary file);
    // false with Error set on failure.
    static bool WriteSlotPicture(const std::filesystem::path& folder, int slot, std::string_view packTitle,
                                 const platform::Image& thumbnail, std::string& error);

private:
    // Copies the archive to the temporary file, lets Change write into it, and renames it over
    // the archive when Change returns Saved.
    template <typename Change>
    TSaveOutcome Transaction(Change change);

    std::filesystem::path path_;
};

}  // namespace zorbrix
