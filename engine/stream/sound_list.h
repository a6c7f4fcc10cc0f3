#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/stream/byte_reader.h"

namespace zorbrix {

class TGPResource;

// The sound list "ListWave": seven int32 group base numbers, then the sound names, line k naming
// sound number k. In an archive the names are one long string of lines; in the loose file
// "ListWave.lw" they are the rest of the file. Lines end at CR LF, CR or LF.
inline constexpr std::size_t kSoundGroupCount = 7;

struct SoundList {
    std::array<std::int32_t, kSoundGroupCount> bases{};
    std::vector<std::string> names;

    // The name of sound Number, or nullopt outside 0..size-1.
    std::optional<std::string> Name(std::int64_t number) const;
    bool operator==(const SoundList&) const = default;
};

// The archive form. Throws DetailedError<EReadError> "Stream read error" when the bases or the
// string end early or the string's length is negative.
SoundList ReadSoundList(ByteReader& in);
// The loose file form: the bases, then every remaining byte as lines.
SoundList ReadSoundListFile(std::span<const std::uint8_t> data);

// Names are joined with CR LF, each ended by one. Throws std::invalid_argument for a name that
// holds a line break (it would read back as two sounds).
std::vector<std::uint8_t> WriteSoundList(const SoundList& list);
std::vector<std::uint8_t> WriteSoundListFile(const SoundList& list);

// "Strings"/"ListWave" of the archive; nullopt when the item is missing. Errors as ReadSoundList.
std::optional<SoundList> LoadSoundList(TGPResource& archive);
// The loose file at Path; throws EFOpenError when it cannot be opened.
SoundList LoadSoundListFile(const std::string& path);

}  // namespace zorbrix
