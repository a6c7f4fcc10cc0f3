/*
 * Exercises the DirectSound style device and its buffers; the playback tests use a headless
 * output, where Render both mixes the sound and moves time on. A test makes a device, gives it as
 * owner to a buffer, loads a wave built in memory and then compares status flags, error texts or
 * the loudness of the two channels. Device and buffers share state: the device lists its buffers,
 * keeps the last result and holds the listener. Position changes are heard only once
 * CommitSettings has run.
 */
#include "sound/direct_sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/audio_test_support.h"
#include "sound/direct_sound_buffer.h"
#include "sound/direct_x_errors.h"
#include "sound/sound_test_support.h"
#include "sound/wave_builder.h"

namespace zorbrix {
namespace {

using testing::ChannelRms;
using testing::HeadlessSoundDevice;
using testing::WaveBuilder;

// Makes a complete 16-bit wave with a 440 Hz sine. The same rate goes to the generator and to the
// wave header, since a mismatch would shift the pitch and the length.
std::vector<std::uint8_t> Tone(std::size_t frames = 4000) {
    return WaveBuilder::Pcm16(testing::SinePcm16(frames, 440, testing::kTestRate), testing::kTestRate);
}

// The reader works on the caller's bytes, so the wave has to stay alive during the load. A
// temporary from Tone() lasts until the end of the calling statement, which is enough here.
void Load(TDirectSoundBuffer& buffer, const std::vector<std::uint8_t>& wave) {
    ByteReader in(wave);
    buffer.LoadFromStream(in);
}

TEST(TDirectSound, CreationFailuresNameTheStep) {
    // This factory yields a working device, so in the first two cases the level is the only
    // possible cause of the failure.
    auto headless = [] { return platform::AudioDevice::Open(platform::AudioBackend::Headless, 22050); };
    struct Case {
        std::int32_t level;
        TDirectSound::DeviceFactory factory;
        const char* message;
    };
    // Levels 0 and 4 lie just outside the levels 1 to 3 that other tests open. A factory that
    // returns null and one that throws AudioDeviceError must end in the same message, so callers
    // need to catch a single error class.
    const Case cases[] = {
        {0, headless, "CooperativeLevel cannot be made"},
        {4, headless, "CooperativeLevel cannot be made"},
        {1, [] { return std::shared_ptr<platform::AudioDevice>(); }, "DirectSound cannot be made"},
        {1, []() -> std::shared_ptr<platform::AudioDevice> { throw platform::AudioDeviceError("no card"); },
         "DirectSound cannot be made"},
    };
    for (const Case& c : cases) {
        try {
            TDirectSound device(0, c.level, 0x10, c.factory);
            ADD_FAILURE() << c.message;
        } catch (const EDirectSoundError& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_STREQ(e.ClassName(), "EDirectSoundError");
        }
    }
}

// A machine without a usable audio output: the game catches this and runs silent.
TEST(TDirectSound, NoAudioOutputMeansNoDevice) {
    // The old values are copied into strings before the environment changes, because the pointers
    // from getenv may become invalid with the next setenv or unsetenv. The null checks keep "not
    // set" apart from "set to nothing".
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before != nullptr ? before : "";
    const char* backend = std::getenv("ZORBRIX_AUDIO");
    const std::string savedBackend = backend != nullptr ? backend : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Cleared so that a value from the surrounding test run has no influence on which output is
    // tried.
    unsetenv("ZORBRIX_AUDIO");
    try {
        // No factory is passed here, so the device has to open its output by its own default way.
        TDirectSound device(0, 1, 0x10);
        ADD_FAILURE() << "a device without an audio driver";
    } catch (const EDirectSoundError& e) {
        EXPECT_STREQ(e.what(), "DirectSound cannot be made");
    }
    // Later tests in the same process see this environment. A variable that was not set before
    // must be removed again, not left behind as an empty one.
    if (before != nullptr) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    // There is no else branch, because the variable was already removed above and stays so if it
    // was not set before.
    if (backend != nullptr) {
        setenv("ZORBRIX_AUDIO", savedBackend.c_str(), 1);
    }
}

TEST(TDirectSound, PrimaryFormatOnlyForPriorityAndExclusiveLevels) {
    EXPECT_FALSE(HeadlessSoundDevice(1)->Device().PrimaryFormat());
    for (int level : {2, 3}) {
        auto device = HeadlessSoundDevice(level);
        // An ASSERT and not an EXPECT, since the next line dereferences the optional.
        ASSERT_TRUE(device->Device().PrimaryFormat());
        EXPECT_EQ(*device->Device().PrimaryFormat(), (platform::PcmFormat{2, 16, 22050}));
    }
}

TEST(TDirectSound, ListenerIsSetUpAndCommitted) {
    auto device = HeadlessSoundDevice();
    EXPECT_TRUE(device->Is3DEnabled());
    EXPECT_TRUE(device->HasListener());
    auto& mixer = device->Device().Mixer();
    EXPECT_EQ(mixer.ListenerPosition(), (platform::Vec3{0, 0, -1}));
    EXPECT_FLOAT_EQ(mixer.DopplerFactor(), 5.0f);
    EXPECT_FLOAT_EQ(mixer.RolloffFactor(), 0.25f);
}

TEST(TDirectSoundBuffer, NeedsADeviceAsOwner) {
    try {
        TDirectSoundBuffer buffer(nullptr);
        ADD_FAILURE();
    } catch (const EDirectSoundError& e) {
        EXPECT_STREQ(e.what(), "Only TDirectSound class child may act as a TDirectSoundBuffer object owner.");
    }
}

TEST(TDirectSoundBuffer, LoadFailures) {
    auto device = HeadlessSoundDevice();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> wave;
        bool bufferError;  // EDirectSoundBufferError, else EDirectSoundError
        const char* message;
    };
    // The same samples go into each case that has data, so those cases differ in their format
    // alone; the last case leaves the data out.
    const auto pcm = testing::ConstantPcm16(10, 100);
    // The expected messages show two stages. Bytes that are no wave and a format other than PCM
    // are refused while the stream is read, with the buffer's own error class. A PCM wave with
    // unsupported channels, bits or rate, or without data, gets as far as making the buffer and
    // fails there with EDirectSoundError.
    const Case cases[] = {
        {"not a wave", {1, 2, 3}, true, "Неаозможно загрузить Звук из потока"},
        {"ADPCM", WaveBuilder().Format(2, 1, 22050, 4).Data(pcm).Build(), true,
         "Неаозможно загрузить Звук из потока"},
        {"three channels", WaveBuilder().Format(1, 3, 22050, 16).Data(pcm).Build(), false,
         "Pufferobjekt anlegen: The specified wave format is not supported."},
        {"24-bit", WaveBuilder().Format(1, 1, 22050, 24).Data(pcm).Build(), false,
         "Pufferobjekt anlegen: The specified wave format is not supported."},
        {"absurd rate", WaveBuilder().Format(1, 1, 3000000, 16).Data(pcm).Build(), false,
         "Pufferobjekt anlegen: The specified wave format is not supported."},
        {"no data", WaveBuilder().Format(1, 1, 22050, 16).Build(), false,
         "Pufferobjekt anlegen: An invalid parameter was passed to the returning function."},
    };
    for (const Case& c : cases) {
        TDirectSoundBuffer buffer(device.get());
        // Each catch clause checks the flag of its case, so an error with the right text but of
        // the wrong class is reported too.
        try {
            Load(buffer, c.wave);
            ADD_FAILURE() << c.what;
        } catch (const EDirectSoundBufferError& e) {
            EXPECT_TRUE(c.bufferError) << c.what;
            EXPECT_STREQ(e.what(), c.message) << c.what;
        } catch (const EDirectSoundError& e) {
            EXPECT_FALSE(c.bufferError) << c.what;
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
        // A failed load leaves the object without a sound buffer, and Play and Stop then throw
        // instead of doing nothing.
        EXPECT_FALSE(buffer.HasSoundBuffer()) << c.what;
        EXPECT_THROW(buffer.Play(false), EDirectSoundBufferError) << c.what;
        EXPECT_THROW(buffer.Stop(), EDirectSoundBufferError) << c.what;
    }
    // Refused waves must not leave voices behind in the mixer, which would go on costing time in
    // each render.
    EXPECT_EQ(device->Device().Mixer().VoiceCount(), 0u);
}

TEST(TDirectSoundBuffer, PlaysOnceOrLoopingAndReportsStatus) {
    auto device = HeadlessSoundDevice();
    TDirectSoundBuffer buffer(device.get());
    Load(buffer, Tone(1000));
    EXPECT_EQ(buffer.CapabilityFlags(), kBufferCtrlVolume | kBufferStatic | kBufferCtrl3D);
    EXPECT_EQ(buffer.Play(false), kDSOk);
    EXPECT_EQ(buffer.GetStatus(), kBufferPlaying);
    // 2000 frames are more than the 1000 of the tone, so the single play is over and both status
    // bits are clear.
    device->Device().Render(2000);
    EXPECT_EQ(buffer.GetStatus(), 0u);
    buffer.Play(true);
    // 2500 frames are two and a half passes through the 1000 frames, so the sound has wrapped
    // twice and still counts as playing.
    device->Device().Render(2500);
    EXPECT_EQ(buffer.GetStatus(), kBufferPlaying | kBufferLooping);
    buffer.Stop();
    EXPECT_EQ(buffer.GetStatus(), 0u);
    // A volume above 0 is refused by return value, not by an exception. The device's LastResult
    // mirrors the outcome, and the next successful call overwrites the error.
    EXPECT_EQ(buffer.SetVolume(1), kDSErrInvalidParam);
    EXPECT_EQ(device->LastResult, kDSErrInvalidParam);
    EXPECT_EQ(buffer.SetVolume(-600), kDSOk);
    EXPECT_EQ(device->LastResult, kDSOk);
}

TEST(TDirectSoundBuffer, ScreenPositionPlacesTheSound) {
    // Screen x 0, 400 and 800 map to -3, 0 and +3 in front of the listener.
    struct Case {
        float x;
        int louder;  // -1 left, 0 neither, 1 right
    };
    const Case cases[] = {{0, -1}, {200, -1}, {400, 0}, {800, 1}};
    for (const Case& c : cases) {
        // A new device for each case, so no position or listener setting carries over from the one
        // before.
        auto device = HeadlessSoundDevice();
        TDirectSoundBuffer buffer(device.get());
        Load(buffer, Tone());
        buffer.Set3DPosition(c.x, 300, 0);
        // The position has to be committed before the render, or the sound would still come evenly
        // from both sides.
        device->CommitSettings();
        buffer.Play(false);
        auto out = device->Device().Render(2000);
        const double left = ChannelRms(out, 0);
        const double right = ChannelRms(out, 1);
        // A side counts as louder only from one and a half times the other. With left 0.6 and
        // right 0.3, 0.6 exceeds 0.45 and gives -1; with 0.4 and 0.35 neither test holds and the
        // result is 0.
        EXPECT_EQ(left > 1.5 * right ? -1 : right > 1.5 * left ? 1 : 0, c.louder) << c.x;
        if (c.louder == 0) {
            EXPECT_NEAR(left, right, 1e-6);
            // 0.5 divided by the root of 2, about 0.354, is the RMS of a sine with a peak of 0.5.
            EXPECT_NEAR(left, 0.5 / std::sqrt(2.0), 0.01);
        }
    }
}

TEST(TDirectSoundBuffer, PlacementWaitsForCommitAndStopsWith3DOff) {
    auto device = HeadlessSoundDevice();
    TDirectSoundBuffer buffer(device.get());
    Load(buffer, Tone());
    buffer.Set3DPosition(0, 300, 0);
    EXPECT_FLOAT_EQ(buffer.LastX, 0);
    buffer.Play(true);
    // Rendered before the commit, so both channels are still equal although the position is
    // already set to the left edge.
    auto before = device->Device().Render(1000);
    EXPECT_NEAR(ChannelRms(before, 0), ChannelRms(before, 1), 1e-6);
    device->CommitSettings();
    auto placed = device->Device().Render(1000);
    EXPECT_GT(ChannelRms(placed, 0), 3 * ChannelRms(placed, 1));

    // Switching 3D off drops the listener at once, and the looping buffer, which was placed at the
    // left, is heard evenly again without a commit.
    device->Set3DEnabled(false);
    EXPECT_FALSE(device->HasListener());
    auto plain = device->Device().Render(1000);
    EXPECT_NEAR(ChannelRms(plain, 0), ChannelRms(plain, 1), 1e-6);
    // Later buffers are made without positional control.
    TDirectSoundBuffer later(device.get());
    Load(later, Tone());
    EXPECT_FALSE(later.Has3DBuffer());
    EXPECT_EQ(later.CapabilityFlags(), kBufferCtrlVolume | kBufferStatic);
    // Switching on again only sets the flag; without a listener the next commit turns it off.
    device->Set3DEnabled(true);
    device->CommitSettings();
    EXPECT_FALSE(device->Is3DEnabled());
}

TEST(TDirectSound, DestroyingTheDeviceSilencesItsBuffers) {
    auto device = HeadlessSoundDevice();
    auto a = std::make_unique<TDirectSoundBuffer>(device.get());
    auto b = std::make_unique<TDirectSoundBuffer>(device.get());
    Load(*a, Tone());
    // Buffers register with the device when they are constructed, not when they load: b never gets
    // a wave and counts all the same. Its destruction takes it off the list again.
    EXPECT_EQ(device->Buffers().size(), 2u);
    b.reset();
    EXPECT_EQ(device->Buffers().size(), 1u);
    // The device goes first while a buffer still points to it. It has to clear the owner and the
    // sound of the remaining buffer, or the buffer would be left with a dangling pointer.
    device.reset();
    EXPECT_EQ(a->Owner(), nullptr);
    EXPECT_FALSE(a->HasSoundBuffer());
    EXPECT_THROW(a->Play(false), EDirectSoundBufferError);
}

TEST(TDirectSoundBuffer, LoadsFromAFile) {
    auto device = HeadlessSoundDevice();
    TDirectSoundBuffer buffer(device.get());
    // A file that cannot be opened raises the stream error, not one of the sound classes, so a
    // caller that handles only sound errors would miss it.
    EXPECT_THROW(buffer.LoadFromFile("/nonexistent/zorbrix.wav"), EFOpenError);
    const std::string path = ::testing::TempDir() + "zorbrix_buffer_test.wav";
    {
        auto wave = Tone(100);
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(wave.data(), 1, wave.size(), f);
        // Closing writes out what the C library still buffers; without it the load below could
        // read a cut file.
        std::fclose(f);
    }
    buffer.LoadFromFile(path);
    EXPECT_TRUE(buffer.HasSoundBuffer());
    EXPECT_EQ(buffer.WaveInfo.SampleCount, 100);
    std::remove(path.c_str());
}

TEST(DirectSoundResults, TextsAndMessages) {
    EXPECT_STREQ(DirectSoundResultText(0), "The request completed successfully.");
    EXPECT_STREQ(DirectSoundResultText(kDSErrBufferLost),
                 "The buffer memory has been lost and must be restored.");
    EXPECT_STREQ(
        DirectSoundResultText(kDSErrOutOfMemory),
        "The DirectSound subsystem could not allocate sufficient memory to complete the caller+s request.");
    // Codes without an entry of their own get a fixed text and never null, so the result can go
    // into a message unchecked.
    EXPECT_STREQ(DirectSoundResultText(12345), "Unrecognized Error");
    // The message is the step, a colon and the text of the code. The step may contain a colon
    // itself, so the message cannot be split reliably at the first one.
    EXPECT_EQ(DirectSoundErrorMessage("TDirectSoundBuffer.LoadFromStream: Lock", kDSErrInvalidParam),
              "TDirectSoundBuffer.LoadFromStream: Lock: An invalid parameter was passed to the returning "
              "function.");
}

}  // namespace
}  // namespace zorbrix
