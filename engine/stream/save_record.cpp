/*
 * Converts a saved game between its 144 stored bytes and a record of typed fields, using fixed
 * byte offsets. Read and Write go through the same offsets, so a field moved for one moves for the
 * other. Numbers are put together byte by byte, lowest byte first, so the layout does not follow
 * the host's byte order. The two lists are carried as raw bytes; which entries count is decided
 * later, when Medals or Letters is called.
 */
#include "engine/stream/save_record.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "engine/stream/resource.h"

namespace zorbrix {

namespace {

// Each offset is the previous one plus the previous field's width: texts take 21 bytes (1 + 21 =
// 22, 22 + 21 = 43), integers 4, the speed 8 and the lists 21 (92 + 21 = 113).
constexpr std::size_t kAliveAt = 0;
constexpr std::size_t kPlayerAt = 1;
constexpr std::size_t kPackFileAt = 22;
constexpr std::size_t kTitleAt = 43;
constexpr std::size_t kLevelAt = 64;
constexpr std::size_t kLivesAt = 68;
constexpr std::size_t kScoreAt = 72;
constexpr std::size_t kDifficultyAt = 76;
constexpr std::size_t kSpeedAt = 80;
constexpr std::size_t kRankAt = 88;
constexpr std::size_t kMedalsAt = 92;
constexpr std::size_t kLettersAt = 113;
constexpr std::size_t kReservedAt = 134;
// Stops the build when a changed list width no longer agrees with the literal offsets.
static_assert(kLettersAt + TSaveRecord::kListField == kReservedAt);
static_assert(kReservedAt + 10 == TSaveRecord::kSize);
// The generator state in the reserved bytes: a marker byte, then the state.
constexpr std::size_t kRandomMarkerAt = kReservedAt;
// The state takes bytes 135 to 138; bytes 139 to 143 stay zero when written.
constexpr std::size_t kRandomAt = kReservedAt + 1;
constexpr std::uint8_t kRandomMarker = 'R';
static_assert(TSaveRecord::kSize == kSaveRecordSize);

std::string textAt(std::span<const std::uint8_t> b, std::size_t at) {
    // The field's last byte is the terminator's place: a field without one still gives at most
    // the 20 characters a writer can store.
    const auto field = b.subspan(at, TSaveRecord::kTextField - 1);
    // Without a zero byte the search ends at the field's end, and all 20 characters are taken.
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return std::string(field.begin(), end);
}

// Writes neither terminator nor padding, so the target must already be zeroed. A text of 25
// characters stores 20 and leaves the field's last byte zero.
void putText(std::span<std::uint8_t> b, std::size_t at, const std::string& text) {
    const std::size_t n = std::min(text.size(), TSaveRecord::kTextField - 1);
    std::copy_n(text.begin(), n, b.begin() + static_cast<std::ptrdiff_t>(at));
}

// Each byte is widened to 32 unsigned bits before its shift; as a plain int, a high byte of 0x80
// or more would be shifted into the sign. Bytes 2C 01 00 00 give 300.
std::uint32_t u32At(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::int32_t i32At(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(u32At(b, at));
}

void putU32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// The filler 30 lies outside both ranges in use, so it is dropped by the range test and need not
// mark an end. With 1 to 10, a list of 2, 5, 30, 30 gives 2, 5.
std::vector<std::uint8_t> members(const std::array<std::uint8_t, TSaveRecord::kListField>& list,
                                  std::uint8_t lo, std::uint8_t hi) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < TSaveRecord::kListEntriesRead; ++i) {
        if (list[i] >= lo && list[i] <= hi) {
            out.push_back(list[i]);
        }
    }
    return out;
}

// The set sorts the values and drops duplicates: 5, 2, 5 is stored as 2, 5 and 19 fillers. Values
// are not range-checked here, and beyond 21 distinct ones the largest are left out.
void fill(std::array<std::uint8_t, TSaveRecord::kListField>& list, const std::vector<std::uint8_t>& values) {
    const std::set<std::uint8_t> sorted(values.begin(), values.end());
    list.fill(TSaveRecord::kListFiller);
    std::size_t i = 0;
    for (std::uint8_t v : sorted) {
        if (i == list.size()) {
            break;
        }
        list[i++] = v;
    }
}

}  // namespace

