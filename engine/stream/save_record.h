#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorbrix {

// The 144-byte save record (the game's result record): items "Save_0" .. "Save_6" of the save
// archive's "Save_User" section. Texts live in 21-byte fields, zero-terminated, at most 20
// characters; the medal and letter lists are 21 bytes of set members in increasing order, the
// rest filled with 30.
struct TSaveRecord {
    static constexpr std::size_t kSize = 144;
    static constexpr std::size_t kTextField = 21;
    static constexpr std::size_t kListField = 21;
    static constexpr std::uint8_t kListFiller = 30;
    // The game restores the sets from this many leading list entries.
    static constexpr std::size_t kListEntriesRead = 11;

    bool Alive = false;  // the record holds a game (lives were not 0)
    std::string PlayerName;
    std::string PackFileName;  // without folder
    std::string PackTitle;
    std::int32_t Level = 0;  // level index + 1
    std::int32_t Lives = 0;
    std::int32_t Score = 0;
    std::int32_t Difficulty = 0;  // 1 .. 3
    double SpeedFactor = 0;
    std::int32_t Rank = 0;  // kept as stored, also outside 1 .. 19
    std::array<std::uint8_t, kListField> MedalList = Filler();
    std::array<std::uint8_t, kListField> LetterList = Filler();
    // The random generator's state when the level started, so a loaded game draws what the
    // saved one would have drawn; kept in the reserved bytes behind a marker, and absent in a
    // record that has none there.
    std::optional<std::uint32_t> LevelRandom;

    // Texts are read up to the first zero byte, at most 20 characters; of the reserved bytes only
    // the generator state behind its marker is read.
    static TSaveRecord Read(std::span<const std::uint8_t, kSize> bytes);
    // Texts longer than 20 characters are cut to 20; the reserved bytes are zero but for the
    // generator state.
    std::array<std::uint8_t, kSize> Write() const;

    // Medals 1..10 and letters 0..6 among the first 11 list entries, in list order; the filler and
    // any other value are skipped.
    std::vector<std::uint8_t> Medals() const;
    std::vector<std::uint8_t> Letters() const;
    // Stores the members (each once, in increasing order) and fills the rest of the list.
    void SetMedals(const std::vector<std::uint8_t>& medals);
    void SetLetters(const std::vector<std::uint8_t>& letters);

    bool operator==(const TSaveRecord&) const = default;

private:
    static constexpr std::array<std::uint8_t, kListField> Filler() {
        std::array<std::uint8_t, kListField> a{};
        a.fill(kListFiller);
        return a;
    }
};

}  // namespace zorbrix
