/*
 * Drives MidiSequencer through a headless device and checks position, mode, notifications and
 * sound. Tunes come from MidiWriter as bytes; after OpenMemory and Play, song time moves on as the
 * test renders frames, so RenderTicks serves as the clock. Play(true) asks for a notification,
 * which is later queued as Successful, Aborted or Superseded and taken out by PollNotification.
 * The fixture makes a new device and sequencer for a test, and skips it when no General MIDI
 * soundfont is found.
 */
#include "platform/audio/midi_sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/audio_test_support.h"
#include "platform/audio/test_midi_writer.h"

namespace zorbrix::platform {
namespace {

using testing::ChannelRms;
using testing::MidiWriter;

// 480 ticks per quarter at the default 120 beats a minute: 960 ticks a second.
constexpr std::uint32_t kRate = 22050;
// 22050 / 960 is 22 in whole numbers (22.97 exactly), so one is added. At 23 frames a tick a
// render lasts slightly longer than asked: 480 ticks become 11040 frames, about 480.7 ticks of
// song.
constexpr std::size_t kFramesPerTick = kRate / 960 + 1;

class MidiSequencerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns before the members are set. GoogleTest then does not run the test body,
        // so the tests can use both pointers without a check.
        if (FindGeneralMidiSoundFont().empty()) {
            GTEST_SKIP() << "no General MIDI soundfont installed";
        }
        device_ = AudioDevice::Open(AudioBackend::Headless, kRate);
        sequencer_ = std::make_unique<MidiSequencer>(device_);
    }
    std::vector<float> RenderTicks(std::uint32_t ticks) { return device_->Render(ticks * kFramesPerTick); }

    // Declared before the sequencer, so the fixture lets go of the device after the sequencer is
    // destroyed.
    std::shared_ptr<AudioDevice> device_;
    std::unique_ptr<MidiSequencer> sequencer_;
};

TEST_F(MidiSequencerTest, PlaysToTheEndAndNotifiesOnce) {
    ASSERT_TRUE(sequencer_->OpenMemory(MidiWriter::Tune(960)));
    EXPECT_EQ(sequencer_->Length(), 960u);
    EXPECT_EQ(sequencer_->Mode(), MidiMode::Stopped);
    sequencer_->Play(true);
    EXPECT_EQ(sequencer_->Mode(), MidiMode::Playing);
    // Half of the tune: there is sound, the position has moved and no notification waits yet. The
    // 600 ticks that follow pass the end, where the position must stop at 960.
    auto sound = RenderTicks(480);
    EXPECT_GT(ChannelRms(sound, 0), 0.001);
    EXPECT_GT(sequencer_->Position(), 300u);
    EXPECT_FALSE(sequencer_->PollNotification());
    RenderTicks(600);
    EXPECT_EQ(sequencer_->Mode(), MidiMode::Stopped);
    EXPECT_EQ(sequencer_->Position(), 960u);
    EXPECT_EQ(sequencer_->PollNotification(), MidiNotification::Successful);
    EXPECT_FALSE(sequencer_->PollNotification());
}

TEST_F(MidiSequencerTest, EndsAtTheLastEventWhileNotesStillRingOut) {
    // The last event is a note-off; the song ends there even though the note's release goes on.
    ASSERT_TRUE(sequencer_->OpenMemory(MidiWriter().Note(48, 0, 240).Build()));
    sequencer_->Play(true);
    // 400 ticks reach 160 past the note-off, so the end must be reported at the last event and not
    // at silence.
    RenderTicks(400);
    EXPECT_EQ(sequencer_->PollNotification(), MidiNotification::Successful);
    EXPECT_EQ(sequencer_->Mode(), MidiMode::Stopped);
}

