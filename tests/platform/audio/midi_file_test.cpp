/*
 * Checks the figures InspectMidiFile reports for good files and that it refuses damaged ones with
 * an error text. MidiWriter builds the input, and many refusal cases change one byte of the same
 * good file, so that a single field is at fault.
 */
#include "platform/audio/midi_file.h"

#include <gtest/gtest.h>

#include "platform/audio/test_midi_writer.h"

namespace zorbrix::platform {
namespace {

using testing::MidiWriter;

TEST(MidiFile, LengthIsTheTickOfTheLastEvent) {
    // 0 + 480 + 10 + 470 is 960, and the end-of-track event 20 ticks later makes 980.
    auto file = MidiWriter().Program(5).Note(60, 0, 480).Note(62, 10, 470).Build(20);
    auto info = InspectMidiFile(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->format, 0);
    EXPECT_EQ(info->tracks, 1);
    EXPECT_EQ(info->division, 480);
    EXPECT_EQ(info->lengthTicks, 980u);
}

TEST(MidiFile, RunningStatusAndSysexAreWalked) {
    MidiWriter w;
    // The second event has no status byte and so reuses 0x90. The sysex data is stepped over by
    // its length byte, yet its delay counts: 100 + 100 + 50 = 250.
    w.Event(0, {0x90, 60, 100})
        .Event(100, {62, 100})
        .Event(100, {0xF0, 0x02, 0x7E, 0xF7})
        .Event(50, {0x80, 60, 0});
    auto info = InspectMidiFile(w.Build());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->lengthTicks, 250u);
}

TEST(MidiFile, BadFilesAreRefused) {
    const auto good = MidiWriter().Note(60, 0, 480).Build();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Offset 7 is the low byte of the header length, 9 of the format, 11 of the track count and 21
    // of the track length; 12 starts the division.
    auto with = [&](std::size_t at, std::uint8_t value) {
        auto b = good;
        b[at] = value;
        return b;
    };
    auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + n); };
    std::vector<Case> cases = {
        {"empty", {}},
        {"no signature", with(0, 'X')},
        {"header cut", cut(10)},
        {"header length past the end", with(7, 200)},
        {"format 3", with(9, 3)},
        {"no tracks", with(11, 0)},
        {"SMPTE timing", with(12, 0xE7)},
        {"track chunk past the end", with(21, 0xFF)},
        {"track cut inside an event",
         [&] {
             // The track length is set to the 8 bytes left, so the chunk fits the file and the
             // fault lies inside the note-off.
             auto b = cut(good.size() - 5);
             b[21] = static_cast<std::uint8_t>(b.size() - 22);
             return b;
         }()},
        {"more tracks declared than present", with(11, 2)},
        {"data byte without status",
         [] {
             MidiWriter w;
             w.Event(0, {60, 100});
             return w.Build();
         }()},
        {"endless variable length",
         [] {
             MidiWriter w;
             // MIDI allows four bytes for a variable length; this one takes five.
             w.Event(0, {0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
             return w.Build();
         }()},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InspectMidiFile(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
}  // namespace zorbrix::platform
