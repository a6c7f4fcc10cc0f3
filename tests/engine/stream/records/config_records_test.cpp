/*
 * Pins down the stored byte layout and default contents of the configuration records. Records are
 * written out, compared with literal values at fixed offsets, then read back and compared with the
 * original, so a layout change shared by reader and writer still shows. Input one byte short must
 * give an empty optional, not a partial record. The last test checks the sizes, order and headers
 * of the default items.
 */
#include <gtest/gtest.h>

#include "engine/stream/config_records.h"

namespace zorbrix {
namespace {

TEST(ConfigRecords, OptionDefaultsAndLayout) {
    // Multi-byte values are little-endian: 0x38 0xFF 0xFF 0xFF is 0xFFFFFF38, or -200 as a signed
    // 32-bit number, and 0xFA 0x65 0 0 is 0x65FA, or 26106.
    const auto b = TGameOptions().Write();
    const std::array<std::uint8_t, 16> head = {1, 1, 0, 1, 0x38, 0xFF, 0xFF, 0xFF,
                                               1, 0, 0, 0, 0xFA, 0x65, 0,    0};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), b.begin()));
    EXPECT_TRUE(std::all_of(b.begin() + 16, b.end(), [](std::uint8_t x) { return x == 0; }));

    TGameOptions o;
    o.KeyboardEnabled = false;
    o.MouseControl = false;
    o.JoystickEnabled = true;
    o.SoundOn = false;
    o.SoundVolume = -2000;
    o.MusicOn = false;
    o.MusicVolume = 65534;
    o.Difficulty = 3;
    EXPECT_EQ(TGameOptions::Read(o.Write()), o);
    // The difficulty of new games is the first reserved byte; the others stay zero.
    const auto written = o.Write();
    EXPECT_EQ(written[16], 3);
    EXPECT_TRUE(std::all_of(written.begin() + 17, written.end(), [](std::uint8_t x) { return x == 0; }));
    // Any non-zero byte is true; reserved bytes are not looked at.
    auto raw = o.Write();
    raw[1] = 7;
    raw[20] = 9;
    EXPECT_TRUE(TGameOptions::Read(raw)->MouseControl);
    EXPECT_EQ(TGameOptions::Read(std::span(raw).first(39)), std::nullopt);
}

TEST(ConfigRecords, KeyTableDefaultsAndRoundTrip) {
    const TKeyAssignTable d = TKeyAssignTable::Defaults();
    EXPECT_EQ(d.FirstKey(0), 38);
    EXPECT_EQ(d.FirstKey(7), 119);
    EXPECT_EQ(d.FirstKey(11), 0);
    EXPECT_EQ(d.FirstKey(22), 55);
    EXPECT_EQ(d.FirstKey(23), 0);
    EXPECT_EQ(d.Codes[0][1], 0);
    // A row is three 32-bit codes, 12 bytes, and 36 rows make 432. Code c of row r therefore
    // starts at r * 12 + c * 4.
    EXPECT_EQ(TKeyAssignTable::kSize, 432u);

    TKeyAssignTable t = d;
    t.Codes[35][2] = -1;
    t.Codes[4][1] = 0x12345678;
    const auto bytes = t.Write();
    // Offset 428 is the low byte of Codes[35][2]; -1 is stored as four 0xFF bytes.
    EXPECT_EQ(bytes[35 * 12 + 8], 0xFF);
    EXPECT_EQ(bytes[7 * 12], 119);
    EXPECT_EQ(TKeyAssignTable::Read(bytes), t);
    EXPECT_EQ(TKeyAssignTable::Read(std::span(bytes).first(431)), std::nullopt);
}

TEST(ConfigRecords, KeyChangeDefaults) {
    const auto b = TKeyChange().Write();
    for (std::size_t i = 0; i < b.size(); ++i) {
        EXPECT_EQ(b[i], i);
    }
    EXPECT_EQ(TKeyChange::Read(b), TKeyChange());
    EXPECT_EQ(TKeyChange::Read(std::span(b).first(35)), std::nullopt);
}

TEST(ConfigRecords, DefaultItemsHaveTheirFixedSizes) {
    const auto items = DefaultConfigItems();
    ASSERT_EQ(items.size(), 5u);
    // Apart from the bare 16-byte DataStream, a size is 24 header bytes plus the body: 24 + 40 =
    // 64, 24 + 432 = 456, 24 + 36 = 60.
    const std::pair<const char*, std::size_t> expected[] = {{"DataStream", 16},
                                                            {"GPCfg", 64},
                                                            {"KeyAssignList", 456},
                                                            {"KeyChange_Mouse", 60},
                                                            {"KeyChange_Joystick", 60}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].first, expected[i].first);
        EXPECT_EQ(items[i].second.size(), expected[i].second) << expected[i].first;
    }
    const std::vector<std::uint8_t> header = {16, 0, 0, 0, 3, 'K', 'L', 'A', 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(items[0].second, header);
    // Record header: 24, body size, 0, body size, flag 1 and three zero bytes, checksum.
    const auto& cfg = items[1].second;
    EXPECT_EQ(cfg[0], 24);
    EXPECT_EQ(cfg[4], 40);
    EXPECT_EQ(cfg[12], 40);
    EXPECT_EQ(cfg[16], 1);
    ByteReader in(cfg);
    // Reading the header moves the reader past its 24 bytes, so the Bytes call below starts at the
    // body.
    const TDataRecordHeader h = TDataRecordHeader::ReadFrom(in);
    EXPECT_EQ(h.Checksum, TDataRecordHeader::For(TGameOptions().Write()).Checksum);
    EXPECT_EQ(TGameOptions::Read(in.Bytes(40)), TGameOptions());
}

}  // namespace
}  // namespace zorbrix
