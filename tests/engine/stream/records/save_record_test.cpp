/*
 * Checks the 144-byte save record by writing one, looking at single bytes and reading it back.
 * Some tests change the written bytes before the read, which shows how the reader treats values
 * the writer would not produce. The offsets pin the stored layout: three 21-byte texts from byte
 * 1, little-endian numbers, two lists at 92 and 113, and a reserved tail from 134.
 */
#include <gtest/gtest.h>

#include "engine/stream/save_record.h"

namespace zorbrix {
namespace {

TSaveRecord sample() {
    TSaveRecord r;
    r.Alive = true;
    r.PlayerName = "Player";
    r.PackFileName = "Classic.ig";
    r.PackTitle = "Classic bricks";
    r.Level = 3;
    r.Lives = 2;
    r.Score = 123456;
    r.Difficulty = 2;
    r.SpeedFactor = 1.25;
    r.Rank = 25;
    // SetMedals sorts and drops the repeat: 7, 2, 2 is stored as 2, 7 and then 30 for an unused
    // entry.
    r.SetMedals({7, 2, 2});
    r.SetLetters({0, 6});
    return r;
}

TEST(SaveRecord, LayoutAndRoundTrip) {
    const auto b = sample().Write();
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[1])), "Player");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[22])), "Classic.ig");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[43])), "Classic bricks");
    EXPECT_EQ(b[64], 3);
    EXPECT_EQ(b[72], 0x40);  // 123456 = 0x0001E240
    EXPECT_EQ(b[73], 0xE2);
    EXPECT_EQ(b[88], 25);
    EXPECT_EQ(b[92], 2);
    EXPECT_EQ(b[93], 7);
    EXPECT_EQ(b[94], 30);
    EXPECT_EQ(b[113], 0);
    EXPECT_EQ(b[114], 6);
    EXPECT_EQ(b[115], 30);
    EXPECT_TRUE(std::all_of(b.begin() + 134, b.end(), [](std::uint8_t x) { return x == 0; }));

    const TSaveRecord r = TSaveRecord::Read(b);
    EXPECT_EQ(r, sample());
    EXPECT_EQ(r.Medals(), (std::vector<std::uint8_t>{2, 7}));
    EXPECT_EQ(r.Letters(), (std::vector<std::uint8_t>{0, 6}));
    EXPECT_EQ(r.Rank, 25);  // kept as stored
}

TEST(SaveRecord, EmptySlotReadsAsNoGame) {
    const std::array<std::uint8_t, 144> zero{};
    const TSaveRecord r = TSaveRecord::Read(zero);
    EXPECT_FALSE(r.Alive);
    EXPECT_EQ(r.PlayerName, "");
    EXPECT_TRUE(r.Medals().empty());
}

TEST(SaveRecord, TextsStayInsideTheirFieldsAndListsSkipOtherValues) {
    auto b = sample().Write();
    std::fill(b.begin() + 1, b.begin() + 22, 'A');  // no terminator inside the field
    // Reading skips entries that are not medals instead of stopping at them, and keeps the stored
    // order: 0, 11, 10 and later 5 give {10, 5}, unsorted.
    b[92] = 0;                                      // not a medal
    b[93] = 11;                                     // not a medal
    b[94] = 10;                                     // a medal
    b[102] = 5;                                     // 11th entry: still read
    b[103] = 4;                                     // 12th entry: beyond what the game reads
    b[116] = 7;                                     // not a letter
    // Read although 30 and 7 come before it, so 30 marks an unused entry and does not end the
    // list.
    b[117] = 3;
    const TSaveRecord r = TSaveRecord::Read(b);
    EXPECT_EQ(r.PlayerName, std::string(20, 'A'));
    EXPECT_EQ(r.PackFileName, "Classic.ig");
    EXPECT_EQ(r.Medals(), (std::vector<std::uint8_t>{10, 5}));
    EXPECT_EQ(r.Letters(), (std::vector<std::uint8_t>{0, 6, 3}));
}

TEST(SaveRecord, TheLevelStartGeneratorStateRidesInTheReservedBytes) {
    TSaveRecord r = sample();
    r.LevelRandom = 0x89ABCDEFu;
    const auto b = r.Write();
    EXPECT_EQ(b[134], 'R');
    // Lowest byte first: EF CD AB 89 at bytes 135 to 138, right after the marker at 134.
    EXPECT_EQ(b[135], 0xEF);
    EXPECT_EQ(b[138], 0x89);
    EXPECT_TRUE(std::all_of(b.begin() + 139, b.end(), [](std::uint8_t x) { return x == 0; }));
    EXPECT_EQ(TSaveRecord::Read(b), r);
    // A state of 0 is a state too; without the marker the bytes are not a state.
    r.LevelRandom = 0;
    // An optional holding 0 differs from nullopt; the marker, not the value, decides which one is
    // read.
    EXPECT_EQ(TSaveRecord::Read(r.Write()).LevelRandom, std::optional<std::uint32_t>(0));
    auto unmarked = r.Write();
    unmarked[134] = 0;
    unmarked[135] = 7;
    EXPECT_EQ(TSaveRecord::Read(unmarked).LevelRandom, std::nullopt);
}

TEST(SaveRecord, LongTextsAreCutToTwentyCharacters) {
    TSaveRecord r = sample();
    r.PackTitle = std::string(30, 'T');
    const auto b = r.Write();
    // Byte 63 is the last of the title's 21 bytes (43 to 63) and stays free for the terminator.
    EXPECT_EQ(b[43 + 20], 0);
    EXPECT_EQ(TSaveRecord::Read(b).PackTitle, std::string(20, 'T'));
}

}  // namespace
}  // namespace zorbrix