TEST_F(MidiSequencerTest, PauseKeepsThePositionAndResumeGoesOn) {
    ASSERT_TRUE(sequencer_->OpenMemory(MidiWriter::Tune(4800)));
    sequencer_->Play(true);
    RenderTicks(960);
    sequencer_->Pause();
    // Pausing ends the Play that asked for a notification, hence Aborted. The resume below asks
    // for none.
    EXPECT_EQ(sequencer_->PollNotification(), MidiNotification::Aborted);
    const std::uint32_t at = sequencer_->Position();
    EXPECT_GT(at, 800u);
    EXPECT_EQ(sequencer_->Mode(), MidiMode::Paused);
    auto silent = RenderTicks(960);
    EXPECT_EQ(sequencer_->Position(), at);
    // The first half may still hold fading notes, so silence is measured in the second. That half
    // starts at float 22080, an even index, which keeps channel 0 on the left.
    EXPECT_LT(ChannelRms(std::span<const float>(silent).subspan(silent.size() / 2), 0), 1e-4);
    sequencer_->Play(false);
    RenderTicks(480);
    EXPECT_GT(sequencer_->Position(), at + 400);
}

TEST_F(MidiSequencerTest, SeekStartsPlayingThere) {
    ASSERT_TRUE(sequencer_->OpenMemory(MidiWriter::Tune(4800)));
    sequencer_->Seek(3000);
    // The position must show the target before Play and before a frame is rendered.
    EXPECT_EQ(sequencer_->Position(), 3000u);
    sequencer_->Play(false);
    RenderTicks(100);
    EXPECT_GE(sequencer_->Position(), 3000u);
    // 100 ticks were rendered but the bound allows 300, so the test does not depend on how finely
    // the position is updated.
    EXPECT_LT(sequencer_->Position(), 3300u);
    // Backwards needs a fresh start of the song.
    sequencer_->Seek(100);
    sequencer_->Play(false);
    RenderTicks(100);
    EXPECT_GE(sequencer_->Position(), 100u);
    EXPECT_LT(sequencer_->Position(), 400u);
}

TEST_F(MidiSequencerTest, PlayingAgainAfterTheEndStartsOverFromZero) {
    ASSERT_TRUE(sequencer_->OpenMemory(MidiWriter::Tune(480)));
    sequencer_->Play(true);
    RenderTicks(700);
    ASSERT_EQ(sequencer_->PollNotification(), MidiNotification::Successful);
    // The tune has ended at 480, so it is sent back to 0 first. The 200 and 500 ticks together
    // pass the end again, which must give a second notification.
    sequencer_->Seek(0);
    sequencer_->Play(true);
    auto sound = RenderTicks(200);
    EXPECT_GT(ChannelRms(sound, 0), 0.001);
    RenderTicks(500);
    EXPECT_EQ(sequencer_->PollNotification(), MidiNotification::Successful);
}

TEST_F(MidiSequencerTest, ASecondPlaySupersedesTheFirstNotification) {
    ASSERT_TRUE(sequencer_->OpenMemory(MidiWriter::Tune(4800)));
    sequencer_->Play(true);
    sequencer_->Play(true);
    // The second Play settles the first one's notification as Superseded; Close then settles the
    // second as Aborted.
    EXPECT_EQ(sequencer_->PollNotification(), MidiNotification::Superseded);
    sequencer_->Close();
    EXPECT_EQ(sequencer_->PollNotification(), MidiNotification::Aborted);
    EXPECT_EQ(sequencer_->Mode(), MidiMode::NotReady);
}

TEST_F(MidiSequencerTest, VolumeScalesTheOutput) {
    auto tune = MidiWriter::Tune(960);
    ASSERT_TRUE(sequencer_->OpenMemory(tune));
    sequencer_->Play(false);
    const double full = ChannelRms(RenderTicks(480), 0);
    // Opening the tune again starts it from tick 0, so both measurements cover the same 480 ticks.
    sequencer_->OpenMemory(tune);
    // The arguments are left and right volume. 16384 must give a quarter of the full level on the
    // left, accepted from 0.20 to 0.30, and 0 must give exact silence on the right.
    sequencer_->SetVolume(16384, 0);
    sequencer_->Play(false);
    auto quiet = RenderTicks(480);
    EXPECT_NEAR(ChannelRms(quiet, 0), full * 0.25, full * 0.05);
    EXPECT_EQ(ChannelRms(quiet, 1), 0.0);
}

