/*
 * Converts configuration records between structs and fixed-size byte bodies, and moves those
 * bodies in and out of the archive. The Read functions of the structs refuse a body of any other
 * size, which is what makes the fixed offsets below valid. ConfigItemBytes puts a record header
 * before a body, and DefaultConfigItems uses it for all items but the first, which holds just the
 * stream header. ReadConfigRecord and WriteConfigRecord position the archive at an item and then
 * let the stream work there, so the two objects passed in must belong together.
 */
#include "engine/stream/config_records.h"

#include <algorithm>

#include "engine/stream/byte_reader.h"
#include "engine/stream/byte_writer.h"
#include "engine/stream/resource.h"

namespace zorbrix {

namespace {

template <std::size_t N>
std::array<std::uint8_t, N> toArray(const std::vector<std::uint8_t>& bytes) {
    // The vector must hold at least N bytes, since copy_n does not check. The key table meets this
    // with 36 * 3 * 4 = 432 bytes.
    std::array<std::uint8_t, N> out{};
    std::copy_n(bytes.begin(), N, out.begin());
    return out;
}

// Offsets of the options record.
constexpr std::size_t kKeyboardAt = 0;
constexpr std::size_t kMouseAt = 1;
constexpr std::size_t kJoystickAt = 2;
constexpr std::size_t kSoundOnAt = 3;
constexpr std::size_t kSoundVolumeAt = 4;
constexpr std::size_t kMusicOnAt = 8;
// The flag at 8 takes one byte, so 9 to 11 are a gap that Write leaves zero, as it does with
// everything after the difficulty byte.
constexpr std::size_t kMusicVolumeAt = 12;
constexpr std::size_t kDifficultyAt = 16;

std::int32_t int32At(std::span<const std::uint8_t> b, std::size_t at) {
    ByteReader in(b.subspan(at, 4));
    return in.I32();
}

void putInt32(std::span<std::uint8_t> b, std::size_t at, std::int32_t v) {
    for (std::size_t i = 0; i < 4; ++i) {
        // The cast to unsigned makes the shifts well defined for negative values: -200 is
        // 0xFFFFFF38 and is stored as 38 FF FF FF.
        b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
    }
}

}  // namespace

std::optional<TGameOptions> TGameOptions::Read(std::span<const std::uint8_t> body) {
    if (body.size() != kSize) {
        return std::nullopt;
    }
    TGameOptions o;
    // Any nonzero byte counts as true, while Write stores exactly 1, so a flag byte of 2 comes
    // back as 1.
    o.KeyboardEnabled = body[kKeyboardAt] != 0;
    o.MouseControl = body[kMouseAt] != 0;
    o.JoystickEnabled = body[kJoystickAt] != 0;
    o.SoundOn = body[kSoundOnAt] != 0;
    o.SoundVolume = int32At(body, kSoundVolumeAt);
    o.MusicOn = body[kMusicOnAt] != 0;
    o.MusicVolume = int32At(body, kMusicVolumeAt);
    // Taken over without a range check; interpreting values outside 1 to 3 is left to the user of
    // the field.
    o.Difficulty = body[kDifficultyAt];
    return o;
}

std::array<std::uint8_t, TGameOptions::kSize> TGameOptions::Write() const {
    std::array<std::uint8_t, kSize> b{};
    b[kKeyboardAt] = KeyboardEnabled ? 1 : 0;
    b[kMouseAt] = MouseControl ? 1 : 0;
    b[kJoystickAt] = JoystickEnabled ? 1 : 0;
    b[kSoundOnAt] = SoundOn ? 1 : 0;
    putInt32(b, kSoundVolumeAt, SoundVolume);
    b[kMusicOnAt] = MusicOn ? 1 : 0;
    putInt32(b, kMusicVolumeAt, MusicVolume);
    b[kDifficultyAt] = Difficulty;
    return b;
}

TKeyAssignTable TKeyAssignTable::Defaults() {
    TKeyAssignTable t;
    // Only the first 23 states are filled; states 23 to 35 and every second and third code keep
    // the zero from initialization.
    for (std::size_t s = 0; s < kDefaultFirstKeys.size(); ++s) {
        t.Codes[s][0] = kDefaultFirstKeys[s];
    }
    return t;
}

std::optional<TKeyAssignTable> TKeyAssignTable::Read(std::span<const std::uint8_t> body) {
    if (body.size() != kSize) {
        return std::nullopt;
    }
    ByteReader in(body);
    TKeyAssignTable t;
    for (auto& state : t.Codes) {
        for (std::int32_t& code : state) {
            // The codes lie state by state, so code k of state s is at byte (s * 3 + k) * 4; the
            // first code of state 5 is at 60.
            code = in.I32("key code");
        }
    }
    return t;
}

std::array<std::uint8_t, TKeyAssignTable::kSize> TKeyAssignTable::Write() const {
    ByteWriter out;
    for (const auto& state : Codes) {
        for (std::int32_t code : state) {
            out.I32(code);
        }
    }
    return toArray<kSize>(out.data());
}

std::optional<TKeyChange> TKeyChange::Read(std::span<const std::uint8_t> body) {
    if (body.size() != kSize) {
        return std::nullopt;
    }
    TKeyChange k;
    std::copy(body.begin(), body.end(), k.Bytes.begin());
    return k;
}

std::vector<std::uint8_t> ConfigItemBytes(std::span<const std::uint8_t> body) {
    ByteWriter out;
    TDataRecordHeader::For(body).WriteTo(out);
    out.Bytes(body);
    return out.Take();
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> DefaultConfigItems() {
    ByteWriter header;
    TDataStreamHeader().WriteTo(header);
    const auto options = TGameOptions().Write();
    const auto keys = TKeyAssignTable::Defaults().Write();
    const auto change = TKeyChange().Write();
    return {
        {std::string(kConfigStreamItem), header.Take()},
        {std::string(kGameOptionsItem), ConfigItemBytes(options)},
        {std::string(kKeyAssignItem), ConfigItemBytes(keys)},
        {std::string(kKeyChangeMouseItem), ConfigItemBytes(change)},
        {std::string(kKeyChangeJoystickItem), ConfigItemBytes(change)},
    };
}

bool ReadConfigRecord(TGPResource& archive, TDataStream& stream, std::string_view item,
                      std::span<std::uint8_t> body) {
    if (!archive.SeekItem(kConfigSection, item)) {
        return false;
    }
    TDataRecordHeader header;
    // The size is compared before any data is read, so a record of another length is never read
    // into this buffer.
    if (stream.ReadRecordHeader(header) != static_cast<std::int32_t>(body.size())) {
        return false;
    }
    return stream.ReadRecordData(body) == static_cast<std::int32_t>(body.size());
}

bool WriteConfigRecord(TGPResource& archive, TDataStream& stream, std::string_view item,
                       std::span<const std::uint8_t> body) {
    // The item must have room for the record before the next item starts: the stored record
    // header cannot tell, since a cut item still declares the full size.
    auto room = archive.ItemReader(kConfigSection, item);
    // For the 40-byte options record this asks for 24 + 40 = 64 bytes. The seek is the last
    // condition, so the archive stands at the item's start when RewriteRecord runs, and it is
    // skipped when the room is too small.
    if (!room || room->Remaining() < TDataRecordHeader::kSize + body.size() ||
        !archive.SeekItem(kConfigSection, item)) {
        return false;
    }
    TDataRecordHeader header = TDataRecordHeader::For(body);
    return stream.RewriteRecord(body, header) >= 0;
}

}  // namespace zorbrix
