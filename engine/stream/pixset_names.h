#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/stream/byte_reader.h"

namespace zorbrix {

class TGPResource;

// The name tables that turn class ids into archive item names, indexed from 1: table 1 unit
// classes (166), 2 map elements (17), 3 cursors (20), 4 effects (35), 5 interface classes (120).
inline constexpr std::size_t kPixSetTableCount = 5;
inline constexpr std::array<std::size_t, kPixSetTableCount> kPixSetTableSizes = {166, 17, 20, 35, 120};
// Ends each table's run of entries in the stored form.
inline constexpr std::int32_t kPixSetRunEnd = 7777;
// Table 1 is stored only when the mask has this bit.
inline constexpr std::uint32_t kPixSetUnitTableBit = 0x2;
// The masks of the two callers: the content archive at start, a level pack for each game.
inline constexpr std::uint32_t kPixSetMaskContent = 0x1E;
inline constexpr std::uint32_t kPixSetMaskLevelPack = 0x3E;

// The fixed names of the seven animation states 1..7.
inline constexpr std::array<std::string_view, 7> kAnimationStateNames = {
    "Birth", "Quietness", "Work", "Move", "Attack", "Death", "Sail"};
// The state name of state 1..7, or empty.
std::string_view AnimationStateName(std::int32_t state);

class PixSetNames {
public:
    PixSetNames();

    // Entry Index (1-based) of Table (1..5); empty outside the table or when never filled.
    const std::string& Name(std::size_t table, std::int32_t index) const;
    std::span<const std::string> Table(std::size_t table) const;
    // Throws ERangeError for an index outside the table.
    void SetName(std::size_t table, std::int32_t index, std::string name);

    bool operator==(const PixSetNames&) const = default;

private:
    std::array<std::vector<std::string>, kPixSetTableCount> tables_;
};

// The tables of the running program: filled at start from the content archive and again for
// every game from its level pack.
PixSetNames& GlobalPixSetNames();

// The stored "PixSetGP" picture-name file: "GP_R" and a zero byte, the double 1.1, then five runs
// of (int32 length n, n bytes) entries, each run ended by the int32 7777. An entry with n <= 0
// has no bytes and takes no index.
struct PixSetFile {
    // Names of tables 1..5 in run order.
    std::array<std::vector<std::string>, kPixSetTableCount> runs;
    bool operator==(const PixSetFile&) const = default;
};

inline constexpr std::int32_t kPixSetOk = 0;
inline constexpr std::int32_t kPixSetBadVersion = -1;
inline constexpr std::int32_t kPixSetBadSignature = -2;

// Reads the stored form into File. Returns 0, -2 for a wrong signature, -1 for a wrong version.
// Throws ERangeError "Range check error" for a run with more entries than its table and
// EReadError "Stream read error" for data that ends early (both as DetailedError).
std::int32_t ReadPixSetFile(ByteReader& in, PixSetFile& file);

// Reads the stored tables into Target: entry k of run t becomes entry k of table t, table 1 only
// when Mask has bit 2; entries a run does not reach keep their value. Returns and throws as
// ReadPixSetFile; Target changes only when the result is 0.
std::int32_t ReadPixSet(ByteReader& in, std::uint32_t mask, PixSetNames& target);

// The stored form. Throws std::invalid_argument for a run longer than its table, an empty name
// (it would take no index) or a name of length 7777 (it would end the run).
std::vector<std::uint8_t> WritePixSet(const PixSetFile& file);

// LoadPixSetGP (FileName, Mask, Archive): from Archive at its current position (the caller has
// positioned it at the "PixSetGP" item), or, when Archive is null, from the file FileName; into
// the program's tables. Results and errors as ReadPixSet; a file that cannot be opened raises
// EFOpenError.
std::int32_t LoadPixSetGP(const std::string& fileName, std::uint32_t mask, TGPResource* archive);

}  // namespace zorbrix
