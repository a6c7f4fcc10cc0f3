/*
 * Drives the MIDI player through its queue in simulated game time. Enqueue decides whether and
 * where a file is queued, Advance starts the next entry, and Poll, called after each rendered
 * frame, reports how a play ended through OnNotify. The fixture's handler answers code 0 with
 * another Advance, which closes the circle and makes songs repeat or follow each other. Positions
 * are in ticks, 960 to the second for the tunes written here. The tests outside the fixture cover
 * a player without a device and the check of music file names.
 */
#include "sound/gp_midi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_test_support.h"
#include "platform/audio/midi_sequencer.h"
#include "platform/audio/test_midi_writer.h"

namespace zorbrix {
namespace {

using testing::ChannelRms;
using testing::MidiWriter;

// Dividing by 50 gives frames of exactly 441 samples per channel, so 25 calls make half a second
// without rounding.
constexpr std::uint32_t kRate = 22050;
// A frame of the game, 20 ms.
constexpr std::size_t kFrame = kRate / 50;

// The player wired as the game wires it: automatic play and repeat on, a finished song makes
// the kernel continue with the queue.
class MusicPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a soundfont the tests are skipped. The members then stay empty, and TearDown,
        // which still runs, has to cope with that.
        if (platform::FindGeneralMidiSoundFont().empty()) {
            GTEST_SKIP() << "no General MIDI soundfont installed";
        }
        // The folder carries the name of the running test, so tests that run side by side do not
        // delete each other's files.
        folder_ =
            std::filesystem::path(::testing::TempDir()) /
            ("zorbrix_midi_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder_);
        Write("menu.mid", MidiWriter::Tune(960, 240, 60));    // 1 s
        Write("level.mid", MidiWriter::Tune(1920, 240, 48));  // 2 s
        Write("jingle.mid", MidiWriter::Tune(480, 120, 72));  // 0.5 s
        // AFileThatCannotBePlayedIsPassedOver relies on the player refusing these bytes.
        Write("bad.mid",
              {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 9});
        device_ = platform::AudioDevice::Open(platform::AudioBackend::Headless, kRate);
        midi_ = std::make_unique<TGPMidi>(device_);
        midi_->FindVolumeDevice();
        // Every code is recorded, but only 0 moves on in the queue. Advance is called from inside
        // the notification, so the player has to allow a new song to start while it is still
        // reporting the old one.
        midi_->OnNotify = [this](TGPMidi& sender, std::int32_t code) {
            codes_.push_back(code);
            if (code == 0) {
                sender.Advance();
            }
        };
        midi_->AutoPlay = true;
        midi_->Repeat = true;
    }
    void TearDown() override {
        // The player goes before its files and before the members its handler uses. Left to the
        // destructor, codes_ would be destroyed ahead of midi_, as it is declared later.
        midi_.reset();
        std::error_code ec;
        // With the error code overload a folder that cannot be removed does not throw out of the
        // clean-up.
        std::filesystem::remove_all(folder_, ec);
    }

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement.
        std::ofstream(folder_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    // What the kernel's PlayMusicFile and ContinueMusic do.
    bool PlayMusic(const std::string& name, bool loop, std::int32_t position = 0) {
        // A refused file leaves the running song alone: Advance is called only after a successful
        // Enqueue, and the caller learns of the refusal from the result.
        const bool queued = midi_->Enqueue(Path(name), loop, position);
        if (queued) {
            midi_->Advance();
        }
        return queued;
    }
    // Runs game frames: the output mixes, then the frame polls the player.
    double RunFrames(int frames) {
        // Keeps the loudest frame of the left channel rather than an average, so silence between
        // notes or after the end does not hide that something was heard.
        double loudness = 0;
        for (int i = 0; i < frames; ++i) {
            // Rendering moves the song on and polling afterwards notices its end, so a song that
            // ends within a frame is followed up in that same frame.
            auto out = device_->Render(kFrame);
            loudness = std::max(loudness, ChannelRms(out, 0));
            midi_->Poll();
        }
        return loudness;
    }

    std::filesystem::path folder_;
    std::shared_ptr<platform::AudioDevice> device_;
    std::unique_ptr<TGPMidi> midi_;
    std::vector<std::int32_t> codes_;
};

TEST_F(MusicPlayer, ALoopingTrackPlaysAndStartsOver) {
    midi_->SetEnabled(true);
    ASSERT_TRUE(PlayMusic("menu.mid", true));
    EXPECT_EQ(midi_->FileName(), Path("menu.mid"));
    EXPECT_EQ(midi_->Status(), 2);
    EXPECT_GT(RunFrames(25), 0.001);
    // 25 frames are 0.5 s, about tick 480 of the 960.
    EXPECT_GT(midi_->Position(), 400);
    // Together 55 frames, 1.1 s for a song of 1 s. The end gives code 0, Advance starts the tune
    // again, and the position is back near tick 100, well below 700.
    RunFrames(30);  // past the end: the song starts again
    EXPECT_EQ(codes_, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(midi_->Status(), 2);
    EXPECT_LT(midi_->Position(), 700);
    EXPECT_GT(RunFrames(5), 0.001);
}

TEST_F(MusicPlayer, EnqueueRefusals) {
    midi_->SetEnabled(true);
    ASSERT_TRUE(PlayMusic("menu.mid", true));
    // The file being played is refused whether it is asked for as looping or not.
    EXPECT_FALSE(midi_->Enqueue(Path("menu.mid"), true, 0));  // the current file
    EXPECT_FALSE(midi_->Enqueue(Path("menu.mid"), false, 0));
    midi_->Repeat = false;
    ASSERT_TRUE(midi_->Enqueue(Path("level.mid"), false, 0));
    // A one-off entry of the same name does not block the looping one.
    ASSERT_TRUE(midi_->Enqueue(Path("level.mid"), true, 0));
    // Only a second looping entry of the same name is refused; the queue already holds one from
    // the line before.
    EXPECT_FALSE(midi_->Enqueue(Path("level.mid"), true, 0));
}

TEST_F(MusicPlayer, LevelMusicReplacesALoopingMenuTune) {
    midi_->SetEnabled(true);
    ASSERT_TRUE(PlayMusic("menu.mid", true));
    RunFrames(10);
    ASSERT_TRUE(midi_->Enqueue(Path("level.mid"), true, 0));
    EXPECT_NE(midi_->Status(), 2);  // the menu tune was stopped
    ASSERT_EQ(midi_->Queue.size(), 1u);
    // Enqueue has stopped the menu tune but starts nothing itself; the level track begins with
    // this call.
    midi_->Advance();
    EXPECT_EQ(midi_->FileName(), Path("level.mid"));
    EXPECT_EQ(midi_->Status(), 2);
    EXPECT_TRUE(midi_->Repeat);
}

TEST_F(MusicPlayer, AOneOffTuneInterruptsAndTheTrackResumesWhereItStopped) {
    midi_->SetEnabled(true);
    ASSERT_TRUE(PlayMusic("level.mid", false));
    // Starting an entry sets Repeat from its loop flag: SetUp had switched it on, and the one-off
    // entry switched it off.
    ASSERT_FALSE(midi_->Repeat);
    RunFrames(40);  // 0.8 s, about tick 770
    const std::int32_t at = midi_->Position();
    EXPECT_GT(at, 600);
    ASSERT_TRUE(midi_->Enqueue(Path("jingle.mid"), false, 0));
    // One call queued two entries: the jingle in front, and behind it the interrupted track with
    // its own loop flag and the tick it had reached.
    ASSERT_EQ(midi_->Queue.size(), 2u);
    EXPECT_EQ(midi_->Queue[0].FileName, Path("jingle.mid"));
    EXPECT_EQ(midi_->Queue[1].FileName, Path("level.mid"));
    EXPECT_FALSE(midi_->Queue[1].Loop);
    EXPECT_EQ(midi_->Queue[1].Position, at);
    midi_->Advance();
    EXPECT_EQ(midi_->FileName(), Path("jingle.mid"));
    // 30 frames are 0.6 s and the jingle lasts 0.5 s. About 0.1 s is left for the level track,
    // roughly 100 ticks, which fits between at and at + 400.
    RunFrames(30);  // the jingle ends; the level track goes on from where it was
    EXPECT_EQ(midi_->FileName(), Path("level.mid"));
    EXPECT_EQ(midi_->Status(), 2);
    EXPECT_GE(midi_->Position(), at);
    EXPECT_LT(midi_->Position(), at + 400);
}

TEST_F(MusicPlayer, AOneOffTuneInterruptingARepeatingTrackQueuesItAtTheEnd) {
    midi_->SetEnabled(true);
    ASSERT_TRUE(PlayMusic("level.mid", true));
    RunFrames(20);
    const std::int32_t at = midi_->Position();
    // A waiting entry, so that the front and the end of the queue can be told apart. The repeating
    // track goes behind it, whereas the one-off track of the test before comes back right after
    // the jingle.
    midi_->Queue.push_back({Path("menu.mid"), false, 0});
    ASSERT_TRUE(midi_->Enqueue(Path("jingle.mid"), false, 0));
    ASSERT_EQ(midi_->Queue.size(), 3u);
    EXPECT_EQ(midi_->Queue[0].FileName, Path("jingle.mid"));
    EXPECT_EQ(midi_->Queue[2].FileName, Path("level.mid"));
    EXPECT_TRUE(midi_->Queue[2].Loop);
    EXPECT_EQ(midi_->Queue[2].Position, at);
}

TEST_F(MusicPlayer, DisabledMusicOnlyRemembersTheFile) {
    midi_->SetFile(Path("menu.mid"));
    EXPECT_FALSE(midi_->Open);
    EXPECT_EQ(midi_->Status(), 0);
    EXPECT_EQ(midi_->Position(), -1);
    EXPECT_LT(RunFrames(5), 1e-6);
    // Enabling opens the remembered file and, as AutoPlay is on, plays it without a call to Play.
    midi_->SetEnabled(true);
    EXPECT_TRUE(midi_->Open);
    EXPECT_EQ(midi_->Status(), 2);
    EXPECT_GT(RunFrames(10), 0.001);
    // Disabling closes the song but keeps its name, so music can be switched on again later.
    midi_->SetEnabled(false);
    EXPECT_FALSE(midi_->Open);
    EXPECT_EQ(midi_->FileName(), Path("menu.mid"));
}

TEST_F(MusicPlayer, AbortedAndSupersededPlaysDoNotAdvance) {
    midi_->SetEnabled(true);
    ASSERT_TRUE(PlayMusic("jingle.mid", false));
    // This entry would be taken from the queue if one of the two notifications were mistaken for a
    // finished song.
    midi_->Queue.push_back({Path("menu.mid"), false, 0});
    midi_->Play();   // supersedes the first play's notification
    midi_->Pause();  // aborts the second
    RunFrames(5);
    // 1 stands for the superseded play and 2 for the aborted one. Neither is 0, so the handler
    // leaves the queue and the file as they are.
    EXPECT_EQ(codes_, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(midi_->FileName(), Path("jingle.mid"));
    EXPECT_EQ(midi_->Queue.size(), 1u);
}

TEST_F(MusicPlayer, DeactivationPausesAndActivationResumes) {
    midi_->SetEnabled(true);
    ASSERT_TRUE(PlayMusic("level.mid", true));
    RunFrames(20);
    midi_->PauseIfPlaying();
    EXPECT_EQ(midi_->Status(), 5);
    EXPECT_FALSE(midi_->Playing);
    const std::int32_t at = midi_->Position();
    RunFrames(20);
    // 20 rendered frames do not move a paused song at all.
    EXPECT_EQ(midi_->Position(), at);
    // A paused track is not repeated by the queue.
    midi_->Advance();
    EXPECT_EQ(midi_->Status(), 5);
    midi_->Play();
    RunFrames(10);
    // Play goes on from the paused tick: 10 frames are 0.2 s, about 190 ticks more. A restart from
    // the beginning would end below at.
    EXPECT_GT(midi_->Position(), at + 100);
    EXPECT_LT(midi_->Position(), at + 400);
}

TEST_F(MusicPlayer, AFileThatCannotBePlayedIsPassedOver) {
    midi_->SetEnabled(true);
    midi_->Queue.push_back({Path("bad.mid"), false, 0});
    midi_->Queue.push_back({Path("missing.mid"), false, 0});
    midi_->Queue.push_back({Path("menu.mid"), true, 0});
    // A single call passes over both unplayable entries and ends at the first that plays; the
    // caller need not call again for each failure.
    midi_->Advance();
    EXPECT_EQ(midi_->FileName(), Path("menu.mid"));
    EXPECT_EQ(midi_->Status(), 2);
    EXPECT_TRUE(midi_->Queue.empty());

    // Set directly there is no other entry to fall back on, so the failure stays visible in
    // LastError and its text, and Play afterwards has no effect.
    midi_->SetFile(Path("bad.mid"));
    EXPECT_EQ(midi_->LastError, -1);
    EXPECT_FALSE(midi_->LastErrorText.empty());
    EXPECT_FALSE(midi_->Open);
    midi_->Play();
    EXPECT_EQ(midi_->Status(), 0);
}

TEST_F(MusicPlayer, OutputVolume) {
    EXPECT_EQ(midi_->GetVolume(), 26213);
    midi_->SetVolume(65534);
    EXPECT_EQ(midi_->GetVolume(), 65534);
    midi_->SetEnabled(true);
    ASSERT_TRUE(PlayMusic("level.mid", true));
    const double loud = RunFrames(25);
    // A tenth of the volume before. The limit of 0.2 leaves room for the two stretches of the song
    // not being equally loud; together they take 1 s of its 2 s, so the end does not disturb the
    // measurement.
    midi_->SetVolume(6553);
    const double quiet = RunFrames(25);
    EXPECT_LT(quiet, loud * 0.2);
    EXPECT_GT(quiet, 0.0);
}

TEST_F(MusicPlayer, QueuedMusicPlaysAndNotifiesOnce) {
    int notified = 0;
    // A second player on the same output. The fixture's own player is never enabled here and stays
    // silent.
    auto player = std::make_unique<TGPMidi>(device_, 0);
    ASSERT_NE(player->DeviceCount(), 0);
    player->FindVolumeDevice();
    // Unlike the fixture's handler this one does not call Advance, so the looping jingle is not
    // started again. It ends after 0.5 s of the 0.8 s rendered and must be reported just once.
    player->OnNotify = [&](TGPMidi&, std::int32_t) { ++notified; };
    EXPECT_EQ(player->GetVolume(), 26213);
    player->AutoPlay = true;
    player->SetEnabled(true);
    const std::string folder = folder_.string();
    EXPECT_FALSE(MusicFilePath(folder, ""));
    EXPECT_FALSE(MusicFilePath(folder, "../menu.mid"));
    // The length of 10 takes in the zero byte and the x behind it; as a C string the name would
    // end after menu.mid and look valid.
    EXPECT_FALSE(MusicFilePath(folder, std::string_view("menu.mid\0x", 10)));
    const auto path = MusicFilePath(folder, "jingle.mid");
    ASSERT_TRUE(path);
    ASSERT_TRUE(player->Enqueue(*path, true, 0));
    player->Advance();
    EXPECT_EQ(player->Status(), 2);
    for (int i = 0; i < 40; ++i) {
        device_->Render(kFrame);
        player->Poll();
    }
    EXPECT_EQ(notified, 1);

    TGPMidi silent(nullptr);
    EXPECT_EQ(silent.DeviceCount(), 0);
}

// A null device is allowed: calls are accepted and nothing throws, but opening a file fails with
// LastError -1 and the volume reads 0.
TEST(TGPMidiWithoutDevice, NothingPlays) {
    TGPMidi midi(nullptr);
    EXPECT_EQ(midi.DeviceCount(), 0);
    midi.FindVolumeDevice();
    EXPECT_EQ(midi.GetVolume(), 0);
    midi.SetEnabled(true);
    midi.SetFile("/any/tune.mid");
    EXPECT_FALSE(midi.Open);
    EXPECT_EQ(midi.LastError, -1);
    midi.Play();
    midi.Poll();
    EXPECT_EQ(midi.Status(), 0);
}

TEST(MusicFilePath, OnlyBareNamesInTheMusicFolder) {
    // The folder may come with or without the slash at its end; the joined path has exactly one in
    // both cases.
    EXPECT_EQ(MusicFilePath("/game/Resource/MIDI/", "Level1.mid"), "/game/Resource/MIDI/Level1.mid");
    EXPECT_EQ(MusicFilePath("/game/Resource/MIDI", "a b.mid"), "/game/Resource/MIDI/a b.mid");
    // Backslashes and drive colons are refused too, although they are ordinary characters in a
    // Linux file name, so a name gives the same answer on each system.
    for (const char* bad : {"", ".", "..", "../x.mid", "sub/x.mid", "..\\x.mid", "C:x.mid", "/etc/passwd"}) {
        EXPECT_FALSE(MusicFilePath("/game/Resource/MIDI/", bad)) << bad;
    }
    EXPECT_FALSE(MusicFilePath("/m/", std::string_view("a\0b", 3)));
}

}  // namespace
}  // namespace zorbrix