TEST_F(MidiSequencerTest, RejectedFilesLeaveTheSequencerClosed) {
    std::string error;
    EXPECT_FALSE(sequencer_->OpenMemory({'M', 'T', 'h', 'd', 0, 0}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(sequencer_->IsOpen());
    EXPECT_FALSE(sequencer_->Open("/nonexistent/folder/tune.mid", &error));
    // With nothing open, Play must have no effect: the mode stays NotReady and no notification is
    // queued.
    sequencer_->Play(true);
    EXPECT_EQ(sequencer_->Mode(), MidiMode::NotReady);
    EXPECT_FALSE(sequencer_->PollNotification());

    const auto path = std::filesystem::temp_directory_path() / "zorbrix_sequencer_test.mid";
    {
        auto tune = MidiWriter::Tune(480);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Open reads the file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(tune.data()), static_cast<std::streamsize>(tune.size()));
    }
    EXPECT_TRUE(sequencer_->Open(path.string(), &error)) << error;
    EXPECT_EQ(sequencer_->Length(), 480u);
    std::filesystem::remove(path);
}

// A few notes of one instrument, on channel 0 or on the drum channel.
std::vector<std::uint8_t> PieceFor(std::uint8_t program, std::uint8_t channel = 0) {
    MidiWriter w;
    w.Program(program, channel);
    // Four notes of 240 ticks make 960 ticks. On channel 9 the key picks the drum, so key 38 is
    // struck four times instead.
    for (std::uint8_t key : {60, 64, 67, 72}) {
        w.Note(channel == 9 ? 38 : key, 0, 240, channel);
    }
    return w.Build();
}

std::size_t ThreadsOfThisProcess() {
    // Linux lists one entry per thread in this folder.
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// Instruments are read from the soundfont when a piece selects them, in the middle of the
// mixing: each must sound at once, and sound like itself rather than like the last one.
TEST_F(MidiSequencerTest, EachPieceSoundsWithTheInstrumentsItSelects) {
    struct Case {
        const char* name;
        std::uint8_t program;
        std::uint8_t channel;
    };
    const Case cases[] = {{"piano", 0, 0}, {"violin", 40, 0},       {"trumpet", 56, 0}, {"flute", 73, 0},
                          {"drums", 0, 9}, {"violin again", 40, 0}, {"organ", 19, 0}};
    std::vector<std::vector<float>> sounds;
    for (const Case& c : cases) {
        ASSERT_TRUE(sequencer_->OpenMemory(PieceFor(c.program, c.channel))) << c.name;
        sequencer_->Play(true);
        sounds.push_back(RenderTicks(480));
        EXPECT_GT(ChannelRms(sounds.back(), 0), 0.001) << c.name;
        // 480 + 600 = 1080 ticks run past the 960-tick piece, so its notification is in before the
        // next piece opens.
        RenderTicks(600);
        EXPECT_EQ(sequencer_->PollNotification(), MidiNotification::Successful) << c.name;
    }
    for (std::size_t i = 0; i + 1 < sounds.size(); ++i) {
        EXPECT_NE(sounds[i], sounds[i + 1]) << cases[i].name << " and " << cases[i + 1].name;
    }
    // The violin chosen a second time, after other instruments, is the same violin.
    EXPECT_NEAR(ChannelRms(sounds[5], 0), ChannelRms(sounds[1], 0), ChannelRms(sounds[1], 0) * 0.05);
}

// Run in a fresh process: a pool of threads started by an earlier synthesizer of this test
// program would stay. The headless device mixes on the caller's thread, so the one thread there is
// must be all there is.
TEST_F(MidiSequencerTest, MakingASynthesizerStartsNoThreads) {
    // In this style GoogleTest runs the test program again for the statement below, which gives
    // the fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto device = AudioDevice::Open(AudioBackend::Headless, kRate);
            MidiSequencer sequencer(device);
            if (sequencer.OpenMemory(PieceFor(40))) {
                sequencer.Play(false);
                // Playing is included so that threads started by selecting an instrument or by
                // rendering are counted too. The count is taken while device and sequencer still
                // exist, and leaves the process as its exit code.
                device->Render(480 * kFramesPerTick);
            }
            std::exit(static_cast<int>(ThreadsOfThisProcess()));
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace zorbrix::platform