TSaveRecord TSaveRecord::Read(std::span<const std::uint8_t, kSize> bytes) {
    const std::span<const std::uint8_t> b = bytes;
    TSaveRecord r;
    // Any nonzero byte counts as true, while Write stores 1, so a record read and written again
    // can differ in its bytes.
    r.Alive = b[kAliveAt] != 0;
    r.PlayerName = textAt(b, kPlayerAt);
    r.PackFileName = textAt(b, kPackFileAt);
    r.PackTitle = textAt(b, kTitleAt);
    r.Level = i32At(b, kLevelAt);
    r.Lives = i32At(b, kLivesAt);
    r.Score = i32At(b, kScoreAt);
    r.Difficulty = i32At(b, kDifficultyAt);
    const std::uint64_t bits = static_cast<std::uint64_t>(u32At(b, kSpeedAt)) |
                               (static_cast<std::uint64_t>(u32At(b, kSpeedAt + 4)) << 32);
    // Copies the bit pattern; a cast would convert the integer's numeric value instead.
    std::memcpy(&r.SpeedFactor, &bits, sizeof bits);
    r.Rank = i32At(b, kRankAt);
    std::copy_n(b.begin() + kMedalsAt, kListField, r.MedalList.begin());
    std::copy_n(b.begin() + kLettersAt, kListField, r.LetterList.begin());
    // Without the marker the field stays empty, which keeps "no state stored" apart from a stored
    // state of 0.
    if (b[kRandomMarkerAt] == kRandomMarker) {
        r.LevelRandom = u32At(b, kRandomAt);
    }
    return r;
}

std::array<std::uint8_t, TSaveRecord::kSize> TSaveRecord::Write() const {
    // The zeroes set here end the texts and fill the unused reserved bytes, since the code below
    // writes only what it has.
    std::array<std::uint8_t, kSize> out{};
    const std::span<std::uint8_t> b = out;
    b[kAliveAt] = Alive ? 1 : 0;
    putText(b, kPlayerAt, PlayerName);
    putText(b, kPackFileAt, PackFileName);
    putText(b, kTitleAt, PackTitle);
    putU32(b, kLevelAt, static_cast<std::uint32_t>(Level));
    putU32(b, kLivesAt, static_cast<std::uint32_t>(Lives));
    putU32(b, kScoreAt, static_cast<std::uint32_t>(Score));
    putU32(b, kDifficultyAt, static_cast<std::uint32_t>(Difficulty));
    std::uint64_t bits;
    std::memcpy(&bits, &SpeedFactor, sizeof bits);
    putU32(b, kSpeedAt, static_cast<std::uint32_t>(bits));
    putU32(b, kSpeedAt + 4, static_cast<std::uint32_t>(bits >> 32));
    putU32(b, kRankAt, static_cast<std::uint32_t>(Rank));
    std::copy(MedalList.begin(), MedalList.end(), b.begin() + kMedalsAt);
    std::copy(LetterList.begin(), LetterList.end(), b.begin() + kLettersAt);
    if (LevelRandom) {
        b[kRandomMarkerAt] = kRandomMarker;
        putU32(b, kRandomAt, *LevelRandom);
    }
    return out;
}

std::vector<std::uint8_t> TSaveRecord::Medals() const {
    return members(MedalList, 1, 10);
}
std::vector<std::uint8_t> TSaveRecord::Letters() const {
    // 0 is a real letter, which is why unused entries cannot simply be zero.
    return members(LetterList, 0, 6);
}
void TSaveRecord::SetMedals(const std::vector<std::uint8_t>& medals) {
    fill(MedalList, medals);
}
void TSaveRecord::SetLetters(const std::vector<std::uint8_t>& letters) {
    fill(LetterList, letters);
}

}  // namespace zorbrix
